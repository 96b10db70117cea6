// The level check window: its findings kept current while it is open, and a finding shown on
// the map and in the object panel.

#include "level/level_check.h"
#include "ui/level_check_dialog.h"
#include "ui/main_window.h"

#include <QListWidget>
#include <QTabWidget>
#include <QTimer>

namespace {

// The object panel's pages, in their order.
enum TObjectPage {
    MonstersPage,
    TeleportsPage,
    SwitchesPage,
    InsertWallsPage,
    RemoveWallsPage,
    MessagesPage
};

} // namespace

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

void TMainWindow::ShowInObjectPanel(int page, QListWidget* list, int row)
{
    if (page >= 0) {
        if (ObjectTypePages->currentIndex() != page)
            ObjectTypePages->setCurrentIndex(page); // runs ObjectTypePagesChange
        else
            ObjectTypePagesChange();
    }
    if (list && row >= 0 && row < list->count())
        list->setCurrentRow(row);
}

void TMainWindow::ShowFinding(const TLevelFinding& finding)
{
    if (!map_.Loaded())
        return;
    if (finding.X >= 0)
        CenterViewOn(finding.X, finding.Y);
    const bool hasPanelEntry = finding.Object != TFindingObject::None &&
                               finding.Object != TFindingObject::Start &&
                               finding.Object != TFindingObject::MonsterType;
    if (hasPanelEntry && LayerPages->currentIndex() != ObjectPage)
        LayerPages->setCurrentIndex(ObjectPage); // runs the page change
    switch (finding.Object) {
    case TFindingObject::Teleport:
        ShowInObjectPanel(TeleportsPage, lstTeleportList, finding.Index);
        break;
    case TFindingObject::SwitchGroup:
        ShowInObjectPanel(SwitchesPage, lstSwitchGroupList, finding.Index);
        break;
    case TFindingObject::InsertWall:
        ShowInObjectPanel(InsertWallsPage, InsertWall.List, finding.Index);
        break;
    case TFindingObject::RemoveWall:
        ShowInObjectPanel(RemoveWallsPage, RemoveWall.List, finding.Index);
        break;
    case TFindingObject::Monster:
    case TFindingObject::MonsterTrigger:
        ShowInObjectPanel(MonstersPage, lstMonsterTriggerList, finding.Index);
        break;
    case TFindingObject::Message:
        ShowInObjectPanel(MessagesPage, lstMessageList, finding.Index);
        break;
    case TFindingObject::Start:
    case TFindingObject::MonsterType:
    case TFindingObject::None:
        break;
    }
}
