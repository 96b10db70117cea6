// The commands on levels of the game: info, export, import, copy-level, swap-levels, render,
// render-all, tileset, stats and check.
#include "cli/cli_command_list.h"
#include "cli/cli_game.h"
#include "cli/cli_json.h"
#include "game/paths.h"
#include "gfx/file_io.h"
#include "gfx/image_file.h"
#include "level/level_check.h"
#include "level/level_slots.h"

#include <atomic>
#include <filesystem>
#include <ostream>
#include <thread>

namespace {

int ScaleFrom(const TCommandArguments& arguments)
{
    const std::string scale = arguments.Option("scale").value_or("2");
    if (scale != "1" && scale != "2")
        throw ECliUsage("--scale is 1 or 2");
    // The text is known to be "1" or "2" here, so subtracting '0' gives the number.
    return scale[0] - '0';
}

TDrawOptions LayersFrom(const TCommandArguments& arguments)
{
    // Without the option, g and c are off. An empty value is refused separately because
    // find_first_not_of finds nothing wrong in an empty string.
    const std::string letters = arguments.Option("layers").value_or("bfhom");
    if (letters.empty() || letters.find_first_not_of("bfhomgc") != std::string::npos)
        throw ECliUsage("--layers takes one or more of the letters b, f, h, o, m, g and c");
    auto has = [&](char letter) { return letters.find(letter) != std::string::npos; };
    // The values fill TDrawOptions by position, so this order has to follow its fields. The order
    // and repetition of letters in the option do not matter: "fb" and "bfb" both turn on just the
    // first two.
    return {has('b'), has('f'), has('h'), has('o'), has('m'), has('g'), has('c')};
}

// Called before any drawing or decoding, so a name with the wrong ending costs no work and leaves
// no file.
void ExpectPictureName(const std::string& name)
{
    if (!IsPngFileName(name) && !IsBmpFileName(name))
        throw ECliUsage("a picture's name ends in .bmp or .png");
}

// "03 Tower Top": the level's number and name, with what a file name should not hold (path
// separators, characters other systems refuse, control characters) replaced, and at most 100
// bytes of the name, never cutting a UTF-8 character.
std::string PictureName(int level, const std::string& name)
{
    std::string safe;
    for (const char c : name) {
        // Without the cast, bytes from 128 up would be negative where char is signed, fall under
        // 32, and turn every accented letter into underscores.
        const auto byte = static_cast<unsigned char>(c);
        safe += byte < 32 || byte == 127 ||
                        std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos
                    ? '_'
                    : c;
    }
    constexpr std::size_t MaxNameBytes = 100;
    if (safe.size() > MaxNameBytes) {
        std::size_t end = MaxNameBytes;
        // safe[end] is the first byte to be dropped. If it is a UTF-8 continuation byte
        // (10xxxxxx), its character began earlier and must go as a whole: for a two-byte character
        // at 99 and 100, end moves to 99 and the name keeps bytes 0 to 98.
        while (end > 0 && (static_cast<unsigned char>(safe[end]) & 0xC0) == 0x80)
            --end; // back to the start of the character that would be cut
        safe.resize(end);
    }
    // The number in front keeps two levels with the same name from writing to one file. Level 3
    // gives "03" and level 12 gives "12"; a level without a name is the number alone, with no
    // trailing space.
    const std::string number = (level < 10 ? "0" : "") + std::to_string(level);
    return safe.empty() ? number : number + " " + safe;
}

// Makes a folder with its parents; a failure says which folder and why.
void CreateFolders(const std::string& folder)
{
    std::error_code error;
    // A folder that is already there is no error, so rendering again into the same place works.
    std::filesystem::create_directories(folder, error);
    if (error)
        throw ECliFailure("cannot create the folder " + folder + ": " + error.message());
}

} // namespace

int RunInfo(TCliRun& run)
{
    run.Arguments.Expect(0);
    run.Game.OpenGame();
    const TArchive& archive = run.Game.archive;
    std::ostream& out = run.Out;
    if (run.Arguments.Flag("json")) {
        // The three lists start as explicit arrays, so a list with nothing in it is written as []
        // and scripts can loop over it without a test.
        TJson info{
            {"version", archive.VersionName},
            {"archive",
             {{"path", archive.ArchivePath}, {"size", FileSize(archive.ArchivePath).value_or(0)}}},
            {"palette_offset", archive.PaletteOffset},
            {"level_base_offset", archive.LevelBaseOffset},
            {"tilesets", TJson::array()},
            {"levels", TJson::array()},
            {"monster_types", TJson::array()}};
        for (int i = 0; i < archive.TilesetCount(); ++i) {
            const TTilesetInfo& tileset = archive.Tilesets[static_cast<std::size_t>(i)];
            info["tilesets"].push_back({{"number", i},
                                        {"name", tileset.Name},
                                        {"offset", tileset.Offset},
                                        {"size", tileset.Size}});
        }
        for (int i = 0; i < archive.LevelCount(); ++i) {
            const TLevelInfo& level = archive.Levels[static_cast<std::size_t>(i)];
            info["levels"].push_back(
                {{"number", i}, {"name", level.Name}, {"tileset", level.Tileset}});
        }
        // Types without a name are left out but the others keep their own index, so the numbers
        // listed may have gaps and are not positions in the list.
        for (std::size_t i = 0; i < archive.MonsterTypeNames.size(); ++i)
            if (!archive.MonsterTypeNames[i].empty())
                info["monster_types"].push_back(
                    {{"number", i}, {"name", archive.MonsterTypeNames[i]}});
        WriteJson(out, info);
        return 0;
    }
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
    return 0;
}

