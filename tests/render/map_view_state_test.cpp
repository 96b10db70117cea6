/*
 * Checks how TMapViewState gathers edits between two drawings: marked cells grow one inclusive
 * rectangle, and BeginChange raises NoRedraw unless a change is already pending.
 */
#include "render/map_view_state.h"

#include <gtest/gtest.h>

TEST(ChangeRecord, ChangesWidenOneRectangle)
{
    TMapViewState record;
    record.MarkCellChanged(3, 4);
    record.MarkCellChanged(9, 6);
    EXPECT_TRUE(record.ChangePending);
    EXPECT_EQ(record.ChangedRect, (TCellRect{3, 4, 9, 6}));
    // Only the left edge moves, from 3 to 1, since row 5 already lies within 4 to 6.
    record.MarkCellChanged(1, 5);
    EXPECT_EQ(record.ChangedRect, (TCellRect{1, 4, 9, 6}));

    TMapViewState origin;
    origin.MarkCellChanged(0, 0);
    EXPECT_EQ(origin.ChangedRect, (TCellRect{0, 0, 0, 0}));
}

TEST(ChangeRecord, BeginChangeMarksAnEditThatChangedNothing)
{
    TMapViewState record;
    record.BeginChange();
    EXPECT_TRUE(record.NoRedraw);
    EXPECT_FALSE(record.ChangePending);
    record.MarkCellChanged(2, 2);
    EXPECT_FALSE(record.NoRedraw);

    record.BeginChange(); // a change is pending: it must still be drawn
    EXPECT_FALSE(record.NoRedraw);
    EXPECT_EQ(record.ChangedRect, (TCellRect{2, 2, 2, 2}));
}
