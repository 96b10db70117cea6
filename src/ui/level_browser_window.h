#pragma once

#include "editor/level_survey.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class TLevelCardModel;

// "All levels": every slot of the game as a card (a picture of the whole level, its number,
// name and tileset, and the level check's counts), the open level marked. The filter box
// narrows the cards by name or tileset; the arrow keys move through them; Enter or a double
// click opens one; the buttons, the list's own menu and dragging one card onto another copy
// or swap levels. It only shows and hands what the user asks for to its callbacks.
class TLevelBrowserWindow : public QDialog
{
public:
    explicit TLevelBrowserWindow(QWidget* parent);

    // Every card anew (another game, the first showing).
    void ShowCards(const std::vector<TLevelCard>& cards);
    // One card, read again: its picture and counts.
    void UpdateCard(const TLevelCard& card);
    // The level open in the editor (-1 for none) and whether it has unsaved changes.
    void MarkOpenLevel(int level, bool modified);
    // How many cards are still to be read, for the summary line.
    void ShowProgress(int unread);
    // The level of the card that is current; -1 for none.
    int CurrentLevel() const;
    void SelectLevel(int level);
    int VisibleCards() const;

    std::function<void(int level)> OnOpen, OnCopy, OnSwap;
    std::function<void(int from, int to)> OnDropped;

    QLineEdit* edFilter = nullptr;
    QListView* lstLevels = nullptr;
    QLabel* lbSummary = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnSwap = nullptr;
    // The open level as the cards mark it, and whether it is marked modified.
    int MarkedOpenLevel() const;
    bool MarkedModified() const;

    // Three cards wide and three high, as it first opens.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowSummary();

    TLevelCardModel* model_ = nullptr;
    int unread_ = 0;
};