int RunExport(TCliRun& run)
{
    // A level, or a map file such as a version from the history.
    run.Arguments.Expect(2);
    // This also selects the tileset of the level or file, which the export is then given.
    run.Game.LoadSource(run.Arguments.Positional[0]);
    run.Game.map->ExportToFile(run.Arguments.Positional[1], run.Game.tileset);
    return 0;
}

int RunImport(TCliRun& run)
{
    run.Arguments.Expect(2);
    TCliGame& game = run.Game;
    // The slot is resolved before the file is read, so a bad number ends the command early. It
    // also opens the game, which attaches the save history to the map that is saved below.
    const int level = game.Level(run.Arguments.Positional[1]);
    // Only a file that starts as a map file, unless the user says to take it as one.
    game.LoadSource(run.Arguments.Positional[0], run.Arguments.Flag("force")
                                                     ? TCliGame::TSignature::Any
                                                     : TCliGame::TSignature::Required);
    // Loading the file selected the file's tileset, so the slot's own has to be looked up in the
    // archive for the comparison.
    const int slotTileset = game.archive.Levels[static_cast<std::size_t>(level)].Tileset;
    // Differing tilesets give a note on err and nothing more: the import goes on and the exit code
    // is still 0.
    if (game.tileset.TilesetIndex != slotTileset)
        run.Err << "zarbo-cli: note: the map file uses tileset " << game.tileset.TilesetIndex
                << ", level slot " << level << " uses tileset " << slotTileset << "\n";
    game.map->SaveToArchive(level, game.archive);
    return 0;
}

namespace {

// A note, as import gives one, when a level lands in a slot the game draws with another
// tileset.
void NoteTileset(TCliRun& run, int level, int slot)
{
    const TArchive& archive = run.Game.archive;
    // The note speaks of one direction only, the level going into the slot, so a swap calls this
    // once each way.
    if (TilesetsDiffer(archive, level, slot))
        run.Err << "zarbo-cli: note: level " << run.Game.LevelLabel(level) << " uses tileset "
                << archive.Levels[static_cast<std::size_t>(level)].Tileset << ", level slot "
                << slot << " uses tileset "
                << archive.Levels[static_cast<std::size_t>(slot)].Tileset << "\n";
}

} // namespace

int RunCopyLevel(TCliRun& run)
{
    run.Arguments.Expect(2);
    TCliGame& game = run.Game;
    const int from = game.Level(run.Arguments.Positional[0]);
    const int to = game.Level(run.Arguments.Positional[1]);
    // Refused before CopyLevel runs, so neither the archive nor the history is touched.
    if (from == to)
        throw ECliFailure("level " + std::to_string(from) +
                          " cannot be copied onto itself: name another slot");
    // Taken before the copy, so that the closing message names the slot as it was when the command
    // started.
    const std::string replaced = game.LevelLabel(to);
    NoteTileset(run, from, to);
    CopyLevel(game.archive, &game.history, from, to);
    run.Out << "Copied level " << game.LevelLabel(from) << " into slot " << replaced
            << "; restore from history takes the level replaced back\n";
    return 0;
}

int RunSwapLevels(TCliRun& run)
{
    run.Arguments.Expect(2);
    TCliGame& game = run.Game;
    const int a = game.Level(run.Arguments.Positional[0]);
    const int b = game.Level(run.Arguments.Positional[1]);
    if (a == b)
        throw ECliFailure("level " + std::to_string(a) +
                          " cannot be swapped with itself: name two different slots");
    // Each level lands in the other's slot, so when the tilesets differ both notes appear. They
    // come before the swap, while the archive still describes the old arrangement.
    NoteTileset(run, a, b);
    NoteTileset(run, b, a);
    SwapLevels(game.archive, &game.history, a, b);
    run.Out << "Swapped levels " << game.LevelLabel(a) << " and " << game.LevelLabel(b)
            << "; each slot's old level is kept in history\n";
    return 0;
}

