#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Window positions come from the settings, written on another desk with other screens: a
// window placed where no screen shows it could never be moved back.

// Where a window with the given geometry goes so that the user can reach it: where it is, when
// a part of its top edge (where the title bar is held) lies on one of the screens; otherwise
// onto the screen nearest to it, as much of it as fits, its top-left corner first.
QPoint ReachablePosition(const QRect& window, const QList<QRect>& screens);

// Moves a top-level window there, given the screens' areas free of panels.
void KeepReachable(QWidget& window);

// Where a window goes, and how large, to lie wholly in a screen's area free of panels: no larger
// than the area less its frame (but never below its minimum size), moved in as far as needed.
// frame: what the window system adds around the window (its title bar above).
QRect FittingGeometry(const QRect& window, const QMargins& frame, const QSize& minimum,
                      const QRect& available);

// Shrinks and moves a top-level window so that all of it, its frame included, lies on the
// screen it is on: a window designed for one screen size shown at a larger scale (fewer logical
// units) still shows its status bar.
void FitOnScreen(QWidget& window);
