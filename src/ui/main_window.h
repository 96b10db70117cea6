#pragma once

#include "editor/editing_state.h"
#include "editor/keyboard.h"
#include "editor/mouse_editing.h"
#include "game/install_layout.h"
#include "game/message_sink.h"
#include "game/settings.h"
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
class QMenuBar;
class TComparer;
class TFinder;
class TGameChooser;
class TLevelChecker;
class TUndoHistory;
class TLevelBrowser;
class TScriptRunner;
class TTestLauncher;
class TWindowPart;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QToolButton;
class TArchive;
class TImageView;
class TLevelPropertiesDialog;
class TMap;
class TStatusPanel;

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

// The main window composes the editor: the map view (TMapView) and the editor panel with the
// palette and the Objects page (TObjectPanel), the status bar, and one part for each feature
// with a window, a mode or a menu group of its own (find and replace, compare and history, the
// level check, testing in DOSBox, the start page and the game folder). It creates the parts,
// places their menu items, keeps the status bar and the menus of its own commands (the File,
// Edit, View, Tileset, Map and Help commands that open, save and edit the level), and routes
// what the model and the tileset report. What the parts and panels ask of it goes through its
// host (main_window_host.cpp). Every command runs inside one error guard. Its controls carry
// their names as object names; tests reach them that way and send them real events.
class TMainWindow : public QMainWindow,
                    public IMapListener,
                    public ITilesetListener,
                    public IMessageSink,
                    public IGuiState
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
    // What the set dialog and the preset window ask of the window, for start-up to hand them.
    ISetDialogHost& SetDialogHost();
    IPresetDialogHost& PresetDialogHost();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void GiveKeysToActiveWindow();
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class THost;
    friend class THost;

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
    // Runs a command inside the window's error guard; text typed into the message box reaches
    // its message first.
    void Guard(const std::function<void()>& command);
    std::vector<TWindowPart*> Parts() const;

    // --- the editing state and the controls that show it (main_window_edit.cpp) ------------------
    void ShowPage(int page);
    void PageChosen(int page);
    void ShowEditMode();
    void EditModeChosen(TEditMode mode);
    void AllLayersChosen(bool allLayers);
    void BrushSizeChosen(int width, int height);
    void SetEditShortcuts(bool copyAndPaste);
    void SetDisplayToggle(TDisplayToggle toggle, bool on);
    void SetLastShift(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool doubleClick);
    // After an edit, an undo or a load: the object lists follow.
    void RefreshObjectPanel();
    // A panel or a part changed the level: the map, the lists and the caption follow.
    void LevelChangedHere();
    void ShowObject(TObjectPage page, int index);

    // --- the mouse on the map (main_window_mouse.cpp) ----------------------------------------
    void MapPressed(int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
                    Qt::KeyboardModifiers modifiers);
    void MapReleased(Qt::MouseButton button, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers modifiers);
    void MapDoubleClicked();
    void PointerOverCell(int x, int y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                         bool viewMoved);
    void PointerLeftMap();
    void SelectionSizeShown(int width, int height);
    void ZoomChanged();
    TPanelChoice PanelChoice() const;
    void ShowMapEffects(const TMapEffects& effects);

    // --- the View menu: how large the map and the palette are drawn (main_window_view.cpp) -----
    void BuildViewMenu(QMenuBar* bar);
    void ZoomChosen(TZoom zoom);
    void DoublePaletteChosen(bool on);
    // The zoom and palette size the settings keep, at start.
    void ApplyViewSettings();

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
    void PresetPicked(TPresetKind kind, TPresetGroup group, int slot);
    void PresetWindowKey(QKeyEvent& event);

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
    // Another game is in use: what lists its levels, and the settings, follow.
    void GameReplaced();

    // --- the Edit, Map and Help menus (main_window_edit.cpp) -----------------------------------
    void Undo1Click();
    void Redo1Click();
    void Setmapsize1Click();
    void Shiftmap1Click();
    void Levelproperties1Click();
    void Userguide1Click();
    void KeyShortcuts1Click();
    void Mouseactions1Click();
    void About1Click();
    void RefreshLevelProperties();
    int LevelWidth() const;
    int LevelHeight() const;
    void ApplyMapSize(int width, int height);
    void ApplyShift(TShiftDirection direction, int count);

    // --- what the model, the tileset and the archive report (main_window.cpp) ------------------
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
    // Window positions and check states for the settings.
    std::int32_t GuiValue(TGuiValue which) const override;
    void SetGuiValue(TGuiValue which, std::int32_t value) override;
    QPoint DialogPlace(const QWidget& dialog) const;

    TRenderer& renderer_;
    TMap& map_;
    TTileset& tileset_;
    TSettings& settings_;
    TArchive& archive_;
    TEditingState& state_;
    IDialogs& dialogs_;
    const TInstallLayout layout_; // where the files are, chosen once at start
    TCommandGuard guard_;
    std::unique_ptr<THost> host_; // what the parts, panels and dialogs ask of the window

    TSetDialog* SetDialog = nullptr;
    TBlockPresetDialog* PresetDialog = nullptr;
    TLevelPropertiesDialog* LevelPropertiesDialog = nullptr;

    // --- the parts, one a feature ------------------------------------------------------------
    TFinder* finder_ = nullptr;
    TComparer* comparer_ = nullptr;
    TLevelChecker* levelChecker_ = nullptr;
    TUndoHistory* undoHistory_ = nullptr;
    TLevelBrowser* levelBrowser_ = nullptr;
    TScriptRunner* scriptRunner_ = nullptr;
    TTestLauncher* testLauncher_ = nullptr;
    TGameChooser* gameChooser_ = nullptr;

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
    QAction* Exit1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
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
    QAction* Userguide1 = nullptr;
    QAction* KeyShortcuts1 = nullptr;
    QAction* Mouseactions1 = nullptr;
    QAction* About1 = nullptr;

    bool resizeAttached_ = true;
    bool exitRequested_ = false;    // File, Exit: closing without the quit question
    QString captionName_;           // the level's name in the title
    QString lastFolder_;            // where the last file dialog went
    int wheelRemainder_ = 0;        // wheel angle not yet turned into a scroll
    QSize requestedSize_{950, 650}; // the size the settings or the design asked for
    bool fittedWithFrame_ = false;  // fitted to the screen once shown with its frame
    // Positions of the dialogs until they exist, kept for the settings file.
    std::int32_t presetDialogLeft_ = 192, presetDialogTop_ = 114;
    std::int32_t levelPropertiesLeft_ = 192, levelPropertiesTop_ = 114;
};