int RunRender(TCliRun& run)
{
    const TCommandArguments& arguments = run.Arguments;
    arguments.Expect(2);
    TCliGame& game = run.Game;
    // Layers, scale and picture name are all checked before the game is opened, so wrong usage is
    // reported even where there is no game.
    const TDrawOptions show = LayersFrom(arguments);
    const int scale = ScaleFrom(arguments);
    const std::string& picture = arguments.Positional[1];
    ExpectPictureName(picture);
    // LoadSource puts up with a missing game when given a map file; opening it here makes that a
    // failure, since there would be no tiles.
    game.OpenGame(); // the tiles to draw with
    const std::optional<std::string> tilesetText = arguments.Option("tileset");
    // The number is checked before the source is loaded but applied after it, because LoadSource
    // selects the source's own tileset and would undo an earlier choice.
    const std::optional<int> tileset =
        tilesetText ? std::optional<int>(game.Tileset(*tilesetText)) : std::nullopt;
    game.LoadSource(arguments.Positional[0]);
    if (tileset)
        game.tileset.SelectTileset(*tileset);
    game.renderer.SaveMapImage(picture, *game.map, &game.tileset, show, scale);
    return 0;
}

// One picture per level, on every core: each worker has its own archive, tileset and level.
// A level that fails is reported and the others are still written; 1 when any failed.
int RunRenderAll(TCliRun& run)
{
    const TCommandArguments& arguments = run.Arguments;
    arguments.Expect(1);
    const std::string format = arguments.Option("format").value_or("png");
    if (format != "png" && format != "bmp")
        throw ECliUsage("--format is png or bmp");
    const TDrawOptions show = LayersFrom(arguments);
    const int scale = ScaleFrom(arguments);
    const std::string& folder = arguments.Positional[0];
    // This instance supplies the number of levels, and a missing game fails once here instead of
    // once for every level in the workers.
    run.Game.OpenGame();
    CreateFolders(folder);
    const int levels = run.Game.archive.LevelCount();
    // One entry per level, sized before any thread starts. A worker writes only to the entry of
    // the level it took, so no lock is needed, and the report comes out in level order whichever
    // worker finishes first.
    std::vector<std::string> written(static_cast<std::size_t>(levels)),
        failed(static_cast<std::size_t>(levels));
    std::atomic<int> next{0};
    auto work = [&] {
        std::unique_ptr<TCliGame> own;
        // next++ hands each number to exactly one worker. With 3 levels the workers draw 0, 1 and
        // 2 between them, and whoever draws 3 or more stops, so quick levels do not leave a worker
        // idle while others remain.
        for (int level = next++; level < levels; level = next++) {
            const auto slot = static_cast<std::size_t>(level);
            try {
                // Made at the worker's first level and inside the try, so a worker that gets no
                // level opens nothing, and a failure to set up is recorded against that level
                // instead of escaping the thread, which would end the program.
                if (!own)
                    own = std::make_unique<TCliGame>(run.Layout, run.GameFolder);
                // Passing the number as text takes the level path of LoadSource, which opens this
                // worker's own archive the first time.
                own->LoadSource(std::to_string(level));
                const std::string path = WithTrailingSeparator(folder) +
                                         PictureName(level, own->archive.Levels[slot].Name) + "." +
                                         format;
                own->renderer.SaveMapImage(path, *own->map, &own->tileset, show, scale);
                written[slot] = path;
            } catch (const std::exception& error) {
                // The worker goes on to its next level after a failure; the text kept here is what
                // marks the level as failed in the report.
                failed[slot] = error.what();
            }
        }
    };
    // hardware_concurrency may return 0 when the number is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    // Counting starts at 1 because the calling thread works too. With 8 cores and 3 levels two
    // threads are started, three workers in all; with no levels none is started.
    for (unsigned n = 1; n < std::min<unsigned>(cores, static_cast<unsigned>(levels)); ++n)
        workers.emplace_back(work);
    work();
    // All workers must be done before the results are read, and before this function returns,
    // since the lambda refers to its local variables.
    for (std::thread& worker : workers)
        worker.join();
    bool anyFailed = false;
    for (std::size_t level = 0; level < written.size(); ++level) {
        // Written paths go to out and failures to err, so a script reading out gets only pictures
        // that were saved.
        if (!failed[level].empty()) {
            run.Err << "zarbo-cli: level " << level << ": " << failed[level] << "\n";
            anyFailed = true;
        } else {
            run.Out << written[level] << "\n";
        }
    }
    return anyFailed ? 1 : 0;
}

