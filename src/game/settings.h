#pragma once

#include "game/ini_file.h"
#include "game/install_layout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Window state kept in the "GUI" section. The windows own these values; the settings only carry
// them between runs, so they reach the windows through IGuiState and this class stays free of
// the window toolkit.
enum class TGuiValue {
    MainWindowLeft,
    MainWindowTop,
    MainWindowWidth,
    MainWindowHeight,
    AllLayersChecked,          // the "All layers mode" check box, 0 or 1
    UsePredefinedTilesChecked, // the "Use predefined tiles" menu item, 0 or 1
    BlockPresetDialogLeft,
    BlockPresetDialogTop,
    SetDialogLeft,
    SetDialogTop,
    LevelPropertiesDialogLeft,
    LevelPropertiesDialogTop,
    ShowConnectionsChecked, // the "Show connections" menu item, 0 or 1
};

class IGuiState
{
public:
    virtual ~IGuiState() = default;
    virtual std::int32_t GuiValue(TGuiValue which) const = 0;
    virtual void SetGuiValue(TGuiValue which, std::int32_t value) = 0;
};

// The editor's preferences, paths and window positions, kept in ProgramFolder + "ZarboEditor.ini"
// (or, installed, in the user's configuration folder). Read once at start-up, written once when
// the main window closes.
class TSettings
{
public:
    // The folder of the editor's executable, ending in a separator (installed: the user's data
    // folder). Tests give their own.
    std::string ProgramFolder;
    // Installed data read after ProgramFolder; empty when portable.
    std::string SharedDataFolder;
    // The settings file; ProgramFolder + "ZarboEditor.ini" unless the layout says otherwise.
    std::string SettingsFile;

    // [Preferences]
    bool PreserveGUISettings = false;
    bool HidePresetWindow = false;
    bool CheckMapErrorsOnSave = false;
    bool CheckMapErrorsOnTest = false;
    bool AlwaysAskOnQuit = false;
    bool DrawObjectBrush = false;
    bool DrawPaintBrush = false;
    std::int32_t TestMapDifficulty = 0; // 0 Easy, 1 Moderate, 2 Hard; other values kept as read
    std::string DosboxParameters;
    std::int32_t SaveHistoryLength = 20; // versions kept of each level; 0 keeps none

    // [View]
    std::string MapZoom = "100%"; // "25%" ... "400%" or "Fit"; another name means 100%
    std::int32_t PaletteZoom = 1; // 1 or 2

    // [Recent] the levels opened last, most recent first, each with the game folder it belongs
    // to: a change of game folder keeps each game's own.
    struct TRecentLevel
    {
        std::string Folder;
        int Level = 0;
        bool operator==(const TRecentLevel&) const = default;
    };
    std::vector<TRecentLevel> RecentLevels;
    static constexpr std::size_t RecentLevelCount = 8; // of one game
    static constexpr std::size_t RecentLevelsKept = 32;
    // A level of the game in GameFolder was opened.
    void NoteRecentLevel(int level);
    // The levels of the game in GameFolder opened last, most recent first.
    std::vector<int> RecentLevelsOfGame() const;

    // [Scripts] the scripts run on a level last, most recent first, and how long one may run.
    std::vector<std::string> RecentScripts;
    static constexpr std::size_t RecentScriptCount = 6;
    std::int32_t ScriptTimeLimit = 60; // seconds
    void NoteRecentScript(const std::string& path);

    // [Paths]
    std::string GameFolder;     // always ends in a separator
    std::string DemoGameFolder; // where the demo game was written; empty when none was
    std::string GameExecutable;
    std::string DosboxPath;

    // Why the settings file could not be read (empty when it could, or was missing). The
    // defaults are used then, and the file is left alone: what it holds is unknown.
    std::string ReadProblem;

    std::string SettingsFileName() const
    {
        return SettingsFile.empty() ? ProgramFolder + "ZarboEditor.ini" : SettingsFile;
    }
    // A data file by its path below the program folder ("config/versions.ini"): the user's copy
    // when there is one, else the installed one, else where the user's copy would be.
    std::string FindDataFile(const std::string& relativePath) const;

    // Reads the file (a missing or unreadable one gives every default) and, when
    // PreserveGUISettings is on, applies the main window's position and size and its two check
    // states to mainWindow. The file stays in memory until ApplyDialogPositions.
    void LoadSettings(const TInstallLayout& layout, IGuiState& mainWindow);
    void LoadSettings(const std::string& programFolder, IGuiState& mainWindow);

    // Applies the three dialogs' saved positions (when PreserveGUISettings is on) and releases
    // the file read by LoadSettings.
    void ApplyDialogPositions(IGuiState& windows);

    // Rewrites every key from memory into a fresh copy of the file on disk; other keys and
    // sections survive. Throws EInOutError when the file cannot be written; the file on disk
    // is then left as it was. A file that could not be read is not written either.
    void SaveSettings(const IGuiState& windows) const;

private:
    std::optional<TIniFile> IniFile;
};
