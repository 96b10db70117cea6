/*
 * Sorts the words after a command into positional arguments, options and flags in one pass from
 * left to right. The caller passes the names it allows, and a word starting with "--" that is in
 * neither set throws ECliUsage instead of being ignored.
 */
#include "cli/cli_arguments.h"

std::optional<std::string> TCommandArguments::Option(const std::string& name) const
{
    const auto found = Options.find(name);
    return found == Options.end() ? std::nullopt : std::optional(found->second);
}

void TCommandArguments::Expect(std::size_t count) const
{
    if (Positional.size() != count)
        throw ECliUsage("wrong number of arguments");
}

TCommandArguments ParseCommandArguments(const std::vector<std::string>& words,
                                        const std::set<std::string>& options,
                                        const std::set<std::string>& flags)
{
    TCommandArguments parsed;
    bool optionsEnded = false;
    for (auto it = words.begin(); it != words.end(); ++it) {
        // A one-letter option is written with one dash, as "-o OUT".
        const bool shortOption =
            !optionsEnded && it->size() == 2 && (*it)[0] == '-' && options.count(it->substr(1));
        if (shortOption) {
            if (it + 1 == words.end())
                throw ECliUsage(*it + " needs a value");
            const std::string name = it->substr(1);
            // The iterator moves onto the value, so the loop does not sort that word itself: "-o
            // --x" stores "--x" under "o". A repeated option keeps its last value.
            parsed.Options[name] = *++it;
            continue;
        }
        // A one-dash word that is not a listed option, such as "-5", becomes positional here too.
        if (optionsEnded || !it->starts_with("--")) {
            parsed.Positional.push_back(*it);
            continue;
        }
        if (*it == "--") {
            optionsEnded = true;
            continue;
        }
        const std::string name = it->substr(2);
        if (flags.count(name)) {
            parsed.Flags.insert(name);
        } else if (options.count(name)) {
            if (it + 1 == words.end())
                throw ECliUsage(*it + " needs a value");
            parsed.Options[name] = *++it;
        } else {
            throw ECliUsage("unknown option " + *it);
        }
    }
    return parsed;
}

bool IsPlainNumber(const std::string& text)
{
    // The empty test is needed because find_first_not_of also returns npos for an empty text.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}
