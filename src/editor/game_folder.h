#pragma once

#include <string>

class TSettings;

// Which folder holds the game, and what follows the game folder when it changes.

// Whether folder (ending in a separator) holds the game's data, ZARBO.DAT.
bool HoldsGame(const std::string& folder);

// The game in folder from now on: the settings' game folder, and the game program when it is
// the one beside the game left (a program the user chose elsewhere stays).
void UseGameFolderInSettings(TSettings& settings, const std::string& folder);
