#pragma once

#include "level/level_diff.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// The compare view's window: what the open level was compared with and every change as a
// line; choosing a change shows it on the map, N and Shift+N step through the changes, Escape
// ends the view. It only shows: the window marks the map through the callbacks.
class TCompareDialog : public QDialog
{
public:
    explicit TCompareDialog(QWidget* parent);

    void ShowChanges(const QString& summary, const std::vector<TLevelDiff>& records);
    void SelectRow(int row);

    std::function<void(int row)> OnPick;
    std::function<void(int step)> OnStep;

    QLabel* lbSummary = nullptr;
    QListWidget* lstChanges = nullptr;
    QPushButton* btnPrevious = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The list would take N as the start of a row's text: N steps through the changes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool StepKey(const QKeyEvent& event);
};
