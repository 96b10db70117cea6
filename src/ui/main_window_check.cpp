// The level check window: its findings kept current while it is open, and a finding shown on
// the map and in the object panel.

#include "level/level_check.h"
#include "ui/level_check_dialog.h"
#include "ui/main_window.h"

#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <optional>

void TMainWindow::Checklevel1Click()
{
    if (!LevelCheckDialog) {
        LevelCheckDialog = new TLevelCheckDialog(this);
        LevelCheckDialog->OnShowFinding = [this](const TLevelFinding& finding) {
            ShowFinding(finding);
        };
        levelCheckTimer_ = new QTimer(this);
        levelCheckTimer_->setSingleShot(true);
        // Long enough that a drag of the brush never waits on it; the check itself takes a
        // fraction of a millisecond, the list far longer.
        levelCheckTimer_->setInterval(200);
        connect(levelCheckTimer_, &QTimer::timeout, this, &TMainWindow::RefreshLevelCheck);
    }
    RefreshLevelCheck();
    LevelCheckDialog->show();
    LevelCheckDialog->raise();
    LevelCheckDialog->activateWindow();
}

void TMainWindow::ScheduleLevelCheck()
{
    if (LevelCheckDialog && LevelCheckDialog->isVisible())
        levelCheckTimer_->start();
}

void TMainWindow::RefreshLevelCheck()
{
    if (LevelCheckDialog)
        LevelCheckDialog->ShowFindings(CheckLevel(map_), map_.Loaded());
}

void TMainWindow::KeepCellInSight(int x, int y)
{
    // The window the finding was picked in moves aside when it covers the finding's cell:
    // above or below the cell, whichever the screen has room for.
    const QRect cell = mapView_->CellOnScreen(x, y).adjusted(-32, -32, 32, 32);
    const QRect frame = LevelCheckDialog->frameGeometry();
    if (cell.isEmpty() || !frame.intersects(cell))
        return;
    const QScreen* screen = LevelCheckDialog->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(cell.center(), QSize());
    const int below = cell.bottom() + 1, above = cell.top() - frame.height();
    const int top =
        below + frame.height() <= room.bottom() + 1 ? below : std::max(room.top(), above);
    LevelCheckDialog->move(LevelCheckDialog->x(), LevelCheckDialog->y() + top - frame.top());
}

void TMainWindow::ShowFinding(const TLevelFinding& finding)
{
    if (!map_.Loaded())
        return;
    if (finding.X >= 0) {
        CenterViewOn(finding.X, finding.Y);
        KeepCellInSight(finding.X, finding.Y);
    }
    std::optional<TObjectPage> page;
    switch (finding.Object) {
    case TFindingObject::Teleport:
        page = TObjectPage::Teleports;
        break;
    case TFindingObject::SwitchGroup:
        page = TObjectPage::Switches;
        break;
    case TFindingObject::InsertWall:
        page = TObjectPage::InsertWalls;
        break;
    case TFindingObject::RemoveWall:
        page = TObjectPage::RemoveWalls;
        break;
    case TFindingObject::Monster:
    case TFindingObject::MonsterTrigger:
        page = TObjectPage::Monsters;
        break;
    case TFindingObject::Message:
        page = TObjectPage::Messages;
        break;
    case TFindingObject::Start:
    case TFindingObject::MonsterType:
    case TFindingObject::None:
        break;
    }
    if (!page)
        return;
    if (LayerPages->currentIndex() != ObjectPage)
        LayerPages->setCurrentIndex(ObjectPage); // runs the page change
    objectPanel_->ShowEntry(*page, finding.Index);
}
