#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Whole-file helpers. Every write replaces the target atomically: the data goes to a temporary
// file beside it, is flushed to disk and renamed over the target, so a failure never leaves a
// truncated file behind.

bool FileExists(const std::string& path);

// Size in bytes of a regular file, or nothing when it cannot be found.
std::optional<std::int64_t> FileSize(const std::string& path);

// The whole file; nothing when it does not exist. Any other failure throws EInOutError.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces path with data, all or nothing. Throws EInOutError naming path.
void WriteFileAtomically(const std::string& path, const std::string& data);

// The system's text for errno, for EInOutError's reason.
std::string SystemErrorText(int errorNumber);
