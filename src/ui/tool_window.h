#pragma once

#include <QObject>
#include <QPoint>
#include <optional>

class QWidget;

// A window that stays open beside the main window while the user works on the map (find and
// replace, compare, the level check, the undo history, the level browser): the first time it
// opens beside the main window (or over the map's right side when the screen has no room),
// afterwards where the user left it, always where a screen shows it. The main window's keyboard
// shortcuts work in it as in the main window. The property a tool window carries, so the main
// window keeps its keys working while it is active.
inline constexpr char SharesMainWindowKeys[] = "sharesMainWindowKeys";

class TToolWindowPlace : public QObject
{
public:
    TToolWindowPlace(QWidget& window, QWidget& mainWindow);
    // Shows the window at its place and raised; with activate, with the keys too.
    void Show(bool activate = true);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QWidget& mainWindow_;
    std::optional<QPoint> place_; // where the user left it
};
