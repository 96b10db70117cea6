#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// What the map area shows while no level is open: the game folder in use (or, when it holds
// no game, that plainly, with the settings file's path), the ways on (open a level, choose
// the game's folder, create the demo game, see all levels) and the levels opened last. It only
// shows; the window acts through the callbacks.
class TStartPage : public QWidget
{
public:
    explicit TStartPage(QWidget* parent);

    // gameFound: whether the folder holds a game the editor can open. demoFolder: where the
    // demo game is, empty when there is none.
    void ShowGame(const QString& folder, bool gameFound, const QString& settingsFile,
                  const QString& demoFolder);
    // The levels opened last, most recent first: their numbers and names.
    void ShowRecent(const std::vector<std::pair<int, QString>>& levels);

    std::function<void()> OnOpenLevel, OnShowAllLevels, OnChooseGameFolder, OnCreateDemo;
    std::function<void(int level)> OnOpenRecent;

    QLabel* lbGame = nullptr;
    QLabel* lbDemo = nullptr;
    QPushButton* btnOpenLevel = nullptr;
    QPushButton* btnAllLevels = nullptr;
    QPushButton* btnChooseGameFolder = nullptr;
    QPushButton* btnCreateDemo = nullptr;
    QLabel* lbRecent = nullptr;
    QListWidget* lstRecent = nullptr;
};
