/*
 * Checks the level diff in two ways: hand-made changes must read as the exact words expected, and
 * random changes must match a model computed cell by cell. TwoVersions copies a loaded level into
 * a before and an after side; a test edits the copies and calls Diff, which compares their present
 * state. Changing each byte of the records in turn covers the tables, and changing a single tile
 * covers the line-by-line description of a level.
 */
#include "level/demo_level.h"
#include "level/level_diff.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

struct TwoVersions
{
    std::unique_ptr<TCellGrid> cellsBefore = std::make_unique<TCellGrid>();
    std::unique_ptr<TCellGrid> cellsAfter = std::make_unique<TCellGrid>();
    TLevelRecords recordsBefore{}, recordsAfter{};

    // Both sides own their copies, so loading another level into the map, or editing one side,
    // leaves the other alone.
    explicit TwoVersions(const TMap& map)
    {
        *cellsBefore = *cellsAfter = map.Cells();
        recordsBefore = recordsAfter = map.Records();
    }
    std::vector<TLevelDiff> Diff() const
    {
        return DiffLevels({*cellsBefore, recordsBefore}, {*cellsAfter, recordsAfter});
    }
    TMapCell& After(int x, int y)
    {
        return (*cellsAfter)[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
};

} // namespace

TEST(LevelDiff, TheDemoLevelsEqualThemselves)
{
    DemoLevel demo(0);
    for (int level = 0; level < demo.archive.LevelCount(); ++level) {
        demo.map->LoadFromArchive(level, demo.archive);
        const TwoVersions same(*demo.map);
        EXPECT_TRUE(same.Diff().empty()) << "level " << level;
    }
}

// The words of each kind of record, as the command line and git show them.
TEST(LevelDiff, RecordsReadAsTheyAreMeant)
{
    DemoLevel demo(DemoLevel::CastleGate);
    TwoVersions versions(*demo.map);
    for (int x = 10; x <= 14; ++x) {
        // Both sides are written, so the expected 22 -> 0 does not depend on the demo level's
        // tiles. Five neighbours with the same change must come out as one record, x 10-14.
        versions.After(x, 40).Background = 0;
        (*versions.cellsBefore)[static_cast<std::size_t>(x)][40].Background = 22;
    }
    (*versions.cellsBefore)[12][41].FunctionCode = GoldKeyCode;
    versions.After(12, 41).FunctionCode = NoCode;
    versions.recordsBefore.Teleports[3].TargetPos = EncodePosition(80, 12);
    versions.recordsAfter.Teleports[3].TargetPos = EncodePosition(81, 12);
    versions.recordsBefore.MonsterTypes[2].Health = 10;
    versions.recordsAfter.MonsterTypes[2].Health = 12;
    std::vector<std::string> texts;
    for (const TLevelDiff& record : versions.Diff())
        texts.push_back(record.Text);
    const std::vector<std::string> expected{
        "background x 10-14, y 40: 22 -> 0", "x 12, y 41: Gold key -> (none)",
        "Teleport 3 target: x 80, y 12 -> x 81, y 12", "Monster type 2 health 10 -> 12"};
    EXPECT_EQ(texts, expected);
    // A cell changed on two layers counts once; the code's cell is an object.
    versions.After(10, 40).Foreground = 7;
    // The cells are x 10 to 14, the object is the removed key, and the fields are the teleport
    // target and the monster health.
    EXPECT_EQ(DiffSummary(versions.Diff()), "5 cells, 1 object and 2 table fields changed");
    EXPECT_EQ(DiffSummary({}), "no changes");
    // The last record is the health field, since cells come before tables. Kinds with a count of
    // zero are left out of the summary.
    EXPECT_EQ(DiffSummary({versions.Diff().back()}), "1 table field changed");
}

// Random changes of cells and codes against a model of what the records must say: the
// rectangles of each layer cover exactly the changed cells, never overlap, and each names the
// values its cells had and have.
TEST(LevelDiff, CellRectanglesCoverExactlyTheChangedCells)
{
    DemoLevel demo(DemoLevel::GreatHall);
    // A fixed seed repeats the same changes on every run, so a failure can be reproduced.
    std::mt19937 random(20261216);
    for (int round = 0; round < 40; ++round) {
        TwoVersions versions(*demo.map);
        // Changes in clumps, so rectangles form.
        for (int clump = 0; clump < 6; ++clump) {
            // The largest start is 235, 56. A clump reaches at most 3 cells further across and 2
            // down, to 238, 58, which is inside the 240 by 60 grid.
            const int x0 = static_cast<int>(random() % 236), y0 = static_cast<int>(random() % 57);
            const int layer = static_cast<int>(random() % 4);
            const auto value = static_cast<std::uint16_t>(random() % 3);
            // Both loop ends are drawn again at each test, so a clump can have columns of unequal
            // height or be empty, which gives shapes that one rectangle cannot cover.
            for (int x = x0; x < x0 + static_cast<int>(random() % 5); ++x)
                for (int y = y0; y < y0 + static_cast<int>(random() % 4); ++y) {
                    TMapCell& cell = versions.After(x, y);
                    if (layer == 3)
                        cell.FunctionCode = value == 0 ? NoCode : value;
                    else
                        cell.Tile(static_cast<TLayer>(layer)) =
                            static_cast<std::uint8_t>(200 + value);
                }
        }
        // Slots 0 to 2 are the tile layers and slot 3 the codes. The model compares the grids
        // instead of noting the writes, because a write may repeat the old value and is then no
        // change.
        std::array<std::set<std::pair<int, int>>, 4> changed, covered;
        for (int x = 0; x < 240; ++x)
            for (int y = 0; y < 60; ++y) {
                const TMapCell& a = (*versions.cellsBefore)[static_cast<std::size_t>(x)]
                                                           [static_cast<std::size_t>(y)];
                const TMapCell& b = versions.After(x, y);
                for (int layer = 0; layer < 3; ++layer)
                    if (a.Tile(static_cast<TLayer>(layer)) != b.Tile(static_cast<TLayer>(layer)))
                        changed[static_cast<std::size_t>(layer)].insert({x, y});
                if (a.FunctionCode != b.FunctionCode)
                    changed[3].insert({x, y});
            }
        for (const TLevelDiff& record : versions.Diff()) {
            ASSERT_NE(record.Kind, TLevelDiff::TKind::Tables) << record.Text;
            ASSERT_TRUE(record.Area);
            // Code changes open with the position instead of a layer name, so a text that matches
            // no layer stays at 3.
            std::size_t layer = 3;
            for (std::size_t l = 0; l < 3; ++l)
                if (record.Text.starts_with(std::array{"background", "foreground", "hidden"}[l]))
                    layer = l;
            // The words after the first colon give one old and one new value for the whole
            // rectangle. Each of its cells is held against them, so joining cells with different
            // changes fails.
            const std::string values = record.Text.substr(record.Text.find(": ") + 2);
            for (int x = record.Area->X0; x <= record.Area->X1; ++x)
                for (int y = record.Area->Y0; y <= record.Area->Y1; ++y) {
                    // insert returns false in second for a cell already covered on this layer,
                    // which means two rectangles overlap.
                    ASSERT_TRUE(covered[layer].insert({x, y}).second) << "overlap: " << record.Text;
                    const TMapCell& a = (*versions.cellsBefore)[static_cast<std::size_t>(x)]
                                                               [static_cast<std::size_t>(y)];
                    const TMapCell& b = versions.After(x, y);
                    const std::string expected =
                        layer == 3 ? CodeName(a.FunctionCode) + " -> " + CodeName(b.FunctionCode)
                                   : std::to_string(a.Tile(static_cast<TLayer>(layer))) + " -> " +
                                         std::to_string(b.Tile(static_cast<TLayer>(layer)));
                    ASSERT_EQ(values, expected) << record.Text << " at " << x << "," << y;
                }
        }
        // Equal sets mean that no changed cell was missed and no unchanged cell was claimed.
        for (std::size_t layer = 0; layer < 4; ++layer)
            ASSERT_EQ(covered[layer], changed[layer]) << "layer " << layer;
    }
}

// Every byte of the tables belongs to a field the diff names: a change to any one byte gives
// exactly one record, a table record.
TEST(LevelDiff, EveryByteOfTheTablesIsAFieldOfItsOwn)
{
    DemoLevel demo(DemoLevel::TowerTop);
    TwoVersions versions(*demo.map);
    // An object's bytes may be read and written through unsigned char, so the loop needs no list
    // of fields. A padding byte would give no record and fail the test, so TLevelRecords must have
    // none.
    auto* bytes = reinterpret_cast<unsigned char*>(&versions.recordsAfter);
    for (std::size_t offset = 0; offset < sizeof(TLevelRecords); ++offset) {
        const unsigned char old = bytes[offset];
        // XOR with a nonzero value changes the byte whatever it held.
        bytes[offset] = static_cast<unsigned char>(old ^ 0x5A);
        const auto records = versions.Diff();
        ASSERT_EQ(records.size(), 1u) << "byte " << offset;
        ASSERT_EQ(records[0].Kind, TLevelDiff::TKind::Tables) << records[0].Text;
        // Without this the differences would pile up and the next byte would give more than one
        // record.
        bytes[offset] = old;
    }
}

TEST(LevelDiff, ALevelIsDescribedLineByLine)
{
    DemoLevel demo(DemoLevel::CastleGate);
    const std::vector<std::string> lines = DescribeLevel({demo.map->Cells(), demo.map->Records()});
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "x 8, y 50: Message"), lines.end());
    // One changed cell changes one line.
    TwoVersions versions(*demo.map);
    // A row of a layer is split over several lines, and x 100 falls in the one that starts at x
    // 96. The tile must not be 201 already, or no line would differ.
    versions.After(100, 30).Background = 201;
    std::vector<std::string> changed = DescribeLevel({*versions.cellsAfter, versions.recordsAfter});
    // The lines are compared by index below, so their number has to match first.
    ASSERT_EQ(changed.size(), lines.size());
    int differing = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == changed[i])
            continue;
        ++differing;
        // A short line that says where it is, not a whole row of the layer.
        EXPECT_TRUE(changed[i].starts_with("background x 96, y 30: ")) << changed[i];
        EXPECT_LE(changed[i].size(), 100u) << changed[i];
        EXPECT_NE(changed[i].find(" 201"), std::string::npos) << changed[i];
    }
    EXPECT_EQ(differing, 1);
}
