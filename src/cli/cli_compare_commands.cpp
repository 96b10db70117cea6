// What changed: the versions the save history keeps, diff and textconv.
#include "cli/cli_command_list.h"
#include "cli/cli_game.h"
#include "cli/cli_json.h"
#include "cli/level_compare.h"
#include "game/paths.h"
#include "gfx/file_io.h"
#include "level/level_diff.h"

#include <filesystem>
#include <ostream>

namespace {

// What diff and textconv read: a level number of the game, a game folder, or a file, which is
// a map file when it starts as one and an archive otherwise. Archives are read whole.
struct TSource
{
    TLevelCopies Levels;
    bool IsArchive = false;
};

TSource ReadSource(TCliGame& game, const std::string& source)
{
    TSource read;
    if (!NamesAFile(source)) {
        read.Levels.push_back(CopyOfLevel(game.archive, game.Level(source)));
        return read;
    }
    std::error_code error;
    const std::string path = std::filesystem::is_directory(source, error)
                                 ? WithTrailingSeparator(source) + "ZARBO.DAT"
                                 : source;
    const std::string start = ReadRegularFile(path, MapFileSize);
    const bool namedAsMapFile =
        path.size() > 4 && (path.ends_with(".zmm") || path.ends_with(".ZMM"));
    if (TMap::StartsAsMapFile(start) || namedAsMapFile) {
        read.Levels.push_back(CopyOfMapFile(ReadMapFileBytes(path), source));
        return read;
    }
    game.OpenArchiveFile(path);
    read.Levels = CopiesOfArchive(game.archive);
    read.IsArchive = true;
    return read;
}

} // namespace

// The versions the save history keeps of a level, newest first, each with what restoring it
// would change in the level as it is now.
int RunHistory(TCliRun& run)
{
    run.Arguments.Expect(1);
    TCliGame& game = run.Game;
    const int level = game.Level(run.Arguments.Positional[0]);
    const TLevelCopy now = CopyOfLevel(game.archive, level);
    const auto versions = game.history.Versions(game.archive.ArchivePath, level);
    const bool json = run.Arguments.Flag("json");
    TJson listed = TJson::array();
    for (const TSavedVersion& version : versions) {
        const auto bytes = TSaveHistory::ReadVersion(version.Path);
        std::string summary = "cannot be read";
        if (bytes) {
            const TLevelCopy kept = CopyOfMapFile(*bytes, version.Path);
            summary =
                DiffSummary(DiffLevels({*now.Cells, now.Records}, {*kept.Cells, kept.Records}));
        }
        if (json)
            listed.push_back({{"time", version.Time},
                              {"path", version.Path},
                              {"readable", bytes.has_value()},
                              {"restoring_changes", summary}});
        else
            run.Out << version.Time << "  " << version.Path << "  (" << summary << ")\n";
    }
    if (json) {
        WriteJson(run.Out, {{"level", level}, {"label", now.Label}, {"versions", listed}});
        return 0;
    }
    run.Out << versions.size() << (versions.size() == 1 ? " version" : " versions") << " of "
            << now.Label << "\n";
    return 0;
}

// A single level is compared with a single level, an archive with an archive. diff's exit 1
// means "different": its failures are 2, as other diff programs do.
int RunDiff(TCliRun& run)
{
    run.Arguments.Expect(2);
    try {
        const TSource before = ReadSource(run.Game, run.Arguments.Positional[0]);
        const TSource after = ReadSource(run.Game, run.Arguments.Positional[1]);
        if (before.IsArchive != after.IsArchive)
            throw ECliUsage("a level is compared with a level, an archive with an archive");
        if (run.Arguments.Flag("json"))
            return WriteDiffJson(before.Levels, after.Levels, run.Out) ? 1 : 0;
        return WriteDiff(before.Levels, after.Levels, run.Arguments.Flag("stat"), run.Out) ? 1 : 0;
    } catch (const ECliUsage&) {
        throw;
    } catch (const std::exception& error) {
        run.Err << "zarbo-cli: " << error.what() << "\n";
        return 2;
    }
}

int RunTextconv(TCliRun& run)
{
    run.Arguments.Expect(1);
    WriteDescription(ReadSource(run.Game, run.Arguments.Positional[0]).Levels, run.Out);
    return 0;
}
