#include "ui/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace {

// How much of the top edge must show to be grabbed with the mouse.
constexpr int GrabWidth = 64;
constexpr int GrabHeight = 16;

qint64 DistanceSquared(const QRect& screen, QPoint point)
{
    const qint64 dx = point.x() < screen.left()    ? screen.left() - point.x()
                      : point.x() > screen.right() ? point.x() - screen.right()
                                                   : 0;
    const qint64 dy = point.y() < screen.top()      ? screen.top() - point.y()
                      : point.y() > screen.bottom() ? point.y() - screen.bottom()
                                                    : 0;
    return dx * dx + dy * dy;
}

} // namespace

QPoint ReachablePosition(const QRect& window, const QList<QRect>& screens)
{
    const QRect topEdge(window.left(), window.top(), window.width(), GrabHeight * 2);
    for (const QRect& screen : screens) {
        const QRect shown = screen.intersected(topEdge);
        if (shown.width() >= std::min(GrabWidth, window.width()) && shown.height() >= GrabHeight)
            return window.topLeft();
    }
    if (screens.isEmpty())
        return window.topLeft();
    const QRect* nearest = &screens.front();
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect& screen : screens) {
        const qint64 distance = DistanceSquared(screen, window.center());
        if (distance < best) {
            best = distance;
            nearest = &screen;
        }
    }
    const int x = std::clamp(window.left(), nearest->left(),
                             std::max(nearest->left(), nearest->right() + 1 - window.width()));
    const int y = std::clamp(window.top(), nearest->top(),
                             std::max(nearest->top(), nearest->bottom() + 1 - window.height()));
    return {x, y};
}

void KeepReachable(QWidget& window)
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(screen->availableGeometry());
    const QPoint reachable =
        ReachablePosition(QRect(window.pos(), window.frameGeometry().size()), screens);
    if (reachable != window.pos())
        window.move(reachable);
}
