#pragma once

#include "ui/window_part.h"

class QAction;
class QMenu;
class QTimer;
class TMap;
class TToolWindowPlace;
class TUndoHistoryWindow;

// The undo history (Edit > History..., F12): the window listing every step since the level was
// opened, kept current while the user edits, undoes and saves, and going to any step in one
// click, exactly as that many undos or redos would.
class TUndoHistory : public TWindowPart
{
public:
    TUndoHistory(QWidget& window, IWindowHost& host, TMap& map);

    void AddMenuItems(QMenu& edit);
    void LevelReplaced() override;
    void HistoryChanged() override;

    // The window, once it was opened; for the tests.
    TUndoHistoryWindow* Window() const { return window_; }

private:
    void ShowWindow();
    // Once the event that changed the history is done: a drag of the brush records many steps.
    void Schedule();
    void RefreshRows();
    void GoTo(int position);

    IWindowHost& host_;
    TMap& map_;
    QWidget& windowWidget_;
    TUndoHistoryWindow* window_ = nullptr; // made when first opened
    TToolWindowPlace* place_ = nullptr;
    QTimer* refresh_ = nullptr;
    QAction* History1 = nullptr;
    // The history as the list last showed it, to know a click still means what the user saw.
    std::size_t shownRows_ = 0;
    int shownPosition_ = 0;
};
