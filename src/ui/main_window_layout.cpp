// Building the main window's controls: menus, the editor panel and the status bar, at the
// places and with the names and captions the editor has always had.
#include "ui/image_view.h"
#include "ui/main_window.h"
#include "ui/status_panel.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

namespace {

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

QFrame* RaisedBevel(QWidget* parent, int left, int top, int width, int height)
{
    auto* bevel = new QFrame(parent);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setGeometry(left, top, width, height);
    return bevel;
}

} // namespace

void TMainWindow::BuildMenus()
{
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
    file->addSeparator()->setObjectName(QStringLiteral("N8"));
    Savemapimage1 = AddItem(file, "Savemapimage1", "Save map image");
    file->addSeparator()->setObjectName(QStringLiteral("N2"));
    Exit1 = AddItem(file, "Exit1", "Exit");

    QMenu* edit = AddMenu(bar, "Edit1", "&Edit");
    Undo1 = AddItem(edit, "Undo1", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo1 = AddItem(edit, "Redo1", "Redo", QKeySequence(Qt::CTRL | Qt::Key_Y));
    Undo1->setEnabled(false);
    Redo1->setEnabled(false);
    edit->addSeparator()->setObjectName(QStringLiteral("N10"));
    Copy1 = AddItem(edit, "Copy1", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste1 = AddItem(edit, "Paste1", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V));

    QMenu* tileset = AddMenu(bar, "ileset1", "&Tileset");
    Selecttileset1 = AddItem(tileset, "Selecttileset1", "Select tileset...");
    Selectnext1 =
        AddItem(tileset, "Selectnext1", "Select next", QKeySequence(Qt::CTRL | Qt::Key_T));
    Loadcustomimage1 = AddItem(tileset, "Loadcustomimage1", "Load custom image");
    tileset->addSeparator()->setObjectName(QStringLiteral("N3"));
    Usepredefinedtiles1 = AddItem(tileset, "Usepredefinedtiles1", "Use predefined tiles",
                                  QKeySequence(Qt::CTRL | Qt::Key_U));
    Usepredefinedtiles1->setCheckable(true);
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
    Checklevel1 = AddItem(map, "Checklevel1", "Check level", QKeySequence(Qt::Key_F9));

    QMenu* test = AddMenu(bar, "Test1", "Te&st");
    LaunchGame1 = AddItem(test, "LaunchGame1", "Launch game", QKeySequence(Qt::Key_F8));
    TestFromHere1 =
        AddItem(test, "TestFromHere1", "Test from here", QKeySequence(Qt::SHIFT | Qt::Key_F8));
    TestFromHere1->setStatusTip(QStringLiteral(
        "Plays a copy of the level with the player starting at the cell under the pointer"));
    test->addSeparator()->setObjectName(QStringLiteral("N7"));
    auto* difficulty = new QActionGroup(this);
    Easy1 = AddItem(test, "Easy1", "Easy");
    Moderate1 = AddItem(test, "Moderate1", "Moderate");
    Hard1 = AddItem(test, "Hard1", "Hard");
    int tag = 0;
    for (QAction* item : {Easy1, Moderate1, Hard1}) {
        item->setCheckable(true);
        difficulty->addAction(item);
        connect(item, &QAction::triggered, this, [this, tag] { TestMapDifficultyClick(tag); });
        ++tag;
    }
    Moderate1->setChecked(true);

    QMenu* help = AddMenu(bar, "Help1", "&Help");
    KeyShortcuts1 = AddItem(help, "KeyShortcuts1", "Key Shortcuts");
    Mouseactions1 = AddItem(help, "Mouseactions1", "Mouse actions");
    help->addSeparator()->setObjectName(QStringLiteral("N5"));
    About1 = AddItem(help, "About1", "About...");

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
        {Usepredefinedtiles1, &TMainWindow::Usepredefinedtiles1Click},
        {Setmapsize1, &TMainWindow::Setmapsize1Click},
        {Levelproperties1, &TMainWindow::Levelproperties1Click},
        {Showconnections1, &TMainWindow::Showconnections1Click},
        {Checklevel1, &TMainWindow::Checklevel1Click},
        {LaunchGame1, &TMainWindow::LaunchGame1Click},
        {TestFromHere1, &TMainWindow::TestFromHere1Click},
        {KeyShortcuts1, &TMainWindow::KeyShortcuts1Click},
        {Mouseactions1, &TMainWindow::Mouseactions1Click},
        {About1, &TMainWindow::About1Click},
        {Shiftmap1, &TMainWindow::Shiftmap1Click},
    };
    for (const auto& [action, handler] : handlers)
        connect(action, &QAction::triggered, this,
                [this, handler = handler] { Guard([this, handler] { (this->*handler)(); }); });
}

