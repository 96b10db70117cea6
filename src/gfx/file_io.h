#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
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

// What a write to a symbolic link replaces: the file the link names (the link stays a link), or
// the link itself, which becomes a file of its own (a new file where another one is kept aside).
enum class TLinkWrite { ThroughLink, ReplaceLink };

// The first maxBytes of a regular file. A missing file, a folder, a FIFO or a device is
// EInOutError naming the file and the reason, and nothing ever blocks on it: readers of files
// handed over from outside (a file manager's thumbnailer, git) read through this.
std::string ReadRegularFile(const std::string& path, std::size_t maxBytes);

// Replaces path with data, all or nothing. Throws EInOutError naming path. Without flushToDisk
// the replacement is still atomic for the running system, only not waited for on the disk: for
// large files that can be made again (pictures).
void WriteFileAtomically(const std::string& path, const std::string& data, bool flushToDisk = true,
                         TLinkWrite links = TLinkWrite::ThroughLink);

// Writes a file piece by piece into a temporary file of its own beside the target (created
// exclusively, so two writers never share one); Commit renames it over the target. Destroyed
// without Commit (a failure on the way), it removes the temporary file and leaves the target
// as it was.
class TAtomicFileWriter
{
public:
    explicit TAtomicFileWriter(std::string path, TLinkWrite links = TLinkWrite::ThroughLink);
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;
    ~TAtomicFileWriter();

    void Write(std::string_view data);
    void Commit(bool flushToDisk);

    // Removes the temporary files that writers of any file in folder left behind when their
    // process was killed half-way; those of running processes stay. Every writer does this for
    // its own folder before it starts, so leftovers never pile up.
    static void RemoveLeftoversIn(const std::string& folder);

private:
    [[noreturn]] void Fail(int errorNumber, const char* operation);

    std::string path_;   // as given, for messages
    std::string target_; // the file really replaced
    std::string temporary_;
    int fd_ = -1;
};

// Makes the writers of one file take turns, from reading the file they change to renaming the
// new one over it: an exclusive advisory lock, held while the object lives. The file is locked
// while it exists (again, when another writer replaced it while this one waited), its folder
// while it does not. Another holder is waited for up to timeout; then EInOutError says
// "Cannot write" the file for busyReason.
class TReplaceLock
{
public:
    // opened, when given, runs after each open of the file and before its lock is tried: the
    // moment another writer may replace the file, which tests make happen there.
    TReplaceLock(const std::string& path, std::chrono::milliseconds timeout,
                 const std::string& busyReason, const std::function<void()>& opened = {});
    TReplaceLock(const TReplaceLock&) = delete;
    TReplaceLock& operator=(const TReplaceLock&) = delete;
    ~TReplaceLock();

private:
    int fd_ = -1;
};

// Copies a regular file, all or nothing; the error names the file that failed, so a full
// folder is named as the target and an unreadable file as the source.
void CopyFileContents(const std::string& from, const std::string& to);

// The system's text for errno, for EInOutError's reason.
std::string SystemErrorText(int errorNumber);
