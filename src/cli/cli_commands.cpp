#include "cli/cli_commands.h"

#include "cli/demo_game.h"
#include "cli/level_compare.h"
#include "cli/thumbnail.h"
#include "game/archive.h"
#include "game/convert.h"
#include "game/install_layout.h"
#include "game/message_sink.h"
#include "game/paths.h"
#include "game/settings.h"
#include "gfx/errors.h"
#include "gfx/file_io.h"
#include "gfx/image_file.h"
#include "level/find_replace.h"
#include "level/level_check.h"
#include "level/level_diff.h"
#include "level/map.h"
#include "level/save_history.h"
#include "render/renderer.h"
#include "tiles/tileset.h"
#include "zarbo_version.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <thread>

namespace {

constexpr const char* Usage =
    "Usage: zarbo-cli [--program-folder DIR] [--game-folder DIR] COMMAND ...\n"
    "       zarbo-cli --help | --version\n"
    "  --program-folder DIR          where the settings (ZarboEditor.ini), the version profiles\n"
    "                                (config/) and the tile information (tilesets/) are; by\n"
    "                                default the editor's own: beside the programs for a copy\n"
    "                                you unpacked or built, ~/.config/zarbo-editor and\n"
    "                                ~/.local/share/zarbo-editor for an installed one\n"
    "  --game-folder DIR             the game's folder, which holds ZARBO.DAT; by default the\n"
    "                                GameFolder of the settings\n"
    "Commands (levels and tilesets are numbered from 0, as in the version profile):\n"
    "  info                          the game version, tilesets, levels and monster types\n"
    "  export SOURCE OUT.zmm         write a level number or a map file (a version from the\n"
    "                                history) to a map file\n"
    "  import IN.zmm LEVEL           save a map file into a level slot of the archive\n"
    "  render SOURCE OUT.bmp|OUT.png [--layers bfhomgc] [--tileset N] [--scale 1|2]\n"
    "                                draw a level number or a map file as a picture; the letters\n"
    "                                choose background, foreground, hidden, objects, markers,\n"
    "                                grid and connections (default: bfhom); scale 2 (the\n"
    "                                default) draws 32 pixels a cell, 1 draws 16, without labels\n"
    "  render-all OUTDIR [--format png|bmp] [--layers ...] [--scale 1|2]\n"
    "                                one picture of every level, named by number and name\n"
    "  tileset N OUT.bmp|OUT.png     write a decoded tileset image\n"
    "  stats SOURCE                  count the items, keys, monsters and points of a level\n"
    "                                number or a map file\n"
    "  check SOURCE|all              the level check of a level number, a map file or every\n"
    "                                level, as LEVEL: error|warning: text, then a summary;\n"
    "                                exit 1 on errors\n"
    "  find SOURCE|all WHAT [--tileset N]\n"
    "                                the cells that hold WHAT in a level number, a map file or\n"
    "                                every level (with --tileset, those drawn with it), as\n"
    "                                LEVEL: x X, y Y[, LAYER]; WHAT is bg=N, fg=N, hidden=N or\n"
    "                                tile=N (any layer), code=N, item=N (a row of the item\n"
    "                                list), monster=N (a monster type) or kind=item|teleport|\n"
    "                                switch|insertwall|removewall|monster|trigger\n"
    "  replace SOURCE|all WHAT WITH [--tileset N] [--dry-run]\n"
    "                                put WITH (tile=N, code=N, item=N, monster=N or none) in\n"
    "                                every match: a tile only on its layer, an object through\n"
    "                                the object operations; levels are written all or nothing,\n"
    "                                a map file in place; exit 1 when anything was skipped\n"
    "  remap TILESET TABLE [--dry-run]\n"
    "                                renumber the tiles of every level drawn with TILESET by a\n"
    "                                file of \"old new\" lines, each layer on its own\n"
    "  history LEVEL                 the versions of a level that saves replaced, kept in\n"
    "                                ZARBO.history beside the archive, newest first, with what\n"
    "                                restoring each would change\n"
    "  thumbnail IN.zmm OUT.png SIZE a picture of a map file SIZE pixels wide, drawn with its\n"
    "                                tileset when the settings name a game, else in a colour\n"
    "                                per kind of cell: the file managers' thumbnailer\n"
    "  diff A B [--stat]             what changed from A to B, level by level: cells in\n"
    "                                rectangles per layer, objects by name, table fields and\n"
    "                                properties by name; A and B are level numbers, map files,\n"
    "                                archives (ZARBO.DAT files) or game folders; exit 0 when\n"
    "                                equal, 1 when different, 2 on an error; --stat gives one\n"
    "                                line a level\n"
    "  textconv FILE                 an archive or a map file as text, a line per row of each\n"
    "                                layer and per object and table entry; for git, put\n"
    "                                *.DAT diff=zarbo in .gitattributes and run\n"
    "                                git config diff.zarbo.textconv \"zarbo-cli textconv\"\n"
    "  make-demo DIR [--force]       write the demo game into DIR, and its version profile and\n"
    "                                tile information into the program folder (for an\n"
    "                                installed copy ~/.local/share/zarbo-editor) where they\n"
    "                                are missing; a DIR that holds a game is refused unless\n"
    "                                --force, which first moves that game aside\n";

// A failure the user must read: one line, exit code 1.
struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};
// Wrong usage: the usage text, exit code 2.
struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

