/*
 * Runs PlanRedraw over a table of view moves and checks how far the old picture is shifted and
 * which parts are then drawn anew.
 */
#include "render/redraw_plan.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct TMove
{
    const char* what;
    TCellPoint previous, next;
    // In level cells, corners inclusive. With no move, nullopt asks for the whole view, while a
    // rectangle outside the view asks for nothing.
    std::optional<TCellRect> changed;
    // Opposite in sign to the view's move: going from column 20 to 21 shifts the picture by -1 and
    // uncovers column 9.
    int shiftColumns, shiftRows;
    // View-relative as first column, last column, first row, last row, all inclusive.
    std::vector<TViewRegion> regions;
};

} // namespace

// A view of 10 x 6 cells.
TEST(PlanRedraw, TableOfMoves)
{
    const TViewRegion whole{0, 9, 0, 5};
    // Changes are placed against the new origin: after moving down from (20, 10) to (20, 12),
    // cells 25 to 26 of row 13 become columns 5 to 6 of row 1, beside the uncovered rows 4 to 5.
    const TMove moves[] = {
        {"standing still, nothing recorded", {20, 10}, {20, 10}, std::nullopt, 0, 0, {whole}},
        {"standing still, a change in view",
         {20, 10},
         {20, 10},
         TCellRect{22, 11, 23, 12},
         0,
         0,
         {{2, 3, 1, 2}}},
        {"a change partly in view is cut",
         {20, 10},
         {20, 10},
         TCellRect{18, 14, 21, 30},
         0,
         0,
         {{0, 1, 4, 5}}},
        {"a change outside the view", {20, 10}, {20, 10}, TCellRect{50, 11, 50, 11}, 0, 0, {}},
        {"right by one", {20, 10}, {21, 10}, std::nullopt, -1, 0, {{9, 9, 0, 5}}},
        {"left by three", {20, 10}, {17, 10}, std::nullopt, 3, 0, {{0, 2, 0, 5}}},
        {"down by one", {20, 10}, {20, 11}, std::nullopt, 0, -1, {{0, 9, 5, 5}}},
        {"down by five", {20, 10}, {20, 15}, std::nullopt, 0, -5, {{0, 9, 1, 5}}},
        {"up by two", {20, 10}, {20, 8}, std::nullopt, 0, 2, {{0, 9, 0, 1}}},
        {"up by a whole view", {20, 10}, {20, 4}, std::nullopt, 0, 0, {whole}},
        {"right by a whole view", {20, 10}, {30, 10}, std::nullopt, 0, 0, {whole}},
        {"diagonal", {20, 10}, {21, 11}, std::nullopt, 0, 0, {whole}},
        {"diagonal with a change", {20, 10}, {19, 9}, TCellRect{20, 10, 20, 10}, 0, 0, {whole}},
        {"down with a change still pending",
         {20, 10},
         {20, 12},
         TCellRect{25, 13, 26, 13},
         0,
         -2,
         {{0, 9, 4, 5}, {5, 6, 1, 1}}},
        {"left with a change that scrolled out",
         {20, 10},
         {18, 10},
         TCellRect{29, 10, 29, 10},
         2,
         0,
         {{0, 1, 0, 5}}},
    };
    for (const TMove& move : moves) {
        SCOPED_TRACE(move.what);
        const TRedrawPlan plan = PlanRedraw(move.previous, move.next, move.changed, 10, 6);
        EXPECT_EQ(plan.ShiftColumns, move.shiftColumns);
        EXPECT_EQ(plan.ShiftRows, move.shiftRows);
        // Ends the test on a wrong count, so the loop compares only regions the plan has; their
        // order counts too.
        ASSERT_EQ(plan.RegionCount, static_cast<int>(move.regions.size()));
        for (std::size_t i = 0; i < move.regions.size(); ++i)
            EXPECT_EQ(plan.Regions[i], move.regions[i]) << "region " << i;
    }
}
