#include "gfx/file_io.h"

#include "gfx/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::optional<std::string> ReadFileStart(const std::string& path, std::size_t maxBytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw EInOutError(path, "Cannot open", SystemErrorText(errno));
    }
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

std::optional<std::string> ReadFileWithin(const std::string& path, std::size_t maxBytes)
{
    auto data = ReadFileStart(path, maxBytes + 1);
    if (data && data->size() > maxBytes)
        throw EInOutError(path, "Cannot read",
                          "the file is larger than " + std::to_string(maxBytes) + " bytes");
    return data;
}

namespace {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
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
        target = link.starts_with('/') ? link : FolderOf(target) + link;
    }
    return target; // a loop of links: the rename below reports it
}

} // namespace

TAtomicFileWriter::TAtomicFileWriter(std::string path)
    : path_(std::move(path)), target_(WriteTarget(path_)), temporary_(target_ + ".tmp~")
{
    struct stat existing
    {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    if (exists) {
        // Refused as writing the file itself would be: a read-only file stays as it is.
        const int probe = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (probe < 0)
            throw EInOutError(path_, "Cannot write", SystemErrorText(errno));
        ::close(probe);
    }
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd_ < 0)
        throw EInOutError(path_, "Cannot write", SystemErrorText(errno));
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

void WriteFileAtomically(const std::string& path, const std::string& data, bool flushToDisk)
{
    TAtomicFileWriter writer(path);
    writer.Write(data);
    writer.Commit(flushToDisk);
}
