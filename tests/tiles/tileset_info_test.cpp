/*
 * Tests how tile lists and presets travel between a tileset's information file and memory.
 * Selecting a tileset reads the file; saving, or selecting another tileset, writes changed presets
 * back. The tests start from files with odd or missing contents, check what was loaded, then read
 * the written file again. The later ones let two tilesets share one file, where the order of loads
 * and saves decides the result.
 */
#include "game/ini_file.h"
#include "gfx/errors.h"
#include "tiles/tileset_fixture.h"

#include <filesystem>

namespace {

// Numbers(3, 100) gives "100.101.102", the dotted form the files use.
std::string Numbers(int count, int first)
{
    std::string list;
    for (int i = 0; i < count; ++i)
        list += (i ? "." : "") + std::to_string(first + i);
    return list;
}

} // namespace

TEST_F(TilesetTest, TileListsPadWithZerosAndKeepLowBytes)
{
    // 70 values are more than are looked at here: the 64th is 100 + 63 = 163.
    WriteInfo("Castle", "[Tiles]\nBackground=" + Numbers(70, 100) +
                            "\nWindow_Edge=5.6.7\n"
                            "Items=256.257\n");
    tileset.SelectTileset(0);
    EXPECT_EQ(tileset.PredefinedTiles[0][63], 163);
    EXPECT_EQ(tileset.PredefinedTiles[1][0], 0); // no "Foreground" key
    EXPECT_EQ(tileset.WindowEdgeTiles[2], 7);
    EXPECT_EQ(tileset.WindowEdgeTiles[3], 0);
    // 256 and 257 do not fit a byte, and only the low byte is kept: 0 and 1.
    EXPECT_EQ(tileset.ItemTiles[0], 0);
    EXPECT_EQ(tileset.ItemTiles[1], 1);
}

TEST_F(TilesetTest, NoInfoFileMeansNoMetadata)
{
    WriteInfo("Castle", "[Tiles]\nItems=5\n[Patterns_Background]\n1=1.1.3\n");
    tileset.SelectTileset(0);
    tileset.SelectTileset(1); // Caves has no file: everything from Castle is gone
    EXPECT_EQ(tileset.ItemTiles[0], 0);
    EXPECT_EQ(tileset.PresetCount(TPresetKind::Pattern, TPresetGroup::Background), 0);
    // One notification per selection, also for the tileset without a file.
    EXPECT_EQ(listener.changes, 2);
}

// Shows the order inside a selection: index and status name come first, then the information file,
// then the image and the change notification. An exception in the middle leaves the first part
// done and the old image in place.
TEST_F(TilesetTest, ANonNumberStopsTheSelectionBeforeTheImage)
{
    WriteInfo("Caves", "[Tiles]\nItems=1.x.3\n");
    tileset.SelectTileset(0);
    const TBitmap32 castle = tileset.Image;
    EXPECT_THROW(tileset.SelectTileset(1), EConvertError);
    EXPECT_EQ(tileset.TilesetIndex, 1);
    EXPECT_EQ(listener.statusNames.back(), "Caves");
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(tileset.Image, castle);
    EXPECT_EQ(tileset.ItemTiles[0], 1); // read before the bad entry: kept
    // The lists are cleared before reading, and the 3 behind the bad entry is never reached.
    EXPECT_EQ(tileset.ItemTiles[2], 0);
}

