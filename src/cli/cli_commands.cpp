/*
 * Turns the words of a zarbo-cli command line into one call of a command function and an exit
 * code. The global folder options are taken out first, then the command name is looked up in a
 * table whose row also says which options and flags the remaining words may use. The parsed
 * arguments, the folder layout, the game and both streams travel to the command in one TCliRun.
 * Failures come back as exceptions, which the outermost function turns into a message on err and
 * exit code 1 or 2.
 */
#include "cli/cli_commands.h"

#include "cli/cli_arguments.h"
#include "cli/cli_command_list.h"
#include "cli/cli_game.h"
#include "game/install_layout.h"
#include "game/paths.h"
#include "zarbo_version.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>

namespace {

// Printed whole in two places: on out for --help, and on err below the message of a usage error.
// The adjacent literals join into one string, so each line carries its own line end. The text is
// not built from the Commands table, so a command or option added there has to be described here
// as well.
constexpr const char* Usage =
    "Usage: zarbo-cli [--program-folder DIR] [--game-folder DIR] COMMAND ...\n"
    "       zarbo-cli --help | --version\n"
    "  info, stats, check, find, diff and history take --json: one JSON document instead of\n"
    "  lines, for scripts.\n"
    "  A level is named by its number (decimal digits), anything else names a file; \"--\"\n"
    "  ends the options, so the words after it are never taken for one.\n"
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
    "  import IN.zmm LEVEL [--force] save a map file into a level slot of the archive; a file\n"
    "                                that does not start as a map file (\"ZMM\") is refused\n"
    "                                unless --force\n"
    "  copy-level FROM TO            copy level FROM into slot TO, which is replaced; the\n"
    "                                level replaced is kept in ZARBO.history\n"
    "  swap-levels A B               exchange the levels of slots A and B, each kept in\n"
    "                                ZARBO.history first; names and tilesets stay with the\n"
    "                                slots\n"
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
    "  merge BASE OURS THEIRS [-o OUT] [--theirs]\n"
    "                                three-way merge of archives or of map files: levels\n"
    "                                changed on both sides cell by cell, objects whole; the\n"
    "                                result replaces OUT (default OURS); a conflict keeps ours\n"
    "                                (--theirs: theirs) and is listed; exit 0 merged, 1 with\n"
    "                                conflicts, 2 on an error; as git's merge driver, put\n"
    "                                *.DAT merge=zarbo in .gitattributes and run git config\n"
    "                                merge.zarbo.driver \"zarbo-cli merge %O %A %B\"\n"
    "  make-demo DIR [--force]       write the demo game into DIR, and its version profile and\n"
    "                                tile information into the program folder (for an\n"
    "                                installed copy ~/.local/share/zarbo-editor) where they\n"
    "                                are missing; a DIR that holds a game is refused unless\n"
    "                                --force, which first moves that game aside\n";

// Ties a command name to its function and to the names ParseCommandArguments accepts for it, so
// the function runs only after the words have passed that test.
struct TCliCommand
{
    const char* Name;
    // The result is the exit code of the command and passes unchanged through Run and RunZarboCli.
    int (*Run)(TCliRun& run);
    // Names stand without dashes. A one-letter name, such as "o" of merge, is accepted both as
    // "-o" and as "--o".
    std::set<std::string> Options; // each with a value
    std::set<std::string> Flags;
};

// The search stops at the first match, so names must stay unique. With the row of find, "find all
// bg=3 --tileset 2 --json" gives the positional arguments "all" and "bg=3", the option tileset
// with value "2" and the flag json. The two global folder options have no place in these rows,
// because Run removes them before the rest is parsed.
const TCliCommand Commands[] = {
    {"info", RunInfo, {}, {"json"}},
    {"export", RunExport, {}, {}},
    {"import", RunImport, {}, {"force"}},
    {"copy-level", RunCopyLevel, {}, {}},
    {"swap-levels", RunSwapLevels, {}, {}},
    {"render", RunRender, {"layers", "tileset", "scale"}, {}},
    {"render-all", RunRenderAll, {"layers", "scale", "format"}, {}},
    {"tileset", RunTileset, {}, {}},
    {"stats", RunStats, {}, {"json"}},
    {"check", RunCheck, {}, {"json"}},
    {"find", RunFind, {"tileset"}, {"json"}},
    {"replace", RunReplace, {"tileset"}, {"dry-run"}},
    {"remap", RunRemap, {}, {"dry-run"}},
    {"history", RunHistory, {}, {"json"}},
    {"diff", RunDiff, {}, {"stat", "json"}},
    {"textconv", RunTextconv, {}, {}},
    {"merge", RunMerge, {"o"}, {"theirs"}},
    {"thumbnail", RunThumbnail, {}, {}},
    {"make-demo", RunMakeDemo, {}, {"force"}},
};

// Checks the whole command line before it chooses a layout or creates the game object, so wrong
// usage ends in ECliUsage without touching either. Nothing is caught here; the caller turns
// exceptions into messages.
int Run(const std::vector<std::string>& all, std::ostream& out, std::ostream& err)
{
    // These two count only as the very first word: "info --help" goes on to ParseCommandArguments,
    // which refuses it as an unknown option.
    if (!all.empty() && (all[0] == "--help" || all[0] == "--version")) {
        if (all.size() > 1)
            throw ECliUsage(all[0] + " takes no arguments");
        if (all[0] == "--help")
            out << Usage;
        else
            out << "zarbo-cli " << ZarboVersion << "\n";
        return 0;
    }
    // The two global options may stand anywhere before "--": before the command or among its
    // arguments.
    std::optional<std::string> programFolder, gameFolder;
    // The words left once the global options are gone, in the order typed: the command, then its
    // arguments.
    std::vector<std::string> rest;
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (*it == "--") {
            // The "--" is copied along with what follows, because ParseCommandArguments must see
            // it to stop looking for options. A "--game-folder" behind it thus stays an ordinary
            // word.
            rest.insert(rest.end(), it, all.end());
            break;
        }
        if (*it != "--program-folder" && *it != "--game-folder") {
            rest.push_back(*it);
            continue;
        }
        // The end is tested first, so the next word is read only if there is one. An empty folder
        // name counts as a missing one. When an option is given twice, the last folder replaces
        // the earlier one.
        if (it + 1 == all.end() || (it + 1)->empty())
            throw ECliUsage(*it + " needs a folder");
        (*it == "--program-folder" ? programFolder.emplace() : gameFolder.emplace()) = *(it + 1);
        // Steps over the folder just taken, which would otherwise land in rest and be read as the
        // command or an argument.
        ++it;
    }
    if (!rest.empty() && rest.front() == "--") {
        // Options ended before the command: none of its arguments is one either.
        rest.erase(rest.begin());
        // The marker moves behind the command: "-- info x" becomes "info -- x", so the command is
        // still found at the front. A "--" standing alone leaves rest empty and ends in "no
        // command" below.
        if (!rest.empty())
            rest.insert(rest.begin() + 1, "--");
    }
    // Must come before the reads of rest.front() and rest[0], which need at least one word.
    if (rest.empty())
        throw ECliUsage("no command");
    // Options of a command have to follow its name, so "--json info" ends here. So does
    // "--game-folder DIR --help", since --help is no longer the first word.
    if (rest.front().starts_with("--"))
        throw ECliUsage("unknown option " + rest.front());
    // rest[0] is a std::string, so this compares the text and not the pointer in Name. The match
    // is exact: abbreviations and other letter case are not found.
    const auto command =
        std::find_if(std::begin(Commands), std::end(Commands),
                     [&](const TCliCommand& each) { return each.Name == rest[0]; });
    if (command == std::end(Commands))
        throw ECliUsage("unknown command " + rest[0]);
    // The command word itself is left out, so Positional starts with the first real argument and
    // the counts given to Expect do not include the command.
    const TCommandArguments arguments = ParseCommandArguments(
        std::vector<std::string>(rest.begin() + 1, rest.end()), command->Options, command->Flags);