class NoWindows : public IGuiState
{
public:
    std::int32_t GuiValue(TGuiValue) const override { return 0; }
    void SetGuiValue(TGuiValue, std::int32_t) override {}
};

// The archive's messages are failures here: without a known version nothing is trustworthy.
class FailOnMessage : public IMessageSink
{
public:
    void ShowMessage(const std::string& text, const std::string&, TMessageIcon) override
    {
        std::string line = text;
        std::replace(line.begin(), line.end(), '\r', ' ');
        throw Failure(line);
    }
};

// The five shared objects, created in the editor's order.
struct Game
{
    TRenderer renderer;
    std::unique_ptr<TMap> map = std::make_unique<TMap>();
    TTileset tileset;
    TSettings settings;
    TArchive archive;
    TSaveHistory history{settings}; // every save keeps the version it replaces

    // A command that names its archives itself needs no game folder.
    enum TGameNeeded { GameNeeded, GameOptional };

    Game(const TInstallLayout& layout, const std::optional<std::string>& gameFolder,
         TGameNeeded needed = GameNeeded)
    {
        NoWindows windows;
        settings.LoadSettings(layout, windows);
        if (gameFolder)
            settings.GameFolder = WithTrailingSeparator(*gameFolder);
        if (needed == GameOptional && !FileExists(settings.GameFolder + "ZARBO.DAT"))
            return;
        if (!FileExists(settings.GameFolder + "ZARBO.DAT"))
            throw Failure("there is no game data (ZARBO.DAT) in " + settings.GameFolder +
                          "; name the game's folder with --game-folder");
        FailOnMessage messages;
        archive.OpenArchive(settings, messages);
        tileset.Init(archive, settings.ProgramFolder, settings.SharedDataFolder);
        map->SetTileset(&tileset);
        map->SetSaveHistory(&history);
    }

    int Level(const std::string& text) const { return Number(text, "level", archive.LevelCount()); }
    int Tileset(const std::string& text) const
    {
        return Number(text, "tileset", archive.TilesetCount());
    }
    static bool IsDigits(const std::string& text)
    {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    }
    // A level or tileset number of this game.
    static int Number(const std::string& text, const std::string& what, int count)
    {
        const auto number = TryStrToInt(text);
        if (!number && IsDigits(text))
            throw Failure("there is no " + what + " " + text + ": out of range (this game has " +
                          what + "s 0 to " + std::to_string(count - 1) + ")");
        if (!number)
            throw UsageError("a " + what + " is a number");
        if (*number < 0 || *number >= count)
            throw Failure("there is no " + what + " " + text + " (this game has " + what +
                          "s 0 to " + std::to_string(count - 1) + ")");
        return *number;
    }
    // A level number, or else a map file; the level's or the file's tileset is selected.
    void LoadSource(const std::string& source)
    {
        if (IsDigits(source) && !TryStrToInt(source))
            throw Failure("there is no level " + source +
                          ": out of range (this game has levels 0 to " +
                          std::to_string(archive.LevelCount() - 1) + ")");
        if (TryStrToInt(source)) {
            const int level = Level(source);
            map->LoadFromArchive(level, archive);
            tileset.SelectTileset(archive.Levels[static_cast<std::size_t>(level)].Tileset);
        } else {
            map->ImportFromFile(source, tileset);
        }
    }
};

