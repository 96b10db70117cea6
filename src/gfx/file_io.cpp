#include "gfx/file_io.h"

#include "gfx/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

std::string SystemErrorText(int errorNumber)
{
    return std::strerror(errorNumber);
}

bool FileExists(const std::string& path)
{
    struct stat info
    {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::int64_t> FileSize(const std::string& path)
{
    struct stat info
    {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<std::int64_t>(info.st_size);
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    return ReadFileStart(path, std::string().max_size());
}

namespace {

// Up to maxBytes of an open file, which it closes.
std::string ReadOpenFile(int fd, const std::string& path, std::size_t maxBytes)
{
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    std::string data;
    char chunk[65536];
    while (data.size() < maxBytes) {
        const ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, maxBytes - data.size()));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError(path, "Cannot read", SystemErrorText(errno));
        }
        if (got == 0)
            break;
        data.append(chunk, static_cast<std::size_t>(got));
    }
    return data;
}

} // namespace

std::optional<std::string> ReadFileStart(const std::string& path, std::size_t maxBytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw EInOutError(path, "Cannot open", SystemErrorText(errno));
    }
    return ReadOpenFile(fd, path, maxBytes);
}

std::string ReadRegularFile(const std::string& path, std::size_t maxBytes)
{
    // Opened without waiting: a FIFO opened for reading would wait for a writer for good.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw EInOutError(path, "Cannot read", SystemErrorText(errno));
    struct stat info
    {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw EInOutError(path, "Cannot read", "it is not a regular file");
    }
    return ReadOpenFile(fd, path, maxBytes);
}

std::optional<std::string> ReadFileWithin(const std::string& path, std::size_t maxBytes)
{
    auto data = ReadFileStart(path, maxBytes + 1);
    if (data && data->size() > maxBytes)
        throw EInOutError(path, "Cannot read",
                          "the file is larger than " + std::to_string(maxBytes) + " bytes");
    return data;
}

namespace {

// The folder part of a path, ending in a separator: "sub/game.dat" -> "sub/", "game.dat" ->
// "./", so that a name joined to it stays in that folder.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// The file a write to path really changes: a symbolic link is followed to its target, even
// one that does not exist yet, so the link stays a link.
std::string WriteTarget(const std::string& path)
{
    std::string target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info
        {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return target;
        std::string link(static_cast<std::size_t>(info.st_size) + 1, '\0');
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<std::size_t>(length) >= link.size())
            return target;
        link.resize(static_cast<std::size_t>(length));
        // A relative target is relative to the folder that holds the link.
        target = link.starts_with('/') ? link : FolderOf(target) + link;
    }
    return target; // a loop of links: the rename below reports it
}

// "game.dat" -> "game.dat.4711.9f3a0c17.tmp~": the writer's process and a random part, so
// writers never share a temporary file and a leftover can be told from a live one.
std::string TemporaryNameFor(const std::string& target)
{
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%ld.%08x.tmp~", static_cast<long>(::getpid()),
                  static_cast<unsigned>(random() & 0xFFFFFFFFu));
    return target + suffix;
}

// The process a leftover's name gives ("game.dat.4711.9f3a0c17.tmp~" -> 4711), or 0 when the
// name is not one of ours.
pid_t WriterOfTemporary(const std::string& name)
{
    constexpr std::string_view Ending = ".tmp~";
    if (!name.ends_with(Ending))
        return 0;
    const std::string rest = name.substr(0, name.size() - Ending.size());
    const auto randomDot = rest.rfind('.');
    if (randomDot == std::string::npos || randomDot == 0)
        return 0;
    const auto pidDot = rest.rfind('.', randomDot - 1);
    if (pidDot == std::string::npos || pidDot == 0)
        return 0;
    const std::string pid = rest.substr(pidDot + 1, randomDot - pidDot - 1),
                      random = rest.substr(randomDot + 1);
    if (pid.empty() || pid.size() > 9 || random.size() != 8 ||
        pid.find_first_not_of("0123456789") != std::string::npos ||
        random.find_first_not_of("0123456789abcdef") != std::string::npos)
        return 0;
    return static_cast<pid_t>(std::stol(pid));
}

// Whether a process is gone for good: none of that number, or a zombie that only waits to be
// reaped by its parent and writes nothing any more.
bool ProcessGone(pid_t process)
{
    if (::kill(process, 0) != 0)
        return errno == ESRCH;
    const auto stat = ReadFileStart("/proc/" + std::to_string(process) + "/stat", 512);
    if (!stat)
        return false;
    const auto name = stat->rfind(')'); // the state follows the program's name
    return name != std::string::npos && name + 2 < stat->size() && (*stat)[name + 2] == 'Z';
}

} // namespace

