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

namespace {

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Get() const { return fd_; }
    int Release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

} // namespace

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw EInOutError(path, "Cannot open", SystemErrorText(errno));
    }
    std::string data;
    char chunk[65536];
    for (;;) {
        ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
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

void WriteFileAtomically(const std::string& path, const std::string& data)
{
    const std::string temporary = path + ".tmp~";
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.Get() < 0)
        throw EInOutError(path, "Cannot write", SystemErrorText(errno));

    auto failWith = [&](int errorNumber) {
        ::close(file.Release());
        ::unlink(temporary.c_str());
        throw EInOutError(path, "Cannot write", SystemErrorText(errorNumber));
    };

    std::size_t written = 0;
    while (written < data.size()) {
        ssize_t put = ::write(file.Get(), data.data() + written, data.size() - written);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            failWith(errno);
        }
        written += static_cast<std::size_t>(put);
    }
    if (::fsync(file.Get()) != 0)
        failWith(errno);
    if (::close(file.Release()) != 0) {
        int errorNumber = errno;
        ::unlink(temporary.c_str());
        throw EInOutError(path, "Cannot write", SystemErrorText(errorNumber));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int errorNumber = errno;
        ::unlink(temporary.c_str());
        throw EInOutError(path, "Cannot replace", SystemErrorText(errorNumber));
    }
}
