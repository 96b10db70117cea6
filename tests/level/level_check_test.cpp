/*
 * Builds tiny levels that each break or satisfy one wiring rule and compares the level check's
 * findings, flattened to text, with the exact lines expected. Every case clears the shared map,
 * lets its setup write the cell grid and the record tables directly, then passes the result of
 * CheckLevel through Describe. As the whole text is compared, an extra finding, a missing one or a
 * wrong cell fails the case, so setups also supply the partner cells and records that would
 * otherwise cause a second finding. The last test covers CheckErrors, the shortened report without
 * warnings.
 */
#include "level/level_check.h"
#include "level/map_fixture.h"

namespace {

using TSetup = std::function<void(TCellGrid&, TLevelRecords&)>;

// Rows follow one another, so (5, 60) becomes 60 * 240 + 5 = 14405, in the first row past the
// level's 0 to 59, and (3, 61) becomes 14643. The check has to turn such a value back into x and y
// for its message.
constexpr std::uint16_t Outside(int x, int y) // a table position below the level's last row
{
    return static_cast<std::uint16_t>(y * MapWidth + x);
}

// Each finding ends in a newline, so no findings give an empty string. The position is written
// apart from the words because the two can differ: an end outside the level is named in the text
// but shown as @-1,-1.
std::string Describe(const std::vector<TLevelFinding>& findings)
{
    std::string text;
    for (const TLevelFinding& each : findings)
        text += (each.Grade == TFindingGrade::Error ? "error: " : "warning: ") + each.Text + " @" +
                std::to_string(each.X) + "," + std::to_string(each.Y) + "\n";
    return text;
}

} // namespace

