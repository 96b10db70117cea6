// What changed and putting changes together: the versions the save history keeps, diff,
// textconv and merge.
#include "cli/cli_command_list.h"
#include "cli/cli_game.h"
#include "cli/cli_json.h"
#include "cli/level_compare.h"
#include "game/paths.h"
#include "gfx/file_io.h"
#include "level/file_merge.h"
#include "level/level_diff.h"
#include "level/map.h"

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

// A three-way merge of archives or of map files, as git's merge driver calls it: the result
// replaces OUT (by default OURS, where git expects it) only when the whole merge is done; a
// conflict keeps ours (with --theirs theirs) and is listed. Exit 1 when there are conflicts,
// which git takes as a file left to the user, 2 on a failure.
int RunMerge(TCliRun& run)
{
    run.Arguments.Expect(3);
    const auto& paths = run.Arguments.Positional;
    const std::string out = run.Arguments.Option("o").value_or(paths[1]);
    const TMergeSide keep = run.Arguments.Flag("theirs") ? TMergeSide::Theirs : TMergeSide::Ours;
    try {
        int mapFiles = 0;
        for (const std::string& path : paths)
            mapFiles += TMap::StartsAsMapFile(ReadRegularFile(path, 3)) ? 1 : 0;
        TFileMerge merge;
        if (mapFiles == 3) {
            const std::array<std::string, 3> names{paths[0], paths[1], paths[2]};
            merge = MergeMapFiles(ReadMapFileBytes(paths[0]), ReadMapFileBytes(paths[1]),
                                  ReadMapFileBytes(paths[2]), names, keep);
        } else if (mapFiles == 0) {
            std::array<std::string, 3> bytes, versions;
            for (std::size_t i = 0; i < 3; ++i) {
                run.Game.OpenArchiveFile(paths[i]);
                versions[i] = run.Game.archive.VersionName;
                bytes[i] = ReadRegularFile(
                    paths[i], static_cast<std::size_t>(FileSize(paths[i]).value_or(0)));
            }
            if (versions[1] != versions[0] || versions[2] != versions[0])
                throw ECliFailure("the archives are of different versions of the game (" +
                                  versions[0] + ", " + versions[1] + ", " + versions[2] +
                                  "), so they are not merged");
            merge = MergeArchives(run.Game.archive, bytes[0], bytes[1], bytes[2], keep);
        } else {
            throw ECliFailure("map files merge with map files, archives with archives");
        }
        WriteFileAtomically(out, merge.Bytes);
        for (const std::string& conflict : merge.Conflicts)
            run.Out << conflict << "\n";
        if (merge.Conflicts.empty())
            return 0;
        run.Out << merge.Conflicts.size()
                << (merge.Conflicts.size() == 1 ? " conflict" : " conflicts") << ", "
                << SideName(keep) << " kept for each\n";
        return 1;
    } catch (const ECliUsage&) {
        throw;
    } catch (const std::exception& error) {
        run.Err << "zarbo-cli: " << error.what() << "\n";
        return 2;
    }
}
