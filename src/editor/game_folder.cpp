/*
 * Recognises a game folder by its data file and points the settings at another folder.
 */
#include "editor/game_folder.h"

#include "game/settings.h"
#include "gfx/file_io.h"

bool HoldsGame(const std::string& folder)
{
    return FileExists(folder + "ZARBO.DAT");
}

void UseGameFolderInSettings(TSettings& settings, const std::string& folder)
{
    // Compared before GameFolder is overwritten, because the old folder decides whether the
    // program moves along.
    if (settings.GameExecutable == settings.GameFolder + "ZARBO.EXE")
        settings.GameExecutable = folder + "ZARBO.EXE";
    settings.GameFolder = folder;
}
