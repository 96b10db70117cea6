/*
 * Drives a tileset object through selection, stepping, preset saving and custom images, and checks
 * its public state against what a recording listener was told. Selecting by index loads an image
 * and, where an ini file exists, its metadata; a custom image replaces only the picture and sets
 * the index to -1. Info files are written before the selection that reads them. Requests that are
 * refused or fail must leave index, image and listener counts as they were.
 */
#include "gfx/errors.h"
#include "support/bmp_writer.h"
#include "tiles/tileset_fixture.h"

TEST_F(TilesetTest, InitGivesAnEmptyImageAndNoTileset)
{
    EXPECT_EQ(tileset.TilesetIndex, -1);
    EXPECT_EQ(tileset.Image.Width(), 320);
    EXPECT_EQ(tileset.Image.Height(), 200);
}

TEST_F(TilesetTest, SelectingShowsImageAndMetadataAndTellsTheWindow)
{
    WriteInfo("Caves", "[Tiles]\nItems=1.2.3\n");
    tileset.SelectTileset(1);

    EXPECT_EQ(tileset.TilesetIndex, 1);
    EXPECT_EQ(listener.statusNames, std::vector<std::string>{"Caves"});
    EXPECT_EQ(listener.changes, 1);
    // Items is a dot-separated list filled from index 0, so the third number of 1.2.3 lands in
    // ItemTiles[2].
    EXPECT_EQ(tileset.ItemTiles[2], 3);
    EXPECT_EQ(tileset.InfoPath, game.folder / "tilesets/Caves.ini");
    const std::uint8_t index = FixtureGame::PixelIndex(1, 37, 21);
    EXPECT_EQ(tileset.Image.Pixel(37, 21), game.archive.Palette[index]);

    tileset.SelectTileset(1); // already shown: nothing at all
    tileset.SelectTileset(3); // no such tileset
    tileset.SelectTileset(-1);
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(tileset.TilesetIndex, 1);
}

TEST_F(TilesetTest, NextTilesetWrapsAround)
{
    tileset.SelectNextTileset();
    EXPECT_EQ(tileset.TilesetIndex, 0);
    // Index 2 is the last tileset here, so the next step goes back to 0; the first step above went
    // from -1 to 0.
    tileset.SelectTileset(2);
    tileset.SelectNextTileset();
    EXPECT_EQ(tileset.TilesetIndex, 0);
}

TEST_F(TilesetTest, ProfileNamesNeverReachOutsideTheTilesetsFolder)
{
    for (const char* name : {"../secret", "a/b", "a\\b"})
        EXPECT_EQ(tileset.InfoPathFor(name), "") << name;
    // Full stops alone cannot leave the folder: ".." becomes the file "...ini".
    for (const char* name : {"Castle", "Dark..Cave", "Cave...", ".."})
        EXPECT_EQ(tileset.InfoPathFor(name),
                  game.folder / ("tilesets/" + std::string(name) + ".ini"))
            << name;
}

TEST(TilesetNames, PresetsOfANameThatCannotBeAFileAreReportedNotDropped)
{
    FixtureGame game(FixtureGameLayout{{"Dark..Cave", "a/b"}, {0, 1, 0}});
    TTileset tileset;
    RecordingTilesetListener listener;
    tileset.Init(game.archive, game.folder.Path());
    tileset.SetListener(&listener);
    game.folder.Write("tilesets/Dark..Cave.ini", "[Tiles]\nItems=7\n");
    tileset.SelectTileset(0);
    EXPECT_EQ(tileset.ItemTiles[0], 7);

    tileset.SelectTileset(1);
    tileset.AddPreset(TPattern{}, TPresetKind::Block, TPresetGroup::Background);
    tileset.SavePresets();
    // ASSERT rather than EXPECT: with no warning recorded, reading warnings[0] below would be out
    // of range.
    ASSERT_EQ(listener.warnings.size(), 1u);
    EXPECT_NE(listener.warnings[0].find("cannot be saved"), std::string::npos);
}

TEST_F(TilesetTest, CustomImageKeepsTheMetadata)
{
    WriteInfo("Castle", "[Tiles]\nItems=9\n[Blocks_Background]\n1=1.1.4\n");
    tileset.SelectTileset(0);
    TBitmap32 picture(40, 24, RGBPixel(1, 2, 3));
    const std::string path = game.folder.Write("mine.bmp", MakeBmp(picture, 24));

    tileset.LoadCustomImage(path);
    EXPECT_EQ(tileset.TilesetIndex, -1);
    EXPECT_EQ(tileset.CustomImagePath, path);
    EXPECT_EQ(tileset.Image, picture);
    EXPECT_EQ(listener.statusNames.back(), "Custom image");
    // One change for selecting tileset 0 and one for the custom image.
    EXPECT_EQ(listener.changes, 2);
    EXPECT_EQ(tileset.ItemTiles[0], 9);
    EXPECT_EQ(tileset.PresetCount(TPresetKind::Block, TPresetGroup::Background), 1);

    // Stepping starts from -1, not from Castle's index 0, which would have led to 1.
    tileset.SelectNextTileset(); // from a custom image: tileset 0
    EXPECT_EQ(tileset.TilesetIndex, 0);
    EXPECT_EQ(tileset.CustomImagePath, "");
}

TEST_F(TilesetTest, ACustomImageThatCannotBeReadChangesNothing)
{
    tileset.SelectTileset(0);
    // Held by value: a reference would compare the image with itself below.
    const TBitmap32 before = tileset.Image;
    // The file has the BMP signature but ends after four bytes, inside the header.
    EXPECT_THROW(tileset.LoadCustomImage(game.folder.Write("bad.bmp", std::string("BMxx"))),
                 EInOutError);
    EXPECT_EQ(tileset.TilesetIndex, 0);
    EXPECT_EQ(tileset.Image, before);
    EXPECT_EQ(listener.statusNames.back(), "Castle");
}
