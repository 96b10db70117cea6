/*
 * Carries preferences, paths, recent lists and window state between runs through one INI file.
 * LoadSettings fills the fields and hands the main window its values, then keeps the parsed file
 * in IniFile; ApplyDialogPositions takes the dialog values from it and drops it, so it has to come
 * second. SaveSettings opens the file anew and writes the fields together with the windows'
 * current values. A failed read is remembered in ReadProblem, which turns saving off. The same two
 * key tables drive both reading and writing of the window state.
 */
#include "game/settings.h"

#include "game/convert.h"
#include "game/paths.h"
#include "gfx/errors.h"
#include "gfx/file_io.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::string_view Preferences = "Preferences";
constexpr std::string_view Paths = "Paths";
constexpr std::string_view View = "View";
constexpr std::string_view Gui = "GUI";

// Ties a window value to its key in the GUI section, so that reading and writing cannot drift
// apart in spelling.
struct GuiKey
{
    TGuiValue value;
    std::string_view key;
};

// In the order they are read and written.
constexpr std::array MainWindowKeys{
    GuiKey{TGuiValue::MainWindowLeft, "MainWindow.Left"},
    GuiKey{TGuiValue::MainWindowTop, "MainWindow.Top"},
    GuiKey{TGuiValue::MainWindowWidth, "MainWindow.Width"},
    GuiKey{TGuiValue::MainWindowHeight, "MainWindow.Height"},
    GuiKey{TGuiValue::AllLayersChecked, "MainWindow.cbAllLayers.Checked"},
    GuiKey{TGuiValue::UsePredefinedTilesChecked, "MainWindow.Usepredefinedtiles1.Checked"},
    GuiKey{TGuiValue::ShowConnectionsChecked, "MainWindow.Showconnections1.Checked"},
};
// Kept apart from the main window's keys because they are applied later, by ApplyDialogPositions.
// Only positions are stored for the dialogs, no sizes.
constexpr std::array DialogKeys{
    GuiKey{TGuiValue::BlockPresetDialogLeft, "BlockPresetDialog.Left"},
    GuiKey{TGuiValue::BlockPresetDialogTop, "BlockPresetDialog.Top"},
    GuiKey{TGuiValue::SetDialogLeft, "SetDialog.Left"},
    GuiKey{TGuiValue::SetDialogTop, "SetDialog.Top"},
    GuiKey{TGuiValue::LevelPropertiesDialogLeft, "LevelPropertiesDialog.Left"},
    GuiKey{TGuiValue::LevelPropertiesDialogTop, "LevelPropertiesDialog.Top"},
};

// Decides whether a value is stored as a boolean or as a number. A new check state has to be added
// here as well as to a key table, or it is read and written as an integer.
bool IsCheckState(TGuiValue value)
{
    return value == TGuiValue::AllLayersChecked || value == TGuiValue::UsePredefinedTilesChecked ||
           value == TGuiValue::ShowConnectionsChecked;
}

// Each value is applied right after it is read: a window may adjust its other values when one
// changes, and the next key's default is the window's value at that moment. A value the file
// does not hold is left to the window (a dialog never placed opens over its main window).
template <std::size_t N>
void ReadAndApply(const TIniFile& ini, const std::array<GuiKey, N>& keys, IGuiState& windows)
{
    for (const GuiKey& each : keys) {
        if (!ini.ValueExists(Gui, each.key))
            continue;
        const std::int32_t current = windows.GuiValue(each.value);
        // A check state becomes exactly 0 or 1 here, whatever non-zero number the window reported
        // as its current value.
        const std::int32_t value = IsCheckState(each.value)
                                       ? (ini.ReadBool(Gui, each.key, current != 0) ? 1 : 0)
                                       : ini.ReadInteger(Gui, each.key, current);
        windows.SetGuiValue(each.value, value);
    }
}

// Does not look at PreserveGUISettings: the values are saved even while it is off, so switching it
// on later finds the latest ones.
template <std::size_t N>
void WriteAll(TIniFile& ini, const std::array<GuiKey, N>& keys, const IGuiState& windows)
{
    for (const GuiKey& each : keys) {
        const std::int32_t value = windows.GuiValue(each.value);
        if (IsCheckState(each.value))
            ini.WriteBool(Gui, each.key, value != 0);
        else
            ini.WriteInteger(Gui, each.key, value);
    }
}

// The Windows layout keeps DOSBox in a folder beside the editor's; elsewhere it is a program
// installed on the search path.
std::string DefaultDosboxPath(const std::string& programFolder)
{
    // programFolder must already end in a separator, as ".." is appended directly: "C:\Editor\"
    // gives "C:\Editor\..\dosbox\dosbox.exe".
    const std::string besideEditor =
        programFolder + ".." + NativeSeparator + "dosbox" + NativeSeparator + "dosbox.exe";
    return FileExists(besideEditor) ? besideEditor : std::string("dosbox");
}

} // namespace

std::string TSettings::FindDataFile(const std::string& relativePath) const
{
    // Without a shared folder the second candidate is passed as empty. Joining anyway would leave
    // the bare relative path, which names a file below the current directory.
    return UserOrInstalledFile(ProgramFolder + relativePath,
                               SharedDataFolder.empty() ? "" : SharedDataFolder + relativePath);
}

