#include "editor/marks.h"

#include <gtest/gtest.h>

// Stepping through marks goes round, and starts at the first or the last.
TEST(Marks, StepThroughGoesRound)
{
    const struct
    {
        int index, step, count, expected;
    } cases[] = {
        {-1, 1, 5, 0}, {-1, -1, 5, 4}, {0, 1, 5, 1},   {4, 1, 5, 0},
        {0, -1, 5, 4}, {2, -1, 5, 1},  {-1, 1, 0, -1}, {3, 1, 1, 0},
    };
    for (const auto& each : cases)
        EXPECT_EQ(StepThrough(each.index, each.step, each.count), each.expected)
            << each.index << " " << each.step << " of " << each.count;
}

// A cell is marked once, whatever found it twice (two layers, overlapping records).
TEST(Marks, EachCellIsMarkedOnce)
{
    const std::vector<TMatch> matches{
        {3, 4, TFindLayer::Background}, {3, 4, TFindLayer::Foreground}, {5, 6, TFindLayer::Hidden}};
    EXPECT_EQ(MarkedCells(matches), (std::vector<TCellPoint>{{3, 4}, {5, 6}}));
    const std::vector<TLevelDiff> records{{TLevelDiff::TKind::Cells, "a", TCellArea{1, 1, 2, 1}},
                                          {TLevelDiff::TKind::Tables, "b", std::nullopt},
                                          {TLevelDiff::TKind::Codes, "c", TCellArea{2, 1, 2, 2}}};
    EXPECT_EQ(MarkedCells(records), (std::vector<TCellPoint>{{1, 1}, {2, 1}, {2, 2}}));
}
