#include "render/connections.h"
#include "render/map_view_state.h"
#include "render/renderer_fixture.h"

namespace {

// One teleport pair, one switch group with its area, one insert-wall trigger with its area,
// a teleport with a start and no target, and a monster trigger listing one monster.
class ConnectionsTest : public RendererTest
{
protected:
    TDrawOptions withLines{false, false, false, false, false, false, true};

    ConnectionsTest()
    {
        records.Teleports[0] = {static_cast<std::uint16_t>(2 * 240 + 2),
                                static_cast<std::uint16_t>(2 * 240 + 8)};
        Cell(2, 2).FunctionCode = CodeBase(ckTeleport);
        Cell(8, 2).FunctionCode = CodeBase(ckTeleport);
        records.Teleports[1] = {static_cast<std::uint16_t>(6 * 240 + 3), 0}; // broken
        Cell(3, 6).FunctionCode = CodeBase(ckTeleport) + 1;
        records.SwitchGroups[0].SwitchPos[0] = 4 * 240 + 1;
        records.SwitchGroups[0].TargetX1 = 1;
        records.SwitchGroups[0].TargetY1 = 8;
        records.SwitchGroups[0].TargetX2 = 1;
        records.SwitchGroups[0].TargetY2 = 8;
        Cell(1, 4).FunctionCode = CodeBase(ckSwitch);
        records.InsertWalls[2] = {0, 0, 9, 4, 9, 4};
        Cell(9, 7).FunctionCode = CodeBase(ckInsertWall) + 2;
    }
    static int Centre(int cell) { return 32 * cell + 16; }
};

} // namespace

TEST_F(ConnectionsTest, LinesRunFromEachObjectToWhatItActsOnAndBrokenOnesAreRed)
{
    const TBitmap32 view = Draw(12, 10, 0, 0, withLines);
    // Teleport 0 runs along row 2: a pixel half way between its ends.
    EXPECT_EQ(view.Pixel(Centre(5), Centre(2)), MarkerColours[ckTeleport]);
    // The switch at (1, 4) runs straight down to its area's middle at (1, 8).
    EXPECT_EQ(view.Pixel(Centre(1), Centre(6)), RenderColours::SwitchTarget);
    // The wall trigger at (9, 7) runs up to (9, 4).
    EXPECT_EQ(view.Pixel(Centre(9), Centre(5) + 3), RenderColours::InsertWallTarget);
    // Teleport 1 has no target: a red cross on its start, and no line from it.
    EXPECT_EQ(view.Pixel(Centre(3), Centre(6)), ConnectionColours::Broken);
    EXPECT_EQ(view.Pixel(Centre(3) + 8, Centre(6) + 8), ConnectionColours::Broken);
    EXPECT_NE(view.Pixel(Centre(6), Centre(6)), ConnectionColours::Broken);

    // Off by default: the same view draws no line.
    TDrawOptions without = withLines;
    without.Connections = false;
    EXPECT_NE(Draw(12, 10, 0, 0, without).Pixel(Centre(5), Centre(2)), MarkerColours[ckTeleport]);
}

// A line crossing the view from an object far away is drawn, and moving a teleport's target
// leaves no stale line behind in an incremental redraw.
TEST_F(ConnectionsTest, IncrementalRedrawsFollowMovedTargets)
{
    records.Teleports[2] = {static_cast<std::uint16_t>(1 * 240 + 1),
                            static_cast<std::uint16_t>(1 * 240 + 200)};
    const TBitmap32 far = Draw(10, 4, 100, 0, withLines);
    EXPECT_EQ(far.Pixel(32 * 5 + 3, Centre(1)), MarkerColours[ckTeleport]);

    TMapViewState state;
    TBitmap32 view(32 * 12, 32 * 10);
    renderer.DrawMapIncremental(view, Scene(), {0, 0, 12, 10}, withLines, state);
    records.Teleports[0].TargetPos = 9 * 240 + 2; // far from the cell that changed
    state.MarkCellChanged(2, 9);
    renderer.DrawMapIncremental(view, Scene(), {0, 0, 12, 10}, withLines, state);
    EXPECT_EQ(view, Draw(12, 10, 0, 0, withLines));
    renderer.DrawMapIncremental(view, Scene(), {1, 1, 12, 10}, withLines, state);
    EXPECT_EQ(view, Draw(12, 10, 1, 1, withLines));
}

// What can never act is marked as broken references are: a monster whose trigger is on no
// cell, a monster of a type the level does not use, and a remove-wall area no trigger acts on.
TEST_F(ConnectionsTest, WhatCanNeverActIsMarkedRed)
{
    const struct
    {
        const char* what;
        std::function<void()> arrange;
        int x, y; // where the cross is
    } cases[] = {
        {"a monster of a trigger on no cell",
         [&] {
             records.MonsterTriggers[4].MonsterType[0] = 0;
             records.MonsterTriggers[4].MonsterPos[0] = 5 * 240 + 6;
             Cell(6, 5).FunctionCode = CodeBase(ckMonster);
             Cell(6, 5).Link = 4;
         },
         6, 5},
        {"a monster of a type not in use",
         [&] {
             records.MonsterTypes[3].SpriteSet = FreeSlot;
             records.MonsterTriggers[1].MonsterType[0] = 3;
             records.MonsterTriggers[1].MonsterPos[0] = 8 * 240 + 6;
             Cell(6, 8).FunctionCode = CodeBase(ckMonster) + 3;
             Cell(6, 8).Link = 1;
             Cell(10, 8).FunctionCode = CodeBase(ckMonsterTrigger) + 1;
         },
         6, 8},
        {"a remove-wall area with no trigger",
         [&] { records.RemoveWalls[5] = {0, 0, 10, 1, 11, 2}; }, 10, 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const TBitmap32 before = Draw(12, 10, 0, 0, withLines);
        EXPECT_NE(before.Pixel(Centre(each.x) + 8, Centre(each.y) + 8), ConnectionColours::Broken);
        each.arrange();
        const TBitmap32 view = Draw(12, 10, 0, 0, withLines);
        EXPECT_EQ(view.Pixel(Centre(each.x) + 8, Centre(each.y) + 8), ConnectionColours::Broken);
    }
}
