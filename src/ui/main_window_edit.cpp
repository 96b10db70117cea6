// The editing state and the controls that show it (page, mode, all layers, brush, display
// toggles), the Edit, Map and Help menus, and what the Objects page asks of the window.
#include "editor/help_texts.h"
#include "game/archive.h"
#include "game/install_layout.h"
#include "level/map.h"
#include "ui/dialogs.h"
#include "ui/game_chooser.h"
#include "ui/image_view.h"
#include "ui/level_props_dialog.h"
#include "ui/main_window.h"
#include "ui/status_panel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

void TMainWindow::SetLastShift(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                               bool doubleClick)
{
    using namespace ShiftBits;
    state_.LastShift = static_cast<std::uint8_t>(
        (modifiers & Qt::ShiftModifier ? Shift : 0) | (modifiers & Qt::AltModifier ? Alt : 0) |
        (modifiers & Qt::ControlModifier ? Ctrl : 0) | (buttons & Qt::LeftButton ? Left : 0) |
        (buttons & Qt::RightButton ? Right : 0) | (buttons & Qt::MiddleButton ? Middle : 0) |
        (doubleClick ? Double : 0));
}

// The client height as the window's layout counts it: the status bar included, the menu not.
int TMainWindow::ClientHeight() const
{
    return centralWidget()->height() + statusBar()->height();
}

void TMainWindow::FormResize()
{
    QWidget* client = centralWidget();
    mapView_->setGeometry(0, 0, std::max(0, client->width() - 280), client->height());
    mapView_->SetRoom(client->width() - 308, ClientHeight() - 50);
    EditorMenu->setGeometry(client->width() - 280, 0, 280, client->height());
    LayerPages->resize(280, std::max(0, EditorMenu->height() - 112));
    LayoutStatusPanels();
    gameChooser_->MapAreaMoved();
}

// --- page, mode, brush and toggles ---------------------------------------------------------------

void TMainWindow::ShowPage(int page)
{
    if (LayerPages->currentIndex() != page)
        LayerPages->setCurrentIndex(page); // runs the page change
    else
        PageChosen(page);
}

void TMainWindow::PageChosen(int page)
{
    state_.Page = page;
    if (state_.IsTilePage()) { // the three tile pages share one set of controls
        auto* shown = static_cast<QScrollArea*>(LayerPages->widget(page));
        if (shown->widget() != TileLayerControlsPanel) {
            for (int tilePage = 0; tilePage < 3; ++tilePage)
                if (auto* area = static_cast<QScrollArea*>(LayerPages->widget(tilePage));
                    area->widget() == TileLayerControlsPanel)
                    area->takeWidget();
            shown->setWidget(TileLayerControlsPanel);
        }
    }
    SetEditShortcuts(!state_.IsObjectPage());
    ApplySelection();
    RefreshObjectPanel();
}

void TMainWindow::ShowEditMode()
{
    const QSignalBlocker quietTile(rbTileMode), quietPattern(rbPatternMode),
        quietBlock(rbBlockMode), quietAll(cbAllLayers);
    rbTileMode->setChecked(state_.EditMode == TEditMode::Tile);
    rbPatternMode->setChecked(state_.EditMode == TEditMode::Pattern);
    rbBlockMode->setChecked(state_.EditMode == TEditMode::Block);
    cbAllLayers->setChecked(state_.AllLayers);
}

void TMainWindow::EditModeChosen(TEditMode mode)
{
    state_.EditMode = mode;
    AllLayersChosen(state_.AllLayers);
}

void TMainWindow::AllLayersChosen(bool allLayers)
{
    state_.AllLayers = allLayers;
    ShowEditMode();
    ApplySelection();
    // The keys go on reaching the window, but a text being typed keeps the focus.
    if (isVisible() && !IsTextField(QApplication::focusWidget()))
        LayerPages->setFocus();
    btnSavePreset->hide();
}

void TMainWindow::BrushSizeChosen(int width, int height)
{
    state_.BrushWidth = width;
    state_.BrushHeight = height;
    const QSignalBlocker quietWidth(tbBrushWidth), quietHeight(tbBrushHeight);
    tbBrushWidth->setValue(width);
    tbBrushHeight->setValue(height);
    lbBrushWidthVal->setText(QString::number(width));
    lbBrushHeightVal->setText(QString::number(height));
    mapView_->Refresh({.CursorChanged = true});
}

void TMainWindow::SetEditShortcuts(bool copyAndPaste)
{
    Copy1->setShortcut(copyAndPaste ? QKeySequence(Qt::CTRL | Qt::Key_C) : QKeySequence());
    Paste1->setShortcut(copyAndPaste ? QKeySequence(Qt::CTRL | Qt::Key_V) : QKeySequence());
}

