#pragma once

#include <string>

// Writes the demo game: ZARBO.DAT (palette, three tilesets, nine levels built with the editor's
// own operations), ZARBO.SAV and a stand-in ZARBO.EXE into gameFolder, and the version list,
// the version profile and the tile information files into programFolder. The same folders
// always get the same bytes. Throws EInOutError when a file cannot be written.
void MakeDemoGame(const std::string& gameFolder, const std::string& programFolder);

inline constexpr const char* DemoVersionName = "Demo";