    // A folder named on the command line holds everything; else where this copy keeps its files.
    const TInstallLayout layout =
        programFolder ? PortableLayout(*programFolder) : ChooseInstallLayout(ExecutableFolder());
    TCliGame game(layout, gameFolder);
    // Holds references to the locals above, which live until the command returns; a command must
    // not keep the run or its members for later use.
    TCliRun run{layout, gameFolder, game, arguments, out, err};
    return command->Run(run);
}

} // namespace

// Runs one command line and reports standard exceptions as a line on err, so the caller only has
// an exit code to pass on.
int RunZarboCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    // Handlers are tried from top to bottom, and the first two types both derive from
    // std::exception. The general handler must stay last: placed earlier, it would take usage
    // errors too and return 1 without the usage text.
    try {
        return Run(arguments, out, err);
    } catch (const std::filesystem::filesystem_error& error) {
        // What the library says names the call; the user wants the folder and the reason.
        err << "zarbo-cli: cannot create or use the folder " << error.path1().string() << ": "
            << error.code().message() << "\n";
        return 1;
    } catch (const ECliUsage& error) {
        // Goes to err, so a script that reads out does not get the usage text mixed into its data.
        err << "zarbo-cli: " << error.what() << "\n" << Usage;
        return 2;
    } catch (const std::exception& error) {
        // ECliFailure arrives here, as do other standard exceptions such as std::bad_alloc: the
        // message alone is shown, since the usage text would not help.
        err << "zarbo-cli: " << error.what() << "\n";
        return 1;
    }
}
