/*
 * Builds a list of versions with a Restore and a Cancel button, and reports the chosen row by its
 * number. The caller adds the versions, runs the dialog and reads Chosen() once it was accepted.
 * Rows stay in the order they were added, so the number is also the caller's own index, counted
 * from 0.
 */
#include "ui/history_dialog.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

THistoryDialog::THistoryDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HistoryDialog"));
    setWindowTitle(QStringLiteral("Restore from history"));
    lstVersions = new QListWidget(this);
    lstVersions->setObjectName(QStringLiteral("lstVersions"));
    // The level's picture at one pixel a cell, the time and the summary beside it.
    lstVersions->setIconSize(QSize(240, 60));
    lstVersions->setMinimumSize(600, 300);
    // A long description wraps under its time instead of ending in "...".
    lstVersions->setWordWrap(true);
    lstVersions->setTextElideMode(Qt::ElideNone);
    lstVersions->setResizeMode(QListView::Adjust);
    btnRestore = new QPushButton(QStringLiteral("Restore"), this);
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    btnRestore->setToolTip(QStringLiteral(
        "Puts the version chosen in place of the level, as an edit you can undo; it is saved "
        "when you save"));
    btnRestore->setDefault(true);
    // Disabled while the list is empty; the currentRowChanged handler below enables it once a row
    // is current.
    btnRestore->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRestore);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstVersions, 1);
    layout->addLayout(buttons);

    connect(lstVersions, &QListWidget::currentRowChanged, this,
            [this](int row) { btnRestore->setEnabled(row >= 0); });
    // A double click accepts just as Restore does, so callers need not tell the two apart.
    connect(lstVersions, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(btnRestore, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void THistoryDialog::AddVersion(const QString& time, const QString& summary, const QImage& picture)
{
    // Passing the list as parent appends the item and gives the list ownership of it.
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(picture)),
                                     time + QStringLiteral("\n") + summary, lstVersions);
    item->setToolTip(summary);
    // Only the first version added is selected, so later ones do not move the choice. Selecting it
    // also enables Restore through the signal.
    if (lstVersions->count() == 1)
        lstVersions->setCurrentRow(0);
}

int THistoryDialog::Chosen() const
{
    return lstVersions->currentRow();
}