// Prints every finding of one source, or of every level for "all"; a level that cannot be
// read is an error of that level, and the others are still checked. 1 when any error.
int Check(Game& game, const std::string& source, std::ostream& out)
{
    std::vector<std::string> sources{source};
    if (source == "all") {
        sources.clear();
        for (int level = 0; level < game.archive.LevelCount(); ++level)
            sources.push_back(std::to_string(level));
    }
    bool anyError = false;
    int errors = 0, warnings = 0;
    for (const std::string& each : sources) {
        try {
            game.LoadSource(each);
        } catch (const UsageError&) {
            throw;
        } catch (const std::exception& error) {
            if (source != "all")
                throw;
            out << each << ": error: cannot be read: " << error.what() << "\n";
            anyError = true;
            ++errors;
            continue;
        }
        for (const TLevelFinding& finding : CheckLevel(*game.map)) {
            const bool isError = finding.Grade == TFindingGrade::Error;
            anyError = anyError || isError;
            ++(isError ? errors : warnings);
            out << each << ": " << (isError ? "error" : "warning") << ": " << finding.Text << "\n";
        }
    }
    auto counted = [](int count, const char* what) {
        return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
    };
    if (source == "all") // a line says the levels were checked, even when all are clean
        out << counted(static_cast<int>(sources.size()), "level")
            << " checked: " << counted(errors, "error") << ", " << counted(warnings, "warning")
            << "\n";
    return anyError ? 1 : 0;
}

std::string LevelLabel(const Game& game, int level)
{
    return std::to_string(level) + " (" +
           game.archive.Levels[static_cast<std::size_t>(level)].Name + ")";
}

// The levels a source names: one level, or for "all" every level find and replace search.
std::vector<int> SourceLevels(const Game& game, const std::string& source, const TFindWhat& what,
                              const std::optional<std::string>& tileset)
{
    if (source != "all")
        return {game.Level(source)};
    return LevelsToSearch(game.archive, what, tileset ? game.Tileset(*tileset) : -1);
}

bool IsMapFile(const std::string& source)
{
    return source != "all" && !Game::IsDigits(source);
}

template <typename T> T Parsed(T (*parse)(const std::string&), const std::string& text)
{
    try {
        return parse(text);
    } catch (const std::invalid_argument& error) {
        throw UsageError(error.what());
    }
}

void PrintMatches(const std::string& label, const std::vector<TMatch>& matches, std::ostream& out)
{
    for (const TMatch& match : matches) {
        out << label << ": x " << match.X << ", y " << match.Y;
        if (match.Layer != TFindLayer::Any)
            out << ", " << LayerName(match.Layer);
        out << "\n";
    }
}

int Find(Game& game, const std::string& source, const TFindWhat& what,
         const std::optional<std::string>& tileset, std::ostream& out)
{
    std::size_t total = 0, levels = 0;
    if (IsMapFile(source)) {
        game.map->ImportFromFile(source, game.tileset);
        const auto matches =
            FindInCells(game.map->Cells(), game.map->Width(), game.map->Height(), what);
        PrintMatches(source, matches, out);
        total = matches.size();
        levels = matches.empty() ? 0 : 1;
    } else {
        for (const auto& [level, matches] :
             FindInLevels(game.archive, SourceLevels(game, source, what, tileset), what)) {
            PrintMatches(std::to_string(level), matches, out);
            total += matches.size();
            ++levels;
        }
    }
    out << total << (total == 1 ? " match" : " matches") << " in " << levels
        << (levels == 1 ? " level" : " levels") << "\n";
    return 0;
}

// Prints what a change did, level by level, then the totals; 1 when anything was skipped.
int Summary(const Game& game, const TLevelsChange& change, bool dryRun, std::ostream& out)
{
    for (const TLevelChange& level : change.Levels) {
        out << (level.Level >= 0 ? LevelLabel(game, level.Level) : std::string("map file")) << ": "
            << level.Count.Changed << " changed";
        if (level.Count.Skipped > 0)
            out << ", " << level.Count.Skipped << " skipped (" << level.Count.FirstSkipReason
                << ")";
        out << "\n";
    }
    out << change.Changed() << " changed, " << change.Skipped() << " skipped in "
        << change.Levels.size() << (change.Levels.size() == 1 ? " level" : " levels")
        << (dryRun ? "; a dry run: nothing was written" : "") << "\n";
    return change.Skipped() > 0 ? 1 : 0;
}

