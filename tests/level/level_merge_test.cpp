/*
 * Tests the three-way merge by making two edited versions of one demo level and merging them
 * against the unedited base. Edits are stored as functions, so the same list can build one side
 * and later be replayed together with the other side's list to give the level a clean merge must
 * equal. Levels are compared as map file bytes, which covers cells and tables at once. Fixed
 * tables pin the words of conflicts, while seeded random edits check two general rules: disjoint
 * edits combine without conflict, and a merge adds no new finding to the level check.
 */
#include "level/demo_level.h"
#include "level/level_check.h"
#include "level/level_merge.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

using TEdit = std::function<void(TMap&)>;

// A version of the Castle Gate level: the demo level with edits made through the model's own
// operations, as a modder on one branch makes them.
struct Version
{
    std::unique_ptr<TCellGrid> cells = std::make_unique<TCellGrid>();
    TLevelRecords records{};

    TLevelVersion View() const { return {*cells, records}; }
    // The last argument is the same 0 as in MergedBytes, so two results can differ just through
    // their cells and records.
    std::string Bytes() const { return TMap::MapFileBytes(*cells, records, 0); }
};

struct MergeFixture : ::testing::Test
{
    DemoLevel demo{DemoLevel::CastleGate};

    // Reloads the level first, so each version starts from the same base and no edit carries over
    // from the version made before. The result is a copy because the next call overwrites the demo
    // map.
    Version Edited(const std::vector<TEdit>& edits)
    {
        demo.map->LoadFromArchive(DemoLevel::CastleGate, demo.archive);
        for (const TEdit& edit : edits)
            edit(*demo.map);
        Version version;
        *version.cells = demo.map->Cells();
        version.records = demo.map->Records();
        return version;
    }
};

std::string MergedBytes(const TMergedLevel& merged)
{
    return TMap::MapFileBytes(*merged.Cells, merged.Records, 0);
}

// Keeps the words alone, without grade or position, and folds repeats, so that findings of
// different levels can be compared as sets.
std::set<std::string> Findings(const TCellGrid& cells, const TLevelRecords& records)
{
    std::set<std::string> texts;
    for (const TLevelFinding& finding : CheckLevel(cells, records))
        texts.insert(finding.Text);
    return texts;
}

const TEdit NoEdit = [](TMap&) {};

// Captures its arguments by value because the edit runs after this function has returned, and may
// run twice: once for its own side and once for both sides together.
TEdit Tile(int x, int y, TLayer layer, int tile)
{
    return [=](TMap& map) {
        TEditStep step(map, "Paint");
        map.SetTile(x, y, layer, static_cast<std::uint8_t>(tile));
    };
}

// Works on teleport 0, where end 0 is the start and end 1 the target: (81, 15, 1) moves the target
// from 80, 15 and leaves the start at 45, 50.
TEdit MoveTeleportEnd(int x, int y, int end)
{
    return [=](TMap& map) { map.PlaceObject(x, y, ckTeleport, 0, end); };
}

TEdit MonsterHealth(int type, int health)
{
    // Changes a copy of the current record and writes it back whole, so the type's other fields
    // stay as earlier edits left them.
    return [=](TMap& map) {
        TMonsterType monster = map.Records().MonsterTypes[static_cast<std::size_t>(type)];
        monster.Health = static_cast<std::uint16_t>(health);
        map.SetMonsterType(type, monster);
    };
}

TEdit MessageText(int message, const std::string& text)
{
    return [=](TMap& map) { map.SetMessageText(message, {text}); };
}

} // namespace

