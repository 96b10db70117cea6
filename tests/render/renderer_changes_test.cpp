/*
 * Checks the change record as TRenderer's own members show it: one inclusive rectangle covers the
 * marked cells, even unmarked ones between them.
 */
#include "render/renderer.h"

#include <gtest/gtest.h>

TEST(ChangeRecord, ChangesWidenOneRectangle)
{
    TRenderer renderer;
    renderer.MarkCellChanged(3, 4);
    renderer.MarkCellChanged(9, 6);
    EXPECT_TRUE(renderer.ChangePending);
    EXPECT_EQ(renderer.ChangedRect, (TCellRect{3, 4, 9, 6}));
    renderer.MarkCellChanged(1, 5);
    EXPECT_EQ(renderer.ChangedRect, (TCellRect{1, 4, 9, 6}));

    // A fresh renderer is needed, as the first one's rectangle would only widen to include (0, 0).
    TRenderer origin;
    origin.MarkCellChanged(0, 0);
    EXPECT_EQ(origin.ChangedRect, (TCellRect{0, 0, 0, 0}));
}

TEST(ChangeRecord, BeginChangeMarksAnEditThatChangedNothing)
{
    TRenderer renderer;
    renderer.BeginChange();
    EXPECT_TRUE(renderer.NoRedraw);
    EXPECT_FALSE(renderer.ChangePending);
    // A marked cell withdraws NoRedraw, and the next BeginChange keeps both that and the
    // rectangle.
    renderer.MarkCellChanged(2, 2);
    EXPECT_FALSE(renderer.NoRedraw);

    renderer.BeginChange(); // a change is pending: it must still be drawn
    EXPECT_FALSE(renderer.NoRedraw);
    EXPECT_EQ(renderer.ChangedRect, (TCellRect{2, 2, 2, 2}));
}
