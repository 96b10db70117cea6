#include "editor/history_rows.h"

#include <gtest/gtest.h>

// Row r is the level with r steps applied: the first row names what lies before the steps the
// ring holds, the rest name the steps; the marks say where the level is and where it was saved.
TEST(HistoryRows, RowsNameTheStepsAndMarkThePresentAndTheSave)
{
    const std::vector<THistoryStep> steps = {{"Paint 4 cells (background)", 4, false},
                                             {"Place ruby", 1, false},
                                             {"Start position", 0, false}};
    const auto rows = HistoryRows(steps, 1, 3, 0);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Text, "Level as opened");
    EXPECT_EQ(rows[2].Text, "Place ruby");
    EXPECT_TRUE(rows[1].Current);
    EXPECT_FALSE(rows[0].Undone || rows[1].Undone);
    EXPECT_TRUE(rows[2].Undone && rows[3].Undone);
    EXPECT_TRUE(rows[3].Saved);
    EXPECT_FALSE(rows[0].Saved);

    struct TCase
    {
        std::vector<THistoryStep> steps;
        int dropped;
        std::string first, second;
    };
    const TCase cut[] = {
        {{{"Paint 9 cells (hidden)", 9, false}},
         1,
         "1 earlier step no longer held",
         "Paint 9 cells (hidden)"},
        {{{"Paint 9 cells (hidden)", 3, true}},
         12,
         "12 earlier steps no longer held",
         "Paint 9 cells (hidden) (its start no longer held)"},
        {{{"Flood fill 14,400 cells (foreground)", 300, true}},
         0,
         "The start of the next step is no longer held",
         "Flood fill 14,400 cells (foreground) (its start no longer held)"},
    };
    for (const TCase& each : cut) {
        const auto held = HistoryRows(each.steps, 0, std::nullopt, each.dropped);
        ASSERT_EQ(held.size(), 2u);
        EXPECT_EQ(held[0].Text, each.first);
        EXPECT_EQ(held[1].Text, each.second);
        EXPECT_FALSE(held[0].Saved || held[1].Saved);
    }
}
