/*
 * Runs the level check and shows its findings in a window made on first use. Edits and a replaced
 * level both go through Schedule, which restarts a one-shot timer, and RefreshFindings checks the
 * map when it runs out. A picked finding comes back through ShowFinding, which centres the map,
 * moves the window off the cell and asks the host for the object's page. window_, place_ and
 * refresh_ are made together, so testing window_ covers all three.
 */
#include "ui/level_checker.h"

#include "level/level_check.h"
#include "level/map.h"
#include "ui/level_check_dialog.h"
#include "ui/map_view.h"
#include "ui/tool_window.h"

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <optional>

TLevelChecker::TLevelChecker(QWidget& window, IWindowHost& host, const TMap& map, TMapView& mapView)
    : TWindowPart(&window, "LevelChecker"), host_(host), map_(map), mapView_(mapView),
      windowWidget_(window)
{}

void TLevelChecker::AddMenuItems(QMenu& map)
{
    Checklevel1 = map.addAction(QStringLiteral("Check level"));
    Checklevel1->setObjectName(QStringLiteral("Checklevel1"));
    Checklevel1->setShortcut(QKeySequence(Qt::Key_F9));
    connect(Checklevel1, &QAction::triggered, this,
            [this] { host_.Guard([this] { ShowWindow(); }); });
}

void TLevelChecker::LevelReplaced()
{
    Schedule();
}

void TLevelChecker::LevelEdited()
{
    Schedule();
}

void TLevelChecker::ShowWindow()
{
    if (!window_) {
        window_ = new TLevelCheckDialog(&windowWidget_);
        window_->OnShowFinding = [this](const TLevelFinding& finding) {
            // The finding is captured as a copy: the reference points into the dialog's own list,
            // which a refresh replaces.
            host_.Guard([this, finding] { ShowFinding(finding); });
        };
        place_ = new TToolWindowPlace(*window_, windowWidget_);
        refresh_ = new QTimer(this);
        refresh_->setSingleShot(true);
        // Long enough that a drag of the brush never waits on it.
        refresh_->setInterval(200);
        connect(refresh_, &QTimer::timeout, this, [this] { RefreshFindings(); });
    }
    // Checked at once, because Schedule skips edits made while the window is hidden and the old
    // list may be out of date.
    RefreshFindings();
    place_->Show();
}

void TLevelChecker::Schedule()
{
    // Starting a running timer begins its 200 ms again, so a run of quick edits ends in one check.
    if (window_ && window_->isVisible())
        refresh_->start();
}

void TLevelChecker::RefreshFindings()
{
    if (window_)
        window_->ShowFindings(CheckLevel(map_), map_.Loaded());
}

void TLevelChecker::KeepCellInSight(int x, int y)
{
    // Above or below the cell, whichever the screen has room for.
    const QRect cell = mapView_.CellOnScreen(x, y).adjusted(-32, -32, 32, 32);
    const QRect frame = window_->frameGeometry();
    if (cell.isEmpty() || !frame.intersects(cell))
        return;
    const QScreen* screen = window_->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(cell.center(), QSize());
    const int below = cell.bottom() + 1, above = cell.top() - frame.height();
    // With the room's bottom at 1079 and a frame 350 high, a cell ending at 500 puts the window at
    // 501, as 851 fits within 1080. A cell from 800 to 899 would need 1250, so the window goes to
    // 450. It never goes above the room's top.
    const int top =
        below + frame.height() <= room.bottom() + 1 ? below : std::max(room.top(), above);
    window_->move(window_->x(), window_->y() + top - frame.top());
}

void TLevelChecker::ShowFinding(const TLevelFinding& finding)
{
    if (!map_.Loaded())
        return;
    // A negative X means the finding has no cell; its object can still be shown.
    if (finding.X >= 0) {
        mapView_.CenterOn(finding.X, finding.Y);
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
    // These kinds have no page here, so at most the map moves.
    case TFindingObject::Start:
    case TFindingObject::MonsterType:
    case TFindingObject::None:
        break;
    }
    if (page)
        host_.ShowObject(*page, finding.Index);
}
