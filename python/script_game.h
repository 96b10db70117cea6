#pragma once

#include "cli/cli_game.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The game a script works on: the five shared objects of zarbo-cli's, opened on a game folder,
// with the checks a script's arguments need before they reach the model (a number the game
// does not have is a ValueError, never a silent no-op).
class TScriptGame
{
public:
    TScriptGame(const std::string& gameFolder, const std::optional<std::string>& programFolder);

    TCliGame Core;

    // Throws std::out_of_range (a ValueError in Python) naming what the game has.
    int CheckedLevel(int level) const;
    int CheckedTileset(int tileset) const;
    // The tileset's item tiles, for a level changed while another tileset is selected.
    std::array<std::uint8_t, 18> ItemTiles(int tileset) const;
};

// The folder of zarbo-cli and the editor whose files a game is read with when no program
// folder is named: the installed programs' for an installed module, else the build tree's.
std::string DefaultExecutableFolder();