// Changes one map file in place, or levels of the archive all or nothing.
int ChangeSource(Game& game, const std::string& source, const std::vector<int>& levels,
                 const std::function<TReplaceCount(TMap&)>& change, bool dryRun, std::ostream& out)
{
    TLevelsChange result;
    if (IsMapFile(source)) {
        game.map->ImportFromFile(source, game.tileset);
        const TReplaceCount count = change(*game.map);
        if (count.Changed > 0 || count.Skipped > 0)
            result.Levels.push_back({-1, count});
        if (!dryRun && count.Changed > 0)
            game.map->ExportToFile(source, game.tileset);
    } else {
        result = ChangeLevels(
            game.archive, levels, change, *game.map,
            [&game](int tileset) { return game.tileset.ItemTilesOf(tileset); }, dryRun);
    }
    return Summary(game, result, dryRun, out);
}

// What diff and textconv read: a level number of the game, a game folder, or a file, which is
// a map file when it starts as one and an archive otherwise. Archives are read whole.
struct Source
{
    TLevelCopies Levels;
    bool IsArchive = false;
};

Source ReadSource(Game& game, const std::string& source)
{
    FailOnMessage messages;
    Source read;
    if (Game::IsDigits(source) || TryStrToInt(source)) {
        if (!FileExists(game.settings.GameFolder + "ZARBO.DAT"))
            throw Failure("there is no game data (ZARBO.DAT) in " + game.settings.GameFolder +
                          " for level " + source + "; name the game's folder with --game-folder");
        game.archive.OpenArchive(game.settings, messages);
        read.Levels.push_back(CopyOfLevel(game.archive, game.Level(source)));
        return read;
    }
    std::error_code error;
    const std::string path = std::filesystem::is_directory(source, error)
                                 ? WithTrailingSeparator(source) + "ZARBO.DAT"
                                 : source;
    const auto start = ReadFileStart(path, MapFileSize);
    if (!start)
        throw Failure("cannot read " + path);
    // A .zmm file is a map file whatever it holds, as the editor's import reads it.
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (StartsAsMapFile(*start) || lower.ends_with(".zmm")) {
        read.Levels.push_back(CopyOfMapFile(*start, source));
        return read;
    }
    game.archive.OpenArchiveFile(path, game.settings, messages);
    read.Levels = CopiesOfArchive(game.archive);
    read.IsArchive = true;
    return read;
}

// The versions the save history keeps of a level, newest first, each with what restoring it
// would change in the level as it is now.
void History(Game& game, int level, std::ostream& out)
{
    const TLevelCopy now = CopyOfLevel(game.archive, level);
    const auto versions = game.history.Versions(game.archive.ArchivePath, level);
    for (const TSavedVersion& version : versions) {
        const auto bytes = TSaveHistory::ReadVersion(version.Path);
        std::string summary = "cannot be read";
        if (bytes) {
            const TLevelCopy kept = CopyOfMapFile(*bytes, version.Path);
            summary =
                DiffSummary(DiffLevels({*now.Cells, now.Records}, {*kept.Cells, kept.Records}));
        }
        out << version.Time << "  " << version.Path << "  (" << summary << ")\n";
    }
    out << versions.size() << (versions.size() == 1 ? " version" : " versions") << " of "
        << now.Label << "\n";
}

// A single level is compared with a single level, an archive with an archive.
int Diff(Game& game, const std::string& a, const std::string& b, bool stat, std::ostream& out)
{
    const Source before = ReadSource(game, a);
    const Source after = ReadSource(game, b);
    if (before.IsArchive != after.IsArchive)
        throw UsageError("a level is compared with a level, an archive with an archive");
    return WriteDiff(before.Levels, after.Levels, stat, out) ? 1 : 0;
}

struct Arguments
{
    std::vector<std::string> positional;
    std::map<std::string, std::string> options; // by name, without the dashes

    std::optional<std::string> Option(const std::string& name) const
    {
        const auto found = options.find(name);
        return found == options.end() ? std::nullopt : std::optional(found->second);
    }
};

