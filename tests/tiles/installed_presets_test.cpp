#include "tiles/tileset_fixture.h"

#include <filesystem>

namespace fs = std::filesystem;

// Installed, the tile information comes from the installed copy until the user saves a preset:
// that goes to the user's own copy (which keeps the installed tiles), read first from then on.
TEST(InstalledPresets, ASavedPresetGoesToTheUsersCopyAndIsReadFirst)
{
    FixtureGame game;
    TempFolder shared, user;
    shared.Write("tilesets/Castle.ini",
                 "[Tiles]\nWindow_Edge=5.6.7\n[Patterns_Background]\n1=1.1.9\n");
    fs::permissions(shared / "tilesets/Castle.ini",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::string installedText = shared.Read("tilesets/Castle.ini");

    TTileset tileset;
    tileset.Init(game.archive, user.Path(), shared.Path());
    tileset.SelectTileset(0);
    EXPECT_EQ(tileset.WindowEdgeTiles[2], 7) << "read from the installed copy";
    EXPECT_EQ(tileset.PresetCount(TPresetKind::Pattern, TPresetGroup::Background), 1);

    TPattern pattern{};
    pattern.Width = pattern.Height = 1;
    pattern.Tiles[0][0] = 42;
    ASSERT_EQ(tileset.AddPreset(pattern, TPresetKind::Pattern, TPresetGroup::Background), 1);
    tileset.SavePresets();
    EXPECT_EQ(shared.Read("tilesets/Castle.ini"), installedText);
    ASSERT_TRUE(fs::exists(user / "tilesets/Castle.ini"));

    TTileset again;
    again.Init(game.archive, user.Path(), shared.Path());
    again.SelectTileset(0);
    EXPECT_EQ(again.WindowEdgeTiles[2], 7) << "the user's copy keeps the installed tiles";
    ASSERT_EQ(again.PresetCount(TPresetKind::Pattern, TPresetGroup::Background), 2);
    EXPECT_EQ(again.Presets(TPresetKind::Pattern, TPresetGroup::Background)[1].Tiles[0][0], 42);
}
