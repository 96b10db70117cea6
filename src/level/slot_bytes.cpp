#include "level/slot_bytes.h"

TSlotBytes ReadSlot(TArchive& archive, int level)
{
    TSlotBytes slot;
    for (int number = 0; number < LevelSectionCount; ++number) {
        auto& bytes = slot[SectionNumber(number)];
        bytes.resize(static_cast<std::size_t>(SectionSizes[static_cast<std::size_t>(number)]));
        archive.ReadLevelSection(bytes, level, SectionNumber(number));
    }
    return slot;
}

void WriteSlot(TArchive& archive, int level, const TSlotBytes& slot)
{
    for (int number = 0; number < LevelSectionCount; ++number)
        archive.WriteLevelSection(slot[SectionNumber(number)], level, SectionNumber(number));
}

std::uint64_t DigestOf(const TSlotBytes& slot)
{
    std::uint64_t digest = 14695981039346656037u;
    for (const auto& section : slot.Sections)
        for (const std::uint8_t byte : section)
            digest = (digest ^ byte) * 1099511628211u;
    return digest;
}