// Splits what follows the command into positional arguments and the options it allows, each
// with a value.
Arguments ParseCommand(std::vector<std::string>::const_iterator it,
                       std::vector<std::string>::const_iterator end,
                       const std::vector<std::string>& allowed = {})
{
    Arguments parsed;
    for (; it != end; ++it) {
        if (it->starts_with("--") &&
            std::find(allowed.begin(), allowed.end(), it->substr(2)) != allowed.end()) {
            if (it + 1 == end)
                throw UsageError(*it + " needs a value");
            parsed.options[it->substr(2)] = *(it + 1);
            ++it;
        } else if (it->starts_with("--")) {
            throw UsageError("unknown option " + *it);
        } else {
            parsed.positional.push_back(*it);
        }
    }
    return parsed;
}

// Makes a folder with its parents; a failure says which folder and why.
void CreateFolders(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw Failure("cannot create the folder " + folder + ": " + error.message());
}

void ExpectCount(const Arguments& arguments, std::size_t count)
{
    if (arguments.positional.size() != count)
        throw UsageError("wrong number of arguments");
}

int ScaleFrom(const Arguments& arguments)
{
    const std::string scale = arguments.Option("scale").value_or("2");
    if (scale != "1" && scale != "2")
        throw UsageError("--scale is 1 or 2");
    return scale[0] - '0';
}

// "03 Tower Top": the level's number and name, with what a file name should not hold (path
// separators, characters other systems refuse, control characters) replaced, and at most 100
// bytes of the name, never cutting a UTF-8 character.
std::string PictureName(int level, const std::string& name)
{
    std::string safe;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        safe += byte < 32 || byte == 127 ||
                        std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos
                    ? '_'
                    : c;
    }
    constexpr std::size_t MaxNameBytes = 100;
    if (safe.size() > MaxNameBytes) {
        std::size_t end = MaxNameBytes;
        while (end > 0 && (static_cast<unsigned char>(safe[end]) & 0xC0) == 0x80)
            --end; // back to the start of the character that would be cut
        safe.resize(end);
    }
    const std::string number = (level < 10 ? "0" : "") + std::to_string(level);
    return safe.empty() ? number : number + " " + safe;
}

TDrawOptions LayersFrom(const std::string& letters)
{
    if (letters.find_first_not_of("bfhomgc") != std::string::npos)
        throw UsageError("--layers takes the letters b, f, h, o, m, g and c");
    auto has = [&](char letter) { return letters.find(letter) != std::string::npos; };
    return {has('b'), has('f'), has('h'), has('o'), has('m'), has('g'), has('c')};
}

void Info(Game& game, std::ostream& out)
{
    const TArchive& archive = game.archive;
    out << "Version: " << archive.VersionName << "\n"
        << "Archive: " << archive.ArchivePath << " (" << FileSize(archive.ArchivePath).value_or(0)
        << " bytes)\n"
        << "Palette offset: " << archive.PaletteOffset << "\n"
        << "Level base offset: " << archive.LevelBaseOffset << "\n"
        << "Tilesets:\n";
    for (int i = 0; i < archive.TilesetCount(); ++i) {
        const TTilesetInfo& info = archive.Tilesets[static_cast<std::size_t>(i)];
        out << "  " << i << "  " << info.Name << "  offset " << info.Offset << "  size "
            << info.Size << "\n";
    }
    out << "Levels:\n";
    for (int i = 0; i < archive.LevelCount(); ++i) {
        const TLevelInfo& info = archive.Levels[static_cast<std::size_t>(i)];
        out << "  " << i << "  " << info.Name << "  tileset " << info.Tileset << "\n";
    }
    out << "Monster types:\n";
    for (std::size_t i = 0; i < archive.MonsterTypeNames.size(); ++i)
        if (!archive.MonsterTypeNames[i].empty())
            out << "  " << i << "  " << archive.MonsterTypeNames[i] << "\n";
}

