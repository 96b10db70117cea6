// Files for the desktop and the demo game: thumbnail and make-demo.
#include "cli/cli_command_list.h"
#include "cli/cli_game.h"
#include "cli/demo_game.h"
#include "cli/level_compare.h"
#include "game/convert.h"
#include "game/paths.h"
#include "gfx/image_file.h"
#include "render/level_thumbnail.h"

#include <ostream>

int RunThumbnail(TCliRun& run)
{
    const TCommandArguments& arguments = run.Arguments;
    arguments.Expect(3);
    const std::string& size = arguments.Positional[2];
    if (!IsPlainNumber(size) || size.size() > 4 || StrToInt(size) < 4 || StrToInt(size) > 4096)
        throw ECliUsage("a thumbnail's size is 4 to 4096 pixels");
    if (!IsPngFileName(arguments.Positional[1]))
        throw ECliUsage("a thumbnail is a .png picture");
    // A file manager hands over whatever it finds: only a map file is drawn.
    const TLevelCopy level =
        CopyOfMapFile(ReadMapFileBytes(arguments.Positional[0]), arguments.Positional[0]);
    // The level's own tiles when the settings name a game whose archive is recognised;
    // whatever goes wrong there, the plain colours still show the level.
    TCliGame& game = run.Game;
    const TBitmap32* tiles = nullptr;
    try {
        game.OpenGame();
        if (level.Tileset < game.archive.TilesetCount()) {
            game.tileset.SelectTileset(level.Tileset);
            tiles = &game.tileset.Image;
        }
    } catch (const std::exception&) {
        tiles = nullptr;
    }
    SaveImageFile(LevelThumbnail(game.renderer, *level.Cells, tiles, StrToInt(size)),
                  arguments.Positional[1]);
    return 0;
}

int RunMakeDemo(TCliRun& run)
{
    if (run.Arguments.Positional.size() != 1)
        throw ECliUsage("make-demo takes one folder");
    const std::string folder = WithTrailingSeparator(run.Arguments.Positional[0]);
    const TDemoReport report =
        MakeDemoGame(folder, run.Layout.ProgramFolder, run.Arguments.Flag("force"));
    if (!report.MovedAside.empty())
        run.Out << "Moved the game that was in " << folder << " to " << report.MovedAside << "\n";
    for (const std::string& kept : report.KeptFiles)
        run.Out << "Kept " << kept << " as it was\n";
    run.Out << "Wrote the demo game into " << folder << "\n";
    return 0;
}
