/*
 * Shows the undo steps as a list and turns a move of the current row into a call of OnGoTo with
 * the row number, which stands for the history position. ShowRows replaces the rows of the model
 * first and then puts the selection on the present state. The selection model sends the same
 * signal for a click and for a selection set by code, so showing_ marks the second case. The
 * window changes no level itself: whoever set OnGoTo moves the history and hands in fresh rows.
 */
#include "ui/undo_history_window.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QListView>
#include <QPalette>
#include <QVBoxLayout>

// The rows as the list view reads them; a history of thousands of steps costs one string each,
// and the view lays out only the rows it shows (they are all one height).
class THistoryListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void SetRows(std::vector<THistoryRow> rows)
    {
        // A reset makes the view forget its current row and its selection, so ShowRows has to
        // select again after this.
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A list has no rows below a row: a valid parent must give 0, or the model would describe
        // a tree.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const THistoryRow& row = rows_[static_cast<std::size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(row.Text) +
                   (row.Saved ? QStringLiteral("   \u2014 saved") : QString());
        case Qt::ToolTipRole:
            if (row.Saved)
                return QStringLiteral("The level as it was last opened or saved");
            return row.Undone ? QStringLiteral("Undone: Redo applies it again") : QVariant();
        case Qt::ForegroundRole:
            if (row.Undone)
                return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
            return {};
        case Qt::FontRole:
            // Both can hold for one row: the present state that is also the saved one is bold and
            // italic.
            if (row.Current || row.Saved) {
                QFont font = QApplication::font();
                font.setBold(row.Current);
                font.setItalic(row.Saved);
                return font;
            }
            return {};
        default:
            return {};
        }
    }

private:
    std::vector<THistoryRow> rows_;
};

namespace {

// The steps: a letter typed here is no way to find a step (it would jump, and so undo, to the
// first step whose name starts with it); the window's keys are for the main window's commands.
class TStepList : public QListView
{
public:
    using QListView::QListView;
    void keyboardSearch(const QString&) override {}
};

} // namespace

TUndoHistoryWindow::TUndoHistoryWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UndoHistoryWindow"));
    setWindowTitle(QStringLiteral("History"));
    setModal(false);
    setMinimumSize(260, 220);
    auto* layout = new QVBoxLayout(this);
    lbSummary = new QLabel(this);
    lbSummary->setObjectName(QStringLiteral("lbSummary"));
    lbSummary->setWordWrap(true);
    layout->addWidget(lbSummary);
    model_ = new THistoryListModel(this);
    lstSteps = new TStepList(this);
    lstSteps->setObjectName(QStringLiteral("lstSteps"));
    lstSteps->setUniformItemSizes(true);
    // Before the connection below: setModel is what gives the view the selection model whose
    // signal is connected there.
    lstSteps->setModel(model_);
    lstSteps->setToolTip(QStringLiteral("Click a step to go back or forward to it"));
    layout->addWidget(lstSteps, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    // A click, or the arrow keys moving the current row, go to that step.
    connect(lstSteps->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!showing_ && current.isValid() && OnGoTo)
                    OnGoTo(current.row());
            });
}

int TUndoHistoryWindow::RowCount() const
{
    return model_->rowCount();
}

void TUndoHistoryWindow::ShowRows(std::vector<THistoryRow> rows, bool levelOpen)
{
    showing_ = true;
    int current = -1, undone = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Stays -1 when no row is marked, and then nothing is selected; among several marked rows
        // the last would win.
        current = rows[row].Current ? static_cast<int>(row) : current;
        undone += rows[row].Undone ? 1 : 0;
    }
    // The first row is the state before any step, so 5 rows are 4 steps. An empty list gives -1,
    // which the test for no changes takes in. Counted here because the next line moves the rows
    // away.
    const int steps = static_cast<int>(rows.size()) - 1;
    model_->SetRows(std::move(rows));
    if (current >= 0) {
        const QModelIndex index = model_->index(current);
        // This sends currentChanged before it returns; without showing_ it would ask to go to the
        // very step being shown.
        lstSteps->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        lstSteps->scrollTo(index);
    }
    if (!levelOpen)
        lbSummary->setText(QStringLiteral("No level is open."));
    else if (steps <= 0)
        lbSummary->setText(QStringLiteral("No changes since the level was opened."));
    else
        lbSummary->setText(QStringLiteral("%1 step%2, %3 undone")
                               .arg(steps)
                               .arg(steps == 1 ? QString() : QStringLiteral("s"))
                               .arg(undone));
    showing_ = false;
}

QSize TUndoHistoryWindow::sizeHint() const
{
    return {380, 440};
}
