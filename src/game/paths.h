#pragma once

#include <string>

// Folder paths in this editor always end in a separator, so a file name is simply appended
// ("config" + separator + "versions.ini"). Values from the settings file may use either '/' or
// '\' as separator; the editor itself builds paths with the platform's own.

inline constexpr char NativeSeparator = '/';

bool EndsWithSeparator(const std::string& path);

// path with NativeSeparator appended unless it already ends in a separator.
std::string WithTrailingSeparator(const std::string& path);

// Folder of the running executable, ending in a separator.
std::string ExecutableFolder();