void TSettings::LoadSettings(const std::string& programFolder, IGuiState& mainWindow)
{
    LoadSettings(PortableLayout(programFolder), mainWindow);
}

void TSettings::LoadSettings(const TInstallLayout& layout, IGuiState& mainWindow)
{
    // The folders and SettingsFile must be set before SettingsFileName() is called below, since it
    // is built from them. ProgramFolder also serves as a prefix for other paths, hence the
    // separator.
    ProgramFolder = WithTrailingSeparator(layout.ProgramFolder);
    SharedDataFolder = layout.SharedDataFolder;
    SettingsFile = layout.SettingsFile;
    // Cleared on each load, so that an earlier failure does not keep blocking SaveSettings after a
    // successful reload.
    ReadProblem.clear();
    try {
        IniFile.emplace(SettingsFileName());
    } catch (const EInOutError& error) {
        ReadProblem = error.what();
        // The failed emplace leaves the optional empty, and it is dereferenced just below. An INI
        // without any keys lets the rest of the method run unchanged on its defaults.
        IniFile.emplace(TIniFile::FromText(""));
    }
    const TIniFile& ini = *IniFile;

    PreserveGUISettings = ini.ReadBool(Preferences, "PreserveGUISettings", true);
    HidePresetWindow = ini.ReadBool(Preferences, "HidePresetWindow", true);
    CheckMapErrorsOnSave = ini.ReadBool(Preferences, "CheckMapErrorsOnSave", true);
    CheckMapErrorsOnTest = ini.ReadBool(Preferences, "CheckMapErrorsOnTest", true);
    AlwaysAskOnQuit = ini.ReadBool(Preferences, "AlwaysAskOnQuit", true);
    DrawObjectBrush = ini.ReadBool(Preferences, "DrawObjectBrush", true);
    DrawPaintBrush = ini.ReadBool(Preferences, "DrawPaintBrush", true);
    TestMapDifficulty = ini.ReadInteger(Preferences, "TestMapDifficulty", 1);
    DosboxParameters = ini.ReadString(Preferences, "DosboxParameters", "");
    // Out-of-range numbers are pulled to the nearest limit: -3 becomes 0 and 5000 becomes 1000.
    SaveHistoryLength = std::clamp(ini.ReadInteger(Preferences, "SaveHistory", 20), 0, 1000);

    MapZoom = ini.ReadString(View, "MapZoom", "100%");
    // Anything other than 2 falls back to 1, so a stored 3 gives 1, not 2.
    PaletteZoom = ini.ReadInteger(View, "PaletteZoom", 1) == 2 ? 2 : 1;

    // A present but empty value means the same as a missing one: the program folder.
    GameFolder = ini.ReadString(Paths, "GameFolder", ProgramFolder);
    // Has to be settled before the older level list and the GameExecutable default below, which
    // both build on it.
    GameFolder = GameFolder.empty() ? ProgramFolder : WithTrailingSeparator(GameFolder);

    // "Level1=3 /games/zarbo/": a level and its game's folder. An older file's "Levels=3,5"
    // named levels of the game folder alone.
    RecentLevels.clear();
    for (std::size_t n = 1; n <= RecentLevelsKept; ++n) {
        const std::string entry = ini.ReadString("Recent", "Level" + std::to_string(n), "");
        // Only the first space splits the entry, so a folder may contain spaces itself. "3
        // /games/zarbo/" has it at index 1: the level is "3" and the folder starts at index 2. An
        // entry with no space, no folder after it, or a level that is negative or not a number is
        // dropped.
        const std::size_t space = entry.find(' ');
        const auto level = TryStrToInt(entry.substr(0, space));
        if (space != std::string::npos && level && *level >= 0 && space + 1 < entry.size())
            RecentLevels.push_back({WithTrailingSeparator(entry.substr(space + 1)), *level});
    }
    const std::string older = ini.ReadString("Recent", "Levels", "");
    for (std::size_t start = 0; start < older.size();) {
        // For the last item find returns npos, which min turns into the text's length. Without
        // that, end + 1 would wrap to 0 and the loop would start over. "3,5" gives the ranges 0-1
        // and 2-3, then start is 4 and the loop ends.
        const std::size_t end = std::min(older.find(',', start), older.size());
        const TRecentLevel entry{GameFolder,
                                 TryStrToInt(older.substr(start, end - start)).value_or(-1)};
        // The -1 that stands for unreadable text is filtered out here, as are levels the newer
        // entries already brought in for this folder.
        if (entry.Level >= 0 &&
            std::find(RecentLevels.begin(), RecentLevels.end(), entry) == RecentLevels.end())
            RecentLevels.push_back(entry);
        start = end + 1;
    }
    RecentScripts.clear();
    for (std::size_t n = 1; n <= RecentScriptCount; ++n)
        if (std::string script = ini.ReadString("Scripts", "Script" + std::to_string(n), "");
            !script.empty())
            RecentScripts.push_back(std::move(script));
    // From one second to a day (86400 seconds); a stored 0 becomes 1.
    ScriptTimeLimit = std::clamp(ini.ReadInteger("Scripts", "TimeLimit", 60), 1, 24 * 3600);
    GameExecutable = ini.ReadString(Paths, "GameExecutable", GameFolder + "ZARBO.EXE");
    DemoGameFolder = ini.ReadString(Paths, "DemoGame", "");
    if (!DemoGameFolder.empty())
        DemoGameFolder = WithTrailingSeparator(DemoGameFolder);
    // The default is worked out before the key is looked up, so the disk is checked for DOSBox
    // even when the file names a path.
    DosboxPath = ini.ReadString(Paths, "DosboxPath", DefaultDosboxPath(ProgramFolder));

    if (PreserveGUISettings)
        ReadAndApply(ini, MainWindowKeys, mainWindow);
}

