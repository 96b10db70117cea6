#pragma once

#include "cli/cli_arguments.h"
#include "game/install_layout.h"

#include <iosfwd>
#include <optional>
#include <string>

class TCliGame;

// What one command of zarbo-cli is given and where it writes. Each command returns its exit
// code (0 done, 1 failed or, for diff and check, a difference or an error found) and throws
// ECliFailure or ECliUsage for the rest.
struct TCliRun
{
    const TInstallLayout& Layout;
    const std::optional<std::string>& GameFolder; // --game-folder as given
    TCliGame& Game;
    const TCommandArguments& Arguments;
    std::ostream& Out;
    std::ostream& Err;
};

// Levels of the game (cli_level_commands.cpp).
int RunInfo(TCliRun& run);
int RunExport(TCliRun& run);
int RunImport(TCliRun& run);
int RunCopyLevel(TCliRun& run);
int RunSwapLevels(TCliRun& run);
int RunRender(TCliRun& run);
int RunRenderAll(TCliRun& run);
int RunTileset(TCliRun& run);
int RunStats(TCliRun& run);
int RunCheck(TCliRun& run);

// Find, replace and remap (cli_find_commands.cpp).
int RunFind(TCliRun& run);
int RunReplace(TCliRun& run);
int RunRemap(TCliRun& run);

// Versions, differences and merges (cli_compare_commands.cpp).
int RunHistory(TCliRun& run);
int RunDiff(TCliRun& run);
int RunTextconv(TCliRun& run);
int RunMerge(TCliRun& run);

// Files for the desktop and the demo game (cli_file_commands.cpp).
int RunThumbnail(TCliRun& run);
int RunMakeDemo(TCliRun& run);
