#include "level/demo_level.h"
#include "level/find_replace.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The level as a map file holds it, read back into a map of its own: what a replace leaves is
// checked there, cells and tables both.
std::unique_ptr<TMap> ThroughAMapFile(const TMap& map, TTileset& tileset)
{
    auto read = std::make_unique<TMap>();
    read->ImportFromBytes(map.ExportToBytes(tileset), "replaced.zmm", tileset);
    return read;
}

bool SameRecords(const TLevelRecords& a, const TLevelRecords& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The tables after a tile change: unchanged, but for the wall triggers, whose table keeps the
// tile their cell shows.
TLevelRecords RecordsAfter(TLevelRecords records, const TCellGrid& cells)
{
    for (const auto& column : cells)
        for (const TMapCell& cell : column) {
            const auto [kind, index] = ClassifyCode(cell.FunctionCode);
            if (kind == ckInsertWall || kind == ckRemoveWall)
                (kind == ckInsertWall ? records.InsertWalls
                                      : records.RemoveWalls)[static_cast<std::size_t>(index)]
                    .TriggerTile = cell.Background;
        }
    return records;
}

} // namespace

// Tile replaces against a model written here in plain loops: each case's tile on its layer
// (or any), in the level or a rectangle, becomes the new tile on that layer only; objects and
// the other layers stay, the tables are untouched, and undo gives the level back byte for byte.
TEST(FindReplace, TileReplacesChangeOnlyTheirLayerInTheirArea)
{
    DemoLevel demo(DemoLevel::CastleGate);
    TMap& map = *demo.map;
    const struct
    {
        const char* what;
        TFindLayer layer;
        std::optional<TCellArea> area;
    } cases[] = {
        {"background", TFindLayer::Background, std::nullopt},
        {"foreground", TFindLayer::Foreground, std::nullopt},
        {"hidden", TFindLayer::Hidden, std::nullopt},
        {"any layer", TFindLayer::Any, std::nullopt},
        {"any layer in a rectangle", TFindLayer::Any, TCellArea{40, 55, 10, 30}},
        {"a rectangle past the level", TFindLayer::Background, TCellArea{230, 50, 300, 70}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        map.LoadFromArchive(DemoLevel::CastleGate, demo.archive);
        const std::string before = map.ExportToBytes(demo.tileset);
        const TLevelRecords records = map.Records();
        // The tile of the layer most used in the level's lower part, so there are matches.
        const TLayer probe =
            each.layer == TFindLayer::Any ? TLayer::Background : static_cast<TLayer>(each.layer);
        std::uint8_t tile = map.Cell(235, 58).Tile(probe);
        for (int x = 0; x < 240 && tile == NoTile; ++x)
            tile = map.Cell(x, 57).Tile(probe);
        const std::uint8_t with = tile == 7 ? 8 : 7;

        TCellGrid expected = map.Cells();
        int matches = 0;
        for (int x = 0; x < 240; ++x)
            for (int y = 0; y < 60; ++y) {
                if (each.area && (x < std::min(each.area->X0, each.area->X1) ||
                                  x > std::max(each.area->X0, each.area->X1) ||
                                  y < std::min(each.area->Y0, each.area->Y1) ||
                                  y > std::max(each.area->Y0, each.area->Y1)))
                    continue;
                for (TLayer layer : {TLayer::Background, TLayer::Foreground, TLayer::Hidden}) {
                    const bool chosen = each.layer == TFindLayer::Any ||
                                        static_cast<int>(each.layer) == static_cast<int>(layer);
                    std::uint8_t& cell =
                        expected[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].Tile(
                            layer);
                    if (chosen && cell == tile) {
                        cell = with;
                        ++matches;
                    }
                }
            }
        ASSERT_GT(matches, 0);
        const TFindWhat what = TFindWhat::TileOn(each.layer, tile);
        EXPECT_EQ(FindInCells(map.Cells(), 240, 60, what, each.area).size(),
                  static_cast<std::size_t>(matches));

        const TReplaceCount count = ReplaceInMap(map, what, {true, with, 0}, each.area);
        EXPECT_EQ(count.Changed, matches);
        EXPECT_EQ(count.Skipped, 0);
        const auto read = ThroughAMapFile(map, demo.tileset);
        for (int x = 0; x < 240; ++x)
            for (int y = 0; y < 60; ++y)
                ASSERT_EQ(read->Cell(x, y),
                          expected[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)])
                    << x << "," << y;
        EXPECT_TRUE(SameRecords(read->Records(), RecordsAfter(records, expected)));

        map.Undo();
        EXPECT_TRUE(map.ExportToBytes(demo.tileset) == before) << "one undo step takes it all back";
    }
}

