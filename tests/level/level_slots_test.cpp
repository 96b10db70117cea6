/*
 * Checks copying and swapping levels between the four slots of a fixture archive. The tests read
 * the slots' sections and their map-file form before the operation, run it, then read the archive
 * and the save history again. What an overwritten slot held must turn up as its newest version,
 * and a refused call must leave archive and history as they were.
 */
#include "game/archive.h"
#include "level/level_slots.h"
#include "level/map.h"
#include "level/save_history.h"
#include "level/slot_bytes.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

namespace {

class LevelSlotsTest : public ::testing::Test
{
protected:
    FixtureGame game{FixtureGameLayout{{"Castle", "Caves"}, {0, 1, 0, 0}, 7}};
    TSaveHistory history{game.settings};

    TSlotBytes Slot(int level)
    {
        TArchiveBatch batch(game.archive, amReadOnly);
        return ReadSlot(game.archive, level);
    }
    // The level a history version holds, as the map file's bytes past its 4-byte head.
    std::string NewestVersion(int level)
    {
        const auto versions = history.Versions(game.archive.ArchivePath, level);
        // With no versions the result is an empty string, while a version that cannot be read
        // makes substr(4) throw, so the two cases are not confused.
        return versions.empty()
                   ? std::string()
                   : TSaveHistory::ReadVersion(versions[0].Path).value_or("").substr(4);
    }
    // Gives the slot's present content in the form NewestVersion returns, so it has to be taken
    // before the operation overwrites the slot.
    std::string AsVersion(int level)
    {
        auto cells = std::make_unique<TCellGrid>();
        TLevelRecords records{};
        TMap::ReadLevel(game.archive, level, *cells, records);
        return TMap::MapFileBytes(*cells, records, 0).substr(4);
    }
};

} // namespace

// A copy puts the level's bytes into the other slot and keeps what that slot held; the other
// slots are untouched.
TEST_F(LevelSlotsTest, ACopyMovesTheBytesAndKeepsTheSlotReplaced)
{
    const TSlotBytes source = Slot(0), untouched = Slot(2);
    const std::string replaced = AsVersion(3);
    CopyLevel(game.archive, &history, 0, 3);
    EXPECT_EQ(Slot(3).Sections, source.Sections);
    EXPECT_EQ(Slot(0).Sections, source.Sections);
    EXPECT_EQ(Slot(2).Sections, untouched.Sections);
    EXPECT_EQ(NewestVersion(3), replaced) << "restore from history takes it back";
    EXPECT_TRUE(history.Versions(game.archive.ArchivePath, 0).empty());
}

TEST_F(LevelSlotsTest, ASwapExchangesTwoSlotsAndKeepsBoth)
{
    const TSlotBytes first = Slot(1), second = Slot(3);
    const std::string firstVersion = AsVersion(1), secondVersion = AsVersion(3);
    SwapLevels(game.archive, &history, 1, 3);
    EXPECT_EQ(Slot(1).Sections, second.Sections);
    EXPECT_EQ(Slot(3).Sections, first.Sections);
    EXPECT_EQ(NewestVersion(1), firstVersion);
    EXPECT_EQ(NewestVersion(3), secondVersion);
    EXPECT_TRUE(TilesetsDiffer(game.archive, 1, 3));
    // The layout's {0, 1, 0, 0} gives slot 1 the second tileset. Slots 0 and 3 still agree after
    // the swap, so a tileset stays with its slot and does not travel with the level.
    EXPECT_FALSE(TilesetsDiffer(game.archive, 0, 3));
}

// Refused as asked: nothing written, no version kept.
TEST_F(LevelSlotsTest, RefusalsWriteNothing)
{
    const std::string before = game.ArchiveBytes();
    EXPECT_THROW(CopyLevel(game.archive, &history, 2, 2), ESlotOperation);
    EXPECT_THROW(CopyLevel(game.archive, &history, 0, 4), ESlotOperation);
    EXPECT_THROW(SwapLevels(game.archive, &history, -1, 0), ESlotOperation);
    // A slot that changed since it was read (another program saved it) is not replaced.
    const std::uint64_t read = DigestOf(Slot(3));
    // A null history keeps no version of what is replaced, which is why the loop at the end can
    // expect none for slot 3 either.
    CopyLevel(game.archive, nullptr, 2, 3);
    const std::string afterOtherSave = game.ArchiveBytes();
    EXPECT_THROW(CopyLevel(game.archive, &history, 0, 3, {{3, read}}), ESlotChangedOnDisk);
    EXPECT_THROW(SwapLevels(game.archive, &history, 0, 3, {{3, read}}), ESlotChangedOnDisk);
    EXPECT_EQ(game.ArchiveBytes(), afterOtherSave);
    EXPECT_NE(before, afterOtherSave);
    for (int level = 0; level < 4; ++level)
        EXPECT_TRUE(history.Versions(game.archive.ArchivePath, level).empty()) << level;
}