// Only the entries the format reads are numbers; the rest of a value is not looked at.
TEST_F(TilesetTest, EntriesBeyondWhatIsReadAreIgnored)
{
    // The window edge takes 9 entries and the items 18, so the trailing dot and the x go unread.
    // Pattern 1 is refused for its width of 9 before its tile is looked at, and pattern 2 needs
    // one tile, so "junk" is ignored.
    WriteInfo("Castle", "[Tiles]\nWindow_Edge=1.2.3.4.5.6.7.8.9.\nItems=" + Numbers(18, 1) +
                            ".x\n[Patterns_Background]\n1=9.1.x\n2=1.1.4.junk\n");
    tileset.SelectTileset(0);
    EXPECT_EQ(tileset.WindowEdgeTiles[8], 9);
    EXPECT_EQ(tileset.ItemTiles[17], 18);
    EXPECT_EQ(tileset.PresetCount(TPresetKind::Pattern, TPresetGroup::Background), 2);
    EXPECT_EQ(tileset.Presets(TPresetKind::Pattern, TPresetGroup::Background)[0].Width, 0);
    EXPECT_EQ(tileset.Presets(TPresetKind::Pattern, TPresetGroup::Background)[1].Tiles[0][0], 4);
    EXPECT_EQ(listener.changes, 1);
}

TEST_F(TilesetTest, PresetListsFromOddFilesAreNormalisedWhenWritten)
{
    std::string many = "[Blocks_Foreground]\n";
    // Five more than a list holds: k0 to k39 are loaded, and the rest is dropped.
    for (int i = 0; i < 45; ++i)
        many += "k" + std::to_string(i) + "=1.1." + std::to_string(i) + "\n";
    WriteInfo("Castle", "[Tiles]\nItems=1\n"
                        "[Patterns_Background]\na=2.2.10.11.12.13\nb=5\nc=9.1.1.2.3.4.5.6.7.8.9\n"
                        "[Patterns_Foreground]\nz=3.1.7.8\n" +
                            many);
    tileset.SelectTileset(0);

    const auto& patterns = tileset.Presets(TPresetKind::Pattern, TPresetGroup::Background);
    EXPECT_EQ(tileset.PresetCount(TPresetKind::Pattern, TPresetGroup::Background), 3);
    EXPECT_EQ(patterns[0].Width, 2);
    EXPECT_EQ(patterns[0].Tiles[0][0], 10);
    // Tiles is indexed by column, then row, while the file lists row after row; the second number
    // is therefore at [1][0].
    EXPECT_EQ(patterns[0].Tiles[1][0], 11);
    EXPECT_EQ(patterns[0].Tiles[0][1], 12);
    EXPECT_EQ(patterns[0].Tiles[1][1], 13);
    EXPECT_EQ(patterns[1].Width, 0); // too short: an empty slot that still counts
    EXPECT_EQ(patterns[2].Width, 0); // too wide
    EXPECT_EQ(tileset.Presets(TPresetKind::Pattern, TPresetGroup::Foreground)[0].Tiles[2][0],
              0); // missing tile
    EXPECT_EQ(tileset.PresetCount(TPresetKind::Block, TPresetGroup::Foreground), 40);
    EXPECT_EQ(tileset.Presets(TPresetKind::Block, TPresetGroup::Foreground)[39].Tiles[0][0], 39);

    // Removes the only foreground pattern, which marks the presets as changed and leaves an empty
    // list, whose section then vanishes from the file.
    tileset.DeletePreset(TPresetKind::Pattern, TPresetGroup::Foreground, 0);
    tileset.SavePresets();

    const TIniFile written(game.folder / "tilesets/Castle.ini");
    EXPECT_EQ(written.ReadString("Tiles", "Items", ""), "1");
    // Keys are renumbered from 1 in list order, whatever they were called before. Unusable entries
    // keep their place as 0.0, so the presets after them do not move to another slot.
    EXPECT_EQ(written.ReadSectionValues("Patterns_Background"),
              (std::vector<std::pair<std::string, std::string>>{
                  {"1", "2.2.10.11.12.13"}, {"2", "0.0"}, {"3", "0.0"}}));
    EXPECT_FALSE(written.SectionExists("Patterns_Foreground"));
    EXPECT_EQ(written.ReadSection("Blocks_Foreground").size(), 40u);
    // Key 40 is slot 39, which came from k39.
    EXPECT_EQ(written.ReadString("Blocks_Foreground", "40", ""), "1.1.39");
    EXPECT_FALSE(tileset.PresetsModified);
}