TAtomicFileWriter::TAtomicFileWriter(std::string path, TLinkWrite links)
    : path_(std::move(path)), target_(links == TLinkWrite::ThroughLink ? WriteTarget(path_) : path_)
{
    struct stat existing
    {};
    // A link replaced as a link is no file of the user's to take permissions from.
    const int found = links == TLinkWrite::ThroughLink ? ::stat(target_.c_str(), &existing)
                                                       : ::lstat(target_.c_str(), &existing);
    const bool exists = found == 0 && S_ISREG(existing.st_mode);
    if (exists) {
        // Refused as writing the file itself would be: a read-only file stays as it is.
        const int probe = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (probe < 0)
            throw EInOutError(path_, "Cannot write", SystemErrorText(errno));
        ::close(probe);
    }
    RemoveLeftoversIn(FolderOf(target_));
    // Created exclusively: a name that exists (another writer's, by a rare chance) is skipped.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = TemporaryNameFor(target_);
        fd_ =
            ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100))
            throw EInOutError(path_, "Cannot write", SystemErrorText(errno));
    }
    if (exists) {
        // The replacement keeps the owner and permissions the user gave the file.
        // The owner is kept where the system allows it (only root may give a file away).
        [[maybe_unused]] const int owned = ::fchown(fd_, existing.st_uid, existing.st_gid);
        if (::fchmod(fd_, existing.st_mode & 07777) != 0)
            Fail(errno, "Cannot write");
    }
}

TAtomicFileWriter::~TAtomicFileWriter()
{
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temporary_.c_str());
    }
}

void TAtomicFileWriter::Fail(int errorNumber, const char* operation)
{
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
    throw EInOutError(path_, operation, SystemErrorText(errorNumber));
}

void TAtomicFileWriter::Write(std::string_view data)
{
    while (!data.empty()) {
        const ssize_t put = ::write(fd_, data.data(), data.size());
        if (put < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno, "Cannot write");
        }
        data.remove_prefix(static_cast<std::size_t>(put));
    }
}

void TAtomicFileWriter::Commit(bool flushToDisk)
{
    if (flushToDisk && ::fsync(fd_) != 0)
        Fail(errno, "Cannot write");
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int errorNumber = errno;
        ::unlink(temporary_.c_str());
        throw EInOutError(path_, "Cannot write", SystemErrorText(errorNumber));
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int errorNumber = errno;
        ::unlink(temporary_.c_str());
        throw EInOutError(path_, "Cannot replace", SystemErrorText(errorNumber));
    }
    if (flushToDisk) {
        // The rename itself is only durable once the folder is on disk.
        const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
}

void TAtomicFileWriter::RemoveLeftoversIn(const std::string& folder)
{
    const std::string path = folder.empty() || folder.ends_with('/') ? folder : folder + "/";
    DIR* listing = ::opendir(path.empty() ? "." : path.c_str());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t writer = WriterOfTemporary(entry->d_name);
        if (writer > 0 && writer != ::getpid() && ProcessGone(writer))
            ::unlink((path + entry->d_name).c_str());
    }
    ::closedir(listing);
}

TReplaceLock::TReplaceLock(const std::string& path, std::chrono::milliseconds timeout,
                           const std::string& busyReason, const std::function<void()>& opened)
{
    const std::string target = WriteTarget(path);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        struct stat present
        {};
        const bool exists = ::stat(target.c_str(), &present) == 0;
        const std::string locked = exists ? target : FolderOf(target);
        const int fd = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw EInOutError(path, "Cannot open", SystemErrorText(errno));
        if (opened)
            opened();
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Still the file the next writer will see? A writer that finished while this one
            // waited has replaced it (or made it): lock the new one instead.
            struct stat held
            {
            }, now{};
            ::fstat(fd, &held);
            const bool nowExists = ::stat(target.c_str(), &now) == 0;
            const bool same =
                exists ? nowExists && now.st_dev == held.st_dev && now.st_ino == held.st_ino
                       : !nowExists;
            if (same) {
                fd_ = fd;
                return;
            }
            ::close(fd);
            continue;
        }
        const int errorNumber = errno;
        ::close(fd);
        if (errorNumber != EWOULDBLOCK && errorNumber != EINTR)
            throw EInOutError(path, "Cannot lock", SystemErrorText(errorNumber));
        if (std::chrono::steady_clock::now() >= deadline)
            throw EInOutError(path, "Cannot write", busyReason);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TReplaceLock::~TReplaceLock()
{
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
}

void CopyFileContents(const std::string& from, const std::string& to)
{
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        throw EInOutError(from, "Cannot open", SystemErrorText(errno));
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{source};
    TAtomicFileWriter writer(to);
    std::vector<char> chunk(1 << 20);
    for (;;) {
        const ssize_t got = ::read(source, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EInOutError(from, "Cannot read", SystemErrorText(errno));
        if (got == 0)
            break;
        writer.Write({chunk.data(), static_cast<std::size_t>(got)});
    }
    writer.Commit(false); // copies that can be made again: not waited for on the disk
}

void WriteFileAtomically(const std::string& path, const std::string& data, bool flushToDisk,
                         TLinkWrite links)
{
    TAtomicFileWriter writer(path, links);
    writer.Write(data);
    writer.Commit(flushToDisk);
}
