#pragma once

#include "game/settings.h"
#include "game/message_sink.h"
#include "level/map_records.h"
#include "level/map_notifications.h"
#include "render/renderer.h"
#include "tiles/tileset.h"
#include "ui/set_dialog.h"

#include <QMainWindow>
#include <QUrl>
#include <array>
#include <functional>
#include <memory>

class IDialogs;
class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class QSlider;
class QTabWidget;
class QToolButton;
class QPushButton;
class TArchive;
class TImageView;
class TMap;
class TRenderer;

// The main window: the map view on the left, the editor panel on the right, the status bar and
// the menus. It owns the editing state every editor command reads, runs every command inside
// one error guard, and listens to the level model and the tileset.
class TMainWindow : public QMainWindow,
                    public IMapListener,
                    public ITilesetListener,
                    public IMessageSink,
                    public IGuiState,
                    public ISetDialogHost
{
public:
    TMainWindow(TRenderer& renderer, TMap& map, TTileset& tileset, TSettings& settings,
                TArchive& archive, IDialogs& dialogs, const std::string& programFolder);
    ~TMainWindow() override;

    // The dialogs are created after the main window; start-up hands them over.
    void AttachSetDialog(TSetDialog& setDialog) { SetDialog = &setDialog; }
    TSetDialog* SetDialog = nullptr;

    // --- editing state ---------------------------------------------------------------------
    std::uint16_t ViewCols = 0, ViewRows = 0;
    std::uint16_t ViewX = 0, ViewY = 0;
    std::uint16_t HoverX = MapWidth, HoverY = MapHeight; // 240, 60: not over the view
    bool ClickLatch = false;
    std::uint8_t LatchButton = 0;
    std::uint8_t LastShift = 0; // Shift 1, Alt 2, Ctrl 4, left 8, right 16, middle 32, double 64
    std::uint16_t MiniMapOffsetX = 0, MiniMapOffsetY = 0;
    TBitmap32 MiniMapBitmap;
    TBitmap32 MiniMapShown; // MiniMapBitmap with the frame of the view
    TBitmap32 MapBitmap;    // what MapCanvas shows
    TBitmap32 CursorBitmap; // what CursorImage shows
    std::int32_t CurrentLayer = 0;
    std::int32_t PresetKind = 0;
    std::int32_t PresetGroup = 0;
    std::uint8_t CurrentTile = 0;
    std::array<std::int32_t, 2> PredefinedIndex{};
    std::array<std::array<std::int32_t, 2>, 2> PresetIndex{};
    std::unique_ptr<TBlock> Block = std::make_unique<TBlock>();
    std::array<TPattern, 2> SavedPattern{};
    std::int32_t ObjectMode = 0;
    bool Selecting = false;
    std::uint16_t SelStartX = 0, SelStartY = 0, SelEndX = 0, SelEndY = 0;

    enum TShiftBits : std::uint8_t {
        ssShift = 1,
        ssAlt = 2,
        ssCtrl = 4,
        ssLeft = 8,
        ssRight = 16,
        ssMiddle = 32,
        ssDouble = 64
    };

    // --- mode predicates -----------------------------------------------------------------------
    bool IsTilePage() const;
    bool IsObjectPage() const;
    bool IsTileMode() const;
    bool IsPatternMode() const;
    bool IsBlockMode() const;
    bool IsPainting() const;
    bool StartsSelection() const;
    bool RightButtonScrolls() const;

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
    std::array<QLabel*, 8> StatusPanels{};

    QAction *Newmap1, *Openmap1, *Reopenmap1, *Importmap1, *Savemap1, *Savemapas1, *Exportmap1,
        *Savemapimage1, *Exit1;
    QAction *Undo1, *Redo1, *Copy1, *Paste1;
    QAction *Selecttileset1, *Selectnext1, *Loadcustomimage1, *Usepredefinedtiles1;
    QAction *Setmapsize1, *Shiftmap1, *Levelproperties1;
    QAction *LaunchGame1, *Easy1, *Moderate1, *Hard1;
    QAction *KeyShortcuts1, *Mouseactions1, *About1;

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

    // --- file commands
    // ----------------------------------------------------------------------------
    void OpenLevel(int level);
    void SaveLevel(int level);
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

    // Runs a command; a file or number error shows an error box and the editor goes on.
    void Guard(const std::function<void()>& command);

    // --- what the model, the tileset and the archive report ------------------------------------
    void UndoRedoAvailable(bool canUndo, bool canRedo) override;
    void StatisticsChanged(const TStats& stats) override;
    void TilesetStatusChanged(const std::string& name) override;
    void TilesetChanged() override;
    void ShowMessage(const std::string& text, const std::string& caption,
                     TMessageIcon icon) override;

    // --- window positions for the settings
    // --------------------------------------------------------
    std::int32_t GuiValue(TGuiValue which) const override;
    void SetGuiValue(TGuiValue which, std::int32_t value) override;

    // --- the set dialog's modes 1 and 2
    // ------------------------------------------------------------
    int LevelWidth() const override;
    int LevelHeight() const override;
    void ApplyMapSize(int width, int height) override;
    void ApplyShift(int direction, int count) override;

    TDrawOptions DisplayToggles() const;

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
    void FormCreate(const std::string& programFolder);
    void FormResize();
    void SetEditShortcuts(bool copyAndPaste);
    void ShowLevel();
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
    bool resizeAttached_ = true;
    int wheelRemainder_ = 0; // wheel angle not yet turned into a scroll
    // Positions of the windows that come with later features, kept for the settings file.
    std::int32_t presetDialogLeft_ = 192, presetDialogTop_ = 114;
    std::int32_t levelPropertiesLeft_ = 192, levelPropertiesTop_ = 114;
};