int RunTileset(TCliRun& run)
{
    run.Arguments.Expect(2);
    ExpectPictureName(run.Arguments.Positional[1]);
    TBitmap32 image;
    // Tileset opens the game while the argument is being worked out, so the archive is loaded by
    // the time DecodeTileset runs. The picture is decoded straight from the archive, without
    // selecting a tileset or loading a level.
    run.Game.archive.DecodeTileset(image, run.Game.Tileset(run.Arguments.Positional[0]));
    SaveImageFile(image, run.Arguments.Positional[1]);
    return 0;
}

int RunStats(TCliRun& run)
{
    run.Arguments.Expect(1);
    // A map file can be counted without the game, as LoadSource accepts a missing one for files.
    run.Game.LoadSource(run.Arguments.Positional[0]);
    const TStats& stats = run.Game.map->Stats();
    if (run.Arguments.Flag("json")) {
        WriteJson(run.Out, {{"crystals", stats.Crystals},
                            {"healing_potions", stats.HealingPotions},
                            {"treasures", stats.Treasures},
                            {"silver_keys", stats.SilverKeys},
                            {"gold_keys", stats.GoldKeys},
                            {"monsters", stats.Monsters},
                            {"points", stats.Points}});
        return 0;
    }
    run.Out << "Crystals: " << stats.Crystals << "\nHealingPotions: " << stats.HealingPotions
            << "\nTreasures: " << stats.Treasures << "\nSilverKeys: " << stats.SilverKeys
            << "\nGoldKeys: " << stats.GoldKeys << "\nMonsters: " << stats.Monsters
            << "\nPoints: " << stats.Points << "\n";
    return 0;
}

// Prints every finding of one source, or of every level for "all"; a level that cannot be
// read is an error of that level, and the others are still checked. 1 when any error.
int RunCheck(TCliRun& run)
{
    run.Arguments.Expect(1);
    TCliGame& game = run.Game;
    const std::string& source = run.Arguments.Positional[0];
    // One source is handled as a list of one, so the loop below serves both forms; "all" is
    // replaced by the numbers of all levels.
    std::vector<std::string> sources{source};
    if (source == "all") {
        game.OpenGame();
        sources.clear();
        for (int level = 0; level < game.archive.LevelCount(); ++level)
            sources.push_back(std::to_string(level));
    }
    const bool json = run.Arguments.Flag("json");
    TJson checked = TJson::array();
    bool anyError = false;
    int errors = 0, warnings = 0;
    for (const std::string& each : sources) {
        TJson level{{"source", each}, {"findings", TJson::array()}};
        try {
            game.LoadSource(each);
        } catch (const ECliUsage&) {
            // Wrong usage ends the whole command. This handler has to stand before the general
            // one, which would otherwise count it as a fault of the level.
            throw;
        } catch (const std::exception& error) {
            // With a single source there is nothing left to check, so the failure goes to the
            // caller as it does in the other commands.
            if (source != "all")
                throw;
            if (json)
                level["unreadable"] = error.what();
            else
                run.Out << each << ": error: cannot be read: " << error.what() << "\n";
            // An unreadable level stays in the JSON with an empty findings list and an
            // "unreadable" text, so a script must look at that key before taking no findings as a
            // good result.
            checked.push_back(level);
            anyError = true;
            ++errors;
            continue;
        }
        for (const TLevelFinding& finding : CheckLevel(*game.map)) {
            const bool isError = finding.Grade == TFindingGrade::Error;
            anyError = anyError || isError;
            // The conditional picks the variable itself, not a copy of its value, so the increment
            // lands in errors or warnings.
            ++(isError ? errors : warnings);
            // A negative coordinate means the finding belongs to no one cell; it becomes null in
            // JSON. The plain lines print the text alone.
            if (json)
                level["findings"].push_back({{"grade", isError ? "error" : "warning"},
                                             {"text", finding.Text},
                                             {"x", finding.X >= 0 ? TJson(finding.X) : TJson()},
                                             {"y", finding.Y >= 0 ? TJson(finding.Y) : TJson()}});
            else
                run.Out << each << ": " << (isError ? "error" : "warning") << ": " << finding.Text
                        << "\n";
        }
        checked.push_back(level);
    }
    if (json) {
        WriteJson(run.Out, {{"levels", checked}, {"errors", errors}, {"warnings", warnings}});
        return anyError ? 1 : 0;
    }
    // Adds the plural s for any count but 1, so three levels with one error and no warnings end as
    // "3 levels checked: 1 error, 0 warnings".
    auto counted = [](int count, const char* what) {
        return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
    };
    if (source == "all") // a line says the levels were checked, even when all are clean
        run.Out << counted(static_cast<int>(sources.size()), "level")
                << " checked: " << counted(errors, "error") << ", " << counted(warnings, "warning")
                << "\n";
    // Warnings by themselves leave the exit code at 0, so a script can let them pass and stop only
    // on errors.
    return anyError ? 1 : 0;
}