// Each kind of merge: what merges cleanly equals both sides' edits made one after the other;
// a conflict keeps the side asked for, whole, and says so in words.
TEST_F(MergeFixture, ATableOfMerges)
{
    struct Case
    {
        const char* name;
        std::vector<TEdit> ours, theirs;
        std::vector<std::string> conflicts; // none: a clean merge
    };
    // Placing an object also paints its graphic, which is why objects can conflict over tiles: the
    // Ruby turns the background at 60, 50 from 0 into 44, and a teleport start placed there turns
    // it into 56. Base values in the texts, such as tile 25 or health 20, come from the demo
    // level.
    const Case cases[] = {
        {"disjoint cells",
         {Tile(5, 5, TLayer::Background, 7), Tile(20, 30, TLayer::Foreground, 40)},
         {Tile(6, 5, TLayer::Background, 8), Tile(200, 10, TLayer::Hidden, 3)},
         {}},
        {"the same change on both sides",
         {Tile(5, 5, TLayer::Background, 7), MoveTeleportEnd(81, 15, 1)},
         {Tile(5, 5, TLayer::Background, 7), MoveTeleportEnd(81, 15, 1)},
         {}},
        {"disjoint objects and fields",
         {MoveTeleportEnd(81, 15, 1), MonsterHealth(2, 30),
          [](TMap& map) { map.PlaceItem(60, 40, 0); }},
         {[](TMap& map) { map.SetSwitchTarget(1, 124, 40, 126, 46, 1); }, MonsterHealth(3, 5),
          MessageText(1, "Theirs"), [](TMap& map) { map.SetStartPosition(4, 48); }},
         {}},
        {"a conflict in a cell",
         {Tile(5, 5, TLayer::Background, 7)},
         {Tile(5, 5, TLayer::Background, 11)},
         {"cell x 5, y 5 background: base 25, ours 7, theirs 11"}},
        {"a conflict in a table field",
         {MonsterHealth(2, 12)},
         {MonsterHealth(2, 14)},
         {"Monster type 2 health: base 20, ours 12, theirs 14"}},
        {"a conflict in an object's parts",
         {MoveTeleportEnd(50, 50, 0)},
         {MoveTeleportEnd(81, 15, 1)},
         {"Teleport 0: base start x 45, y 50, target x 80, y 15; ours start x 50, y 50, target "
          "x 80, y 15; theirs start x 45, y 50, target x 81, y 15"}},
        {"two objects on one cell",
         {[](TMap& map) { map.PlaceItem(60, 50, 0); }},
         {MoveTeleportEnd(60, 50, 1)},
         {"cell x 60, y 50: Teleport 0 (theirs) and Ruby (ours) would both lie here; ours kept "
          "for both"}},
        {"an object on tiles both sides changed",
         {[](TMap& map) { map.PlaceItem(60, 50, 0); }},
         {MoveTeleportEnd(60, 50, 0)},
         {"cell x 60, y 50 background: base 0, ours 44, theirs 56",
          "Teleport 0 (theirs) lies on cells whose tiles both sides changed; ours kept"}},
        {"an item under a tile the other side painted",
         {Tile(60, 50, TLayer::Background, 12)},
         {[](TMap& map) { map.PlaceItem(60, 50, 0); }},
         {"cell x 60, y 50 background: base 0, ours 12, theirs 44",
          "cell x 60, y 50: Ruby (theirs) lies on tiles both sides changed; ours kept"}},
        {"a message's text",
         {MessageText(1, "Ours")},
         {MessageText(1, "Theirs")},
         {"Message 1: base at x 200, y 43, text \"A secret passage lies behind this wall.\"; "
          "ours at x 200, y 43, text \"Ours\"; theirs at x 200, y 43, text \"Theirs\""}},
    };
    const Version base = Edited({NoEdit});
    // The table relies on both values: 25 stands in an expected text, and 60, 50 must hold no
    // object before a case places one there. ASSERT stops here instead of letting the rows fail
    // one by one.
    ASSERT_EQ((*base.cells)[5][5].Background, 25) << "the demo level changed: update the table";
    ASSERT_EQ((*base.cells)[60][50].FunctionCode, NoCode);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const Version ours = Edited(each.ours), theirs = Edited(each.theirs);
        const TMergedLevel merged =
            MergeLevels(base.View(), ours.View(), theirs.View(), TMergeSide::Ours);
        EXPECT_EQ(merged.Conflicts, each.conflicts);
        // A clean merge must match, byte for byte, a freshly loaded level with our edits and then
        // theirs applied.
        if (each.conflicts.empty()) {
            std::vector<TEdit> both = each.ours;
            both.insert(both.end(), each.theirs.begin(), each.theirs.end());
            EXPECT_EQ(FirstDifference(MergedBytes(merged), Edited(both).Bytes()), "");
            continue;
        }
        // In the conflict rows every edit takes part in the conflict, so keeping our side must
        // give our level unchanged, with nothing of theirs left in cells or tables.
        EXPECT_EQ(FirstDifference(MergedBytes(merged), ours.Bytes()), "");
        const TMergedLevel theirsKept =
            MergeLevels(base.View(), ours.View(), theirs.View(), TMergeSide::Theirs);
        EXPECT_EQ(FirstDifference(MergedBytes(theirsKept), theirs.Bytes()), "");
        // Keeping the other side settles the result, but the conflict must still be reported.
        EXPECT_FALSE(theirsKept.Conflicts.empty());
    }
}

// An object kept whole from one side brings its graphics, not the other layers of its cells:
// what only the other side changed there stays.
TEST_F(MergeFixture, AnObjectKeptWholeLeavesTheOtherLayersOfItsCells)
{
    const Version base = Edited({NoEdit});
    // Teleport 0 starts at 45, 50 in the base. Both sides move it, which is the one conflict, and
    // theirs also paints the foreground of the cell it left.
    const Version ours = Edited({MoveTeleportEnd(50, 50, 0)});
    const Version theirs =
        Edited({MoveTeleportEnd(52, 50, 0), Tile(45, 50, TLayer::Foreground, 12)});
    const TMergedLevel merged =
        MergeLevels(base.View(), ours.View(), theirs.View(), TMergeSide::Ours);
    ASSERT_EQ(merged.Conflicts.size(), 1u);
    EXPECT_EQ(merged.Records.Teleports[0].StartPos, EncodePosition(50, 50));
    // Our teleport wins, but the foreground at its old cell was changed by theirs alone, so that
    // change survives.
    EXPECT_EQ((*merged.Cells)[45][50].Foreground, 12);
    // Theirs drew its teleport at 52, 50. As that move lost, its background must go too, or a
    // graphic without an object would remain.
    EXPECT_EQ((*merged.Cells)[52][50].Background, (*ours.cells)[52][50].Background)
        << "no teleport graphic where theirs had the teleport";
}