void TMainWindow::BuildEditorPanel()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(client);

    MapCanvas = new TImageView(client, QStringLiteral("MapCanvas"));
    MapCanvas->move(4, 4);
    MapCanvas->SetBitmap(&MapBitmap);
    MapCanvas->setToolTipDuration(10000); // message texts stay ten seconds
    CursorImage = new TImageView(client, QStringLiteral("CursorImage"));
    CursorImage->SetBitmap(&CursorBitmap);
    CursorImage->hide();
    MapScrollH = new QScrollBar(Qt::Horizontal, client);
    MapScrollH->setObjectName(QStringLiteral("MapScrollH"));
    MapScrollV = new QScrollBar(Qt::Vertical, client);
    MapScrollV->setObjectName(QStringLiteral("MapScrollV"));
    // The image controls hand their mouse events to the window's handlers. The block cursor
    // lies over the view: its pixels are translated into the view's.
    MapCanvas->OnMouseMove = [this](QMouseEvent& event, QPoint pixel) {
        TrackHover(pixel, event.buttons(), event.modifiers());
    };
    CursorImage->OnMouseMove = [this](QMouseEvent& event, QPoint pixel) {
        const QPoint offset = MapCanvas->ToBitmap(CursorImage->pos() - MapCanvas->pos());
        TrackHover(pixel + offset, event.buttons(), event.modifiers());
    };
    MapCanvas->OnMouseDown = [this](QMouseEvent& event, QPoint pixel) {
        Guard(
            [&] { MapCanvasMouseDown(pixel, event.button(), event.buttons(), event.modifiers()); });
    };
    MapCanvas->OnMouseUp = [this](QMouseEvent& event, QPoint) {
        Guard([&] { MapCanvasMouseUp(event.button(), event.buttons(), event.modifiers()); });
    };
    MapCanvas->OnDoubleClick = [this](QMouseEvent&, QPoint) {
        Guard([this] { MapCanvasDblClick(); });
    };
    // Presses on the block cursor land on the cell under it.
    CursorImage->OnMouseDown = [this](QMouseEvent& event, QPoint pixel) {
        const QPoint offset = MapCanvas->ToBitmap(CursorImage->pos() - MapCanvas->pos());
        Guard([&] {
            MapCanvasMouseDown(pixel + offset, event.button(), event.buttons(), event.modifiers());
        });
    };
    CursorImage->OnMouseUp = MapCanvas->OnMouseUp;
    CursorImage->OnDoubleClick = MapCanvas->OnDoubleClick;
    MapCanvas->OnMouseLeave = [this] { ImageMouseLeave(); };
    CursorImage->OnMouseLeave = [this] { ImageMouseLeave(); };

    for (QScrollBar* bar : {MapScrollH, MapScrollV}) {
        bar->setRange(0, 0);
        bar->setPageStep(4); // a click on the track moves 4 cells
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] { MapScrollChange(); });
    }

    EditorMenu = new QWidget(client);
    EditorMenu->setObjectName(QStringLiteral("EditorMenu"));
    EditorMenu->resize(280, 600);
    RaisedBevel(EditorMenu, 18, 6, 244, 64)->setObjectName(QStringLiteral("MiniMapFrame"));
    MiniMap = new TImageView(EditorMenu, QStringLiteral("MiniMap"));
    MiniMap->move(20, 8);
    MiniMap->SetPixelSize(240, 60);
    MiniMap->OnMouseDown = [this](QMouseEvent& event, QPoint pixel) {
        MiniMapMouseDown(pixel, event.buttons());
    };
    MiniMap->OnMouseMove = [this](QMouseEvent& event, QPoint pixel) {
        if (event.buttons() & Qt::LeftButton)
            MiniMapMouseDown(pixel, event.buttons());
    };

    const struct
    {
        QToolButton** button;
        const char* name;
        const char* caption;
        const char* hint;
        bool down;
    } toggles[] = {
        {&sbBackgroundLayer, "sbBackgroundLayer", "Bgnd", "Background layer", true},
        {&sbForegroundLayer, "sbForegroundLayer", "Fgnd", "Foreground layer", true},
        {&sbHiddenLayer, "sbHiddenLayer", "Hdn", "Hidden layer", true},
        {&sbObjectLayer, "sbObjectLayer", "Obj", "Object layer", true},
        {&sbShowMarkers, "sbShowMarkers", "Mark", "Show markers", true},
        {&sbShowGrid, "sbShowGrid", "Grid", "Show grid", false},
    };
    // Down and up must tell apart at a glance: a pressed toggle takes the selection colours.
    const QString toggleLook = QStringLiteral(
        "QToolButton { border: 1px solid palette(mid); border-radius: 2px;"
        " background: palette(button); color: palette(button-text); }"
        "QToolButton:hover { border-color: palette(highlight); }"
        "QToolButton:checked { background: palette(highlight); color: palette(highlighted-text);"
        " border-color: palette(dark); }");
    int left = 8;
    for (const auto& each : toggles) {
        auto* button = new QToolButton(EditorMenu);
        button->setObjectName(QString::fromLatin1(each.name));
        button->setText(QString::fromLatin1(each.caption));
        button->setToolTip(QString::fromLatin1(each.hint));
        button->setCheckable(true);
        button->setChecked(each.down);
        button->setStyleSheet(toggleLook);
        button->setGeometry(left, 80, 45, 22);
        connect(button, &QToolButton::clicked, this, [this] { RenderSettingChange(); });
        *each.button = button;
        left += 44;
    }

    LayerPages = new QTabWidget(EditorMenu);
    LayerPages->setObjectName(QStringLiteral("LayerPages"));
    LayerPages->setGeometry(0, 112, 280, 488);
    LayerPages->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 2px; }"));
    const char* const pages[][2] = {{"LrPageBackground", "Background"},
                                    {"LrPageForeground", "Foreground"},
                                    {"LrPageHidden", "Hidden       "},
                                    {"LrPageObject", "Objects       "}};
    for (const auto& page : pages) {
        auto* widget = new QWidget;
        widget->setObjectName(QString::fromLatin1(page[0]));
        LayerPages->addTab(widget, QString::fromLatin1(page[1]));
    }

    BuildObjectPanel();

    TileLayerControlsPanel = new QWidget(LayerPages->widget(0));
    TileLayerControlsPanel->setObjectName(QStringLiteral("TileLayerControlsPanel"));
    TileLayerControlsPanel->setGeometry(0, 0, 276, 400);
    RaisedBevel(TileLayerControlsPanel, 4, 4, 260, 260)
        ->setObjectName(QStringLiteral("BlockFrame"));
    BlockImage = new TImageView(TileLayerControlsPanel, QStringLiteral("BlockImage"));
    BlockImage->move(6, 6);
    BlockImage->SetBitmap(&BlockImageBitmap);
    BlockImage->SetPixelSize(256, 256);
    BlockImage->OnMouseDown = [this](QMouseEvent&, QPoint pixel) {
        Guard([this, pixel] { BlockImageMouseDown(pixel); });
    };

    rbTileMode = new QRadioButton(QStringLiteral("Tile mode"), TileLayerControlsPanel);
    rbTileMode->setObjectName(QStringLiteral("rbTileMode"));
    rbTileMode->move(8, 272);
    rbTileMode->setChecked(true);
    rbPatternMode = new QRadioButton(QStringLiteral("Pattern mode"), TileLayerControlsPanel);
    rbPatternMode->setObjectName(QStringLiteral("rbPatternMode"));
    rbPatternMode->move(8, 296);
    rbBlockMode = new QRadioButton(QStringLiteral("Block mode"), TileLayerControlsPanel);
    rbBlockMode->setObjectName(QStringLiteral("rbBlockMode"));
    rbBlockMode->move(8, 320);
    cbAllLayers = new QCheckBox(QStringLiteral("All layers mode"), TileLayerControlsPanel);
    cbAllLayers->setObjectName(QStringLiteral("cbAllLayers"));
    cbAllLayers->move(24, 342);
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             rbTileMode, rbPatternMode, rbBlockMode, cbAllLayers}) {
        // The editing state follows the controls however they change, by click or by code;
        // a click (which toggles first) then runs the handler.
        connect(button, &QAbstractButton::toggled, this, [this] { SyncEditMode(); });
        connect(button, &QAbstractButton::clicked, this, [this] { EditingModeChange(); });
    }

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
        slider->setRange(1, 8);
        slider->setPageStep(1);
        slider->setValue(1);
        connect(slider, &QSlider::valueChanged, this, [this] { tbBrushSizeChange(); });
        auto* value = new QLabel(QStringLiteral("1"), paintMethod);
        value->setObjectName(QString::fromLatin1(each.valueName));
        value->move(114, each.top + 4);
        *each.slider = slider;
        *each.value = value;
    }
    btnSavePreset =
        new QPushButton(QStringLiteral("Save pattern as preset"), TileLayerControlsPanel);
    btnSavePreset->setObjectName(QStringLiteral("btnSavePreset"));
    btnSavePreset->setGeometry(140, 356, 121, 21);
    btnSavePreset->hide();
    connect(btnSavePreset, &QPushButton::clicked, this,
            [this] { Guard([this] { btnSavePresetClick(); }); });

    connect(LayerPages, &QTabWidget::currentChanged, this, [this] { LayerPagesChange(); });
}