// One picture per level, on every core: each worker has its own archive, tileset and level.
// A level that fails is reported and the others are still written; 1 when any failed.
int RenderAll(const Game& game, const TInstallLayout& layout,
              const std::optional<std::string>& gameFolder, const std::string& folder,
              const std::string& format, const TDrawOptions& show, int scale, std::ostream& out,
              std::ostream& err)
{
    CreateFolders(folder);
    const int levels = game.archive.LevelCount();
    std::vector<std::string> written(static_cast<std::size_t>(levels)),
        failed(static_cast<std::size_t>(levels));
    std::atomic<int> next{0};
    auto work = [&] {
        std::unique_ptr<Game> own;
        for (int level = next++; level < levels; level = next++) {
            const auto slot = static_cast<std::size_t>(level);
            try {
                if (!own)
                    own = std::make_unique<Game>(layout, gameFolder);
                own->LoadSource(std::to_string(level));
                const std::string path = WithTrailingSeparator(folder) +
                                         PictureName(level, own->archive.Levels[slot].Name) + "." +
                                         format;
                own->renderer.SaveMapImage(path, *own->map, &own->tileset, show, scale);
                written[slot] = path;
            } catch (const std::exception& error) {
                failed[slot] = error.what();
            }
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    for (unsigned n = 1; n < std::min<unsigned>(cores, static_cast<unsigned>(levels)); ++n)
        workers.emplace_back(work);
    work();
    for (std::thread& worker : workers)
        worker.join();
    bool anyFailed = false;
    for (std::size_t level = 0; level < written.size(); ++level) {
        if (!failed[level].empty()) {
            err << "zarbo-cli: level " << level << ": " << failed[level] << "\n";
            anyFailed = true;
        } else {
            out << written[level] << "\n";
        }
    }
    return anyFailed ? 1 : 0;
}

int Run(const std::vector<std::string>& all, std::ostream& out, std::ostream& err)
{
    if (all.size() == 1 && all[0] == "--help") {
        out << Usage;
        return 0;
    }
    if (all.size() == 1 && all[0] == "--version") {
        out << "zarbo-cli " << ZarboVersion << "\n";
        return 0;
    }
    // The two global options may stand anywhere: before the command or among its arguments.
    std::optional<std::string> programFolder, gameFolder;
    std::vector<std::string> rest;
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (*it != "--program-folder" && *it != "--game-folder") {
            rest.push_back(*it);
            continue;
        }
        if (it + 1 == all.end())
            throw UsageError(*it + " needs a value");
        (*it == "--program-folder" ? programFolder.emplace() : gameFolder.emplace()) = *(it + 1);
        ++it;
    }
    // A folder named on the command line holds everything; else where this copy keeps its files.
    const TInstallLayout layout =
        programFolder ? PortableLayout(*programFolder) : ChooseInstallLayout(ExecutableFolder());
    if (rest.empty())
        throw UsageError("no command");
    if (rest.front().starts_with("--"))
        throw UsageError("unknown option " + rest.front());
    const std::string command = rest.front();
    const auto it = rest.cbegin() + 1;

    if (command == "make-demo") {
        std::vector<std::string> words(it, rest.cend());
        const auto force = std::find(words.begin(), words.end(), "--force");
        const bool replace = force != words.end();
        if (replace)
            words.erase(force);
        const Arguments arguments = ParseCommand(words.cbegin(), words.cend());
        if (arguments.positional.size() != 1)
            throw UsageError("make-demo takes one folder");
        const std::string folder = WithTrailingSeparator(arguments.positional[0]);
        const TDemoReport report = MakeDemoGame(folder, layout.ProgramFolder, replace);
        if (!report.MovedAside.empty())
            out << "Moved the game that was in " << folder << " to " << report.MovedAside << "\n";
        for (const std::string& kept : report.KeptFiles)
            out << "Kept " << kept << " as it was\n";
        out << "Wrote the demo game into " << folder << "\n";
        return 0;
    }

    if (command == "thumbnail") {
        const Arguments arguments = ParseCommand(it, rest.cend());
        ExpectCount(arguments, 3);
        const auto size = TryStrToInt(arguments.positional[2]);
        if (!size || *size < 4 || *size > 4096)
            throw UsageError("a thumbnail's size is 4 to 4096 pixels");
        if (!IsPngFileName(arguments.positional[1]))
            throw UsageError("a thumbnail is a .png picture");
        const auto bytes = ReadFileStart(arguments.positional[0], MapFileSize);
        if (!bytes)
            throw Failure("cannot read " + arguments.positional[0]);
        const TLevelCopy level = CopyOfMapFile(*bytes, arguments.positional[0]);
        // The level's own tiles when the settings name a game whose archive is recognised;
        // whatever goes wrong there, the plain colours still show the level.
        std::unique_ptr<Game> game;
        const TBitmap32* tiles = nullptr;
        try {
            game = std::make_unique<Game>(layout, gameFolder, Game::GameOptional);
            if (level.Tileset < game->archive.TilesetCount()) {
                game->tileset.SelectTileset(level.Tileset);
                tiles = &game->tileset.Image;
            }
        } catch (const std::exception&) {
            tiles = nullptr;
        }
        const TRenderer plain;
        SaveImageFile(LevelThumbnail(game ? game->renderer : plain, *level.Cells, tiles, *size),
                      arguments.positional[1]);
        return 0;
    }

    if (command == "diff" || command == "textconv") {
        std::vector<std::string> words(it, rest.cend());
        const auto statFlag = std::find(words.begin(), words.end(), "--stat");
        const bool stat = statFlag != words.end() && command == "diff";
        if (stat)
            words.erase(statFlag);
        const Arguments arguments = ParseCommand(words.cbegin(), words.cend());
        ExpectCount(arguments, command == "diff" ? 2 : 1);
        // diff's exit 1 means "different": its failures are 2, as other diff programs do.
        try {
            Game game(layout, gameFolder, Game::GameOptional);
            if (command == "diff")
                return Diff(game, arguments.positional[0], arguments.positional[1], stat, out);
            WriteDescription(ReadSource(game, arguments.positional[0]).Levels, out);
            return 0;
        } catch (const UsageError&) {
            throw;
        } catch (const std::exception& error) {
            if (command == "textconv")
                throw;
            err << "zarbo-cli: " << error.what() << "\n";
            return 2;
        }
    }

    // A flag without a value: the changing commands' dry run.
    std::vector<std::string> words(it, rest.cend());
    const auto dryRunFlag = std::find(words.begin(), words.end(), "--dry-run");
    const bool dryRun = dryRunFlag != words.end();
    if (dryRun && command != "replace" && command != "remap")
        throw UsageError("--dry-run is an option of replace and remap");
    if (dryRun)
        words.erase(dryRunFlag);
    const Arguments arguments = ParseCommand(
        words.cbegin(), words.cend(),
        command == "render"       ? std::vector<std::string>{"layers", "tileset", "scale"}
        : command == "render-all" ? std::vector<std::string>{"layers", "scale", "format"}
        : command == "find" || command == "replace" ? std::vector<std::string>{"tileset"}
                                                    : std::vector<std::string>{});
    static const std::vector<std::string> known{"info",    "export",  "import", "render",
                                                "tileset", "stats",   "check",  "render-all",
                                                "find",    "replace", "remap",  "history"};
    if (std::find(known.begin(), known.end(), command) == known.end())
        throw UsageError("unknown command " + command);

    Game game(layout, gameFolder);
    if (command == "info") {
        ExpectCount(arguments, 0);
        Info(game, out);
    } else if (command == "export") {
        ExpectCount(arguments, 2); // a level, or a map file such as a version from the history
        game.LoadSource(arguments.positional[0]);
        game.map->ExportToFile(arguments.positional[1], game.tileset);
    } else if (command == "history") {
        ExpectCount(arguments, 1);
        History(game, game.Level(arguments.positional[0]), out);
    } else if (command == "import") {
        ExpectCount(arguments, 2);
        const int level = game.Level(arguments.positional[1]);
        game.map->ImportFromFile(arguments.positional[0], game.tileset);
        const int slotTileset = game.archive.Levels[static_cast<std::size_t>(level)].Tileset;
        if (game.tileset.TilesetIndex != slotTileset)
            err << "zarbo-cli: note: the map file uses tileset " << game.tileset.TilesetIndex
                << ", level slot " << level << " uses tileset " << slotTileset << "\n";
        game.map->SaveToArchive(level, game.archive);
    } else if (command == "render") {
        ExpectCount(arguments, 2);
        const TDrawOptions show = LayersFrom(arguments.Option("layers").value_or("bfhom"));
        const int scale = ScaleFrom(arguments);
        const std::optional<std::string> tilesetText = arguments.Option("tileset");
        const std::optional<int> tileset =
            tilesetText ? std::optional<int>(game.Tileset(*tilesetText)) : std::nullopt;
        const std::string& picture = arguments.positional[1];
        if (!IsPngFileName(picture) && !IsBmpFileName(picture))
            throw UsageError("a picture's name ends in .bmp or .png");
        game.LoadSource(arguments.positional[0]);
        if (tileset)
            game.tileset.SelectTileset(*tileset);
        game.renderer.SaveMapImage(picture, *game.map, &game.tileset, show, scale);
    } else if (command == "render-all") {
        ExpectCount(arguments, 1);
        const std::string format = arguments.Option("format").value_or("png");
        if (format != "png" && format != "bmp")
            throw UsageError("--format is png or bmp");
        return RenderAll(game, layout, gameFolder, arguments.positional[0], format,
                         LayersFrom(arguments.Option("layers").value_or("bfhom")),
                         ScaleFrom(arguments), out, err);
    } else if (command == "tileset") {
        ExpectCount(arguments, 2);
        if (!IsPngFileName(arguments.positional[1]) && !IsBmpFileName(arguments.positional[1]))
            throw UsageError("a picture's name ends in .bmp or .png");
        TBitmap32 image;
        game.archive.DecodeTileset(image, game.Tileset(arguments.positional[0]));
        SaveImageFile(image, arguments.positional[1]);
    } else if (command == "stats") {
        ExpectCount(arguments, 1);
        game.LoadSource(arguments.positional[0]);
        const TStats& stats = game.map->Stats();
        out << "Crystals: " << stats.Crystals << "\nHealingPotions: " << stats.HealingPotions
            << "\nTreasures: " << stats.Treasures << "\nSilverKeys: " << stats.SilverKeys
            << "\nGoldKeys: " << stats.GoldKeys << "\nMonsters: " << stats.Monsters
            << "\nPoints: " << stats.Points << "\n";
    } else if (command == "check") {
        ExpectCount(arguments, 1);
        return Check(game, arguments.positional[0], out);
    } else if (command == "find") {
        ExpectCount(arguments, 2);
        return Find(game, arguments.positional[0], Parsed(ParseFindWhat, arguments.positional[1]),
                    arguments.Option("tileset"), out);
    } else if (command == "replace") {
        ExpectCount(arguments, 3);
        const TFindWhat what = Parsed(ParseFindWhat, arguments.positional[1]);
        const TReplaceWith with = Parsed(ParseReplaceWith, arguments.positional[2]);
        if (what.IsTile() != with.IsTile)
            throw UsageError("a tile is replaced by a tile (tile=N), an object by an object");
        const std::string& source = arguments.positional[0];
        return ChangeSource(
            game, source,
            IsMapFile(source) ? std::vector<int>{}
                              : SourceLevels(game, source, what, arguments.Option("tileset")),
            [&](TMap& map) { return ReplaceInMap(map, what, with); }, dryRun, out);
    } else if (command == "remap") {
        ExpectCount(arguments, 2);
        const int tileset = game.Tileset(arguments.positional[0]);
        const auto table = ReadFileWithin(arguments.positional[1], std::size_t{1} << 20);
        if (!table)
            throw Failure("cannot read the remap table " + arguments.positional[1]);
        TTileRemap remap;
        try {
            remap = ParseRemapTable(*table);
        } catch (const std::invalid_argument& error) {
            throw Failure(arguments.positional[1] + ": " + error.what());
        }
        return ChangeSource(
            game, "all",
            LevelsToSearch(game.archive, TFindWhat::TileOn(TFindLayer::Any, 0), tileset),
            [&remap](TMap& map) { return RemapInMap(map, remap); }, dryRun, out);
    }
    return 0;
}

} // namespace

int RunZarboCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    try {
        return Run(arguments, out, err);
    } catch (const std::filesystem::filesystem_error& error) {
        // What the library says names the call; the user wants the folder and the reason.
        err << "zarbo-cli: cannot create or use the folder " << error.path1().string() << ": "
            << error.code().message() << "\n";
        return 1;
    } catch (const UsageError& error) {
        err << "zarbo-cli: " << error.what() << "\n" << Usage;
        return 2;
    } catch (const std::exception& error) {
        err << "zarbo-cli: " << error.what() << "\n";
        return 1;
    }
}
