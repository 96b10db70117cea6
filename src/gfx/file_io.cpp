#include "gfx/file_io.h"

#include "gfx/errors.h"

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
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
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

TAtomicFileWriter::TAtomicFileWriter(std::string path)
    : path_(std::move(path)), temporary_(path_ + ".tmp~")
{
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0)
        throw EInOutError(path_, "Cannot write", SystemErrorText(errno));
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
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        const int errorNumber = errno;
        ::unlink(temporary_.c_str());
        throw EInOutError(path_, "Cannot replace", SystemErrorText(errorNumber));
    }
}

void WriteFileAtomically(const std::string& path, const std::string& data, bool flushToDisk)
{
    TAtomicFileWriter writer(path);
    writer.Write(data);
    writer.Commit(flushToDisk);
}
