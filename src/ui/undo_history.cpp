#include "ui/undo_history.h"

#include "editor/history_rows.h"
#include "level/map.h"
#include "ui/tool_window.h"
#include "ui/undo_history_window.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

TUndoHistory::TUndoHistory(QWidget& window, IWindowHost& host, TMap& map)
    : TWindowPart(&window, "UndoHistory"), host_(host), map_(map), windowWidget_(window)
{}

void TUndoHistory::AddMenuItems(QMenu& edit)
{
    History1 = edit.addAction(QStringLiteral("History..."));
    History1->setObjectName(QStringLiteral("History1"));
    History1->setShortcut(QKeySequence(Qt::Key_F12));
    connect(History1, &QAction::triggered, this, [this] { host_.Guard([this] { ShowWindow(); }); });
}

void TUndoHistory::LevelReplaced()
{
    Schedule();
}

void TUndoHistory::HistoryChanged()
{
    Schedule();
}

void TUndoHistory::ShowWindow()
{
    if (!window_) {
        window_ = new TUndoHistoryWindow(&windowWidget_);
        window_->OnGoTo = [this](int position) {
            host_.Guard([this, position] { GoTo(position); });
        };
        place_ = new TToolWindowPlace(*window_, windowWidget_);
        refresh_ = new QTimer(this);
        refresh_->setSingleShot(true);
        refresh_->setInterval(0);
        connect(refresh_, &QTimer::timeout, this, [this] { RefreshRows(); });
    }
    RefreshRows();
    place_->Show();
}

void TUndoHistory::Schedule()
{
    if (window_ && window_->isVisible())
        refresh_->start();
}

void TUndoHistory::RefreshRows()
{
    if (!window_)
        return;
    std::vector<THistoryRow> rows = map_.Loaded() ? HistoryRows(map_) : std::vector<THistoryRow>{};
    shownRows_ = rows.size();
    shownPosition_ = map_.Loaded() ? map_.HistoryPosition() : 0;
    window_->ShowRows(std::move(rows), map_.Loaded());
}

void TUndoHistory::GoTo(int position)
{
    if (!map_.Loaded())
        return;
    // Text typed into a message box became a step of its own before this click (every command
    // keeps it): the rows clicked on are no longer the history's, and the steps that could be
    // redone are gone. Nothing moves; the list shows the history as it is now.
    if (map_.HistoryPosition() != shownPosition_ || map_.HistorySteps().size() + 1 != shownRows_) {
        RefreshRows();
        refresh_->stop();
        host_.ShowStatus(QStringLiteral("The history changed before the click (text you typed is "
                                        "kept as a step of its own): it is shown as it is now"),
                         8000);
        return;
    }
    if (position == map_.HistoryPosition())
        return;
    map_.GoToHistoryPosition(position);
    host_.PartChangedLevel();
    RefreshRows(); // at once: the keys move on from the row just reached
    refresh_->stop();
}
