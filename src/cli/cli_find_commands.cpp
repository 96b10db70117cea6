// Find, replace and remap: the level's find and replace over a level, a map file or every
// level of the game.
#include "cli/cli_command_list.h"
#include "cli/cli_game.h"
#include "cli/cli_json.h"
#include "gfx/errors.h"
#include "gfx/file_io.h"
#include "level/find_replace.h"

#include <functional>
#include <ostream>

namespace {

// Runs a parser on an argument and turns its std::invalid_argument into ECliUsage, so a malformed
// pattern ends as wrong usage and not as a failed command. T is deduced from the parser passed in,
// which lets ParseFindWhat and ParseReplaceWith share it.
template <typename T> T Parsed(T (*parse)(const std::string&), const std::string& text)
{
    try {
        return parse(text);
    } catch (const std::invalid_argument& error) {
        throw ECliUsage(error.what());
    }
}

// The levels a source names: one level, or for "all" every level find and replace search.
std::vector<int> SourceLevels(TCliGame& game, const std::string& source, const TFindWhat& what,
                              const std::optional<std::string>& tileset)
{
    // A single level is taken as named, and the tileset is consulted just for "all". game.Level
    // opens the game as a side effect, so the archive is loaded on both paths by the time the list
    // is returned.
    if (source != "all")
        return {game.Level(source)};
    // The archive has to be open before LevelsToSearch looks through it; -1 stands for no tileset
    // having been given.
    game.OpenGame();
    return LevelsToSearch(game.archive, what, tileset ? game.Tileset(*tileset) : -1);
}

// "all" is not a plain number, so NamesAFile alone would take it for a file. A map file that is
// really called all has to be given with a path, such as ./all.
bool IsMapFile(const std::string& source)
{
    return source != "all" && NamesAFile(source);
}

void PrintMatches(const std::string& label, const std::vector<TMatch>& matches, std::ostream& out)
{
    for (const TMatch& match : matches) {
        out << label << ": x " << match.X << ", y " << match.Y;
        // TFindLayer::Any on a match means there is no one layer to name, so the line ends after
        // the cell.
        if (match.Layer != TFindLayer::Any)
            out << ", " << LayerName(match.Layer);
        out << "\n";
    }
}

// Prints what a change did, level by level, then the totals; 1 when anything was skipped.
int Summary(const TCliGame& game, const TLevelsChange& change, bool dryRun, std::ostream& out)
{
    for (const TLevelChange& level : change.Levels) {
        // Level -1 is the mark ChangeSource puts on a map file, which has no number or name in the
        // archive to look up.
        out << (level.Level >= 0 ? game.LevelLabel(level.Level) : std::string("map file")) << ": "
            << level.Count.Changed << " changed";
        if (level.Count.Skipped > 0)
            out << ", " << level.Count.Skipped << " skipped (" << level.Count.FirstSkipReason
                << ")";
        out << "\n";
    }
    out << change.Changed() << " changed, " << change.Skipped() << " skipped in "
        << change.Levels.size() << (change.Levels.size() == 1 ? " level" : " levels")
        << (dryRun ? "; a dry run: nothing was written" : "") << "\n";
    // Skipped cells alone decide the exit code: 5 changed and 1 skipped gives 1, while nothing
    // changed and nothing skipped gives 0.
    return change.Skipped() > 0 ? 1 : 0;
}

// Changes one map file in place, or levels of the archive all or nothing.
int ChangeSource(TCliGame& game, const std::string& source, const std::vector<int>& levels,
                 const std::function<TReplaceCount(TMap&)>& change, bool dryRun, std::ostream& out)
{
    TLevelsChange result;
    if (IsMapFile(source)) {
        game.LoadSource(source);
        // The change is made on the map in memory even in a dry run, which is how the counts come
        // out the same; only the export below is held back.
        const TReplaceCount count = change(*game.map);
        // A map file without a change or a skip adds no entry, so the totals read "in 0 levels",
        // matching what RunFind says when nothing is found.
        if (count.Changed > 0 || count.Skipped > 0)
            result.Levels.push_back({-1, count});
        // With nothing changed the file is left untouched, not rewritten with equal contents.
        if (!dryRun && count.Changed > 0)
            game.map->ExportToFile(source, game.tileset);
    } else {
        // game.map is lent as the working map for the levels in turn, so whatever it held before
        // is not to be relied on afterwards.
        result = ChangeLevels(
            game.archive, levels, change, *game.map,
            [&game](int tileset) { return game.tileset.ItemTilesOf(tileset); }, dryRun);
    }
    return Summary(game, result, dryRun, out);
}

} // namespace