void TMainWindow::SetDisplayToggle(TDisplayToggle toggle, bool on)
{
    TDrawOptions display = mapView_->Display();
    bool* shown[] = {&display.Background, &display.Foreground, &display.Hidden,
                     &display.Objects,    &display.Markers,    &display.Grid};
    *shown[static_cast<int>(toggle)] = on;
    displayToggles_[static_cast<std::size_t>(toggle)]->setChecked(on);
    mapView_->SetDisplay(display);
}

void TMainWindow::RefreshObjectPanel()
{
    if (state_.IsObjectPage())
        objectPanel_->Refresh();
}

void TMainWindow::LevelChangedHere()
{
    RefreshObjectPanel();
    mapView_->Refresh({.MapChanged = true});
    ShowCaption();
}

void TMainWindow::ShowObject(TObjectPage page, int index)
{
    if (LayerPages->currentIndex() != ObjectPage)
        LayerPages->setCurrentIndex(ObjectPage); // runs the page change
    objectPanel_->ShowEntry(page, index);
}

// --- the Edit menu ------------------------------------------------------------------------------

void TMainWindow::Undo1Click()
{
    map_.Undo();
    mapView_->Refresh({.MapChanged = true});
    RefreshObjectPanel();
    state_.ClickLatch = false;
}

void TMainWindow::Redo1Click()
{
    map_.Redo();
    mapView_->Refresh({.MapChanged = true});
    RefreshObjectPanel();
    state_.ClickLatch = false;
}

// --- the Map menu -------------------------------------------------------------------------------

// Size and shift act on a level: with none loaded they do nothing.
void TMainWindow::Setmapsize1Click()
{
    if (map_.Loaded())
        SetDialog->Execute(TSetDialog::TMode::MapSize);
}

void TMainWindow::Shiftmap1Click()
{
    if (map_.Loaded())
        SetDialog->Execute(TSetDialog::TMode::Shift);
}

int TMainWindow::LevelWidth() const
{
    return map_.Width();
}

int TMainWindow::LevelHeight() const
{
    return map_.Height();
}

void TMainWindow::ApplyMapSize(int width, int height)
{
    if (!map_.Loaded() || (width == map_.Width() && height == map_.Height()))
        return;
    map_.SetSize(width, height);
    StatusPanels[StatusPanel::MapSize]->setText(
        QStringLiteral("%1 x %2").arg(map_.Width()).arg(map_.Height()));
    mapView_->LevelReplaced();
}

void TMainWindow::ApplyShift(TShiftDirection direction, int count)
{
    if (!map_.Loaded())
        return;
    map_.ShiftMap(direction, count);
    mapView_->Refresh({.MapChanged = true});
    RefreshObjectPanel();
}

void TMainWindow::RefreshLevelProperties()
{
    if (LevelPropertiesDialog)
        LevelPropertiesDialog->RefreshFromLevel();
}

void TMainWindow::Levelproperties1Click()
{
    if (!LevelPropertiesDialog)
        return;
    if (!LevelPropertiesDialog->isVisible())
        PlaceOverOwner(*LevelPropertiesDialog);
    LevelPropertiesDialog->show(); // modeless: the map stays in reach
    LevelPropertiesDialog->raise();
}

// --- the Help menu ------------------------------------------------------------------------------

void TMainWindow::KeyShortcuts1Click()
{
    ShowMessage(KeyShortcutsText(), "Key Shortcuts", TMessageIcon::None);
}

// The guide as HTML in the user's browser: the installed copy's, or the build's.
void TMainWindow::Userguide1Click()
{
    const std::string guide = UserGuideFile(QCoreApplication::applicationDirPath().toStdString());
    if (guide.empty()) {
        ShowMessage("The user guide was not found: a build makes it in guide/ beside bin/, and "
                    "the package installs it in /usr/share/doc/zarbo-editor/guide/.",
                    "User guide", TMessageIcon::Information);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(guide))))
        ShowMessage("No web browser could be started to show " + guide + ".", "User guide",
                    TMessageIcon::Warning);
}

void TMainWindow::Mouseactions1Click()
{
    ShowMessage(MouseActionsText(), "Mouse Actions", TMessageIcon::None);
}

void TMainWindow::About1Click()
{
    ShowMessage(AboutText(archive_.VersionName) + "\r\r" + layout_.Description(), "ZarboEditor",
                TMessageIcon::None);
}
