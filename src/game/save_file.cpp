#include "game/save_file.h"

#include "gfx/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void Put(std::span<char, SaveHeadBytes> head, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        head[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// Closes the file on every way out.
struct TFile
{
    int fd;
    ~TFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

void PatchSaveFields(std::span<char, SaveHeadBytes> head, int levelIndex, int difficulty)
{
    Put(head, 30, static_cast<std::uint32_t>(levelIndex / 9), 2);
    Put(head, 48, static_cast<std::uint32_t>(levelIndex % 9), 2);
    Put(head, 66, static_cast<std::uint32_t>(difficulty) & 0xFFFF, 2);
    constexpr std::size_t NameAt = 84, NameBytes = 26;
    std::fill_n(head.begin() + NameAt, NameBytes, '\0');
    const char name[] = "TESTMAP";
    std::copy(name, name + 7, head.begin() + NameAt);
    Put(head, 328, 0, 4);
}

void PatchSaveFile(const std::string& path, int levelIndex, int difficulty)
{
    // Opened for reading and writing, never created: the game makes its save file.
    TFile file{::open(path.c_str(), O_RDWR | O_CLOEXEC)};
    if (file.fd < 0)
        throw EInOutError(path, "Cannot open", std::strerror(errno));
    char buffer[SaveHeadBytes];
    std::size_t have = 0;
    while (have < SaveHeadBytes) {
        const ssize_t got = ::read(file.fd, buffer + have, SaveHeadBytes - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EInOutError(path, "Cannot read", std::strerror(errno));
        if (got == 0)
            throw EInOutError(path, "Cannot read 990 bytes of",
                              "the file holds only " + std::to_string(have));
        have += static_cast<std::size_t>(got);
    }
    PatchSaveFields(std::span<char, SaveHeadBytes>(buffer), levelIndex, difficulty);
    std::size_t written = 0;
    while (written < SaveHeadBytes) {
        const ssize_t put = ::pwrite(file.fd, buffer + written, SaveHeadBytes - written,
                                     static_cast<off_t>(written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            throw EInOutError(path, "Cannot write", std::strerror(errno));
        written += static_cast<std::size_t>(put);
    }
    if (::close(file.fd) != 0) {
        file.fd = -1;
        throw EInOutError(path, "Cannot write", std::strerror(errno));
    }
    file.fd = -1;
}
