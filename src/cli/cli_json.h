#pragma once

// What --json writes: one JSON document on standard output, for shell scripts that do not use
// the Python module. The key names are lower case with underscores; cells are "x" and "y".
#include <nlohmann/json.hpp>
#include <ostream>

using TJson = nlohmann::ordered_json;

inline void WriteJson(std::ostream& out, const TJson& document)
{
    // Text the game stores may hold bytes that are no UTF-8: they are replaced, never fatal.
    out << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}