// Castle has no information file here, so the list starts empty and the returned slots run from 0
// to 39. A full list answers -1 and stays as it is.
TEST_F(TilesetTest, AddAndDeletePresets)
{
    tileset.SelectTileset(0);
    TPattern pattern{};
    pattern.Width = pattern.Height = 1;
    for (int i = 0; i < 40; ++i) {
        pattern.Tiles[0][0] = static_cast<std::uint8_t>(i);
        ASSERT_EQ(tileset.AddPreset(pattern, TPresetKind::Pattern, TPresetGroup::Background), i);
    }
    EXPECT_EQ(tileset.AddPreset(pattern, TPresetKind::Pattern, TPresetGroup::Background), -1);
    EXPECT_EQ(tileset.PresetCount(TPresetKind::Pattern, TPresetGroup::Background), 40);

    // The additions have set the flag, so it is cleared to see what the deletions alone do to it.
    tileset.PresetsModified = false;
    tileset.DeletePreset(TPresetKind::Pattern, TPresetGroup::Background,
                         40); // at or beyond the count: nothing
    EXPECT_FALSE(tileset.PresetsModified);
    tileset.DeletePreset(TPresetKind::Pattern, TPresetGroup::Background, 0);
    const auto& list = tileset.Presets(TPresetKind::Pattern, TPresetGroup::Background);
    // Deleting slot 0 moves the others down by one: tile 1 goes to slot 0 and tile 39 to slot 38,
    // while the last slot becomes empty.
    EXPECT_EQ(list[0].Tiles[0][0], 1);
    EXPECT_EQ(list[38].Tiles[0][0], 39);
    EXPECT_EQ(list[39].Width, 0);
    EXPECT_EQ(tileset.PresetCount(TPresetKind::Pattern, TPresetGroup::Background), 39);
    EXPECT_TRUE(tileset.PresetsModified);
}

TEST_F(TilesetTest, PresetsAreWrittenWhenTheTilesetIsLeftAndOnlyThen)
{
    tileset.SelectTileset(0);
    TPattern pattern{};
    pattern.Width = 1;
    pattern.Height = 1;
    tileset.AddPreset(pattern, TPresetKind::Block, TPresetGroup::Background);
    std::filesystem::create_directory(game.folder / "tilesets");

    // There is no explicit save: leaving Castle writes its presets, and the tile left at zero
    // gives 1.1.0.
    tileset.SelectTileset(1);
    EXPECT_EQ(
        TIniFile(game.folder / "tilesets/Castle.ini").ReadString("Blocks_Background", "1", ""),
        "1.1.0");

    // Changes made while a custom image is shown are not written.
    tileset.AddPreset(pattern, TPresetKind::Block, TPresetGroup::Background);
    // An index of -1 stands for a custom image, which has no information file to write to.
    tileset.TilesetIndex = -1;
    tileset.SavePresets();
    EXPECT_FALSE(std::filesystem::exists(game.folder / "tilesets/Caves.ini"));
}

TEST_F(TilesetTest, AFailedPresetWriteKeepsTheChangesPending)
{
    // A plain file of this name keeps the folder from being created. Selecting still works, as the
    // information file is simply not there.
    game.folder.Write("tilesets", "a file where the folder should be");
    tileset.SelectTileset(0);
    tileset.AddPreset(TPattern{}, TPresetKind::Pattern, TPresetGroup::Foreground);
    EXPECT_THROW(tileset.SavePresets(), EInOutError);
    // The flag stays set, so a later save can try again with the same presets.
    EXPECT_TRUE(tileset.PresetsModified);
}

