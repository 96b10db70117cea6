#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// What a command of zarbo-cli was given, and the two ways it can end badly.

// A failure the user must read: one line, exit code 1.
struct ECliFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};
// Wrong usage: the line and the usage text, exit code 2.
struct ECliUsage : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The words after a command: its positional arguments, its options with their values and its
// flags. "--" ends the options: every word after it is positional, whatever it starts with
// (a folder named "--force").
struct TCommandArguments
{
    std::vector<std::string> Positional;
    std::map<std::string, std::string> Options; // by name, without the dashes
    std::set<std::string> Flags;

    std::optional<std::string> Option(const std::string& name) const;
    bool Flag(const std::string& name) const { return Flags.count(name) > 0; }
    // Exactly count positional arguments, else wrong usage.
    void Expect(std::size_t count) const;
};

// Splits words into positional arguments, the options allowed (each takes the next word as its
// value; a one-letter one is written with one dash, "-o OUT") and the flags allowed; any other
// word starting with "--" is wrong usage.
TCommandArguments ParseCommandArguments(const std::vector<std::string>& words,
                                        const std::set<std::string>& options,
                                        const std::set<std::string>& flags);

// Whether text is a level or tileset number as the command line takes one: decimal digits and
// nothing else ("07" is 7; "+1", "0x1", " 1" and "1e3" are not numbers).
bool IsPlainNumber(const std::string& text);
