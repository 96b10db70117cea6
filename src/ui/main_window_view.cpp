// The View menu: how large the map view draws the level and how large the palette is, and the
// level browser's item.
#include "ui/image_view.h"
#include "ui/level_browser.h"
#include "ui/main_window.h"
#include "ui/status_panel.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace {

// The order here is the menu's order and also fixes the slots of zoomItems_: slot 2 is Actual and
// slot 6 is Fit, which the shortcuts in BuildViewMenu count on. The loops take their length from
// zoomItems_, so it must not be longer than this list.
constexpr TZoom MenuZooms[] = {TZoom::Quarter, TZoom::Half,      TZoom::Actual, TZoom::Double,
                               TZoom::Triple,  TZoom::Quadruple, TZoom::Fit};

} // namespace

// levelBrowser_ must exist before this runs, and this must run before ApplyViewSettings, which
// uses Doublepalette1 without a check.
void TMainWindow::BuildViewMenu(QMenuBar* bar)
{
    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("View1"));
    Zoomin1 = view->addAction(QStringLiteral("Zoom in"));
    Zoomin1->setObjectName(QStringLiteral("Zoomin1"));
    // Ctrl++ is Ctrl+= on most keyboards: both zoom in.
    Zoomin1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    Zoomout1 = view->addAction(QStringLiteral("Zoom out"));
    Zoomout1->setObjectName(QStringLiteral("Zoomout1"));
    Zoomout1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(Zoomin1, &QAction::triggered, this, [this] { Guard([this] { mapView_->ZoomIn(); }); });
    connect(Zoomout1, &QAction::triggered, this,
            [this] { Guard([this] { mapView_->ZoomOut(); }); });
    view->addSeparator();

    // A QActionGroup is exclusive by default, so checking one zoom item clears the one before.
    auto* zooms = new QActionGroup(this);
    for (std::size_t i = 0; i < zoomItems_.size(); ++i) {
        const TZoom zoom = MenuZooms[i];
        const QString name = QString::fromStdString(ZoomName(zoom));
        QAction* item = view->addAction(zoom == TZoom::Fit ? QStringLiteral("Fit level") : name);
        // The object name drops the last character of the zoom's name: "100%" becomes "Zoom100".
        item->setObjectName(zoom == TZoom::Fit ? QStringLiteral("Fitlevel1")
                                               : QStringLiteral("Zoom%1").arg(name.chopped(1)));
        item->setCheckable(true);
        zooms->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, zoom] { Guard([this, zoom] { ZoomChosen(zoom); }); });
        zoomItems_[i] = item;
    }
    zoomItems_[2]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    zoomItems_[6]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_9));
    zoomItems_[2]->setChecked(true);
    view->addSeparator();

    Doublepalette1 = view->addAction(QStringLiteral("Double-size palette"));
    Doublepalette1->setObjectName(QStringLiteral("Doublepalette1"));
    Doublepalette1->setCheckable(true);
    connect(Doublepalette1, &QAction::triggered, this,
            [this](bool on) { Guard([this, on] { DoublePaletteChosen(on); }); });
    view->addSeparator();
    levelBrowser_->AddMenuItems(*view);
}

// setChecked does not emit triggered, so the palette's size is applied by a direct call. An
// unknown zoom name falls back to Actual.
void TMainWindow::ApplyViewSettings()
{
    mapView_->SetZoom(ZoomFromName(settings_.MapZoom).value_or(TZoom::Actual));
    Doublepalette1->setChecked(settings_.PaletteZoom == 2);
    DoublePaletteChosen(settings_.PaletteZoom == 2);
    ZoomChanged(); // the status bar shows the zoom from the start
}

void TMainWindow::ZoomChosen(TZoom zoom)
{
    mapView_->SetZoom(zoom);
}

// Also called by the map view when its scale changes, perhaps before the menu items or the status
// panel exist, hence the null checks. Checking an item here does not lead back to ZoomChosen,
// which listens to triggered.
void TMainWindow::ZoomChanged()
{
    const TZoom zoom = mapView_->Zoom();
    settings_.MapZoom = ZoomName(zoom);
    for (std::size_t i = 0; i < zoomItems_.size(); ++i)
        if (zoomItems_[i] && MenuZooms[i] == zoom)
            zoomItems_[i]->setChecked(true);
    if (StatusPanels[StatusPanel::Zoom]) {
        StatusPanels[StatusPanel::Zoom]->setText(mapView_->ZoomText());
        LayoutStatusPanels();
    }
}

// Stores 1 or 2 only; ApplyViewSettings thus turns any other stored value into 1.
void TMainWindow::DoublePaletteChosen(bool on)
{
    settings_.PaletteZoom = on ? 2 : 1;
    DrawBlockImage();
}