void TMainWindow::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
        auto* panel = new TStatusPanel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        bar->addWidget(panel, i == StatusPanel::Version ? 1 : 0);
        StatusPanels[i] = panel;
    }
    StatusPanels[StatusPanel::Tileset]->setText(QStringLiteral("Tileset name"));
    StatusPanels[StatusPanel::Source]->setText(QStringLiteral("No map loaded"));
    StatusPanels[StatusPanel::Version]->setText(QStringLiteral("v1.0"));
    LayoutStatusPanels();
}

void TMainWindow::LayoutStatusPanels()
{
    std::array<int, StatusPanelCount> widths{80, 64, 70, 64, 180, 250, 100, 0};
    for (std::size_t grows : {StatusPanel::Tileset, StatusPanel::Statistics, StatusPanel::Points})
        widths[grows] = std::max(widths[grows], StatusPanels[grows]->TextWidth());
    if (resizeAttached_)
        widths[StatusPanel::Source] = std::max(20, width() - 682);
    widths[StatusPanel::Version] = StatusPanels[StatusPanel::Version]->TextWidth();

    // What the bar can give: its width less the gaps its layout leaves between panels.
    const int gaps = statusBar()->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    const int available = width() - static_cast<int>(StatusPanelCount) * (std::max(gaps, 0) + 2);
    int total = 0;
    for (int each : widths)
        total += each;
    constexpr int Narrowest = 24;
    for (std::size_t panel :
         {StatusPanel::Statistics, StatusPanel::Source, StatusPanel::Points, StatusPanel::Tileset,
          StatusPanel::Cursor, StatusPanel::Selection, StatusPanel::MapSize}) {
        const int cut = std::clamp(total - available, 0, std::max(0, widths[panel] - Narrowest));
        widths[panel] -= cut;
        total -= cut;
    }
    for (std::size_t i = 0; i < StatusPanels.size(); ++i)
        if (i != StatusPanel::Version)
            StatusPanels[i]->setFixedWidth(widths[i]);
}
