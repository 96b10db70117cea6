#pragma once

#include "game/archive.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A level's thirteen sections as the archive holds them, in section order: what a save writes,
// a copy between slots moves, and a digest tells apart.
struct TSlotBytes
{
    std::array<std::vector<std::uint8_t>, LevelSectionCount> Sections;

    std::vector<std::uint8_t>& operator[](TLevelSection section)
    {
        return Sections[static_cast<std::size_t>(section)];
    }
    const std::vector<std::uint8_t>& operator[](TLevelSection section) const
    {
        return Sections[static_cast<std::size_t>(section)];
    }
};

// Keeps the archive open for one batch of accesses, however the operation ends.
class TArchiveBatch
{
public:
    TArchiveBatch(TArchive& archive, TArchiveMode mode) : archive_(archive)
    {
        archive.OpenFile(mode, true);
    }
    ~TArchiveBatch() { archive_.CloseFile(true); }
    TArchiveBatch(const TArchiveBatch&) = delete;
    TArchiveBatch& operator=(const TArchiveBatch&) = delete;

private:
    TArchive& archive_;
};

// The slot's sections; inside a batch, or each section opens the file on its own.
TSlotBytes ReadSlot(TArchive& archive, int level);
// Writes the sections into the slot; inside an update, so they land all or none.
void WriteSlot(TArchive& archive, int level, const TSlotBytes& slot);
// 64-bit FNV-1a over the sections in order: tells whether a slot still holds what was read.
std::uint64_t DigestOf(const TSlotBytes& slot);

// The slot of a level in a copy of the archive held as bytes, laid out as layout's profile
// says; name is what an error calls the copy. Throws when the copy is too short.
TSlotBytes SlotFromBytes(const TArchive& layout, std::string_view bytes, int level,
                         const std::string& name);
// Puts the sections into the slot of a copy held as bytes (which SlotFromBytes read from).
void PutSlotIntoBytes(const TArchive& layout, std::string& bytes, int level,
                      const TSlotBytes& slot);
