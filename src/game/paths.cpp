/*
 * Makes folder paths end in a separator and finds the folder of the running program.
 */
#include "game/paths.h"

#include <filesystem>

bool EndsWithSeparator(const std::string& path)
{
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

std::string WithTrailingSeparator(const std::string& path)
{
    // An empty path becomes "/", the root.
    return EndsWithSeparator(path) ? path : path + NativeSeparator;
}

std::string ExecutableFolder()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the current folder is used.
    if (error)
        return WithTrailingSeparator(std::filesystem::current_path().string());
    return WithTrailingSeparator(executable.parent_path().string());
}
