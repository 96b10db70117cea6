#include "level/level_slots.h"

#include "level/map.h"
#include "level/save_history.h"
#include "level/slot_bytes.h"

namespace {

void CheckSlots(const TArchive& archive, int a, int b)
{
    for (const int level : {a, b})
        if (level < 0 || level >= archive.LevelCount())
            throw ESlotOperation("the game has no level " + std::to_string(level) + " (it has " +
                                 std::to_string(archive.LevelCount()) + ")");
    if (a == b)
        throw ESlotOperation("level " + std::to_string(a) + " is the same slot");
}

// Writes each slot's new bytes in one update: the slots read are still as read, the versions
// of the slots replaced are kept, then everything lands or nothing does.
void WriteSlots(TArchive& archive, TSaveHistory* history,
                const std::vector<std::pair<int, const TSlotBytes*>>& writes,
                const std::vector<TSlotRead>& expected)
{
    TArchiveUpdate update(archive);
    for (const TSlotRead& read : expected)
        update.Require([&archive, read] {
            if (TMap::SlotDigest(archive, read.Level) != read.Digest)
                throw ESlotChangedOnDisk(read.Level);
        });
    for (const auto& [level, bytes] : writes) {
        if (history)
            history->KeepAlongWith(update, archive, level, DigestOf(*bytes));
        WriteSlot(archive, level, *bytes);
    }
    update.Commit();
}

} // namespace

void CopyLevel(TArchive& archive, TSaveHistory* history, int from, int to,
               const std::vector<TSlotRead>& expected)
{
    CheckSlots(archive, from, to);
    TSlotBytes source;
    {
        TArchiveBatch batch(archive, amReadOnly);
        source = ReadSlot(archive, from);
    }
    std::vector<TSlotRead> read = expected;
    read.push_back({from, DigestOf(source)}); // the level copied is the one read
    WriteSlots(archive, history, {{to, &source}}, read);
}

void SwapLevels(TArchive& archive, TSaveHistory* history, int a, int b,
                const std::vector<TSlotRead>& expected)
{
    CheckSlots(archive, a, b);
    TSlotBytes first, second;
    {
        TArchiveBatch batch(archive, amReadOnly);
        first = ReadSlot(archive, a);
        second = ReadSlot(archive, b);
    }
    // What was read must still be there when the two are written crosswise.
    std::vector<TSlotRead> read = expected;
    read.push_back({a, DigestOf(first)});
    read.push_back({b, DigestOf(second)});
    WriteSlots(archive, history, {{a, &second}, {b, &first}}, read);
}

bool TilesetsDiffer(const TArchive& archive, int a, int b)
{
    return a >= 0 && b >= 0 && a < archive.LevelCount() && b < archive.LevelCount() &&
           archive.Levels[static_cast<std::size_t>(a)].Tileset !=
               archive.Levels[static_cast<std::size_t>(b)].Tileset;
}