void TSettings::ApplyDialogPositions(IGuiState& windows)
{
    // IniFile is empty when nothing was loaded or this method has already run; the call then
    // changes no window.
    if (PreserveGUISettings && IniFile)
        ReadAndApply(*IniFile, DialogKeys, windows);
    IniFile.reset();
}

void TSettings::SaveSettings(const IGuiState& windows) const
{
    // Saving now would replace the user's unread settings with the defaults that LoadSettings fell
    // back on.
    if (!ReadProblem.empty())
        return;
    TIniFile ini(SettingsFileName());

    ini.WriteBool(Preferences, "PreserveGUISettings", PreserveGUISettings);
    ini.WriteBool(Preferences, "HidePresetWindow", HidePresetWindow);
    ini.WriteBool(Preferences, "CheckMapErrorsOnSave", CheckMapErrorsOnSave);
    ini.WriteBool(Preferences, "CheckMapErrorsOnTest", CheckMapErrorsOnTest);
    ini.WriteBool(Preferences, "AlwaysAskOnQuit", AlwaysAskOnQuit);
    ini.WriteBool(Preferences, "DrawObjectBrush", DrawObjectBrush);
    ini.WriteBool(Preferences, "DrawPaintBrush", DrawPaintBrush);
    ini.WriteInteger(Preferences, "TestMapDifficulty", TestMapDifficulty);
    ini.WriteString(Preferences, "DosboxParameters", DosboxParameters);
    ini.WriteInteger(Preferences, "SaveHistory", SaveHistoryLength);

    ini.WriteString(View, "MapZoom", MapZoom);
    ini.WriteInteger(View, "PaletteZoom", PaletteZoom);

    // Erased first because a shorter list would leave old numbered entries behind. This also
    // removes the older "Levels" key, whose levels LoadSettings has merged into RecentLevels.
    ini.EraseSection("Recent");
    for (std::size_t n = 0; n < RecentLevels.size(); ++n)
        ini.WriteString("Recent", "Level" + std::to_string(n + 1),
                        std::to_string(RecentLevels[n].Level) + " " + RecentLevels[n].Folder);

    ini.EraseSection("Scripts");
    for (std::size_t n = 0; n < RecentScripts.size(); ++n)
        ini.WriteString("Scripts", "Script" + std::to_string(n + 1), RecentScripts[n]);
    // Shares the section with the script list, so it must be written after the erase above.
    ini.WriteInteger("Scripts", "TimeLimit", ScriptTimeLimit);

    ini.WriteString(Paths, "GameFolder", GameFolder);
    ini.WriteString(Paths, "GameExecutable", GameExecutable);
    ini.WriteString(Paths, "DemoGame", DemoGameFolder);
    ini.WriteString(Paths, "DosboxPath", DosboxPath);

    WriteAll(ini, MainWindowKeys, windows);
    WriteAll(ini, DialogKeys, windows);
    ini.UpdateFile();
}

// Moves the level to the front instead of listing it twice: with 3, 5, 7 of one game, noting 5
// gives 5, 3, 7. The same number in another game's folder is a different entry and stays. The
// limit counts all games together, and the oldest entries fall off the end.
void TSettings::NoteRecentLevel(int level)
{
    const TRecentLevel entry{GameFolder, level};
    std::erase(RecentLevels, entry);
    RecentLevels.insert(RecentLevels.begin(), entry);
    if (RecentLevels.size() > RecentLevelsKept)
        RecentLevels.resize(RecentLevelsKept);
}

// Paths are compared as plain text, so two spellings of one file take two places.
void TSettings::NoteRecentScript(const std::string& path)
{
    std::erase(RecentScripts, path);
    RecentScripts.insert(RecentScripts.begin(), path);
    if (RecentScripts.size() > RecentScriptCount)
        RecentScripts.resize(RecentScriptCount);
}

std::vector<int> TSettings::RecentLevelsOfGame() const
{
    std::vector<int> levels;
    // Folders are compared as text, which works because loaded entries and GameFolder both end in
    // a separator. The list is already newest first, so stopping at the limit keeps the newest.
    for (const TRecentLevel& entry : RecentLevels)
        if (entry.Folder == GameFolder && levels.size() < RecentLevelCount)
            levels.push_back(entry.Level);
    return levels;
}
