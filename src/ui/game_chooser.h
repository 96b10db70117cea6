#pragma once

#include "ui/window_part.h"

#include <string>

class QAction;
class QMenu;
class TArchive;
class TMap;
class TSettings;
class TStartPage;
class TTileset;

// Which game the editor works on: the start page shown over the map area while no level is
// open (the game folder in use or plainly that none was found, the ways on, the levels opened
// last), File > "Game folder...", choosing a folder (one without the game is refused with the
// reason) and creating the demo game with zarbo-cli beside the editor.
class TGameChooser : public TWindowPart
{
public:
    // The start page lies over mapArea, a child of the window's central widget.
    TGameChooser(QWidget& window, IWindowHost& host, const TMap& map, TArchive& archive,
                 TTileset& tileset, TSettings& settings, QWidget& mapArea);

    void AddMenuItems(QMenu& file);
    void SettingsLoaded() override;
    void LevelReplaced() override;
    void GameReplaced() override;
    // The map area was moved or resized: the start page covers it.
    void MapAreaMoved();
    // Where zarbo-cli is, which writes the demo game: beside the editor unless told.
    void SetZarboCliPath(std::string path) { zarboCliPath_ = std::move(path); }

private:
    // Shown over the map area while no level is open.
    void UpdateStartPage();
    bool GameFound() const;
    void ChooseGameFolder();
    void CreateDemoGame();
    // The game in folder from now on, kept in the settings; a folder without the game's data
    // is refused with the reason.
    void UseGameFolder(const std::string& folder);

    IWindowHost& host_;
    const TMap& map_;
    TArchive& archive_;
    TTileset& tileset_;
    TSettings& settings_;
    QWidget& mapArea_;
    TStartPage* startPage_ = nullptr;
    std::string zarboCliPath_; // the command-line companion, which writes the demo game
    QAction* GameFolder1 = nullptr;
};