// One small level per rule: each gives exactly its finding, with the cell to show (-1 when
// the finding has none inside the level).
TEST_F(MapTest, EachRuleFindsItsFaultAndNothingElse)
{
    // Object codes count up within their kind: teleport 0 is 23, so 26 is teleport 3; switch group
    // 0 is 33, so 35 is group 2; monster trigger 0 is 116, so 125 is trigger 9. The second
    // argument of Object is the link, such as the end of a teleport or the trigger a monster
    // belongs to.
    const struct
    {
        const char* name;
        TSetup setup;
        std::string expected; // as Describe writes it; empty for a clean level
    } cases[] = {
        {"start outside", [](TCellGrid&, TLevelRecords& r) { r.Header.StartX = 240; },
         "error: Start position at x 240, y 0 is outside the level @-1,-1\n"},
        {"teleport with one end",
         [](TCellGrid& c, TLevelRecords& r) {
             // Teleport 3's target stays as the cleared level has it. The matching cell below
             // keeps the check from also reporting a start without a teleport cell.
             r.Teleports[3].StartPos = EncodePosition(12, 40);
             At(c, 12, 40) = Object(26, 0);
         },
         "error: Teleport 3: start at x 12, y 40 has no target @12,40\n"},
        {"teleport end outside",
         [](TCellGrid& c, TLevelRecords& r) {
             r.Teleports[1] = {EncodePosition(5, 5), Outside(5, 60)};
             At(c, 5, 5) = Object(24, 0);
         },
         "error: Teleport 1: target at x 5, y 60 is outside the level @-1,-1\n"},
        {"switches without a target area",
         [](TCellGrid& c, TLevelRecords& r) {
             r.SwitchGroups[2].SwitchPos[0] = EncodePosition(4, 5);
             r.SwitchGroups[2].SwitchPos[1] = EncodePosition(8, 5);
             At(c, 4, 5) = Object(35, 0);
             At(c, 8, 5) = Object(35, 0);
         },
         "error: Switch group 2: switch at x 4, y 5 has no target area @4,5\n"},
        {"switch target outside",
         [](TCellGrid&, TLevelRecords& r) {
             TSwitchGroup& group = r.SwitchGroups[0];
             // tie binds the four fields by reference, in the order X1, Y1, X2, Y2. The second
             // corner's x of 250 is past 239 while the first corner is inside, so the finding can
             // point at 230,50.
             std::tie(group.TargetX1, group.TargetY1, group.TargetX2, group.TargetY2) =
                 std::tuple(230, 50, 250, 55);
         },
         "error: Switch group 0: target area x 230, y 50 to x 250, y 55 is outside the level "
         "@230,50\n"},
        {"insert-wall trigger without a target area",
         [](TCellGrid& c, TLevelRecords&) {
             At(c, 7, 8) = Object(59, 0);
             At(c, 9, 8) = Object(59, 0);
         },
         "error: Insert-wall trigger 3: trigger at x 7, y 8 has no target area @7,8\n"},
        {"remove-wall target without a trigger",
         [](TCellGrid&, TLevelRecords& r) { r.RemoveWalls[4] = {0, 0, 1, 2, 3, 4}; },
         "error: Remove-wall trigger 4: target area x 1, y 2 to x 3, y 4 has no trigger cell "
         "@1,2\n"},
        {"wall target outside",
         [](TCellGrid& c, TLevelRecords& r) {
             // The last four values are the corners: x 239 is the last column and still allowed, y
             // 60 is one row too far.
             r.InsertWalls[0] = {0, 0, 0, 0, 239, 60};
             At(c, 1, 1) = Object(56, 0);
         },
         "error: Insert-wall trigger 0: target area x 0, y 0 to x 239, y 60 is outside the "
         "level @0,0\n"},
        {"monster of no trigger",
         [](TCellGrid& c, TLevelRecords&) { At(c, 9, 9) = Object(106, NoLink); },
         "error: Monster at x 9, y 9 belongs to no monster trigger @9,9\n"},
        {"monster its trigger does not list",
         [](TCellGrid& c, TLevelRecords&) { At(c, 9, 9) = Object(106, 5); },
         "error: Monster at x 9, y 9 is not listed by monster trigger 5 @9,9\n"},
        {"monster of an unused type",
         [](TCellGrid& c, TLevelRecords& r) {
             r.MonsterTypes[2].SpriteSet = FreeSlot;
             r.MonsterTriggers[0].MonsterType[0] = 2;
             r.MonsterTriggers[0].MonsterPos[0] = EncodePosition(3, 4);
             // Record, monster cell and trigger cell all agree here, which leaves the unused type
             // as the one thing wrong.
             At(c, 3, 4) = Object(108, 0);
             At(c, 1, 4) = Object(116, NoLink); // its trigger
         },
         "error: Monster at x 3, y 4 is of monster type 2, which is not in use @3,4\n"},
        {"monster type beyond the game's",
         [](TCellGrid&, TLevelRecords& r) { r.MonsterTypes[4].SpriteSet = 40; },
         "error: Monster type 4 uses sprite set 40, beyond the game's 0 to 39 @-1,-1\n"},
        {"monster trigger listing a monster outside",
         [](TCellGrid& c, TLevelRecords& r) {
             r.MonsterTriggers[7].MonsterType[0] = 0;
             r.MonsterTriggers[7].MonsterPos[0] = Outside(3, 61);
             // This cell is needed because a listed monster whose trigger is on no cell is an
             // error of its own.
             At(c, 1, 1) = Object(123, NoLink);
         },
         "error: Monster trigger 7: monster at x 3, y 61 is outside the level @-1,-1\n"},
        {"message anchor outside",
         [](TCellGrid&, TLevelRecords& r) { r.Messages[1].X = 240, r.Messages[1].Y = 0; },
         "error: Message 1: anchor at x 240, y 0 is outside the level @-1,-1\n"},
        {"message cell of no message",
         [](TCellGrid& c, TLevelRecords&) { At(c, 6, 2) = Object(MessageCode, 12); },
         "error: Message at x 6, y 2 has no message number (12 is not 0 to 9) @6,2\n"},
        {"keyhole with no key",
         [](TCellGrid& c, TLevelRecords& r) {
             r.InsertWalls[2] = {1, 0, 10, 10, 10, 10};
             At(c, 4, 4) = Object(58, 1);
         },
         "warning: Insert-wall trigger 2 at x 4, y 4 needs a silver key, and the level has none "
         "@4,4\n"},
        {"keyhole with its key",
         [](TCellGrid& c, TLevelRecords& r) {
             r.RemoveWalls[2] = {2, 0, 10, 10, 10, 10};
             At(c, 4, 4) = Object(83, 2);
             At(c, 50, 4) = Object(GoldKeyCode, NoLink);
         },
         ""},
        {"message without text",
         [](TCellGrid& c, TLevelRecords& r) {
             r.Messages[0].X = 3, r.Messages[0].Y = 3;
             // A space is not text: a message holding nothing but blanks still counts as empty.
             r.Messages[0].Text[4][0] = ' ';
             At(c, 3, 3) = Object(MessageCode, 0);
         },
         "warning: Message 0 at x 3, y 3 has no text @3,3\n"},
        {"switch cell its group does not list",
         [](TCellGrid& c, TLevelRecords&) { At(c, 6, 7) = Object(40, 0); },
         "error: Switch group 7: switch at x 6, y 7 has no target area @6,7\n"
         "error: Switch group 7: switch at x 6, y 7 is not listed by its group @6,7\n"},
        // Cells and tables that disagree, as other tools or a damaged archive leave them.
        {"teleport cell its table does not list",
         [](TCellGrid& c, TLevelRecords&) { At(c, 12, 30) = Object(23, 1); },
         "error: Teleport 0: target cell at x 12, y 30 is not the teleport's target @12,30\n"},
        {"teleport end with no teleport cell",
         [](TCellGrid& c, TLevelRecords& r) {
             r.Teleports[2] = {EncodePosition(3, 3), EncodePosition(9, 3)};
             At(c, 3, 3) = Object(25, 0);
         },
         "error: Teleport 2: target at x 9, y 3 has no teleport cell @9,3\n"},
        {"switch with no switch cell",
         [](TCellGrid&, TLevelRecords& r) {
             r.SwitchGroups[1].SwitchPos[0] = EncodePosition(4, 4);
             // One coordinate is enough for the group to count as having a target area, so the
             // absent switch cell stays the single finding.
             r.SwitchGroups[1].TargetX1 = 9;
         },
         "error: Switch group 1: switch at x 4, y 4 has no switch cell @4,4\n"},
        {"monster with no monster cell",
         [](TCellGrid& c, TLevelRecords& r) {
             // Trigger 3 lists type 1 at 8,8, whose code would be 107, but the cell holds 106. One
             // finding is expected, so the mismatch is told from the table's side and not again
             // from the cell's.
             r.MonsterTriggers[3].MonsterType[0] = 1;
             r.MonsterTriggers[3].MonsterPos[0] = EncodePosition(8, 8);
             At(c, 8, 8) = Object(106, 3); // a monster of type 0, not 1
             At(c, 1, 2) = Object(119, NoLink);
         },
         "error: Monster trigger 3: monster at x 8, y 8 has no cell of a monster of type 1 of "
         "this trigger @8,8\n"},
        {"monsters whose trigger is on no cell",
         [](TCellGrid& c, TLevelRecords& r) {
             r.MonsterTriggers[5].MonsterType[0] = 0;
             r.MonsterTriggers[5].MonsterPos[0] = EncodePosition(20, 30);
             At(c, 20, 30) = Object(106, 5);
         },
         "error: Monster trigger 5: its monsters (the first at x 20, y 30) never appear: no cell "
         "of the level holds the trigger @20,30\n"},
        {"message anchor with no message cell, and a message cell away from it",
         [](TCellGrid& c, TLevelRecords& r) {
             // Anchor and cell are ten columns apart, so both are reported: first the stray cell,
             // then the bare anchor. The text is set so that the message is not also found empty.
             r.Messages[4].X = 10, r.Messages[4].Y = 10;
             r.Messages[4].Text[0][0] = 'H';
             At(c, 20, 10) = Object(MessageCode, 4);
         },
         "error: Message at x 20, y 10 is not at or beside message 4's anchor @20,10\n"
         "error: Message 4: anchor at x 10, y 10 has no message cell @10,10\n"},
        {"start position whose marker leaves the level",
         [](TCellGrid&, TLevelRecords& r) { r.Header.StartX = 239, r.Header.StartY = 20; },
         "error: Start position at x 239, y 20: its 2 x 2 marker leaves the level @239,20\n"},
        {"switch target with reversed corners, one of them outside",
         [](TCellGrid&, TLevelRecords& r) {
             TSwitchGroup& group = r.SwitchGroups[5];
             // The second corner is inside at 10,5, but the finding takes its cell from the first
             // corner, which at x 250 is outside, so no cell is shown.
             std::tie(group.TargetX1, group.TargetY1, group.TargetX2, group.TargetY2) =
                 std::tuple(250, 5, 10, 5);
         },
         "error: Switch group 5: target area x 250, y 5 to x 10, y 5 is outside the level "
         "@-1,-1\n"},
        {"an unused remove-wall trigger of all zeros",
         [](TCellGrid&, TLevelRecords& r) { r.RemoveWalls[6] = {0, 0, 0, 0, 0, 0}; }, ""},
        {"monster trigger with a free first slot and a monster after it",
         [](TCellGrid& c, TLevelRecords& r) {
             // Slot 0 stays free, so the check must go on to slot 1 instead of taking a free first
             // slot for an empty list.
             r.MonsterTriggers[7].MonsterType[1] = 1;
             r.MonsterTriggers[7].MonsterPos[1] = EncodePosition(10, 5);
             At(c, 10, 5) = Object(107, 7);
             At(c, 12, 5) = Object(123, NoLink);
         },
         ""},
        {"monster trigger listing no monster",
         [](TCellGrid& c, TLevelRecords&) { At(c, 20, 30) = Object(125, NoLink); },
         "warning: Monster trigger 9 at x 20, y 30 lists no monster @20,30\n"},
        {"wired objects",
         [](TCellGrid& c, TLevelRecords& r) {
             r.Teleports[0] = {EncodePosition(1, 1), EncodePosition(9, 9)};
             At(c, 1, 1) = Object(23, 0);
             At(c, 9, 9) = Object(23, 1);
             r.SwitchGroups[0].SwitchPos[0] = EncodePosition(2, 2);
             r.SwitchGroups[0].TargetX1 = 5;
             At(c, 2, 2) = Object(33, 0);
             r.InsertWalls[0] = {0, 0, 0, 0, 0, 0}; // a one-cell area at the corner
             // With its trigger cell present, an all-zero area is a real target. Remove-wall
             // trigger 6 above has the same zeros but no cell, and counts as unused.
             At(c, 3, 3) = Object(56, 0);
             r.MonsterTriggers[1].MonsterType[0] = 0;
             r.MonsterTriggers[1].MonsterPos[0] = EncodePosition(4, 4);
             At(c, 4, 4) = Object(106, 1);
             At(c, 5, 5) = Object(117, NoLink);
             r.Messages[2].X = 6, r.Messages[2].Y = 6;
             r.Messages[2].Text[0][0] = 'H';
             At(c, 6, 6) = Object(MessageCode, 2);
             At(c, 7, 6) = Object(MessageCode, 2);
         },
         ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // All cases share the fixture's map, so what an earlier setup wrote must be wiped first.
        ClearTestLevel();
        Arrange(each.setup);
        EXPECT_EQ(Describe(CheckLevel(map)), each.expected);
    }
}

// The report has neither the grade prefix nor the position suffix that Describe adds, and is empty
// when there is nothing worse than a warning.
TEST_F(MapTest, TheErrorReportListsErrorsOnlyAndAtMostTwentyLines)
{
    EXPECT_EQ(map.CheckErrors(), ""); // an empty new level is clean
    Arrange([](TCellGrid& c, TLevelRecords&) {
        At(c, 0, 0) = Object(125, NoLink); // a warning only
    });
    EXPECT_EQ(map.CheckErrors(), "");
    Arrange([](TCellGrid& c, TLevelRecords&) {
        for (int x = 0; x < 25; ++x)
            At(c, x, 1) = Object(106, NoLink);
    });
    const std::string report = map.CheckErrors();
    // The twenty listed findings end in a newline and the closing count does not, so 20 newlines
    // mean 20 findings plus the tail.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 20);
    EXPECT_TRUE(report.starts_with("Monster at x 0, y 1 belongs to no monster trigger\n"));
    // Counting starts at x 0, so the twentieth finding is x 19, and 25 - 20 leaves the 5 in the
    // tail. The leading newline makes the match cover a whole line.
    EXPECT_TRUE(report.ends_with("\nMonster at x 19, y 1 belongs to no monster trigger\n"
                                 "... and 5 more"));
}
