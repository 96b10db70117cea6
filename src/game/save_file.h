#pragma once

#include <cstddef>
#include <span>
#include <string>

// The game's save file "ZARBO.SAV", as a test launch rewrites it: of its first 990 bytes only
// the five fields naming the level, the difficulty and the save name "TESTMAP" change; every
// other byte, and all after the 990th, stay as the game wrote them.
inline constexpr std::size_t SaveHeadBytes = 990;

// Writes the five fields into the save file's first bytes.
void PatchSaveFields(std::span<char, SaveHeadBytes> head, int levelIndex, int difficulty);

// Patches the first 990 bytes of an existing save file and writes the file back, all or
// nothing. A missing file or one shorter than 990 bytes is an EInOutError, and nothing is
// written.
void PatchSaveFile(const std::string& path, int levelIndex, int difficulty);
