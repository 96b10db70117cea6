#include "ui/tool_window.h"

#include "ui/screen_fit.h"

#include <QEvent>
#include <QWidget>

TToolWindowPlace::TToolWindowPlace(QWidget& window, QWidget& mainWindow)
    : QObject(&window), window_(window), mainWindow_(mainWindow)
{
    window_.installEventFilter(this);
}

void TToolWindowPlace::Show(bool activate)
{
    if (!window_.isVisible()) {
        if (place_) {
            window_.move(*place_);
        } else {
            // Beside the map, at the main window's right edge, where the panel is.
            window_.adjustSize();
            const QRect frame = mainWindow_.frameGeometry();
            window_.move(frame.right() - window_.frameGeometry().width() - 40, frame.top() + 80);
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
