// Building the main window's controls: menus, the editor panel and the status bar, at the
// places and with the names and captions the editor has always had.
#include "ui/comparer.h"
#include "ui/finder.h"
#include "ui/game_chooser.h"
#include "ui/image_view.h"
#include "ui/level_browser.h"
#include "ui/level_checker.h"
#include "ui/looks.h"
#include "ui/main_window_host.h"
#include "ui/map_view.h"
#include "ui/object_panel.h"
#include "ui/script_runner.h"
#include "ui/status_panel.h"
#include "ui/test_launcher.h"
#include "ui/undo_history.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The object name lets the item be found by name through Qt, apart from the caption the user sees.
// Without a shortcut argument the empty sequence gives the item none.
QAction* AddItem(QMenu* menu, const char* name, const char* caption, QKeySequence shortcut = {})
{
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

QMenu* AddMenu(QMenuBar* bar, const char* name, const char* caption)
{
    QMenu* menu = bar->addMenu(QString::fromLatin1(caption));
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// The parent owns the frame. It is returned so that the caller can name it.
QFrame* RaisedBevel(QWidget* parent, int left, int top, int width, int height)
{
    auto* bevel = new QFrame(parent);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setGeometry(left, top, width, height);
    return bevel;
}

} // namespace

// Needs host_ and the map view, so BuildEditorPanel has to run first. The order of the calls below
// is the order of the items on screen, which is why the parts add theirs in the middle of the
// window's own.
void TMainWindow::BuildMenus()
{
    // The parts, each with its menu items in their places among the window's own.
    QWidget& mapArea = *mapView_;
    // The parts are made before any menu, because their AddMenuItems calls are spread over the
    // menus that follow.
    finder_ = new TFinder(*this, *host_, map_, archive_, tileset_, state_, *mapView_);
    comparer_ = new TComparer(*this, *host_, map_, archive_, renderer_, *mapView_);
    levelChecker_ = new TLevelChecker(*this, *host_, map_, *mapView_);
    undoHistory_ = new TUndoHistory(*this, *host_, map_);
    levelBrowser_ = new TLevelBrowser(*this, *host_, map_, archive_, renderer_);
    scriptRunner_ = new TScriptRunner(*this, *host_, map_, tileset_, settings_);
    testLauncher_ = new TTestLauncher(*this, *host_, map_, archive_, settings_, state_, *mapView_);
    gameChooser_ = new TGameChooser(*this, *host_, map_, archive_, tileset_, settings_, mapArea);

    QMenuBar* bar = menuBar();
    QMenu* file = AddMenu(bar, "File1", "&File");
    Newmap1 = AddItem(file, "Newmap1", "New map", QKeySequence(Qt::CTRL | Qt::Key_N));
    file->addSeparator()->setObjectName(QStringLiteral("N4"));
    Openmap1 = AddItem(file, "Openmap1", "Open map", QKeySequence(Qt::CTRL | Qt::Key_O));
    Reopenmap1 = AddItem(file, "Reopenmap1", "Reopen map", QKeySequence(Qt::CTRL | Qt::Key_R));
    Importmap1 = AddItem(file, "Importmap1", "Import map", QKeySequence(Qt::CTRL | Qt::Key_I));
    file->addSeparator()->setObjectName(QStringLiteral("N1"));
    Savemap1 = AddItem(file, "Savemap1", "Save map", QKeySequence(Qt::CTRL | Qt::Key_S));
    Savemapas1 = AddItem(file, "Savemapas1", "Save map as...");
    Exportmap1 = AddItem(file, "Exportmap1", "Export map", QKeySequence(Qt::CTRL | Qt::Key_E));
    // Placed here, the comparer's items come between Export map and the separator.
    comparer_->AddMenuItems(*file);
    file->addSeparator()->setObjectName(QStringLiteral("N8"));
    Savemapimage1 = AddItem(file, "Savemapimage1", "Save map image");
    file->addSeparator()->setObjectName(QStringLiteral("N2"));
    gameChooser_->AddMenuItems(*file);
    file->addSeparator()->setObjectName(QStringLiteral("N11"));
    // Ctrl+Q, as desktop programs quit; no other command has it.
    Exit1 = AddItem(file, "Exit1", "Exit", QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* edit = AddMenu(bar, "Edit1", "&Edit");
    Undo1 = AddItem(edit, "Undo1", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo1 = AddItem(edit, "Redo1", "Redo", QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Undo and Redo start disabled, as there is no step yet to take back or repeat.
    Undo1->setEnabled(false);
    Redo1->setEnabled(false);
    undoHistory_->AddMenuItems(*edit);
    edit->addSeparator()->setObjectName(QStringLiteral("N10"));
    Copy1 = AddItem(edit, "Copy1", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste1 = AddItem(edit, "Paste1", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    finder_->AddMenuItems(*edit);

    BuildViewMenu(bar);

    QMenu* tileset = AddMenu(bar, "ileset1", "&Tileset");
    Selecttileset1 = AddItem(tileset, "Selecttileset1", "Select tileset...");
    Selectnext1 =
        AddItem(tileset, "Selectnext1", "Select next", QKeySequence(Qt::CTRL | Qt::Key_T));
    Loadcustomimage1 = AddItem(tileset, "Loadcustomimage1", "Load custom image");
    tileset->addSeparator()->setObjectName(QStringLiteral("N3"));
    Usepredefinedtiles1 = AddItem(tileset, "Usepredefinedtiles1", "Use predefined tiles",
                                  QKeySequence(Qt::CTRL | Qt::Key_U));
    Usepredefinedtiles1->setCheckable(true);
    // On from the start. setChecked does not send triggered, so the handler connected below runs
    // only when the item is chosen.
    Usepredefinedtiles1->setChecked(true);

    QMenu* map = AddMenu(bar, "Map1", "&Map");
    Setmapsize1 = AddItem(map, "Setmapsize1", "Set map size", QKeySequence(Qt::Key_F5));
    Shiftmap1 = AddItem(map, "Shiftmap1", "Shift map", QKeySequence(Qt::Key_F6));
    map->addSeparator()->setObjectName(QStringLiteral("N6"));
    Levelproperties1 =
        AddItem(map, "Levelproperties1", "Level properties...", QKeySequence(Qt::Key_F7));
    Showconnections1 =
        AddItem(map, "Showconnections1", "Show connections", QKeySequence(Qt::CTRL | Qt::Key_L));
    Showconnections1->setCheckable(true);
    levelChecker_->AddMenuItems(*map);
    map->addSeparator()->setObjectName(QStringLiteral("N12"));
    scriptRunner_->AddMenuItems(*map);

    testLauncher_->AddMenu(*bar);

    QMenu* help = AddMenu(bar, "Help1", "&Help");
    Userguide1 = AddItem(help, "Userguide1", "User guide");
    KeyShortcuts1 = AddItem(help, "KeyShortcuts1", "Key Shortcuts");
    Mouseactions1 = AddItem(help, "Mouseactions1", "Mouse actions");
    help->addSeparator()->setObjectName(QStringLiteral("N5"));
    About1 = AddItem(help, "About1", "About...");

    // Holds copies of the action pointers, so it can be filled only after all of these items have
    // been made. A new item of the window's own needs a row here to do anything.
    const std::pair<QAction*, void (TMainWindow::*)()> handlers[] = {
        {Newmap1, &TMainWindow::Newmap1Click},
        {Openmap1, &TMainWindow::Openmap1Click},
        {Reopenmap1, &TMainWindow::Reopenmap1Click},
        {Importmap1, &TMainWindow::Importmap1Click},
        {Savemap1, &TMainWindow::Savemap1Click},
        {Savemapas1, &TMainWindow::Savemapas1Click},
        {Exportmap1, &TMainWindow::Exportmap1Click},
        {Savemapimage1, &TMainWindow::Savemapimage1Click},
        {Exit1, &TMainWindow::Exit1Click},
        {Undo1, &TMainWindow::Undo1Click},
        {Redo1, &TMainWindow::Redo1Click},
        {Copy1, &TMainWindow::Copy1Click},
        {Paste1, &TMainWindow::Paste1Click},
        {Selecttileset1, &TMainWindow::Selecttileset1Click},
        {Selectnext1, &TMainWindow::Selectnext1Click},
        {Loadcustomimage1, &TMainWindow::Loadcustomimage1Click},
        {Usepredefinedtiles1, &TMainWindow::ApplySelection},
        {Setmapsize1, &TMainWindow::Setmapsize1Click},
        {Levelproperties1, &TMainWindow::Levelproperties1Click},
        {KeyShortcuts1, &TMainWindow::KeyShortcuts1Click},
        {Mouseactions1, &TMainWindow::Mouseactions1Click},
        {About1, &TMainWindow::About1Click},
        {Userguide1, &TMainWindow::Userguide1Click},
        {Shiftmap1, &TMainWindow::Shiftmap1Click},
    };
    // The handler is captured under a new name because a lambda cannot portably capture a
    // structured binding as it is. Each command runs through Guard.
    for (const auto& [action, handler] : handlers)
        connect(action, &QAction::triggered, this,
                [this, handler = handler] { Guard([this, handler] { (this->*handler)(); }); });
    // Connected apart from the table because it needs the new checked state. It takes a copy of
    // all display options and changes one field, so the other toggles keep their values.
    connect(Showconnections1, &QAction::triggered, this, [this](bool on) {
        TDrawOptions display = mapView_->Display();
        display.Connections = on;
        mapView_->SetDisplay(display);
    });
}

// The order matters. The map view comes first, because the mini map is attached to it and the
// toggles read its display options. The pages come before BuildTileControls, which puts its panel
// into the first of them.
void TMainWindow::BuildEditorPanel()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(client);
    mapView_ = new TMapView(client, renderer_, map_, tileset_, state_, settings_, *host_);

    EditorMenu = new QWidget(client);
    EditorMenu->setObjectName(QStringLiteral("EditorMenu"));
    EditorMenu->resize(280, 600);
    // The frame starts two pixels left of and above the mini map, which sits at (20, 8), so its
    // edge shows around the picture.
    RaisedBevel(EditorMenu, 18, 6, 244, 64)->setObjectName(QStringLiteral("MiniMapFrame"));
    MiniMap = new TImageView(EditorMenu, QStringLiteral("MiniMap"));
    MiniMap->move(20, 8);
    mapView_->AttachMiniMap(*MiniMap);
    BuildDisplayToggles();

    LayerPages = new QTabWidget(EditorMenu);
    LayerPages->setObjectName(QStringLiteral("LayerPages"));
    // Starts below the row of toggles and fills the rest of the panel: 112 + 488 = 600, the height
    // set above.
    LayerPages->setGeometry(0, 112, 280, 488);
    LayerPages->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 2px; }"));
    // The order gives the page numbers: 0 for the background, 1 for the foreground and 2 for
    // hidden. The object panel is added after them as 3.
    const char* const pages[][2] = {{"LrPageBackground", "Background"},
                                    {"LrPageForeground", "Foreground"},
                                    {"LrPageHidden", "Hidden       "}};
    for (const auto& page : pages) {
        // A page shorter than its controls (a small screen, a large scale) scrolls to them.
        auto* widget = new QScrollArea;
        widget->setObjectName(QString::fromLatin1(page[0]));
        widget->setFrameShape(QFrame::NoFrame);
        widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        LayerPages->addTab(widget, QString::fromLatin1(page[1]));
    }
    objectPanel_ = new TObjectPanel(map_, archive_, tileset_, state_, *host_);
    // The object panel was made without a parent. Adding it as a page gives it one, which then
    // owns it.
    LayerPages->addTab(objectPanel_, QStringLiteral("Objects       "));
    BuildTileControls();
    // Connected last: a tab widget reports a change of page when its first tab is added, and
    // PageChosen must not run while the controls are still being built.
    connect(LayerPages, &QTabWidget::currentChanged, this,
            [this](int page) { Guard([this, page] { PageChosen(page); }); });
}

// Takes the starting state of the buttons from the map view's display options, so the view must
// exist already.
void TMainWindow::BuildDisplayToggles()
{
    const struct
    {
        TDisplayToggle toggle;
        const char* name;
        const char* caption;
        const char* hint;
    } toggles[] = {
        {TDisplayToggle::Background, "sbBackgroundLayer", "Bgnd", "Background layer"},
        {TDisplayToggle::Foreground, "sbForegroundLayer", "Fgnd", "Foreground layer"},
        {TDisplayToggle::Hidden, "sbHiddenLayer", "Hdn", "Hidden layer"},
        {TDisplayToggle::Objects, "sbObjectLayer", "Obj", "Object layer"},
        {TDisplayToggle::Markers, "sbShowMarkers", "Mark", "Show markers"},
        {TDisplayToggle::Grid, "sbShowGrid", "Grid", "Show grid"},
    };
    const QString toggleLook = ToggleButtonLook();
    const TDrawOptions& display = mapView_->Display();
    // Read with the toggle's enum value as index, so the order must match TDisplayToggle.
    // RunKeyStep has the same list.
    const bool shown[] = {display.Background, display.Foreground, display.Hidden,
                          display.Objects,    display.Markers,    display.Grid};
    int left = 8;
    for (const auto& each : toggles) {
        auto* button = new QToolButton(EditorMenu);
        button->setObjectName(QString::fromLatin1(each.name));
        button->setText(QString::fromLatin1(each.caption));
        button->setToolTip(QString::fromLatin1(each.hint));
        button->setCheckable(true);
        button->setChecked(shown[static_cast<int>(each.toggle)]);
        button->setStyleSheet(toggleLook);
        button->setGeometry(left, 80, 45, 22);
        // clicked is sent for a click and not for setChecked, so code that sets a button to match
        // the view does not start the handler again.
        connect(button, &QToolButton::clicked, this,
                [this, toggle = each.toggle](bool on) { SetDisplayToggle(toggle, on); });
        // Stored by enum value and not by place in the row, so a toggle leads straight to its
        // button.
        displayToggles_[static_cast<std::size_t>(each.toggle)] = button;
        // One less than the button's width of 45, so neighbours overlap by a pixel and share an
        // edge. The six start at 8, 52, 96, 140, 184 and 228, and the last ends at 273, inside the
        // panel's 280.
        left += 44;
    }
}

// Builds the palette, the edit modes, the brush sliders and the preset button on a single panel.
// The pages of LayerPages must have been added before.
void TMainWindow::BuildTileControls()
{
    TileLayerControlsPanel = new QWidget;
    TileLayerControlsPanel->setObjectName(QStringLiteral("TileLayerControlsPanel"));
    TileLayerControlsPanel->setGeometry(0, 0, 268, 392);
    // The cast holds because BuildEditorPanel makes page 0 a scroll area. setWidget also takes
    // ownership of the panel, which was made without a parent.
    static_cast<QScrollArea*>(LayerPages->widget(0))->setWidget(TileLayerControlsPanel);
    // Two pixels larger on each side than the palette area: that starts at 6 and is 256 wide, so
    // the frame starts at 4 and is 260 wide.
    RaisedBevel(TileLayerControlsPanel, 4, 4, 260, 260)
        ->setObjectName(QStringLiteral("BlockFrame"));
    // The palette scrolls when it is shown at double size.
    auto* paletteArea = new QScrollArea(TileLayerControlsPanel);
    paletteArea->setObjectName(QStringLiteral("PaletteArea"));
    paletteArea->setFrameShape(QFrame::NoFrame);
    paletteArea->setGeometry(6, 6, 256, 256);
    BlockImage = new TImageView(paletteArea, QStringLiteral("BlockImage"));
    // Given by address, so BlockImageBitmap has to stay in place for as long as the image view
    // uses it.
    BlockImage->SetBitmap(&BlockImageBitmap);
    BlockImage->SetPixelSize(256, 256);
    paletteArea->setWidget(BlockImage);
    // The position is passed on in pixels of the image; BlockImageMouseDown has to make a tile of
    // it.
    BlockImage->OnMouseDown = [this](QMouseEvent&, QPoint pixel) {
        Guard([this, pixel] { BlockImageMouseDown(pixel); });
    };

    // One row for each mode, with the address of the member that receives the button. All three
    // share a parent, so Qt lets only one of them be checked.
    const struct
    {
        QRadioButton** button;
        const char* name;
        const char* caption;
        TEditMode mode;
        int top;
    } modes[] = {{&rbTileMode, "rbTileMode", "Tile mode", TEditMode::Tile, 272},
                 {&rbPatternMode, "rbPatternMode", "Pattern mode", TEditMode::Pattern, 296},
                 {&rbBlockMode, "rbBlockMode", "Block mode", TEditMode::Block, 320}};
    for (const auto& each : modes) {
        auto* button = new QRadioButton(QString::fromLatin1(each.caption), TileLayerControlsPanel);
        button->setObjectName(QString::fromLatin1(each.name));
        button->move(8, each.top);
        // Only a click by the user chooses a mode here. Code that checks a button to show the
        // current mode does not come back through EditModeChosen.
        connect(button, &QRadioButton::clicked, this,
                [this, mode = each.mode] { Guard([this, mode] { EditModeChosen(mode); }); });
        *each.button = button;
    }
    cbAllLayers = new QCheckBox(QStringLiteral("All layers mode"), TileLayerControlsPanel);
    cbAllLayers->setObjectName(QStringLiteral("cbAllLayers"));
    cbAllLayers->move(24, 342);
    connect(cbAllLayers, &QCheckBox::clicked, this,
            [this](bool on) { Guard([this, on] { AllLayersChosen(on); }); });
    // Called once the mode buttons and the check box exist, so that there are controls to show the
    // mode on.
    ShowEditMode();

    auto* paintMethod = new QWidget(TileLayerControlsPanel);
    paintMethod->setObjectName(QStringLiteral("PaintMethodPanel"));
    paintMethod->setGeometry(140, 272, 125, 81);
    auto* brushSize = new QLabel(QStringLiteral("Brush size:"), paintMethod);
    brushSize->setObjectName(QStringLiteral("lbBrushSize"));
    brushSize->move(2, 0);
    const struct
    {
        QSlider** slider;
        QLabel** value;
        const char *sliderName, *valueName, *labelName, *label;
        int top;
    } sliders[] = {{&tbBrushWidth, &lbBrushWidthVal, "tbBrushWidth", "lbBrushWidthVal",
                    "lbBrushWidth", "W", 20},
                   {&tbBrushHeight, &lbBrushHeightVal, "tbBrushHeight", "lbBrushHeightVal",
                    "lbBrushHeight", "H", 48}};
    for (const auto& each : sliders) {
        auto* label = new QLabel(QString::fromLatin1(each.label), paintMethod);
        label->setObjectName(QString::fromLatin1(each.labelName));
        label->move(2, each.top + 4);
        auto* slider = new QSlider(Qt::Horizontal, paintMethod);
        slider->setObjectName(QString::fromLatin1(each.sliderName));
        slider->setGeometry(12, each.top, 100, 24);
        // The brush is 1 to 8 cells on each side. Range and value are set before the sliders are
        // connected, so building them does not call BrushSizeChosen.
        slider->setRange(1, 8);
        slider->setPageStep(1);
        slider->setValue(1);
        auto* value = new QLabel(QStringLiteral("1"), paintMethod);
        value->setObjectName(QString::fromLatin1(each.valueName));
        value->move(114, each.top + 4);
        *each.slider = slider;
        *each.value = value;
    }
    // Each slider sends its own new value with the other side taken from state_, so moving one
    // leaves the other alone. valueChanged also comes when code moves a slider, but only if the
    // value really changes, so setting the same size again ends there.
    connect(tbBrushWidth, &QSlider::valueChanged, this,
            [this](int width) { BrushSizeChosen(width, state_.BrushHeight); });
    connect(tbBrushHeight, &QSlider::valueChanged, this,
            [this](int height) { BrushSizeChosen(state_.BrushWidth, height); });
    btnSavePreset =
        new QPushButton(QStringLiteral("Save pattern as preset"), TileLayerControlsPanel);
    btnSavePreset->setObjectName(QStringLiteral("btnSavePreset"));
    // A row of its own under the modes, so "Save pattern as preset" shows whole.
    btnSavePreset->setGeometry(8, 366, 260, 22);
    // Hidden at the start. FormKeyDown passes the button's visibility to the key table, so showing
    // it matters for the keyboard as well as for the mouse.
    btnSavePreset->hide();
    connect(btnSavePreset, &QPushButton::clicked, this,
            [this] { Guard([this] { btnSavePresetClick(); }); });
}

// The panels are added in the order of their indexes, so the StatusPanel constants also give their
// order from left to right.
void TMainWindow::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
        auto* panel = new TStatusPanel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // Only the version panel has a stretch factor.
        bar->addWidget(panel, i == StatusPanel::Version ? 1 : 0);
        StatusPanels[i] = panel;
    }
    // A message in the bar hides the panels until it goes; then they come back as laid out
    // (the bar would show every one of them, those that gave way included).
    connect(bar, &QStatusBar::messageChanged, this, [this](const QString& message) {
        // An empty text means that the message has gone. While one is shown there is nothing to
        // lay out, because the panels are hidden under it.
        if (message.isEmpty())
            LayoutStatusPanels();
    });
    // Set before the call below, which ends by laying out the bar and measures this text for it.
    StatusPanels[StatusPanel::Version]->setText(QStringLiteral("v1.0"));
    ShowNoLevelInStatusBar();
}

// Used at the first start and after a level is closed. The zoom and the version do not depend on a
// level and keep their texts.
void TMainWindow::ShowNoLevelInStatusBar()
{
    for (const std::size_t panel :
         {StatusPanel::Cursor, StatusPanel::Selection, StatusPanel::MapSize,
          StatusPanel::Statistics, StatusPanel::Points})
        StatusPanels[panel]->setText(QString());
    StatusPanels[StatusPanel::Tileset]->clear(); // no level, no tileset: not a placeholder
    StatusPanels[StatusPanel::Source]->setText(QStringLiteral("No map loaded"));
    // Comes last, because the widths are worked out from the texts just set.
    LayoutStatusPanels();
}

// Shares out the bar in four passes: wished widths, whole panels dropped, panels cut down to a
// floor, and the rest given to the source. It has to be called again after a change of text, since
// nothing here watches the panels.
void TMainWindow::LayoutStatusPanels()
{
    // What each panel would like: the designed widths, the texts that vary as wide as they are.
    std::array<int, StatusPanelCount> widths{80, 64, 70, 64, 0, 250, 100, 0, 56};
    // These are never narrower than designed but grow with their text: one designed at 80 with a
    // text 95 wide wishes for 95.
    for (std::size_t grows : {StatusPanel::Cursor, StatusPanel::Tileset, StatusPanel::Statistics,
                              StatusPanel::Points, StatusPanel::Zoom})
        widths[grows] = std::max(widths[grows], StatusPanels[grows]->TextWidth());
    widths[StatusPanel::Version] = StatusPanels[StatusPanel::Version]->TextWidth();
    const int source = StatusPanels[StatusPanel::Source]->TextWidth();

    // What the bar can give: its width less the gaps its layout leaves between panels. The
    // source (a path, elided with its hint) takes what the others leave. When the window is
    // too narrow, what is least read gives way first: the version, the map size (always the
    // same) and an empty selection panel go, then the counts, the zoom, the points and the
    // tileset are cut (their hints show them whole), and only then the level's name and the
    // cursor.
    const int gaps = statusBar()->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    // Each panel costs its gap and two pixels more. With nine panels, a gap of 6 and a window 1000
    // wide, 1000 - 9 * 8 = 928 is left. A style may report a negative gap, which counts as 0.
    const int available = width() - static_cast<int>(StatusPanelCount) * (std::max(gaps, 0) + 2);
    // The width in pixels below which a panel is not cut.
    constexpr int Narrowest = 24;
    // Adds up the widths afresh at each call, so each pass sees what the one before has freed.
    auto total = [&] {
        int sum = 0;
        for (int each : widths)
            sum += each;
        return sum;
    };
    // A long path asks for no more than 180 at first, so that it does not push out other panels.
    // What is left over at the end can still widen it.
    widths[StatusPanel::Source] = std::min(source, 180);
    // One panel at a time, and only while the sum is still too large. At 900 with 850 available,
    // dropping a version panel of 40 leaves 860, so the map size goes too. A selection panel with
    // text stays and can only be cut in the next pass.
    for (std::size_t panel : {StatusPanel::Version, StatusPanel::MapSize, StatusPanel::Selection})
        if (total() > available &&
            (panel != StatusPanel::Selection || StatusPanels[panel]->text().isEmpty()))
            widths[panel] = 0;
    for (std::size_t panel :
         {StatusPanel::Statistics, StatusPanel::Selection, StatusPanel::Zoom, StatusPanel::Points,
          StatusPanel::Tileset, StatusPanel::Source, StatusPanel::Cursor}) {
        // Takes what is still too much, but no more than the panel has above the floor. With 50
        // too much, a panel of 64 gives 40 and stops at 24, and the next one is asked for the
        // other 10. For a panel already at 0 the inner max makes the limit 0, so widths do not
        // turn negative and clamp gets bounds in the right order.
        const int cut = std::clamp(total() - available, 0, std::max(0, widths[panel] - Narrowest));
        widths[panel] -= cut;
    }
    // Room left over goes to the source, which shows long paths.
    if (resizeAttached_)
        widths[StatusPanel::Source] += std::max(0, available - total());
    // While the bar shows a message the panels stay hidden under it.
    const bool message = !statusBar()->currentMessage().isEmpty();
    for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
        // A width of 0 is how the passes above mark a dropped panel. It is hidden and not just
        // made narrow, and comes back when a later layout finds room for it.
        StatusPanels[i]->setVisible(widths[i] > 0 && !message);
        StatusPanels[i]->setFixedWidth(widths[i]);
    }
}