// Object replaces on a level built here, each case with what the object operations must leave:
// an item becomes another with its graphic, a monster keeps its place in its trigger's list, a
// switch moves into a group with room and is skipped where the group is full, a teleport end
// already placed refuses a second, a message is never replaced, and a tile never replaces an
// object. A skipped cell is left exactly as it was; undo takes back the rest.
TEST(FindReplace, ObjectReplacesKeepTheTablesRight)
{
    DemoLevel demo(DemoLevel::CastleGate);
    TMap& map = *demo.map;
    const int ruby = 0, diamond = 1;
    const std::uint16_t rubyCode = ItemInfo[ruby].Code, diamondCode = ItemInfo[diamond].Code;
    auto build = [&] {
        map.ClearLevel();
        map.PlaceItem(1, 1, ruby);
        map.PlaceItem(2, 1, ruby);
        map.PlaceObject(1, 3, ckMonsterTrigger, 0, 0);
        map.PlaceObject(3, 3, ckMonster, 1, 0); // type 1, listed by trigger 0
        map.PlaceObject(4, 3, ckMonster, 2, 0);
        for (int x = 1; x <= 2; ++x)
            map.PlaceObject(x, 5, ckSwitch, 0, 0); // group 0: two switches
        for (int x = 4; x <= 6; ++x)
            map.PlaceObject(x, 5, ckSwitch, 1, 0); // group 1: three, room for one more
        map.PlaceObject(1, 7, ckTeleport, 0, 0);
        map.PlaceObject(2, 7, ckTeleport, 0, 1);
        map.PlaceObject(4, 7, ckTeleport, 1, 0); // teleport 1 has its start, not its target
        TMonsterType unused{};
        unused.SpriteSet = FreeSlot; // type 5 is not in use
        map.SetMonsterType(5, unused);
        map.ResetHistory();
    };
    const struct
    {
        const char* what;
        TFindWhat find;
        TReplaceWith with;
        int changed, skipped;
        std::function<void(const TMap&)> check;
    } cases[] = {
        {"ruby to diamond",
         TFindWhat::CodeOf(rubyCode),
         {false, 0, diamondCode},
         2,
         0,
         [&](const TMap& read) {
             for (int x = 1; x <= 2; ++x) {
                 EXPECT_EQ(read.Cell(x, 1).FunctionCode, diamondCode);
                 EXPECT_EQ(read.Cell(x, 1).Background, demo.tileset.ItemTiles[diamond]);
             }
         }},
        {"monster type 1 to 3",
         TFindWhat::CodeOf(CodeBase(ckMonster) + 1),
         {false, 0, static_cast<std::uint16_t>(CodeBase(ckMonster) + 3)},
         1,
         0,
         [&](const TMap& read) {
             const TMonsterTrigger& trigger = read.Records().MonsterTriggers[0];
             EXPECT_EQ(trigger.MonsterType[0], 3);
             EXPECT_EQ(trigger.MonsterPos[0], EncodePosition(3, 3));
             EXPECT_EQ(trigger.MonsterType[1], 2);
             EXPECT_EQ(trigger.MonsterType[2], FreeSlot);
             EXPECT_EQ(read.Cell(3, 3).Link, 0);
         }},
        {"switch group 0 to 1",
         TFindWhat::CodeOf(CodeBase(ckSwitch)),
         {false, 0, static_cast<std::uint16_t>(CodeBase(ckSwitch) + 1)},
         1,
         1,
         [&](const TMap& read) {
             EXPECT_EQ(read.Cell(1, 5).FunctionCode, CodeBase(ckSwitch) + 1);
             EXPECT_EQ(read.Cell(2, 5).FunctionCode, CodeBase(ckSwitch)); // skipped: as it was
             const auto& groups = read.Records().SwitchGroups;
             EXPECT_EQ(groups[1].SwitchPos[3], EncodePosition(1, 5));
             EXPECT_EQ(groups[0].SwitchPos[0], EncodePosition(2, 5));
             EXPECT_EQ(groups[0].SwitchPos[1], FreeSlot);
         }},
        {"teleport 0 to 1",
         TFindWhat::CodeOf(CodeBase(ckTeleport)),
         {false, 0, static_cast<std::uint16_t>(CodeBase(ckTeleport) + 1)},
         1,
         1,
         [&](const TMap& read) {
             const auto& teleports = read.Records().Teleports;
             EXPECT_EQ(teleports[0].StartPos, EncodePosition(1, 7)); // skipped: 1 has a start
             EXPECT_EQ(teleports[0].TargetPos, 0);
             EXPECT_EQ(teleports[1].StartPos, EncodePosition(4, 7));
             EXPECT_EQ(teleports[1].TargetPos, EncodePosition(2, 7));
         }},
        {"every item removed",
         TFindWhat::AnyOf(ckItem),
         {false, 0, NoCode},
         2,
         0,
         [&](const TMap& read) {
             EXPECT_EQ(read.Cell(1, 1).FunctionCode, NoCode);
             EXPECT_EQ(read.Cell(1, 1).Background, read.Records().Properties.BlankTile);
         }},
        {"a monster never becomes an item's kin without its table",
         TFindWhat::AnyOf(ckMonster),
         {false, 0, static_cast<std::uint16_t>(CodeBase(ckSwitch) + 2)},
         0,
         2,
         [&](const TMap& read) {
             EXPECT_EQ(read.Cell(3, 3).FunctionCode, CodeBase(ckMonster) + 1);
         }},
        {"a monster never becomes one of a type the level does not use",
         TFindWhat::AnyOf(ckMonster),
         {false, 0, static_cast<std::uint16_t>(CodeBase(ckMonster) + 5)},
         0,
         2,
         [&](const TMap& read) {
             EXPECT_EQ(read.Cell(3, 3).FunctionCode, CodeBase(ckMonster) + 1);
             EXPECT_EQ(read.Records().MonsterTriggers[0].MonsterType[0], 1);
         }},
        {"a tile for an object",
         TFindWhat::CodeOf(rubyCode),
         {true, 9, 0},
         0,
         2,
         [&](const TMap& read) { EXPECT_EQ(read.Cell(1, 1).FunctionCode, rubyCode); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        build();
        const std::string before = map.ExportToBytes(demo.tileset);
        const TReplaceCount count = ReplaceInMap(map, each.find, each.with);
        EXPECT_EQ(count.Changed, each.changed);
        EXPECT_EQ(count.Skipped, each.skipped);
        EXPECT_EQ(count.Skipped > 0, !count.FirstSkipReason.empty());
        each.check(*ThroughAMapFile(map, demo.tileset));
        if (count.Changed > 0) {
            map.Undo();
            EXPECT_TRUE(map.ExportToBytes(demo.tileset) == before);
        }
    }

    // Messages keep their place and text.
    map.LoadFromArchive(DemoLevel::CastleGate, demo.archive);
    const auto messages = FindInCells(map.Cells(), 240, 60, TFindWhat::CodeOf(MessageCode));
    ASSERT_FALSE(messages.empty());
    const TReplaceCount count =
        ReplaceInMap(map, TFindWhat::CodeOf(MessageCode), {false, 0, rubyCode});
    EXPECT_EQ(count.Changed, 0);
    EXPECT_EQ(count.Skipped, static_cast<int>(messages.size()));
}

TEST(FindReplace, RemapTables)
{
    const TTileRemap remap = ParseRemapTable("# moved after the image was rearranged\n"
                                             "3 4\n4 3\n\n 10   200  # a comment\n");
    EXPECT_EQ(remap[3], 4);
    EXPECT_EQ(remap[4], 3);
    EXPECT_EQ(remap[10], 200);
    EXPECT_EQ(remap[11], 11);
    for (const char* bad : {"3\n", "3 4 5\n", "3 256\n", "-1 2\n", "a b\n", "3 4\n3 5\n"})
        EXPECT_THROW(ParseRemapTable(bad), std::invalid_argument) << bad;
    try {
        ParseRemapTable("1 2\n\n3 x\n");
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
    }

    // Each layer remapped on its own; the objects and the tables stay.
    DemoLevel demo(DemoLevel::GreatHall);
    TMap& map = *demo.map;
    const TCellGrid before = map.Cells();
    const TLevelRecords records = map.Records();
    TTileRemap swap = IdentityRemap();
    const std::uint8_t a = map.Cell(100, 58).Background, b = a == 1 ? 2 : 1;
    swap[a] = b;
    swap[b] = a;
    const TReplaceCount count = RemapInMap(map, swap);
    EXPECT_GT(count.Changed, 0);
    const auto read = ThroughAMapFile(map, demo.tileset);
    for (int x = 0; x < 240; ++x)
        for (int y = 0; y < 60; ++y) {
            const TMapCell& was = before[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            const TMapCell& now = read->Cell(x, y);
            ASSERT_EQ(now.Background, swap[was.Background]);
            ASSERT_EQ(now.Foreground, swap[was.Foreground]);
            ASSERT_EQ(now.Hidden, swap[was.Hidden]);
            ASSERT_EQ(now.FunctionCode, was.FunctionCode);
        }
    EXPECT_TRUE(SameRecords(read->Records(), RecordsAfter(records, read->Cells())));
}

// Changing many levels: the open one in the editor as an undo step, the others written in one
// all-or-nothing update; levels not searched stay byte-identical, and a failure half-way leaves
// the archive as it was.
TEST(FindReplace, EveryLevelChangesAllOrNothing)
{
    DemoLevel demo(DemoLevel::CastleGate);
    const std::string archivePath = demo.archive.ArchivePath;
    const int tileset = demo.archive.Levels[0].Tileset;
    const TFindWhat what =
        TFindWhat::TileOn(TFindLayer::Background, demo.map->Cell(235, 58).Background);
    const std::vector<int> levels = LevelsToSearch(demo.archive, what, tileset);
    ASSERT_GT(levels.size(), 1u);
    ASSERT_LT(levels.size(), static_cast<std::size_t>(demo.archive.LevelCount()));
    // An object is looked for in the levels of every tileset, whatever tileset is given.
    EXPECT_EQ(LevelsToSearch(demo.archive, TFindWhat::AnyOf(ckTeleport), tileset).size(),
              static_cast<std::size_t>(demo.archive.LevelCount()));
    const auto found = FindInLevels(demo.archive, levels, what);
    ASSERT_FALSE(found.empty());
    auto slot = [&](int level) { return TMap::SlotDigest(demo.archive, level); };
    std::vector<std::uint64_t> digests;
    for (int level = 0; level < demo.archive.LevelCount(); ++level)
        digests.push_back(slot(level));
    const std::string archiveBefore = demo.folder.Read("ZARBO.DAT");
    auto replace = [&](TMap& map) { return ReplaceInMap(map, what, {true, 7, 0}); };
    auto tilesets = [&](int index) { return demo.tileset.ItemTilesOf(index); };
    const std::string openBefore = demo.map->ExportToBytes(demo.tileset);

    // A failure at the third level: nothing reaches the archive, and the editor's level,
    // changed first, is taken back.
    int calls = 0;
    EXPECT_THROW(ChangeLevels(
                     demo.archive, levels,
                     [&](TMap& map) {
                         if (++calls == 3)
                             throw std::runtime_error("cut short");
                         return replace(map);
                     },
                     *demo.map, tilesets, false),
                 std::runtime_error);
    EXPECT_TRUE(demo.folder.Read("ZARBO.DAT") == archiveBefore);
    EXPECT_EQ(demo.map->LevelIndex(), 0);
    EXPECT_TRUE(demo.map->ExportToBytes(demo.tileset) == openBefore);
    EXPECT_FALSE(demo.map->CanUndo());

    // A dry run writes nothing and counts what a real one changes.
    const TLevelsChange dry =
        ChangeLevels(demo.archive, levels, replace, *demo.map, tilesets, true);
    EXPECT_TRUE(demo.folder.Read("ZARBO.DAT") == archiveBefore);
    EXPECT_FALSE(demo.map->CanUndo());
    std::size_t matches = 0;
    for (const auto& [level, list] : found)
        matches += list.size();
    EXPECT_EQ(dry.Changed(), static_cast<int>(matches));

    const TLevelsChange done =
        ChangeLevels(demo.archive, levels, replace, *demo.map, tilesets, false);
    EXPECT_EQ(done.Changed(), dry.Changed());
    EXPECT_TRUE(demo.map->CanUndo()) << "the open level changed in the editor, as a step";
    EXPECT_EQ(slot(0), digests[0]) << "and is saved by the user, not here";
    for (int level = 1; level < demo.archive.LevelCount(); ++level) {
        const bool searched = std::find(levels.begin(), levels.end(), level) != levels.end();
        const bool matched = std::any_of(found.begin(), found.end(),
                                         [level](const auto& each) { return each.first == level; });
        EXPECT_EQ(slot(level) != digests[static_cast<std::size_t>(level)], searched && matched)
            << "level " << level;
    }
    EXPECT_TRUE(FindInLevels(demo.archive, std::vector<int>(levels.begin() + 1, levels.end()), what)
                    .empty());
    demo.map->Undo();
    EXPECT_TRUE(demo.map->ExportToBytes(demo.tileset) == openBefore);
}
