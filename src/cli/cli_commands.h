#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// zarbo-cli: the command-line companion. Runs one command given by its arguments (without the
// program name), printing results to out and errors to err. Returns the exit code: 0 done,
// 1 failed (one line on err), 2 wrong usage (the usage on err).
int RunZarboCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
