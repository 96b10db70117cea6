/*
 * Runs TSettings through load, change and save in a temporary folder, with a fake in place of the
 * editor's windows. Loading reads ZarboEditor.ini, fills the gaps with defaults and applies the
 * stored window values; SaveSettings takes the current values back from the windows. The results
 * are checked by reading the written file through a new TIniFile or by loading it into a second
 * TSettings. A value changed in the fake between load and save stands for something the user did.
 */
#include "game/ini_file.h"
#include "game/settings.h"
#include "gfx/errors.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace {

// The windows as designed: main window 190, 60, 950 x 650, "All layers mode" off,
// "Use predefined tiles" on, dialogs at their form positions.
class FakeWindows : public IGuiState
{
public:
    // Holds an entry for each value that is saved. GuiValue uses at(), which throws for one that
    // is not here, so a newly saved value needs an entry too.
    std::map<TGuiValue, std::int32_t> values{
        {TGuiValue::MainWindowLeft, 190},
        {TGuiValue::MainWindowTop, 60},
        {TGuiValue::MainWindowWidth, 950},
        {TGuiValue::MainWindowHeight, 650},
        {TGuiValue::AllLayersChecked, 0},
        {TGuiValue::UsePredefinedTilesChecked, 1},
        {TGuiValue::ShowConnectionsChecked, 0},
        {TGuiValue::BlockPresetDialogLeft, 192},
        {TGuiValue::BlockPresetDialogTop, 114},
        {TGuiValue::SetDialogLeft, 365},
        {TGuiValue::SetDialogTop, 188},
        {TGuiValue::LevelPropertiesDialogLeft, 192},
        {TGuiValue::LevelPropertiesDialogTop, 114},
    };
    // Records the order and the repeats of SetGuiValue calls, which the map alone cannot show. A
    // test that writes to values directly leaves no trace here.
    std::vector<TGuiValue> applied;

    std::int32_t GuiValue(TGuiValue which) const override { return values.at(which); }
    void SetGuiValue(TGuiValue which, std::int32_t value) override
    {
        values[which] = value;
        applied.push_back(which);
    }
};

// Keeps the settings together with the windows they were applied to, so a save reads the same
// state the load left.
struct Loaded
{
    TSettings settings;
    FakeWindows windows;
};

// The second call gets only the windows, so the positions it applies must come from what
// LoadSettings read; the order matters.
void Load(Loaded& loaded, const TempFolder& folder)
{
    loaded.settings.LoadSettings(folder.Path(), loaded.windows);
    loaded.settings.ApplyDialogPositions(loaded.windows);
}

} // namespace

TEST(Settings, DefaultsWithoutAFileAndAllKeysWrittenAtExit)
{
    TempFolder folder;
    Loaded loaded;
    Load(loaded, folder);
    const TSettings& s = loaded.settings;

    EXPECT_TRUE(s.PreserveGUISettings && s.HidePresetWindow && s.CheckMapErrorsOnSave &&
                s.CheckMapErrorsOnTest && s.AlwaysAskOnQuit && s.DrawObjectBrush &&
                s.DrawPaintBrush);
    EXPECT_EQ(s.TestMapDifficulty, 1);
    EXPECT_EQ(s.DosboxParameters, "");
    EXPECT_EQ(s.SaveHistoryLength, 20);
    EXPECT_EQ(s.ProgramFolder, folder.Path());
    EXPECT_EQ(s.GameFolder, folder.Path());
    EXPECT_EQ(s.GameExecutable, folder.Path() + "ZARBO.EXE");
    EXPECT_EQ(s.DosboxPath, "dosbox"); // no DOSBox beside the editor: the one on the search path
    EXPECT_EQ(s.DemoGameFolder, "");
    EXPECT_EQ(loaded.windows.values.at(TGuiValue::MainWindowLeft), 190);
    EXPECT_EQ(loaded.windows.values.at(TGuiValue::MainWindowHeight), 650);

    // Nothing was on disk until now, so the sections read below hold what this save wrote, in the
    // order it wrote it: ReadSection lists keys in file order.
    s.SaveSettings(loaded.windows);
    const TIniFile written(folder / "ZarboEditor.ini");
    EXPECT_EQ(written.ReadSection("Preferences"),
              (std::vector<std::string>{"PreserveGUISettings", "HidePresetWindow",
                                        "CheckMapErrorsOnSave", "CheckMapErrorsOnTest",
                                        "AlwaysAskOnQuit", "DrawObjectBrush", "DrawPaintBrush",
                                        "TestMapDifficulty", "DosboxParameters", "SaveHistory"}));
    EXPECT_EQ(written.ReadSection("Paths"),
              (std::vector<std::string>{"GameFolder", "GameExecutable", "DemoGame", "DosboxPath"}));
    EXPECT_EQ(written.ReadSection("GUI"),
              (std::vector<std::string>{
                  "MainWindow.Left", "MainWindow.Top", "MainWindow.Width", "MainWindow.Height",
                  "MainWindow.cbAllLayers.Checked", "MainWindow.Usepredefinedtiles1.Checked",
                  "MainWindow.Showconnections1.Checked", "BlockPresetDialog.Left",
                  "BlockPresetDialog.Top", "SetDialog.Left", "SetDialog.Top",
                  "LevelPropertiesDialog.Left", "LevelPropertiesDialog.Top"}));
    EXPECT_EQ(written.ReadString("Preferences", "PreserveGUISettings", ""), "1");
    EXPECT_EQ(written.ReadString("GUI", "MainWindow.Usepredefinedtiles1.Checked", ""), "1");
    // The default game folder is written out in full, so a later load would find it as an explicit
    // path.
    EXPECT_EQ(written.ReadString("Paths", "GameFolder", ""), folder.Path());
}

