#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

// Window positions come from the settings, written on another desk with other screens: a
// window placed where no screen shows it could never be moved back.

// Where a window with the given geometry goes so that the user can reach it: where it is, when
// a part of its top edge (where the title bar is held) lies on one of the screens; otherwise
// onto the screen nearest to it, as much of it as fits, its top-left corner first.
QPoint ReachablePosition(const QRect& window, const QList<QRect>& screens);

// Moves a top-level window there, given the screens' areas free of panels.
void KeepReachable(QWidget& window);
