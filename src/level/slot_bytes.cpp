/*
 * Moves a level's sections as one unit, either through a TArchive or to and from a whole archive
 * held as bytes. Both routes walk the same section numbers and share TSlotBytes, so a slot read
 * one way can be written the other. DigestOf reduces such a slot to one number for comparing.
 */
#include "level/slot_bytes.h"

#include "gfx/errors.h"

#include <cstring>
#include <stdexcept>

TSlotBytes ReadSlot(TArchive& archive, int level)
{
    TSlotBytes slot;
    for (int number = 0; number < LevelSectionCount; ++number) {
        auto& bytes = slot[SectionNumber(number)];
        // The buffer gets its full length from SectionSizes before the read is asked to fill it.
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
    // Each byte is mixed in before the multiplication, which wraps at 64 bits, so the order of
    // bytes and sections counts. Section lengths are not mixed in.
    std::uint64_t digest = 14695981039346656037u;
    for (const auto& section : slot.Sections)
        for (const std::uint8_t byte : section)
            digest = (digest ^ byte) * 1099511628211u;
    return digest;
}

TSlotBytes SlotFromBytes(const TArchive& layout, std::string_view bytes, int level,
                         const std::string& name)
{
    TSlotBytes slot;
    for (int number = 0; number < LevelSectionCount; ++number) {
        const std::int64_t offset = layout.LevelSectionOffset(level, SectionNumber(number));
        const auto size = static_cast<std::size_t>(SectionSizes[static_cast<std::size_t>(number)]);
        // The sign is tested first: -1 cast to unsigned plus a size of 10 would wrap to 9 and pass
        // as in range.
        if (offset < 0 || static_cast<std::uint64_t>(offset) + size > bytes.size())
            throw EInOutError(name, "Cannot read level " + std::to_string(level) + " of",
                              "the file is shorter than the archive");
        const auto* start = reinterpret_cast<const std::uint8_t*>(bytes.data()) + offset;
        slot[SectionNumber(number)].assign(start, start + size);
    }
    return slot;
}

void PutSlotIntoBytes(const TArchive& layout, std::string& bytes, int level, const TSlotBytes& slot)
{
    for (int number = 0; number < LevelSectionCount; ++number) {
        const auto& section = slot[SectionNumber(number)];
        const auto offset =
            static_cast<std::size_t>(layout.LevelSectionOffset(level, SectionNumber(number)));
        if (offset + section.size() > bytes.size())
            throw std::out_of_range("a level slot lies past the end of the archive");
        // Overwrites in place, so the length of bytes and everything outside the slot's sections
        // stay as they were.
        std::memcpy(bytes.data() + offset, section.data(), section.size());
    }
}