TEST(Settings, GameFolderGainsATrailingSeparator)
{
    // A closing slash or backslash is kept. A path without one gains a slash, even if it is
    // written with backslashes, and the executable is that text with ZARBO.EXE added.
    const struct
    {
        const char* value;
        const char* gameFolder;
        const char* executable;
    } cases[] = {
        {"D:\\Games\\Z", "D:\\Games\\Z/", "D:\\Games\\Z/ZARBO.EXE"},
        {"D:\\Games\\Z\\", "D:\\Games\\Z\\", "D:\\Games\\Z\\ZARBO.EXE"},
        {"/games/z", "/games/z/", "/games/z/ZARBO.EXE"},
        {"/games/z/", "/games/z/", "/games/z/ZARBO.EXE"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.value);
        TempFolder folder;
        folder.Write("ZarboEditor.ini", std::string("[Paths]\nGameFolder=") + each.value + "\n");
        Loaded loaded;
        Load(loaded, folder);
        EXPECT_EQ(loaded.settings.GameFolder, each.gameFolder);
        EXPECT_EQ(loaded.settings.GameExecutable, each.executable);
    }
}

TEST(Settings, EmptyGameFolderMeansTheProgramFolder)
{
    TempFolder folder;
    // The key is present but empty, which ReadString gives as an empty text and not as the
    // default, so this fallback is a case of its own.
    folder.Write("ZarboEditor.ini", "[Paths]\nGameFolder=\n");
    Loaded loaded;
    Load(loaded, folder);
    EXPECT_EQ(loaded.settings.GameFolder, folder.Path());
}

TEST(Settings, DosboxBesideTheEditorIsTheDefaultWhenPresent)
{
    TempFolder folder;
    folder.Write("dosbox/dosbox.exe", "stand-in");
    folder.Write("editor/ZarboEditor.ini", "");
    Loaded loaded;
    // The program folder is editor/, so DOSBox is looked for one level up, in the dosbox folder
    // next to it; the path keeps its .. unresolved.
    loaded.settings.LoadSettings(folder / "editor/", loaded.windows);
    EXPECT_EQ(loaded.settings.DosboxPath, folder.Path() + "editor/../dosbox/dosbox.exe");
}

TEST(Settings, GuiValuesAreAppliedInOrderAndOnlyWhenPreserved)
{
    TempFolder folder;
    folder.Write("ZarboEditor.ini", "[GUI]\nMainWindow.Left=10\nMainWindow.Top=20\n"
                                    "MainWindow.cbAllLayers.Checked=7\n"
                                    "SetDialog.Left=300\n");
    Loaded loaded;
    Load(loaded, folder);
    EXPECT_EQ(loaded.windows.values.at(TGuiValue::MainWindowLeft), 10);
    EXPECT_EQ(loaded.windows.values.at(TGuiValue::MainWindowTop), 20);
    EXPECT_EQ(loaded.windows.values.at(TGuiValue::MainWindowWidth), 950);
    // The file holds 7, yet the window gets 1: a check box value is reduced to on or off first.
    EXPECT_EQ(loaded.windows.values.at(TGuiValue::AllLayersChecked), 1);
    EXPECT_EQ(loaded.windows.values.at(TGuiValue::SetDialogLeft), 300);
    // Only what the file holds is applied, in the order of the keys; the rest stays as the
    // window has it (a dialog never placed opens over its main window).
    EXPECT_EQ(loaded.windows.applied,
              (std::vector<TGuiValue>{TGuiValue::MainWindowLeft, TGuiValue::MainWindowTop,
                                      TGuiValue::AllLayersChecked, TGuiValue::SetDialogLeft}));

    TempFolder notPreserved;
    notPreserved.Write("ZarboEditor.ini", "[Preferences]\nPreserveGUISettings=0\n"
                                          "[GUI]\nMainWindow.Left=10\n");
    Loaded designed;
    Load(designed, notPreserved);
    EXPECT_TRUE(designed.windows.applied.empty());
    designed.windows.values[TGuiValue::MainWindowLeft] = 77; // the user moved the window
    // Saving takes the windows' current values even with PreserveGUISettings off; the flag stops
    // only the applying, so 77 replaces the file's 10.
    designed.settings.SaveSettings(designed.windows);
    EXPECT_EQ(TIniFile(notPreserved / "ZarboEditor.ini").ReadInteger("GUI", "MainWindow.Left", 0),
              77);
}