// Random edits on two halves of the level that touch nothing in common merge into exactly the
// level both sets of edits make together, with no conflict.
TEST_F(MergeFixture, DisjointRandomEditsMergeIntoBothSetsApplied)
{
    const Version base = Edited({NoEdit});
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // The generator is captured by reference and moves on, so the two calls draw different
        // edits from one seed. Both ends of the x range are included.
        auto edits = [&](int x0, int x1) {
            std::vector<TEdit> made;
            for (int n = 0; n < 40; ++n) {
                const int x = std::uniform_int_distribution(x0, x1)(random);
                const int y = std::uniform_int_distribution(0, MapHeight - 1)(random);
                // Every fourth edit (n = 3, 7, 11 and so on) places an item, but just where the
                // base cell has no code, since an item there would replace part of an object.
                // Where there is a code, the edit falls through to painting a tile.
                if (n % 4 == 3 &&
                    (*base.cells)[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]
                            .FunctionCode == NoCode) {
                    const int item = std::uniform_int_distribution(0, 9)(random);
                    made.push_back([=](TMap& map) { map.PlaceItem(x, y, item); });
                    continue;
                }
                made.push_back(Tile(x, y, static_cast<TLayer>(n % LayerCount),
                                    std::uniform_int_distribution(0, 240)(random)));
            }
            return made;
        };
        // The left half holds no object's cell that the right half's objects also use.
        const std::vector<TEdit> ours = edits(0, 119), theirs = edits(120, MapWidth - 1);
        // The edited versions are temporaries, which last until the whole statement ends, so their
        // views stay usable during the merge.
        const TMergedLevel merged =
            MergeLevels(base.View(), Edited(ours).View(), Edited(theirs).View(), TMergeSide::Ours);
        // front() is evaluated just when the expectation fails, and then there is at least one
        // conflict.
        EXPECT_TRUE(merged.Conflicts.empty()) << merged.Conflicts.front();
        std::vector<TEdit> both = ours;
        both.insert(both.end(), theirs.begin(), theirs.end());
        EXPECT_EQ(FirstDifference(MergedBytes(merged), Edited(both).Bytes()), "");
    }
}

// Whatever the two sides did, overlapping or not, the merged level gives the level check no
// finding that neither side had: objects, monster types and the tiles under them included.
TEST_F(MergeFixture, TheMergedLevelHasNoFindingNeitherSideHad)
{
    const Version base = Edited({NoEdit});
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto edits = [&] {
            std::vector<TEdit> made;
            for (int n = 0; n < 12; ++n) {
                // The small window, x 30 to 130 and y 40 to 52, together with the few object
                // numbers, makes the two sides likely to meet.
                const int x = std::uniform_int_distribution(30, 130)(random);
                const int y = std::uniform_int_distribution(40, 52)(random);
                const int pick = std::uniform_int_distribution(0, 5)(random);
                const int number = std::uniform_int_distribution(0, 3)(random);
                switch (pick) {
                case 0:
                    made.push_back(MoveTeleportEnd(x, y, number % 2));
                    break;
                case 1:
                    made.push_back([=](TMap& map) { map.PlaceObject(x, y, ckMonster, number, 1); });
                    break;
                case 2:
                    // Marks a monster type as unused. If the other side places a monster of that
                    // type, simply taking both edits would leave a monster of an unused type, a
                    // finding neither side had.
                    made.push_back([=](TMap& map) {
                        TMonsterType unused =
                            map.Records().MonsterTypes[static_cast<std::size_t>(number)];
                        unused.SpriteSet = FreeSlot;
                        map.SetMonsterType(number, unused);
                    });
                    break;
                case 3:
                    made.push_back(
                        [=](TMap& map) { map.PlaceObject(x, y, ckSwitch, 1, number % 2); });
                    break;
                case 4:
                    made.push_back([=](TMap& map) { map.PlaceItem(x, y, number); });
                    break;
                default:
                    made.push_back([=](TMap& map) { map.ClearCell(x, y); });
                }
            }
            return made;
        };
        const Version ours = Edited(edits()), theirs = Edited(edits());
        // What either side already had is allowed in the merge. set::merge moves their texts in
        // and passes over those already present.
        std::set<std::string> known = Findings(*ours.cells, ours.records);
        known.merge(Findings(*theirs.cells, theirs.records));
        // The rule must hold whichever side wins the conflicts, so the same pair is merged both
        // ways.
        for (const TMergeSide keep : {TMergeSide::Ours, TMergeSide::Theirs}) {
            const TMergedLevel merged = MergeLevels(base.View(), ours.View(), theirs.View(), keep);
            // The test goes one way: a finding may vanish in the merge, but no new text may
            // appear.
            for (const std::string& finding : Findings(*merged.Cells, merged.Records))
                EXPECT_TRUE(known.contains(finding)) << finding;
        }
    }
}
