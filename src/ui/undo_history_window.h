#pragma once

#include "editor/history_rows.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QListView;
class THistoryListModel;

// "History": the undo steps of the open level, oldest first, in a window that stays open beside
// the map. The row of the level's present state is current; steps that redo would apply again
// are grey; the state the level was saved in is marked. Clicking a row, or moving to it with the
// keys, hands its position to OnGoTo.
class TUndoHistoryWindow : public QDialog
{
public:
    explicit TUndoHistoryWindow(QWidget* parent);

    // Shows these rows, the current one selected and in view.
    void ShowRows(std::vector<THistoryRow> rows, bool levelOpen);
    int RowCount() const;
    // Wide enough for a long step name with its saved mark, as it first opens.
    QSize sizeHint() const override;

    std::function<void(int position)> OnGoTo;

    QLabel* lbSummary = nullptr;
    QListView* lstSteps = nullptr;

private:
    THistoryListModel* model_ = nullptr;
    bool showing_ = false; // rows being put in: the selection follows them, it does not go
};