// Ten slots per keyboard row: 0 ends the first row at slot 9, Q starts the second at 10, the colon
// ends the third at 29 and the question mark the fourth at 39. Letters count in upper case only.
TEST(PresetKeys, SlotsFollowTheKeyboard)
{
    EXPECT_EQ(TTileset::PresetSlotForKey('1'), 0);
    EXPECT_EQ(TTileset::PresetSlotForKey('0'), 9);
    EXPECT_EQ(TTileset::PresetSlotForKey('Q'), 10);
    EXPECT_EQ(TTileset::PresetSlotForKey(':'), 29);
    EXPECT_EQ(TTileset::PresetSlotForKey('<'), 37);
    EXPECT_EQ(TTileset::PresetSlotForKey('?'), 39);
    EXPECT_EQ(TTileset::PresetSlotForKey('q'), -1);
}

// The largest preset a list can hold survives a load and a save unchanged; a wider one is an
// empty slot.
TEST_F(TilesetTest, PresetsOfTheLargestSizeSurviveALoadAndASave)
{
    // Width and height of 8 followed by 64 tiles, 100 to 163, all within a byte.
    std::string largest = "8.8";
    for (int i = 0; i < 64; ++i)
        largest += "." + std::to_string(100 + i);
    WriteInfo("Castle", "[Blocks_Background]\n1=" + largest + "\n2=9.1.1.2.3.4.5.6.7.8.9\n");
    tileset.SelectTileset(0);
    const TPattern& preset = tileset.Presets(TPresetKind::Block, TPresetGroup::Background)[0];
    ASSERT_EQ(preset.Width, 8);
    ASSERT_EQ(preset.Height, 8);
    EXPECT_EQ(preset.Tiles[1][0], 101); // row by row in the file
    // The second row starts after 8 tiles, hence 100 + 8.
    EXPECT_EQ(preset.Tiles[0][1], 108);
    EXPECT_EQ(preset.Tiles[7][7], 163);
    EXPECT_EQ(tileset.Presets(TPresetKind::Block, TPresetGroup::Background)[1].Width, 0);

    // Nothing was edited, so the flag is set by hand to have the presets written.
    tileset.PresetsModified = true;
    tileset.SavePresets();
    const TIniFile written(game.folder / "tilesets/Castle.ini");
    EXPECT_EQ(written.ReadString("Blocks_Background", "1", ""), largest);
    EXPECT_EQ(written.ReadString("Blocks_Background", "2", ""), "0.0");
}

namespace {

// The tile number serves as a label, so the tests below can tell from the file which editor added
// a preset.
TPattern OneTile(std::uint8_t tile)
{
    TPattern pattern{};
    pattern.Width = 1;
    pattern.Height = 1;
    pattern.Tiles[0][0] = tile;
    return pattern;
}

} // namespace