int RunFind(TCliRun& run)
{
    run.Arguments.Expect(2);
    TCliGame& game = run.Game;
    const std::string& source = run.Arguments.Positional[0];
    // The pattern is parsed before any file or archive is opened, so a typing error is reported
    // without depending on the game.
    const TFindWhat what = Parsed(ParseFindWhat, run.Arguments.Positional[1]);
    const bool json = run.Arguments.Flag("json");
    TJson found = TJson::array();
    // One level's matches, as lines or as JSON objects.
    auto report = [&](const TJson& level, const std::string& label,
                      const std::vector<TMatch>& matches) {
        if (!json) {
            PrintMatches(label, matches, run.Out);
            return;
        }
        // A match without a layer gets a JSON null, so each object has the same four keys.
        for (const TMatch& match : matches)
            found.push_back(
                {{"level", level},
                 {"x", match.X},
                 {"y", match.Y},
                 {"layer",
                  match.Layer == TFindLayer::Any ? TJson() : TJson(LayerName(match.Layer))}});
    };
    std::size_t total = 0, levels = 0;
    if (IsMapFile(source)) {
        game.LoadSource(source);
        const auto matches =
            FindInCells(game.map->Cells(), game.map->Width(), game.map->Height(), what);
        report(source, source, matches);
        total = matches.size();
        levels = matches.empty() ? 0 : 1;
    } else {
        const std::vector<int> searched =
            SourceLevels(game, source, what, run.Arguments.Option("tileset"));
        for (const auto& [level, matches] : FindInLevels(game.archive, searched, what)) {
            report(level, std::to_string(level), matches);
            total += matches.size();
            ++levels;
        }
    }
    // Finding nothing is still success: the matches array is empty, the count is 0 and the exit
    // code stays 0.
    if (json) {
        WriteJson(run.Out, {{"matches", found}, {"levels", levels}});
        return 0;
    }
    run.Out << total << (total == 1 ? " match" : " matches") << " in " << levels
            << (levels == 1 ? " level" : " levels") << "\n";
    return 0;
}

int RunReplace(TCliRun& run)
{
    run.Arguments.Expect(3);
    const TFindWhat what = Parsed(ParseFindWhat, run.Arguments.Positional[1]);
    const TReplaceWith with = Parsed(ParseReplaceWith, run.Arguments.Positional[2]);
    // Both sides must be of one kind, and this is checked before the source is opened.
    if (what.IsTile() != with.IsTile)
        throw ECliUsage("a tile is replaced by a tile (tile=N), an object by an object");
    const std::string& source = run.Arguments.Positional[0];
    // A map file needs no level list, because ChangeSource does not read the list for one; asking
    // SourceLevels would try to read the path as a level number.
    const std::vector<int> levels =
        IsMapFile(source) ? std::vector<int>{}
                          : SourceLevels(run.Game, source, what, run.Arguments.Option("tileset"));
    return ChangeSource(
        run.Game, source, levels, [&](TMap& map) { return ReplaceInMap(map, what, with); },
        run.Arguments.Flag("dry-run"), run.Out);
}

int RunRemap(TCliRun& run)
{
    run.Arguments.Expect(2);
    TCliGame& game = run.Game;
    // This also opens the game, which the LevelsToSearch call at the end needs.
    const int tileset = game.Tileset(run.Arguments.Positional[0]);
    const std::string& tablePath = run.Arguments.Positional[1];
    constexpr std::size_t MaxTableBytes = std::size_t{1} << 20;
    // One byte more than the limit is asked for, so a table of exactly 1048576 bytes passes while
    // a longer one shows itself by yielding 1048577.
    const std::string table = ReadRegularFile(tablePath, MaxTableBytes + 1);
    if (table.size() > MaxTableBytes)
        throw EInOutError(tablePath, "Cannot read",
                          "the file is larger than " + std::to_string(MaxTableBytes) + " bytes");
    TTileRemap remap;
    try {
        remap = ParseRemapTable(table);
    } catch (const std::invalid_argument& error) {
        // A bad table is a failure and not wrong usage: the arguments were right, and the message
        // names the file that has to be corrected.
        throw ECliFailure(tablePath + ": " + error.what());
    }
    // The find pattern here serves only to pick the levels of this tileset; what changes in them
    // comes from the remap table alone.
    return ChangeSource(
        game, "all", LevelsToSearch(game.archive, TFindWhat::TileOn(TFindLayer::Any, 0), tileset),
        [&remap](TMap& map) { return RemapInMap(map, remap); }, run.Arguments.Flag("dry-run"),
        run.Out);
}
