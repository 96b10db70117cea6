#pragma once

#include "editor/editing_state.h"
#include "editor/keyboard.h"
#include "editor/mouse_editing.h"
#include "editor/test_launch.h"
#include "game/message_sink.h"
#include "game/settings.h"
#include "level/find_replace.h"
#include "level/level_diff.h"
#include "level/map_notifications.h"
#include "render/renderer.h"
#include "tiles/tileset.h"
#include "ui/block_preset_dialog.h"
#include "ui/command_guard.h"
#include "ui/map_view.h"
#include "ui/object_panel.h"
#include "ui/set_dialog.h"

#include <QMainWindow>
#include <QUrl>
#include <array>
#include <functional>
#include <memory>

class IDialogs;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class TCompareDialog;
class TStartPage;
class TFindReplaceDialog;
class TToolWindowPlace;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTimer;
class QToolButton;
class TArchive;
class TImageView;
class TLevelCheckDialog;
class TLevelPropertiesDialog;
class TMap;
class TStatusPanel;
struct TLevelFinding;

// The status bar's panels, left to right.
namespace StatusPanel {
inline constexpr std::size_t Cursor = 0;    // the cell under the pointer
inline constexpr std::size_t Selection = 1; // the size of the rectangle being drawn
inline constexpr std::size_t Tileset = 2;
inline constexpr std::size_t MapSize = 3;
inline constexpr std::size_t Source = 4; // where the level comes from
inline constexpr std::size_t Statistics = 5;
inline constexpr std::size_t Points = 6;
inline constexpr std::size_t Version = 7;
inline constexpr std::size_t Zoom = 8; // the map view's zoom, at the far right
} // namespace StatusPanel
inline constexpr std::size_t StatusPanelCount = 9;