// Two editors on one tileset each change its presets: whichever saves last keeps the other's
// additions and deletions; presets both added are all kept, the later writer's after the other's.
TEST_F(TilesetTest, PresetsOfTwoEditorsAreMergedNotOverwritten)
{
    WriteInfo("Castle", "[Tiles]\nItems=5\n[Blocks_Background]\n1=1.1.1\n2=1.1.2\n");
    TTileset other;
    RecordingTilesetListener otherListener;
    other.Init(game.archive, game.folder.Path());
    other.SetListener(&otherListener);
    // Both load before either changes anything, so their changes start from the same list.
    tileset.SelectTileset(0);
    other.SelectTileset(0);
    constexpr auto Blocks = TPresetKind::Block;
    constexpr auto Background = TPresetGroup::Background;
    // Opens the file anew on each call, so it shows what the latest save left.
    const auto written = [&] {
        return TIniFile(game.folder / "tilesets/Castle.ini").ReadSectionValues("Blocks_Background");
    };
    using TLines = std::vector<std::pair<std::string, std::string>>;

    tileset.AddPreset(OneTile(10), Blocks, Background); // this editor adds one
    other.DeletePreset(Blocks, Background, 0);          // the other deletes the first
    other.AddPreset(OneTile(20), Blocks, Background);   // and adds one
    tileset.SavePresets();
    other.SavePresets();
    // The file held 1 and 2. The first save makes it 1, 2, 10; the second takes out 1, keeps the
    // 10 it had not seen and puts its own 20 last.
    EXPECT_EQ(written(), (TLines{{"1", "1.1.2"}, {"2", "1.1.10"}, {"3", "1.1.20"}}));
    EXPECT_EQ(TIniFile(game.folder / "tilesets/Castle.ini").ReadString("Tiles", "Items", ""), "5");
    EXPECT_EQ(other.PresetCount(Blocks, Background), 3) << "the other editor sees them too";
    EXPECT_TRUE(otherListener.notices.empty());

    // Both remove the same preset and add one of their own: neither addition is lost.
    tileset.SelectTileset(1);
    // Leaving and coming back reads the file again, so this editor now starts from the merged list
    // the other one already has.
    tileset.SelectTileset(0);
    // Slot 1 holds tile 10 in both editors. The second deletion finds it already gone, which must
    // not cost another preset.
    tileset.DeletePreset(Blocks, Background, 1);
    tileset.AddPreset(OneTile(30), Blocks, Background);
    other.DeletePreset(Blocks, Background, 1);
    other.AddPreset(OneTile(40), Blocks, Background);
    tileset.SavePresets();
    other.SavePresets();
    EXPECT_EQ(written(),
              (TLines{{"1", "1.1.2"}, {"2", "1.1.20"}, {"3", "1.1.30"}, {"4", "1.1.40"}}));
    EXPECT_TRUE(otherListener.notices.empty());

    // Both replace the last preset by one of their own: both versions are kept, and the
    // editor that saves last is told.
    tileset.SelectTileset(1);
    tileset.SelectTileset(0);
    // Slot 3, tile 40, is the last one, so a preset added after the deletion takes its very place.
    // That counts as two different edits of one preset, unlike the round before, where the deleted
    // one was in the middle.
    tileset.DeletePreset(Blocks, Background, 3);
    tileset.AddPreset(OneTile(50), Blocks, Background);
    other.DeletePreset(Blocks, Background, 3);
    other.AddPreset(OneTile(60), Blocks, Background);
    tileset.SavePresets();
    other.SavePresets();
    EXPECT_EQ(
        written(),
        (TLines{
            {"1", "1.1.2"}, {"2", "1.1.20"}, {"3", "1.1.30"}, {"4", "1.1.50"}, {"5", "1.1.60"}}));
    // The only notice of all three rounds; the checks above found none after the first two.
    ASSERT_EQ(otherListener.notices.size(), 1u);
    EXPECT_NE(otherListener.notices[0].find("both versions are kept"), std::string::npos);
}

// The case two modders met: each editor stores a new pattern in the same list, one closes
// (writing its preset), the other then leaves the tileset. Both presets are in the file.
TEST_F(TilesetTest, PresetsBothEditorsAddedAreBothKept)
{
    WriteInfo("Castle", "[Patterns_Background]\n1=1.1.1\n2=1.1.2\n");
    TTileset other;
    other.Init(game.archive, game.folder.Path());
    tileset.SelectTileset(0);
    // Loaded before the other editor writes, so neither knows of the other's preset until the
    // saves.
    other.SelectTileset(0);
    tileset.AddPreset(OneTile(10), TPresetKind::Pattern, TPresetGroup::Background);
    other.AddPreset(OneTile(20), TPresetKind::Pattern, TPresetGroup::Background);
    other.SavePresets();      // B closes
    tileset.SelectTileset(1); // A leaves the tileset
    // The file follows the order of the saves, not of the additions: 20 was written first, and 10
    // is merged in after it.
    EXPECT_EQ(
        TIniFile(game.folder / "tilesets/Castle.ini").ReadSectionValues("Patterns_Background"),
        (std::vector<std::pair<std::string, std::string>>{
            {"1", "1.1.1"}, {"2", "1.1.2"}, {"3", "1.1.20"}, {"4", "1.1.10"}}));
    // Two additions are no conflict, so the editor that saves last is told nothing.
    EXPECT_TRUE(listener.notices.empty());
}
