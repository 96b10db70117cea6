#pragma once

#include "editor/editing_state.h"
#include "editor/keyboard.h"
#include "editor/mouse_editing.h"
#include "editor/test_launch.h"
#include "game/message_sink.h"
#include "game/settings.h"
#include "level/map_notifications.h"
#include "level/map_records.h"
#include "render/renderer.h"
#include "tiles/tileset.h"
#include "ui/block_preset_dialog.h"
#include "ui/set_dialog.h"

#include <QMainWindow>
#include <QUrl>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class IDialogs;
class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class TStatusPanel;
class TLevelCheckDialog;
class TLevelPropertiesDialog;
struct TLevelFinding;
class QTimer;
class QRadioButton;
class QScrollBar;
class QSlider;
class QTabWidget;
class QToolButton;
class QPushButton;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class TArchive;
class TImageView;
class TMap;
class TRenderer;

// The main window: the map view on the left, the editor panel on the right, the status bar and
// the menus. It owns the editing state every editor command reads (kept in step with its
// controls), runs every command inside one error guard, and listens to the level model and
// the tileset.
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
} // namespace StatusPanel
inline constexpr std::size_t StatusPanelCount = 8;

class TMainWindow : public QMainWindow,
                    public TEditingState,
                    public IMapListener,
                    public ITilesetListener,
                    public IPresetDialogHost,
                    public IMessageSink,
                    public IGuiState,
                    public ISetDialogHost
{
public:
    TMainWindow(TRenderer& renderer, TMap& map, TTileset& tileset, TSettings& settings,
                TArchive& archive, IDialogs& dialogs, const TInstallLayout& layout);
    ~TMainWindow() override;

    // The dialogs are created after the main window; start-up hands them over.
    void AttachSetDialog(TSetDialog& setDialog) { SetDialog = &setDialog; }
    void AttachPresetDialog(TBlockPresetDialog& presetDialog);
    TSetDialog* SetDialog = nullptr;
    TBlockPresetDialog* PresetDialog = nullptr;
    void AttachLevelPropertiesDialog(TLevelPropertiesDialog& dialog);
    TLevelPropertiesDialog* LevelPropertiesDialog = nullptr;

    // --- the map view's pictures and what it remembers between drawings --------------------
    std::uint16_t MiniMapOffsetX = 0, MiniMapOffsetY = 0;
    TBitmap32 MiniMapBitmap;
    TBitmap32 MiniMapShown; // MiniMapBitmap with the frame of the view
    TBitmap32 MapBitmap;    // what MapCanvas shows
    TBitmap32 CursorBitmap; // what CursorImage shows
    TBitmap32 BlockImageBitmap{256, 256, RenderColours::ButtonFace}; // palette or preview
    TMapViewState ViewState; // the level model reports its changed cells here

    // --- controls (named as the editor has always named them) ----------------------------------
    TImageView* MapCanvas = nullptr;
    TImageView* CursorImage = nullptr;
    TImageView* MiniMap = nullptr;
    TImageView* BlockImage = nullptr;
    QScrollBar* MapScrollH = nullptr;
    QScrollBar* MapScrollV = nullptr;
    QWidget* EditorMenu = nullptr;
    QToolButton* sbBackgroundLayer = nullptr;
    QToolButton* sbForegroundLayer = nullptr;
    QToolButton* sbHiddenLayer = nullptr;
    QToolButton* sbObjectLayer = nullptr;
    QToolButton* sbShowMarkers = nullptr;
    QToolButton* sbShowGrid = nullptr;
    QTabWidget* LayerPages = nullptr;
    QWidget* TileLayerControlsPanel = nullptr;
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

    // The Objects page.
    std::array<QToolButton*, 14> ItemButtons{};
    QToolButton* sbStartPosition = nullptr;
    QToolButton* ObjectButtonDown = nullptr; // the one object button that is down
    std::vector<QToolButton*> ObjectButtons;
    QLabel* lbActiveObjectMode = nullptr;
    QLabel* lbStartPosition = nullptr;
    QTabWidget* ObjectTypePages = nullptr;
    QListWidget* lstMonsterTriggerList = nullptr;
    QListWidget* lstMonsterList = nullptr;
    QListWidget* lstMonsterTypeList = nullptr;
    QToolButton* sbMonsterMonster = nullptr;
    QToolButton* sbMonsterTrigger = nullptr;
    QListWidget* lstTeleportList = nullptr;
    QLabel* lbTeleportStartPos = nullptr;
    QLabel* lbTeleportTargetPos = nullptr;
    QToolButton* sbTeleportStart = nullptr;
    QToolButton* sbTeleportTarget = nullptr;
    QListWidget* lstSwitchGroupList = nullptr;
    QComboBox* cbxSwitchType = nullptr;
    QListWidget* clbSwitchList = nullptr;
    QToolButton* sbSwitchDown = nullptr;
    QToolButton* sbSwitchUp = nullptr;
    QLabel* lbSwitchTarget = nullptr;
    QToolButton* sbSwitchTarget = nullptr;
    QPushButton* btnSwitchTargetClear = nullptr;
    // The insert-wall and remove-wall pages hold the same controls (lstInsertTriggerList,
    // cbxInsertKeyType, lbInsertTrigger, lbInsertTarget, sbInsertTrigger, sbInsertTarget,
    // btnInsertTargetClear, and the same with Remove).
    struct TWallControls
    {
        QListWidget* List = nullptr;
        QComboBox* KeyType = nullptr;
        QLabel* Trigger = nullptr;
        QLabel* Target = nullptr;
        QToolButton* Place = nullptr;
        QToolButton* Area = nullptr;
        QPushButton* Clear = nullptr;
    };
    TWallControls InsertWall, RemoveWall;
    QListWidget* lstMessageList = nullptr;
    QLabel* lbMessagePosition = nullptr;
    QToolButton* sbMessagePosition = nullptr;
    QPlainTextEdit* mMessageText = nullptr;
    QPushButton* btnMessageTextSave = nullptr;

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

    // --- operations of the map view -------------------------------------------------------------
    void UpdateViewLayout();
    void RedrawMap();
    void RedrawMiniMap();
    void DrawMiniMapFrame();
    void UpdateCursor();
    bool IsPointerOverMap() const;
    void RenderBlockCursor();
    void ClipBlockCursor();
    void CenterViewOn(int x, int y);
    void UpdateStatisticsPanels();
    // The hover tracking at a MapCanvas pixel.
    void TrackHover(QPoint pixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

    // --- what the user paints with ------------------------------------------------------------
    void ApplySelection();
    void DrawBlockImage();
    void BlockImageMouseDown(QPoint pixel);
    void ShowPresetWindow();
    void btnSavePresetClick();
    void Copy1Click();
    void Paste1Click();
    // The keyboard operations on the choice (the keys are bound with the other shortcuts).
    void SelectPresetByKey(char key);
    void StepTile(TShiftDirection direction);
    void ShiftPatternByKey(TShiftDirection direction);
    void MoveBlockCursor(TShiftDirection direction);
    void RenumberBlock(int delta);
    void Selecttileset1Click();
    void Selectnext1Click();
    void Loadcustomimage1Click();
    void Usepredefinedtiles1Click();
    void PresetPicked(TPresetKind kind, TPresetGroup group, int slot) override;
    void PresetWindowKey(QKeyEvent& event) override;

    // --- the mouse on the map -------------------------------------------------------------------
    void MapCanvasMouseDown(QPoint pixel, Qt::MouseButton button, Qt::MouseButtons buttons,
                            Qt::KeyboardModifiers modifiers);
    void MapCanvasMouseUp(Qt::MouseButton button, Qt::MouseButtons buttons,
                          Qt::KeyboardModifiers modifiers);
    void MapCanvasDblClick();
    // The editing half of a move: called by the hover tracking when the pointer reached
    // another cell.
    void MapCanvasDrag(QPoint pixel, Qt::MouseButtons buttons);
    TPanelChoice PanelChoice() const;
    void ShowMapEffects(const TMapEffects& effects);
    void ShowPickedObject(const TMapEffects& effects);
    // Shows an object page of the panel with a row of its list selected.
    void ShowInObjectPanel(int page, QListWidget* list, int row);

    // --- testing the level in DOSBox -------------------------------------------------------------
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
    const std::string& TestSandboxFolder() const { return testSandbox_.Folder(); }

    // --- the level check ------------------------------------------------------------------------
    TLevelCheckDialog* LevelCheckDialog = nullptr; // made when first opened
    void Checklevel1Click();
    // After an edit: the open check window is refreshed once the edits pause.
    void ScheduleLevelCheck();
    void RefreshLevelCheck();
    // Centres the map on a finding's cell and shows its object in the object panel.
    void ShowFinding(const TLevelFinding& finding);

    // --- the keyboard --------------------------------------------------------------------------
    // The window's key preview: true when the key is consumed.
    bool FormKeyDown(QKeyEvent& event);
    void RunKeyStep(const TKeyStep& step);
    // Tab never moves the focus: it changes the page or the object button.
    void CMDialogKey();

    // --- the Objects page -----------------------------------------------------------------------
    void sbObjectClick(QToolButton* sender);
    void ObjectTypePagesChange();
    void RefreshObjectPanel();
    void FillMonsterList(int trigger);
    void FillTeleportDetails(int teleport);
    void FillSwitchDetails(int group);
    void FillWallDetails(bool insert, int trigger);
    void FillMessageDetails(int message);
    void clbSwitchListClickCheck(QListWidgetItem* item);
    void btnMessageTextSaveClick();
    void btnSwitchTargetClearClick();
    void WallTargetClearClick(bool insert);
    void lstMonsterListDblClick();
    void lbTeleportStartPosDblClick();
    void lbTeleportTargetPosDblClick();
    void lbSwitchTargetDblClick();
    void clbSwitchListDblClick();
    void WallTargetDblClick(bool insert);
    void lbMessagePositionDblClick();
    void CenterViewOnPosition(int position);
    // The monster type the selected entry of lstMonsterTypeList names (the list leaves out the
    // types not in use), or -1.
    int SelectedMonsterType() const;
    void DrawItemGlyphs();

    // --- file commands ------------------------------------------------------------------------
    void OpenLevel(int level);
    // Saves into the slot after the tileset question; false when the user stopped the command
    // (the slot was changed by another program and the user cancelled or reloaded).
    bool SaveLevel(int level);
    void ImportMapFile(const QString& path);
    void ExportMapFile(const QString& path);
    bool RunLevelCheck();
    void SetCaption(const QString& name);

    // --- handlers -------------------------------------------------------------------------------
    void Newmap1Click();
    void Openmap1Click();
    void Reopenmap1Click();
    void Importmap1Click();
    void Savemap1Click();
    void Savemapas1Click();
    void Exportmap1Click();
    void Savemapimage1Click();
    void Exit1Click();
    void Undo1Click();
    void Redo1Click();
    void Setmapsize1Click();
    void Levelproperties1Click();
    void Showconnections1Click();
    void KeyShortcuts1Click();
    void Mouseactions1Click();
    void About1Click();
    // The level properties dialog shows the level as it now is.
    void RefreshLevelProperties();
    void Shiftmap1Click();
    void TestMapDifficultyClick(int tag);
    void RenderSettingChange();
    void LayerPagesChange();
    void EditingModeChange();
    void tbBrushSizeChange();
    void MapScrollChange();
    void MiniMapMouseDown(QPoint pixel, Qt::MouseButtons buttons);
    void ImageMouseLeave();
    // Files dropped on the window: the first one is imported.
    void WMDropFiles(const QList<QUrl>& files);
    // Wheel scrolling from anywhere in the window, by whole notches; globalPos on the screen.
    // False when the pointer is not where the wheel scrolls the map.
    bool FormMouseWheel(int steps, QPoint globalPos);

    // Runs a command; a file or number error shows an error box, any other exception an
    // "Internal error" box (and standard error), and the editor goes on with its level.
    void Guard(const std::function<void()>& command);

    // --- what the model, the tileset and the archive report ------------------------------------
    void UndoRedoAvailable(bool canUndo, bool canRedo) override;
    void StatisticsChanged(const TStats& stats) override;
    void TilesetStatusChanged(const std::string& name) override;
    void TilesetChanged() override;
    void TilesetWarning(const std::string& text) override;
    void TilesetNotice(const std::string& text) override;
    void ShowMessage(const std::string& text, const std::string& caption,
                     TMessageIcon icon) override;

    // --- window positions for the settings -----------------------------------------------------
    std::int32_t GuiValue(TGuiValue which) const override;
    void SetGuiValue(TGuiValue which, std::int32_t value) override;

    // --- the set dialog's modes 1 and 2 --------------------------------------------------------
    int LevelWidth() const override;
    int LevelHeight() const override;
    void ApplyMapSize(int width, int height) override;
    void ApplyShift(TShiftDirection direction, int count) override;

    TDrawOptions DisplayToggles() const;
    // How the current block is drawn, as the block cursor and as the preview.
    TDrawOptions BlockDrawOptions() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildEditorPanel();
    void BuildStatusBar();
    void BuildObjectPanel();
    void BuildWallPage(QWidget* page, bool insert);
    QToolButton* ObjectButton(QWidget* parent, const char* name, const QString& caption,
                              const QString& hint, int tag, QRect place);
    void FormCreate();
    void FormResize();
    // Panel widths as designed, the tileset, statistics and points panels wide enough for their
    // texts, and narrowed in turn when the window is too narrow for all of them.
    void LayoutStatusPanels();
    void SetEditShortcuts(bool copyAndPaste);
    void ShowLevel();
    void SyncEditMode();
    void SetLastShift(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool doubleClick);
    TPixel LayerColour(int layer) const;
    int ClientHeight() const;
    int CellLogicalSize() const;

    TRenderer& renderer_;
    TMap& map_;
    TTileset& tileset_;
    TSettings& settings_;
    TArchive& archive_;
    IDialogs& dialogs_;
    const TInstallLayout layout_; // where the files are, chosen once at start
    bool resizeAttached_ = true;
    QTimer* levelCheckTimer_ = nullptr;
    TTestSandbox testSandbox_;            // "Test from here"
    int wheelRemainder_ = 0;              // wheel angle not yet turned into a scroll
    std::vector<int> monsterTypeNumbers_; // the type of each entry of lstMonsterTypeList
    // Positions of the windows that come with later features, kept for the settings file.
    std::int32_t presetDialogLeft_ = 192, presetDialogTop_ = 114;
    std::int32_t levelPropertiesLeft_ = 192, levelPropertiesTop_ = 114;
};
