/*
 * Checks that UpdateStatistics counts a level's totals from its cells, keeps them for Stats and
 * hands them to the listener, and that painting leaves them stale until it is called again.
 */
#include "level/map_fixture.h"

TEST_F(MapTest, StatisticsCountItemsKeysMonstersAndPoints)
{
    const struct
    {
        int x;
        std::uint16_t code;
        std::uint8_t link;
    } cells[] = {{0, 0, NoLink},    {1, 0, NoLink},    {2, 0, NoLink}, {3, 3, NoLink},
                 {4, 13, NoLink},   {5, 13, NoLink},   {6, 5, NoLink}, {7, 4, NoLink},
                 {8, 4, NoLink},    {9, 12, NoLink},   {10, 106, 0},   {11, 115, 255},
                 {12, 116, NoLink}, {13, 365, NoLink}, {14, 8, NoLink}};
    Arrange([&](TCellGrid& grid, TLevelRecords&) { // as loaded: tables not involved
        for (const auto& each : cells)
            At(grid, each.x, 0) = Object(each.code, each.link);
    });

    map.UpdateStatistics();
    // The two monsters are codes 106 and 115, the ends of the monster range, counted whatever
    // their link; 116 and 365 are monster triggers and do not add to them.
    const TStats expected{.Crystals = 1,
                          .HealingPotions = 2,
                          .Treasures = 4,
                          .SilverKeys = 1,
                          .GoldKeys = 2,
                          .Monsters = 2,
                          .Points = 1300};
    EXPECT_EQ(map.Stats(), expected);
    EXPECT_EQ(listener.stats, expected);
}

TEST_F(MapTest, PaintingDoesNotRecountByItself)
{
    map.UpdateStatistics();
    Write(1, 1, Object(5, NoLink));
    EXPECT_EQ(map.Stats().Crystals, 0);
    map.UpdateStatistics();
    EXPECT_EQ(map.Stats().Crystals, 1);
}
