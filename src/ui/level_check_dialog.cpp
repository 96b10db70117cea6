/*
 * Lists the findings of a level with an icon by grade and a summary above, and hands a clicked or
 * activated row to its owner. ShowFindings stores the findings and makes one row for each in the
 * same order, so the row number alone leads from a click back to its finding. The list and
 * findings_ must therefore change together.
 */
#include "ui/level_check_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString Counted(std::size_t count, const char* what)
{
    // Exactly one takes no s: 0 gives "0 errors", 1 gives "1 error".
    return QStringLiteral("%1 %2%3")
        .arg(count)
        .arg(QString::fromLatin1(what))
        .arg(count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

TLevelCheckDialog::TLevelCheckDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LevelCheckDialog"));
    setWindowTitle(QStringLiteral("Check level"));
    setModal(false);
    resize(560, 320);
    auto* layout = new QVBoxLayout(this);
    lbSummary = new QLabel(this);
    lbSummary->setObjectName(QStringLiteral("lbSummary"));
    layout->addWidget(lbSummary);
    lstFindings = new QListWidget(this);
    lstFindings->setObjectName(QStringLiteral("lstFindings"));
    lstFindings->setToolTip(QStringLiteral("Click a finding to show it on the map"));
    layout->addWidget(lstFindings, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    // A click shows the finding on the map, as Enter or a double click does.
    const auto show = [this](QListWidgetItem* item) {
        // row() gives -1 for an item that is not in the list, so the number is tested before it is
        // used as an index.
        const int row = lstFindings->row(item);
        if (OnShowFinding && row >= 0 && row < static_cast<int>(findings_.size()))
            OnShowFinding(findings_[static_cast<std::size_t>(row)]);
    };
    connect(lstFindings, &QListWidget::itemClicked, this, show);
    connect(lstFindings, &QListWidget::itemActivated, this, show);
}

void TLevelCheckDialog::ShowFindings(std::vector<TLevelFinding> findings, bool levelOpen)
{
    // Read before clear(), which drops the current row.
    const int selected = lstFindings->currentRow();
    findings_ = std::move(findings);
    const QIcon errorIcon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    lstFindings->clear();
    std::size_t errors = 0;
    for (const TLevelFinding& finding : findings_) {
        const bool isError = finding.Grade == TFindingGrade::Error;
        errors += isError ? 1 : 0;
        // Naming the list as parent appends the item and gives the list ownership of it.
        auto* item = new QListWidgetItem(isError ? errorIcon : warningIcon,
                                         QString::fromStdString(finding.Text), lstFindings);
        item->setToolTip(QString::fromStdString(finding.Text));
    }
    // Row 4 of five stays selected while five rows remain; with three left, nothing is selected.
    // Setting the row is not a click, so the map does not move.
    if (selected >= 0 && selected < lstFindings->count())
        lstFindings->setCurrentRow(selected);
    if (!levelOpen)
        lbSummary->setText(QStringLiteral("No level is open."));
    else if (findings_.empty())
        lbSummary->setText(QStringLiteral("No errors or warnings."));
    else
        lbSummary->setText(Counted(errors, "error") + QStringLiteral(", ") +
                           Counted(findings_.size() - errors, "warning"));
}
