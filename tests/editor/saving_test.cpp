/*
 * Checks the questions put to the user before saving, using a small archive built in memory whose
 * levels name their tileset by index.
 */
#include "editor/saving.h"
#include "game/archive.h"

#include <gtest/gtest.h>

// Saving into a slot of another tileset asks first; a custom image never matches a slot.
TEST(Saving, TheTilesetQuestionNamesBothTilesets)
{
    TArchive archive;
    archive.Tilesets = {{"Castle", 0, 0}, {"Caverns", 0, 0}};
    archive.Levels = {{"Castle Gate", 0}, {"Underground Lake", 1}};
    // The arguments are the level, then the current tileset; level 0 uses tileset 0, so no
    // question comes back.
    EXPECT_FALSE(TilesetMismatchQuestion(archive, 0, 0));
    EXPECT_EQ(TilesetMismatchQuestion(archive, 1, 0).value_or(""),
              "The current tileset (Castle) does not match with the tileset assigned to level "
              "Underground Lake (Caverns).\rDo you want to save the map anyway?");
    // Index -1 stands for no listed tileset.
    EXPECT_EQ(TilesetMismatchQuestion(archive, 0, -1).value_or(""),
              "The current tileset (Custom image) does not match with the tileset assigned to "
              "level Castle Gate (Castle).\rDo you want to save the map anyway?");
    EXPECT_NE(SlotChangedQuestion(archive, 1).find("Underground Lake"), std::string::npos);
}
