/*
 * Opens a game folder for a script and guards the level and tileset numbers the script passes. The
 * constructor turns the optional program folder into an install layout, gives it to Core with the
 * game folder and then opens the game. The number checks take their limits from the archive in
 * Core, so they follow the game that was opened.
 */
#include "script_game.h"

#include "game/install_layout.h"
#include "game/paths.h"

#include <dlfcn.h>
#include <stdexcept>

std::string DefaultExecutableFolder()
{
    // The programs beside which the module was installed (<prefix>/lib/python3/dist-packages
    // and <prefix>/bin), or those of the build tree it was built in.
    Dl_info module{};
    if (dladdr(reinterpret_cast<void*>(&DefaultExecutableFolder), &module) == 0 ||
        !module.dli_fname)
        return ZARBO_BUILD_PROGRAM_FOLDER;
    const std::string path = module.dli_fname;
    // A module in /usr/lib/python3/dist-packages/ leaves /usr before the match, which gives
    // /usr/bin/. A path without that part belongs to the build tree.
    const auto installed = path.rfind("/lib/python3/dist-packages/");
    if (installed != std::string::npos)
        return path.substr(0, installed) + "/bin/";
    return ZARBO_BUILD_PROGRAM_FOLDER;
}

namespace {

TInstallLayout LayoutFor(const std::optional<std::string>& programFolder)
{
    if (programFolder)
        return PortableLayout(WithTrailingSeparator(*programFolder));
    return ChooseInstallLayout(WithTrailingSeparator(DefaultExecutableFolder()));
}

int Checked(int number, int count, const char* what)
{
    // With a count of 3 the numbers 0 to 2 pass and 3 throws; a count of 0 refuses every number
    // and has its own wording.
    if (number < 0 || number >= count)
        throw std::out_of_range("there is no " + std::string(what) + " " + std::to_string(number) +
                                (count > 0 ? " (this game has " + std::string(what) + "s 0 to " +
                                                 std::to_string(count - 1) + ")"
                                           : " (this game has none)"));
    return number;
}

} // namespace

TScriptGame::TScriptGame(const std::string& gameFolder,
                         const std::optional<std::string>& programFolder)
    : Core(LayoutFor(programFolder), gameFolder)
{
    Core.OpenGame();
}

int TScriptGame::CheckedLevel(int level) const
{
    return Checked(level, Core.archive.LevelCount(), "level");
}

int TScriptGame::CheckedTileset(int tileset) const
{
    return Checked(tileset, Core.archive.TilesetCount(), "tileset");
}

std::array<std::uint8_t, 18> TScriptGame::ItemTiles(int tileset) const
{
    return Core.tileset.ItemTilesOf(tileset);
}
