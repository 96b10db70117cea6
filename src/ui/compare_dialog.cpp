/*
 * Lists the changes between two levels and turns clicks and keys into two callbacks, without
 * knowing the map. ShowChanges fills the list and SelectRow moves the highlight, both with the
 * list's signals blocked, so that only a choice of the user reaches OnPick. Keys arrive by two
 * ways, the dialog's own handler and a filter on the list, and both end in StepKey.
 */
#include "ui/compare_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TCompareDialog::TCompareDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CompareDialog"));
    setWindowTitle(QStringLiteral("Compare"));
    lbSummary = new QLabel(this);
    lbSummary->setObjectName(QStringLiteral("lbSummary"));
    lbSummary->setWordWrap(true);
    lstChanges = new QListWidget(this);
    lstChanges->setObjectName(QStringLiteral("lstChanges"));
    lstChanges->setMinimumSize(300, 200);
    lstChanges->installEventFilter(this);
    btnPrevious = new QPushButton(QStringLiteral("Previous"), this);
    btnPrevious->setObjectName(QStringLiteral("btnPrevious"));
    btnPrevious->setToolTip(QStringLiteral("The previous change (Shift+N)"));
    btnNext = new QPushButton(QStringLiteral("Next"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setToolTip(QStringLiteral("The next change (N)"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setToolTip(QStringLiteral("Ends the compare view (Escape)"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPrevious);
    buttons->addWidget(btnNext);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbSummary);
    layout->addWidget(lstChanges, 1);
    layout->addLayout(buttons);

    // The row is -1 when the list has no current row, which is no choice to report.
    connect(lstChanges, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && OnPick)
            OnPick(row);
    });
    // OnStep is called without a test, so the owner sets it before the window is shown.
    connect(btnPrevious, &QPushButton::clicked, this, [this] { OnStep(-1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { OnStep(1); });
    // Leaves by the same way as Escape, so the owner hears of both through the finished signal.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TCompareDialog::ShowChanges(const QString& summary, const std::vector<TLevelDiff>& records)
{
    lbSummary->setText(summary);
    // Blocked until the method returns: clearing and filling may change the current row, which
    // would otherwise call OnPick in the middle of the refill.
    const QSignalBlocker quiet(lstChanges);
    lstChanges->clear();
    for (const TLevelDiff& record : records) {
        lstChanges->addItem(QString::fromStdString(record.Text));
        lstChanges->item(lstChanges->count() - 1)->setToolTip(QString::fromStdString(record.Text));
    }
    const bool any = !records.empty();
    btnPrevious->setEnabled(any);
    btnNext->setEnabled(any);
}

void TCompareDialog::SelectRow(int row)
{
    // The owner calls this from its OnPick handler, so an unblocked signal would report the row
    // back to it.
    const QSignalBlocker quiet(lstChanges);
    lstChanges->setCurrentRow(row);
    if (QListWidgetItem* item = lstChanges->item(row))
        lstChanges->scrollToItem(item);
}

bool TCompareDialog::StepKey(const QKeyEvent& event)
{
    // Any modifier other than Shift leaves the key alone, so Ctrl+N is still free for others.
    if (event.key() != Qt::Key_N || (event.modifiers() & ~Qt::ShiftModifier))
        return false;
    OnStep(event.modifiers() & Qt::ShiftModifier ? -1 : 1);
    return true;
}

void TCompareDialog::keyPressEvent(QKeyEvent* event)
{
    if (!StepKey(*event))
        QDialog::keyPressEvent(event); // Escape rejects: the view ends
}

bool TCompareDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the list's own key handling, and true keeps the key from it. The type
    // test comes first because the cast holds only for a key event.
    if (watched == lstChanges && event->type() == QEvent::KeyPress &&
        StepKey(static_cast<QKeyEvent&>(*event)))
        return true;
    return QDialog::eventFilter(watched, event);
}
