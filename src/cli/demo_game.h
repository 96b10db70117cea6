#pragma once

#include <string>
#include <vector>

// What making the demo did besides writing it.
struct TDemoReport
{
    std::string MovedAside;             // the folder the game already there was moved to
    std::vector<std::string> KeptFiles; // profiles and tile information already there
};

// Writes the demo game: ZARBO.DAT (palette, three tilesets, nine levels built with the editor's
// own operations), ZARBO.SAV and a stand-in ZARBO.EXE into gameFolder, and the version profile
// and the tile information files into programFolder, where they are missing (a user's presets
// stay); the version list gets the demo's line. The same folders always get the same bytes.
// A gameFolder that holds a game is refused with EInOutError, unless replace, which first
// moves that game's files into a folder of their own beside them. Throws EInOutError when a
// file cannot be written.
TDemoReport MakeDemoGame(const std::string& gameFolder, const std::string& programFolder,
                         bool replace = false);

inline constexpr const char* DemoVersionName = "Demo";
