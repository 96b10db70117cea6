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
constexpr std::array DialogKeys{
    GuiKey{TGuiValue::BlockPresetDialogLeft, "BlockPresetDialog.Left"},
    GuiKey{TGuiValue::BlockPresetDialogTop, "BlockPresetDialog.Top"},
    GuiKey{TGuiValue::SetDialogLeft, "SetDialog.Left"},
    GuiKey{TGuiValue::SetDialogTop, "SetDialog.Top"},
    GuiKey{TGuiValue::LevelPropertiesDialogLeft, "LevelPropertiesDialog.Left"},
    GuiKey{TGuiValue::LevelPropertiesDialogTop, "LevelPropertiesDialog.Top"},
};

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
        const std::int32_t value = IsCheckState(each.value)
                                       ? (ini.ReadBool(Gui, each.key, current != 0) ? 1 : 0)
                                       : ini.ReadInteger(Gui, each.key, current);
        windows.SetGuiValue(each.value, value);
    }
}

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
    const std::string besideEditor =
        programFolder + ".." + NativeSeparator + "dosbox" + NativeSeparator + "dosbox.exe";
    return FileExists(besideEditor) ? besideEditor : std::string("dosbox");
}

} // namespace

std::string TSettings::FindDataFile(const std::string& relativePath) const
{
    return UserOrInstalledFile(ProgramFolder + relativePath,
                               SharedDataFolder.empty() ? "" : SharedDataFolder + relativePath);
}

void TSettings::LoadSettings(const std::string& programFolder, IGuiState& mainWindow)
{
    LoadSettings(PortableLayout(programFolder), mainWindow);
}

void TSettings::LoadSettings(const TInstallLayout& layout, IGuiState& mainWindow)
{
    ProgramFolder = WithTrailingSeparator(layout.ProgramFolder);
    SharedDataFolder = layout.SharedDataFolder;
    SettingsFile = layout.SettingsFile;
    ReadProblem.clear();
    try {
        IniFile.emplace(SettingsFileName());
    } catch (const EInOutError& error) {
        ReadProblem = error.what();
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
    SaveHistoryLength = std::clamp(ini.ReadInteger(Preferences, "SaveHistory", 20), 0, 1000);

    MapZoom = ini.ReadString(View, "MapZoom", "100%");
    PaletteZoom = ini.ReadInteger(View, "PaletteZoom", 1) == 2 ? 2 : 1;

    RecentLevels.clear();
    const std::string recent = ini.ReadString("Recent", "Levels", "");
    for (std::size_t start = 0; start < recent.size() && RecentLevels.size() < RecentLevelCount;) {
        const std::size_t end = std::min(recent.find(',', start), recent.size());
        if (const auto level = TryStrToInt(recent.substr(start, end - start)); level && *level >= 0)
            RecentLevels.push_back(*level);
        start = end + 1;
    }

    // A present but empty value means the same as a missing one: the program folder.
    GameFolder = ini.ReadString(Paths, "GameFolder", ProgramFolder);
    GameFolder = GameFolder.empty() ? ProgramFolder : WithTrailingSeparator(GameFolder);
    GameExecutable = ini.ReadString(Paths, "GameExecutable", GameFolder + "ZARBO.EXE");
    DemoGameFolder = ini.ReadString(Paths, "DemoGame", "");
    if (!DemoGameFolder.empty())
        DemoGameFolder = WithTrailingSeparator(DemoGameFolder);
    DosboxPath = ini.ReadString(Paths, "DosboxPath", DefaultDosboxPath(ProgramFolder));

    if (PreserveGUISettings)
        ReadAndApply(ini, MainWindowKeys, mainWindow);
}

void TSettings::ApplyDialogPositions(IGuiState& windows)
{
    if (PreserveGUISettings && IniFile)
        ReadAndApply(*IniFile, DialogKeys, windows);
    IniFile.reset();
}

void TSettings::SaveSettings(const IGuiState& windows) const
{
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

    std::string recent;
    for (const int level : RecentLevels)
        recent += (recent.empty() ? "" : ",") + std::to_string(level);
    ini.WriteString("Recent", "Levels", recent);

    ini.WriteString(Paths, "GameFolder", GameFolder);
    ini.WriteString(Paths, "GameExecutable", GameExecutable);
    ini.WriteString(Paths, "DemoGame", DemoGameFolder);
    ini.WriteString(Paths, "DosboxPath", DosboxPath);

    WriteAll(ini, MainWindowKeys, windows);
    WriteAll(ini, DialogKeys, windows);
    ini.UpdateFile();
}

void TSettings::NoteRecentLevel(int level)
{
    std::erase(RecentLevels, level);
    RecentLevels.insert(RecentLevels.begin(), level);
    if (RecentLevels.size() > RecentLevelCount)
        RecentLevels.resize(RecentLevelCount);
}
