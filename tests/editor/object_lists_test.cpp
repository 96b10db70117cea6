#include "editor/object_lists.h"
#include "game/archive.h"
#include "level/map.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The tables of a new level, with no monster type in use either.
std::unique_ptr<TLevelRecords> EmptyTables()
{
    TMap map;
    map.ClearLevel();
    auto records = std::make_unique<TLevelRecords>(map.Records());
    for (auto& type : records->MonsterTypes)
        type.SpriteSet = FreeSlot;
    return records;
}

} // namespace

TEST(ObjectLists, EntriesNameTheirSlotsAndWhatIsInThem)
{
    auto records = EmptyTables();
    TArchive archive;
    archive.MonsterTypeNames[4] = "Bat";
    records->MonsterTriggers[7].MonsterType[0] = 2;
    records->MonsterTriggers[7].MonsterType[1] = 2;
    records->MonsterTriggers[7].MonsterPos[1] = 5 * 240 + 12;
    records->MonsterTypes[2].SpriteSet = 4;
    EXPECT_EQ(MonsterTriggerEntries(*records)[7], "Group 7 (2)");
    EXPECT_EQ(MonsterTriggerEntries(*records)[8], "Group 8");
    EXPECT_EQ(MonsterListEntries(*records, 7, archive)[1], "2 (2 - Bat) at 12 , 5");
    records->MonsterTriggers[7].MonsterType[2] = 3; // a type the level cleared
    EXPECT_EQ(MonsterListEntries(*records, 7, archive)[2], "3 (3 - (unused)) at 0 , 0");
    records->MonsterTriggers[7].MonsterType[2] = FreeSlot;
    const auto types = MonsterTypeEntries(*records, archive);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].Type, 2);
    EXPECT_EQ(types[0].Text, "2 - Bat");

    records->InsertWalls[3] = {2, 0, 0, 4, 5, 6}; // area from column 0: no key mark
    records->InsertWalls[4] = {2, 0, 3, 4, 5, 6};
    records->InsertWalls[5] = {1, 0, 65535, 65535, 65535, 65535};
    const auto walls = WallTriggerEntries(records->InsertWalls);
    EXPECT_EQ(walls[3], "Trigger 3");
    EXPECT_EQ(walls[4], "Trigger 4 (G)");
    EXPECT_EQ(WallTargetText(records->InsertWalls[5]), "Target area: None");
    EXPECT_EQ(WallTargetText(records->InsertWalls[4]), "Target area: 3 : 5 , 4 : 6");

    records->SwitchGroups[1].SwitchType = 1;
    records->SwitchGroups[1].TargetY1 = 2;
    EXPECT_EQ(SwitchGroupEntries(*records)[1], "Group 1 (I)");
}

// A switch reads "down" or "up" from the tile it stands on, "invalid" off its group; its tick
// comes from the stored state.
TEST(ObjectLists, SwitchStatesComeFromTheMap)
{
    auto records = EmptyTables();
    auto cells = std::make_unique<TCellGrid>();
    records->Properties.SwitchDownTile = 30;
    records->Properties.SwitchUpTile = 31;
    auto& group = records->SwitchGroups[4];
    group.SwitchPos = {5 * 240 + 12, 6 * 240 + 12, 7 * 240 + 12, 65535};
    group.SwitchState = {30, 31, 31, 0};
    (*cells)[12][5] = TMapCell{30, NoTile, NoTile, 1, static_cast<std::uint16_t>(33 + 4)};
    (*cells)[12][6] = TMapCell{31, NoTile, NoTile, 0, static_cast<std::uint16_t>(33 + 4)};
    (*cells)[12][7] = TMapCell{31, NoTile, NoTile, 0, static_cast<std::uint16_t>(33 + 9)};
    const auto entries = SwitchEntries(*records, *cells, 4);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Text, "S 0 (down) at 12 , 5");
    EXPECT_FALSE(entries[0].Ticked);
    EXPECT_EQ(entries[1].Text, "S 1 (up) at 12 , 6");
    EXPECT_TRUE(entries[1].Ticked);
    EXPECT_EQ(entries[2].Text, "S 2 (invalid) at 12 , 7"); // a switch of another group

    TMessage message{};
    std::memcpy(message.Text[0].data(), "Hello", 5);
    std::memcpy(message.Text[2].data(), std::string(50, 'x').data(), 50);
    const auto lines = MessageTextLines(message);
    ASSERT_EQ(lines.size(), 2u); // the empty line between is not shown
    EXPECT_EQ(lines[1], std::string(50, 'x'));
}

// Over a message cell the view's hint is the message's lines; over anything else, none.
TEST(ObjectLists, TheHintOverAMessageIsItsText)
{
    auto records = EmptyTables();
    std::strcpy(records->Messages[2].Text[0].data(), "Welcome!");
    std::strcpy(records->Messages[2].Text[2].data(), "Mind the lava.");
    const TMapCell message{5, NoTile, NoTile, 2, MessageCode};
    EXPECT_EQ(CellHint(*records, message), "Welcome!\r\nMind the lava.");
    EXPECT_EQ(CellHint(*records, TMapCell{5, NoTile, NoTile, 2, 0}), "");
    EXPECT_EQ(CellHint(*records, TMapCell{5, NoTile, NoTile, 10, MessageCode}), "");
}