// The main window: it composes the map view (TMapView), the editor panel with the palette and
// the Objects page (TObjectPanel), the menus and the status bar, and wires them to the editing
// state and the editor's decisions. Every command runs inside one error guard. It listens to
// the level model and the tileset. Its controls carry their names as object names; tests
// reach them that way and send them real events.
class TMainWindow : public QMainWindow,
                    public IMapListener,
                    public ITilesetListener,
                    public IPresetDialogHost,
                    public IMessageSink,
                    public IGuiState,
                    public ISetDialogHost,
                    public IMapViewHost,
                    public IObjectPanelHost
{
public:
    TMainWindow(TRenderer& renderer, TMap& map, TTileset& tileset, TSettings& settings,
                TArchive& archive, TEditingState& state, IDialogs& dialogs,
                const TInstallLayout& layout);
    ~TMainWindow() override;

    // The dialogs are created after the main window; start-up hands them over.
    void AttachDialogs(TSetDialog& setDialog, TBlockPresetDialog& presetDialog,
                       TLevelPropertiesDialog& levelPropertiesDialog);
    // The map file named on the command line.
    void ImportAtStart(const QString& path);
    // Where "Test from here" last put its copy of the game; empty before the first.
    const std::string& TestSandboxFolder() const { return testSandbox_.Folder(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // --- building (main_window_layout.cpp) ------------------------------------------------------
    void BuildMenus();
    void BuildEditorPanel();
    void BuildDisplayToggles();
    void BuildTileControls();
    void BuildStatusBar();
    // The panels as they are while no level is open.
    void ShowNoLevelInStatusBar();
    // Panel widths as designed, the tileset, statistics and points panels wide enough for their
    // texts, and narrowed in turn when the window is too narrow for all of them.
    void LayoutStatusPanels();
    void FormCreate();
    void FormResize();
    int ClientHeight() const;

    // --- the editing state and the controls that show it (main_window.cpp) ----------------------
    void ShowPage(int page);
    void PageChosen(int page);
    void ShowEditMode();
    void EditModeChosen(TEditMode mode);
    void AllLayersChosen(bool allLayers);
    void BrushSizeChosen(int width, int height);
    void SetEditShortcuts(bool copyAndPaste);
    void SetDisplayToggle(TDisplayToggle toggle, bool on);
    void SetLastShift(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool doubleClick);
    // After an edit, an undo or a load: the object lists and the level check follow.
    void RefreshObjectPanel();

    // --- the mouse on the map (main_window_mouse.cpp) ----------------------------------------
    void MapPressed(int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
                    Qt::KeyboardModifiers modifiers) override;
    void MapReleased(Qt::MouseButton button, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers modifiers) override;
    void MapDoubleClicked() override;
    void PointerOverCell(int x, int y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                         bool viewMoved) override;
    void PointerLeftMap() override;
    void SelectionSizeShown(int width, int height) override;
    void MapRedrawn() override;
    void ZoomChanged() override;
    TPanelChoice PanelChoice() const;
    void ShowMapEffects(const TMapEffects& effects);

    // --- the Objects page -----------------------------------------------------------------------
    void ObjectModeChosen() override;
    void CenterViewOn(int x, int y) override;
    void PanelChangedLevel() override;
    void Guard(const std::function<void()>& command) override;
    void TypedTextChanged() override;

    // --- the View menu: how large the map and the palette are drawn (main_window_view.cpp) -----
    void BuildViewMenu(QMenuBar* bar);
    void ZoomChosen(TZoom zoom);
    void DoublePaletteChosen(bool on);
    // The zoom and palette size the settings keep, at start.
    void ApplyViewSettings();

    // --- find and replace (main_window_find.cpp) ------------------------------------------------
    void BuildFindItems(QMenu* edit);
    void ShowFindReplace();
    // The rectangle a search is limited to, when the window says so.
    std::optional<TCellArea> SearchedArea() const;
    // The levels of the archive a search covers besides the open one.
    std::vector<int> OtherLevelsSearched(const TFindWhat& what) const;
    bool SearchPlaceExists();
    void FindMatches();
    void StepMatch(int step);
    bool ChangeOtherLevels(const std::vector<int>& levels, const QString& what);
    void ApplyToLevels(const std::vector<int>& others,
                       const std::function<TReplaceCount(TMap&)>& change);
    void ReplaceMatches();
    void LoadRemapTable();
    void RemapTiles();

    // --- the start page (main_window_start.cpp) --------------------------------------------------
    void BuildStartPage();
    static bool HoldsGame(const std::string& folder); // whether folder holds a ZARBO.DAT
    bool GameFound() const;
    // Shown over the map area while no level is open.
    void UpdateStartPage();
    void ChooseGameFolder();
    void CreateDemoGame();
    void UseGameFolder(const std::string& folder);

    // --- compare and history (main_window_compare.cpp) ------------------------------------------
    void BuildCompareItems(QMenu* file);
    QAction* AddMenuItem(QMenu* menu, const char* name, const char* caption,
                         std::function<void()> run);
    bool LevelOfTheArchive(const QString& caption);
    // Marks what differs from the archive's untouched copy (original) or from the slot as saved.
    void CompareWith(bool original);
    void RefreshCompare();
    void ScheduleCompareRefresh();
    bool Comparing() const;
    void ShowChange(int row);
    void StepChange(int step);
    void EndCompare();
    // N, Shift+N and Escape while comparing; true when the key was the compare's.
    bool CompareKey(const QKeyEvent& event);
    void RestoreFromHistory();

    // --- what the user paints with (main_window_selection.cpp) ------------------------------
    void ApplySelection();
    void DrawBlockImage();
    void BlockImageMouseDown(QPoint pixel);
    void ShowPresetWindow();
    void btnSavePresetClick();
    void Copy1Click();
    void Paste1Click();
    void SelectPresetByKey(char key);
    void StepTile(TShiftDirection direction);
    void ShiftPatternByKey(TShiftDirection direction);
    void MoveBlockCursor(TShiftDirection direction);
    void RenumberBlock(int delta);
    void Selecttileset1Click();
    void Selectnext1Click();
    void Loadcustomimage1Click();
    void PresetPicked(TPresetKind kind, TPresetGroup group, int slot) override;
    void PresetWindowKey(QKeyEvent& event) override;

    // --- testing the level in DOSBox (main_window_test_launch.cpp) ----------------------------
    void LaunchGame1Click();
    bool CanTestMap();
    void LaunchTest();
    // Tests a copy of the level, saved in a sandbox, with the start at the cell under the
    // pointer (or the view's centre); the user's files and the level in memory stay as they are.
    void TestFromHere1Click();
    // Starts DOSBox on the game program in the folder, not waiting for it; false after the
    // user was told it could not start. processId, when given, receives DOSBox's.
    bool StartDosbox(const std::string& gameExecutable, const std::string& workingFolder,
                     qint64* processId = nullptr);

    // --- the level check (main_window_check.cpp) ------------------------------------------------
    void Checklevel1Click();
    // After an edit: the open check window is refreshed once the edits pause.
    void ScheduleLevelCheck();
    void RefreshLevelCheck();
    // Centres the map on a finding's cell and shows its object in the object panel.
    void ShowFinding(const TLevelFinding& finding);
    // The check window moves aside when it covers the cell.
    void KeepCellInSight(int x, int y);

    // --- the keyboard (main_window_keys.cpp) ---------------------------------------------------
    // A control the user types text into: keys go to it, never to the window's commands.
    static bool IsTextField(const QWidget* widget);
    // The window's key preview: true when the key is consumed.
    bool FormKeyDown(QKeyEvent& event);
    void RunKeyStep(const TKeyStep& step);
    // Tab never moves the focus: it changes the page or the object button.
    void CMDialogKey();

    // --- file commands (main_window_files.cpp) -----------------------------------------------
    void Newmap1Click();
    void Openmap1Click();
    void Reopenmap1Click();
    void Importmap1Click();
    void Savemap1Click();
    void Savemapas1Click();
    void Exportmap1Click();
    void Savemapimage1Click();
    void Exit1Click();
    void OpenLevel(int level);
    // Saves into the slot after the tileset question; false when the user stopped the command
    // (the slot was changed by another program and the user cancelled or reloaded).
    bool SaveLevel(int level);
    void ImportMapFile(const QString& path);
    void ExportMapFile(const QString& path);
    bool RunLevelCheck();
    // A new level is in the model: where it came from in the status bar and the caption, and
    // everything that shows it drawn afresh.
    void ShowNewLevel(const QString& source, const QString& caption);
    // No level open: the start page again, as at the first start.
    void CloseLevel();
    void SetCaption(const QString& name);
    void ShowCaption();
    // Before anything replaces the level or the window closes: changes not saved are saved,
    // discarded or the command stops (false).
    bool MayDropLevel();
    // A file dialog's answer (empty: cancelled), starting where the user went last.
    QString AskFileName(bool save, const QString& title, const QString& filter,
                        const QString& suffix);
    // Files dropped on the window: the first one is imported.
    void WMDropFiles(const QList<QUrl>& files);

    // --- the Edit, Map and Help menus (main_window.cpp) ---------------------------------------
    void Undo1Click();
    void Redo1Click();
    void Setmapsize1Click();
    void Shiftmap1Click();
    void Levelproperties1Click();
    void KeyShortcuts1Click();
    void Mouseactions1Click();
    void About1Click();
    void RefreshLevelProperties();
    void TestMapDifficultyClick(int tag);

    // --- what the model, the tileset and the archive report ------------------------------------
    void UndoRedoAvailable(bool canUndo, bool canRedo) override;
    void StatisticsChanged(const TStats& stats) override;
    void LevelEdited() override;
    void UpdateStatisticsPanels();
    void TilesetStatusChanged(const std::string& name) override;
    void TilesetChanged() override;
    void TilesetWarning(const std::string& text) override;
    void TilesetNotice(const std::string& text) override;
    void ShowMessage(const std::string& text, const std::string& caption,
                     TMessageIcon icon) override;

    // --- window positions for the settings -----------------------------------------------------
    QPoint DialogPlace(const QWidget& dialog) const;
    std::int32_t GuiValue(TGuiValue which) const override;
    void SetGuiValue(TGuiValue which, std::int32_t value) override;

    // --- the set dialog's modes 1 and 2 --------------------------------------------------------
    int LevelWidth() const override;
    int LevelHeight() const override;
    void ApplyMapSize(int width, int height) override;
    void ApplyShift(TShiftDirection direction, int count) override;

    TRenderer& renderer_;
    TMap& map_;
    TTileset& tileset_;
    TSettings& settings_;
    TArchive& archive_;
    TEditingState& state_;
    IDialogs& dialogs_;
    const TInstallLayout layout_; // where the files are, chosen once at start
    TCommandGuard guard_;

    TSetDialog* SetDialog = nullptr;
    TBlockPresetDialog* PresetDialog = nullptr;
    TLevelPropertiesDialog* LevelPropertiesDialog = nullptr;
    TLevelCheckDialog* LevelCheckDialog = nullptr;   // made when first opened
    TFindReplaceDialog* FindReplaceDialog = nullptr; // made when first opened
    TToolWindowPlace* findWindowPlace_ = nullptr;
    int matchIndex_ = -1;                    // the match shown last, of the marks
    TCompareDialog* CompareDialog = nullptr; // made when first opened
    TStartPage* startPage_ = nullptr;

public:
    // The command-line companion, which writes the demo game: beside the editor.
    std::string ZarboCliPath;

private:
    std::vector<TLevelDiff> compareRecords_;  // what the compare view shows
    std::unique_ptr<TCellGrid> compareCells_; // the version compared with
    std::unique_ptr<TLevelRecords> compareTables_;
    QString compareWhat_; // "the original", "the saved level"
    bool compareRefreshPending_ = false;
    int changeIndex_ = -1; // the change shown last

    // --- controls (named as the editor has always named them) ----------------------------------
    TMapView* mapView_ = nullptr;
    TObjectPanel* objectPanel_ = nullptr;
    QWidget* EditorMenu = nullptr;
    TImageView* MiniMap = nullptr;
    std::array<QToolButton*, 6> displayToggles_{}; // by TDisplayToggle
    QTabWidget* LayerPages = nullptr;
    QWidget* TileLayerControlsPanel = nullptr;
    TImageView* BlockImage = nullptr;
    TBitmap32 BlockImageBitmap{256, 256, RenderColours::ButtonFace}; // palette or preview
    QRadioButton* rbTileMode = nullptr;
    QRadioButton* rbPatternMode = nullptr;
    QRadioButton* rbBlockMode = nullptr;
    QCheckBox* cbAllLayers = nullptr;
    QSlider* tbBrushWidth = nullptr;
    QSlider* tbBrushHeight = nullptr;
    QLabel* lbBrushWidthVal = nullptr;
    QLabel* lbBrushHeightVal = nullptr;
    QPushButton* btnSavePreset = nullptr;
    std::array<TStatusPanel*, StatusPanelCount> StatusPanels{};

    QAction* Newmap1 = nullptr;
    QAction* Openmap1 = nullptr;
    QAction* Reopenmap1 = nullptr;
    QAction* Importmap1 = nullptr;
    QAction* Savemap1 = nullptr;
    QAction* Savemapas1 = nullptr;
    QAction* Exportmap1 = nullptr;
    QAction* Savemapimage1 = nullptr;
    QAction* GameFolder1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* Comparewithoriginal1 = nullptr;
    QAction* Comparewithsaved1 = nullptr;
    QAction* Restorefromhistory1 = nullptr;
    QAction* Find1 = nullptr;
    QAction* Replace1 = nullptr;
    QAction* Findnext1 = nullptr;
    QAction* Findprevious1 = nullptr;
    QAction* Zoomin1 = nullptr;
    QAction* Zoomout1 = nullptr;
    std::array<QAction*, 7> zoomItems_{}; // the fixed zooms in order, then Fit level
    QAction* Doublepalette1 = nullptr;
    QAction* Selecttileset1 = nullptr;
    QAction* Selectnext1 = nullptr;
    QAction* Loadcustomimage1 = nullptr;
    QAction* Usepredefinedtiles1 = nullptr;
    QAction* Setmapsize1 = nullptr;
    QAction* Shiftmap1 = nullptr;
    QAction* Levelproperties1 = nullptr;
    QAction* Showconnections1 = nullptr; // lines between objects and what they act on
    QAction* Checklevel1 = nullptr;
    QAction* LaunchGame1 = nullptr;
    QAction* TestFromHere1 = nullptr;
    QAction* Easy1 = nullptr;
    QAction* Moderate1 = nullptr;
    QAction* Hard1 = nullptr;
    QAction* KeyShortcuts1 = nullptr;
    QAction* Mouseactions1 = nullptr;
    QAction* About1 = nullptr;

    bool resizeAttached_ = true;
    QSize requestedSize_{950, 650}; // the size the settings or the design asked for
    bool fittedWithFrame_ = false;  // fitted to the screen once shown with its frame
    bool exitRequested_ = false;    // File, Exit: closing without the quit question
    QString captionName_;           // the level's name in the title
    QString lastFolder_;            // where the last file dialog went
    QTimer* levelCheckTimer_ = nullptr;
    TTestSandbox testSandbox_; // "Test from here"
    int wheelRemainder_ = 0;   // wheel angle not yet turned into a scroll
    // Positions of the windows that come with later features, kept for the settings file.
    std::int32_t presetDialogLeft_ = 192, presetDialogTop_ = 114;
    std::int32_t levelPropertiesLeft_ = 192, levelPropertiesTop_ = 114;
};
