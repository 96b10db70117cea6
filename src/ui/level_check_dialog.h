#pragma once

#include "level/level_check.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QListWidget;

// "Check level": the level check's errors and warnings in a window that stays open beside the
// editor. Activating a finding (double-click or Enter) hands it to OnShowFinding.
class TLevelCheckDialog : public QDialog
{
public:
    explicit TLevelCheckDialog(QWidget* parent);

    // Shows these findings, keeping the selected row where the list allows.
    void ShowFindings(std::vector<TLevelFinding> findings, bool levelOpen);
    const std::vector<TLevelFinding>& Findings() const { return findings_; }

    std::function<void(const TLevelFinding&)> OnShowFinding;

    QLabel* lbSummary = nullptr;
    QListWidget* lstFindings = nullptr;

private:
    std::vector<TLevelFinding> findings_;
};
