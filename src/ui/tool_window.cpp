#include "ui/tool_window.h"

#include "ui/screen_fit.h"

#include <QAction>
#include <QEvent>
#include <QScreen>
#include <QWidget>

TToolWindowPlace::TToolWindowPlace(QWidget& window, QWidget& mainWindow)
    : QObject(&window), window_(window), mainWindow_(mainWindow)
{
    window_.installEventFilter(this);
    window_.setProperty(SharesMainWindowKeys, true);
    // The main window's keys (Ctrl+Z, Ctrl+S, F12, ...) work while the user is in this window
    // too: a modder who steps back in the history and presses Ctrl+S saves.
    // (Every action: some get their keys only on a page that uses them.)
    for (QAction* action : mainWindow_.findChildren<QAction*>())
        if (!action->isSeparator() && !window_.actions().contains(action))
            window_.addAction(action);
}

void TToolWindowPlace::Show(bool activate)
{
    if (!window_.isVisible()) {
        if (place_) {
            window_.move(*place_);
        } else {
            // Beside the main window where the screen has room, else over the map's right side,
            // clear of the editor panel (280 wide) the user works with.
            // A window that chose its own size keeps it; another one gets its layout's.
            if (!window_.testAttribute(Qt::WA_Resized))
                window_.adjustSize();
            const QRect frame = mainWindow_.frameGeometry();
            const int width = window_.frameGeometry().width();
            const QScreen* screen = mainWindow_.screen();
            const QRect room = screen ? screen->availableGeometry() : frame;
            const int beside = frame.right() + 8;
            window_.move(beside + width <= room.right() + 1 ? beside
                                                            : frame.right() - 280 - 16 - width,
                         frame.top() + 80);
        }
        KeepReachable(window_);
    }
    window_.show();
    window_.raise();
    if (activate)
        window_.activateWindow();
}

bool TToolWindowPlace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::Hide)
        place_ = window_.pos();
    return QObject::eventFilter(watched, event);
}
