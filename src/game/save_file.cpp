#include "game/save_file.h"

#include "gfx/errors.h"
#include "gfx/file_io.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

void Put(std::span<char, SaveHeadBytes> head, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        head[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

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
    // Never created: the game makes its save file. Written back whole and atomically, so the
    // game never finds half a save file; every byte but the five fields stays as it was.
    // A save file is a few kilobytes: anything far larger is not one.
    std::optional<std::string> file = ReadFileWithin(path, std::size_t{1} << 20);
    if (!file)
        throw EInOutError(path, "Cannot open", "No such file or directory");
    if (file->size() < SaveHeadBytes)
        throw EInOutError(path, "Cannot read 990 bytes of",
                          "the file holds only " + std::to_string(file->size()));
    PatchSaveFields(std::span<char, SaveHeadBytes>(file->data(), SaveHeadBytes), levelIndex,
                    difficulty);
    WriteFileAtomically(path, *file);
}
