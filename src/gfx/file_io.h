#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Whole-file helpers. Every write replaces the target atomically: the data goes to a temporary
// file beside it, is flushed to disk and renamed over the target, so a failure never leaves a
// truncated file behind. The replacement keeps the file's permissions and owner, a symbolic
// link is written through to its target, and a file the user may not write is refused.

bool FileExists(const std::string& path);

// Size in bytes of a regular file, or nothing when it cannot be found.
std::optional<std::int64_t> FileSize(const std::string& path);

// The whole file; nothing when it does not exist. Any other failure throws EInOutError.
std::optional<std::string> ReadWholeFile(const std::string& path);
// As ReadWholeFile, but never more than the first maxBytes: a file of any size costs no more.
std::optional<std::string> ReadFileStart(const std::string& path, std::size_t maxBytes);
// The whole file when it holds at most maxBytes, else EInOutError: readers of outside files
// read through this, so a wrong or huge file costs no more than the largest good one.
std::optional<std::string> ReadFileWithin(const std::string& path, std::size_t maxBytes);

// Replaces path with data, all or nothing. Throws EInOutError naming path. Without flushToDisk
// the replacement is still atomic for the running system, only not waited for on the disk: for
// large files that can be made again (pictures).
void WriteFileAtomically(const std::string& path, const std::string& data, bool flushToDisk = true);

// Writes a file piece by piece into a temporary file beside the target; Commit renames it
// over the target. Destroyed without Commit (a failure on the way), it removes the temporary
// file and leaves the target as it was.
class TAtomicFileWriter
{
public:
    explicit TAtomicFileWriter(std::string path);
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;
    ~TAtomicFileWriter();

    void Write(std::string_view data);
    void Commit(bool flushToDisk);

private:
    [[noreturn]] void Fail(int errorNumber, const char* operation);

    std::string path_;   // as given, for messages
    std::string target_; // the file really replaced
    std::string temporary_;
    int fd_ = -1;
};

// The system's text for errno, for EInOutError's reason.
std::string SystemErrorText(int errorNumber);