TEST(Settings, SaveKeepsUnknownKeysAndOddValues)
{
    TempFolder folder;
    folder.Write("ZarboEditor.ini", "[Mods]\nLastMod=castle\n"
                                    "[Preferences]\nTestMapDifficulty=5\nMyOwnKey=x\n");
    Loaded loaded;
    Load(loaded, folder);
    // The 5 passes through load and save unchanged, neither clamped nor replaced by the default 1.
    EXPECT_EQ(loaded.settings.TestMapDifficulty, 5);
    loaded.settings.SaveSettings(loaded.windows);

    const TIniFile written(folder / "ZarboEditor.ini");
    EXPECT_EQ(written.ReadString("Mods", "LastMod", ""), "castle");
    EXPECT_EQ(written.ReadString("Preferences", "MyOwnKey", ""), "x");
    EXPECT_EQ(written.ReadInteger("Preferences", "TestMapDifficulty", 0), 5);
    EXPECT_EQ(written.ReadSection("Mods").size(), 1u);
}

TEST(Settings, UnwritableFileThrowsAndLeavesTheOldFile)
{
    TempFolder folder;
    folder.Write("ZarboEditor.ini", "[Preferences]\nAlwaysAskOnQuit=0\n");
    Loaded loaded;
    Load(loaded, folder);
    // The limit of 10 is smaller than the settings text, so the write fails; the throw is checked
    // inside the callback, while the limit holds.
    WithFileSizeLimit(
        10, [&] { EXPECT_THROW(loaded.settings.SaveSettings(loaded.windows), EInOutError); });
    // The old text is itself longer than the limit, so finding it whole shows that the failed save
    // did not overwrite it in place.
    EXPECT_EQ(folder.Read("ZarboEditor.ini"), "[Preferences]\nAlwaysAskOnQuit=0\n");
}

// A settings file that cannot be read (here a folder of that name) gives the defaults and says
// why; it is not written at exit, since what it holds is unknown.
TEST(Settings, AnUnreadableFileGivesTheDefaultsAndIsLeftAlone)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "ZarboEditor.ini");
    Loaded loaded;
    ASSERT_NO_THROW(Load(loaded, folder));
    // The message must contain the full path, so that it tells which file failed.
    EXPECT_NE(loaded.settings.ReadProblem.find(folder / "ZarboEditor.ini"), std::string::npos);
    EXPECT_TRUE(loaded.settings.AlwaysAskOnQuit);
    EXPECT_EQ(loaded.settings.GameFolder, folder.Path());
    // The save returns quietly instead of throwing: the failed read is remembered and blocks the
    // write.
    EXPECT_NO_THROW(loaded.settings.SaveSettings(loaded.windows));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "ZarboEditor.ini"));
}

// The levels opened last are kept with their game's folder: each game offers its own, an older
// file's list belongs to its game folder, and the list survives a save.
TEST(Settings, RecentLevelsAreKeptWithTheirGame)
{
    TempFolder folder;
    // Levels names no folder of its own, so 3 and 5 are filed under GameFolder, in the form with
    // its added slash, /games/one/, that the end of the test looks up.
    folder.Write("ZarboEditor.ini", "[Paths]\nGameFolder=/games/one\n[Recent]\nLevels=3,5\n");
    Loaded loaded;
    Load(loaded, folder);
    EXPECT_EQ(loaded.settings.RecentLevelsOfGame(), (std::vector<int>{3, 5}));
    // Assigned directly, so the trailing slash that loading would add has to be given here.
    loaded.settings.GameFolder = "/games/two/";
    EXPECT_TRUE(loaded.settings.RecentLevelsOfGame().empty());
    loaded.settings.NoteRecentLevel(7);
    loaded.settings.NoteRecentLevel(2);
    // The newest comes first: noting 7 and then 2 gives 2, 7.
    EXPECT_EQ(loaded.settings.RecentLevelsOfGame(), (std::vector<int>{2, 7}));
    loaded.settings.SaveSettings(loaded.windows);

    Loaded again;
    Load(again, folder); // the game in use is the second one now
    EXPECT_EQ(again.settings.RecentLevelsOfGame(), (std::vector<int>{2, 7}));
    // Switching back finds the first game's list, so the save kept the lists of both games, not
    // just that of the one in use.
    again.settings.GameFolder = "/games/one/";
    EXPECT_EQ(again.settings.RecentLevelsOfGame(), (std::vector<int>{3, 5}));
}
