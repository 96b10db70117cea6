/*
 * Keeps windows within reach on whatever screens there are. Two functions only calculate, from
 * plain rectangles: one finds a position whose top edge can be grabbed, the other a size and
 * position that fit wholly into an area. The other two read the real window and screens, call
 * these and apply the result only where it differs.
 */
#include "ui/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace {

// How much of the top edge must show to be grabbed with the mouse.
constexpr int GrabWidth = 64;
constexpr int GrabHeight = 16;

// Zero for a point on the screen. With columns 0 to 1919, x = 2000 gives dx = 81. The square is
// enough because distances are only compared.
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
    // The strip is 32 high and 16 of it must show. With a screen starting at 0, a window at y =
    // -16 still passes, while one at -20 shows 12 rows and is moved.
    const QRect topEdge(window.left(), window.top(), window.width(), GrabHeight * 2);
    for (const QRect& screen : screens) {
        const QRect shown = screen.intersected(topEdge);
        // A window narrower than GrabWidth could never show that much, so its whole width is asked
        // for instead.
        if (shown.width() >= std::min(GrabWidth, window.width()) && shown.height() >= GrabHeight)
            return window.topLeft();
    }
    if (screens.isEmpty())
        return window.topLeft();
    const QRect* nearest = &screens.front();
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect& screen : screens) {
        const qint64 distance = DistanceSquared(screen, window.center());
        // Strictly less, so the first of equally near screens wins.
        if (distance < best) {
            best = distance;
            nearest = &screen;
        }
    }
    // The max keeps the upper bound from falling below the lower, which std::clamp requires. A
    // window 2500 wide on a screen 1920 wide gets 0 for both and sits at the left edge.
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
    // pos() and move() count the frame, so the frame's size belongs with them.
    const QPoint reachable =
        ReachablePosition(QRect(window.pos(), window.frameGeometry().size()), screens);
    if (reachable != window.pos())
        window.move(reachable);
}

QRect FittingGeometry(const QRect& window, const QMargins& frame, const QSize& minimum,
                      const QRect& available)
{
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    // The minimum comes last and wins: width 1000, room 800 and minimum 900 give 900.
    const QSize size = window.size().boundedTo(room).expandedTo(minimum);
    // Moved in from the right and the bottom first, so the top-left (the title bar) wins.
    const int x =
        std::max(available.left() + frame.left(),
                 std::min(window.x(), available.right() + 1 - frame.right() - size.width()));
    const int y =
        std::max(available.top() + frame.top(),
                 std::min(window.y(), available.bottom() + 1 - frame.bottom() - size.height()));
    return {QPoint(x, y), size};
}

void FitOnScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
    if (!screen)
        screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame the window system gave the window, or before it is shown a title bar's worth.
    const QRect frame = window.frameGeometry(), inside = window.geometry();
    // Qt's right() and bottom() are the last pixel inside, but as both rectangles count alike, the
    // differences are exact.
    QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(),
                     frame.right() - inside.right(), frame.bottom() - inside.bottom());
    if (margins.isNull() && !window.isVisible())
        margins = QMargins(0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
    // A screen smaller than the window's least size (a small screen at a large scale) gets a
    // window as large as it has room for: the window's panels scroll, its status bar shows.
    const QRect available = screen->availableGeometry();
    const QSize room(available.width() - margins.left() - margins.right(),
                     available.height() - margins.top() - margins.bottom());
    // Lowered before the fitting, which never goes below the minimum: 900 x 600 with room for 800
    // x 700 becomes 800 x 600.
    if (!room.expandedTo(window.minimumSize()).isEmpty() &&
        room.boundedTo(window.minimumSize()) != window.minimumSize())
        window.setMinimumSize(window.minimumSize().boundedTo(room));
    const QRect fitted = FittingGeometry(inside, margins, window.minimumSize(), available);
    if (fitted.size() != inside.size())
        window.resize(fitted.size());
    // The fitted corner is that of the inside, but move() places the frame, so the margins are
    // taken off.
    if (fitted.topLeft() != inside.topLeft())
        window.move(fitted.topLeft() - QPoint(margins.left(), margins.top()));
}
