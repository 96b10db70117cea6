// The Python module "zarbo": the game's levels through the same operations the editor uses.
// A thin binding: every change goes through the level model's one write path, every save
// through its locked, all-or-nothing, history-keeping update.
#include "cli/cli_arguments.h"
#include "gfx/errors.h"
#include "level/find_replace.h"
#include "level/level_slots.h"
#include "level/object_names.h"
#include "script_game.h"
#include "script_level.h"

#include <cstdlib>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <zarbo_version.h>

namespace py = pybind11;

namespace {

using TGamePtr = std::shared_ptr<TScriptGame>;
using TLevelPtr = std::shared_ptr<TScriptLevel>;

// One cell: its three tiles and its function code.
struct TScriptCell
{
    // Plain copies of the map's values, so a Cell that a script keeps does not change when the
    // level is edited later.
    int Background, Foreground, Hidden, Code;
};

struct TScriptFinding
{
    std::string Grade, Text;
    // Empty when the finding names no cell; pybind11 hands an empty optional to Python as None.
    std::optional<int> X, Y;
};

py::object Position(std::uint16_t position, bool placed)
{
    // None rather than a decoded cell, so a script cannot take an unused record for a real
    // position.
    if (!placed)
        return py::none();
    return py::make_tuple(PositionX(position), PositionY(position));
}

py::object Area(int x1, int y1, int x2, int y2, bool set)
{
    if (!set)
        return py::none();
    // Two corners, not a corner and a size, in the order set_switch_target() and set_wall_target()
    // take them.
    return py::make_tuple(x1, y1, x2, y2);
}

TCodeKind WallKind(const std::string& kind)
{
    // Any other word throws, so a caller that tests only for ckInsertWall may treat the rest as
    // ckRemoveWall.
    if (kind == "insert")
        return ckInsertWall;
    if (kind == "remove")
        return ckRemoveWall;
    throw std::invalid_argument("a wall trigger is \"insert\" or \"remove\", not \"" + kind + "\"");
}

// Runs an operation on the level's cells after checking each cell it names.
void CheckRectangle(const TScriptLevel& level, int x, int y, int width, int height)
{
    // The sizes come first: a width of 0 at x 5 would make 4 the last column, a cell inside the
    // level, and slip past the corner checks below.
    if (width < 1 || height < 1)
        throw std::out_of_range("a rectangle is at least 1 x 1, not " + std::to_string(width) +
                                " x " + std::to_string(height));
    level.CheckCell(x, y);
    // Two corners are enough, as all other cells lie between them. From x 238 a width of 2 ends at
    // column 239 and passes, while a width of 3 ends at 240 and throws.
    level.CheckCell(x + width - 1, y + height - 1);
}

py::list Teleports(const TLevelRecords& records)
{
    py::list list;
    // Unused records are listed too, so an entry's index in the list equals its number, the one
    // place_teleport() takes.
    for (std::size_t n = 0; n < records.Teleports.size(); ++n) {
        const TTeleport& each = records.Teleports[n];
        py::dict entry;
        entry["number"] = n;
        // A stored position of 0 means that this end is not placed. Each end is judged on its own,
        // so a teleport can show a start and no target.
        entry["start"] = Position(each.StartPos, each.StartPos != 0);
        entry["target"] = Position(each.TargetPos, each.TargetPos != 0);
        list.append(entry);
    }
    return list;
}

// Each switch with the state its cell shows, as the Objects page lists it.
py::list SwitchGroups(const TMap& map)
{
    const TLevelRecords& records = map.Records();
    py::list list;
    for (std::size_t n = 0; n < records.SwitchGroups.size(); ++n) {
        const TSwitchGroup& group = records.SwitchGroups[n];
        py::list switches;
        // InLevel() is asked before Cell(), so a stored position outside the grid is left out
        // instead of looked up. Free slots are left out as well, which makes an index in this list
        // a rank among the listed switches: with only slots 0 and 2 in use, slot 2 comes out at
        // index 1. The state comes from the cell's background tile, not from the record, and
        // anything but SwitchUpTile reads as "down".
        for (std::size_t slot = 0; slot < group.SwitchPos.size(); ++slot)
            if (const std::uint16_t at = group.SwitchPos[slot];
                at != FreeSlot && map.InLevel(PositionX(at), PositionY(at)))
                switches.append(py::make_tuple(PositionX(at), PositionY(at),
                                               map.Cell(PositionX(at), PositionY(at)).Background ==
                                                       records.Properties.SwitchUpTile
                                                   ? "up"
                                                   : "down"));
        py::dict entry;
        entry["number"] = n;
        // The 1 is what set_switch_target() passes for inserts_walls; any other stored value reads
        // as False.
        entry["inserts_walls"] = group.SwitchType == 1;
        entry["switches"] = switches;
        // A first corner of (0, 0) stands for no target: 0, 1, 5, 5 is given as an area, while 0,
        // 0, 5, 5 comes out as None.
        entry["target"] = Area(group.TargetX1, group.TargetY1, group.TargetX2, group.TargetY2,
                               group.TargetX1 != 0 || group.TargetY1 != 0);
        list.append(entry);
    }
    return list;
}

py::list Walls(const std::array<TWallTrigger, 25>& walls)
{
    py::list list;
    // Serves the insert and the remove table alike, as both are 25 records of one type. The number
    // is the one place_wall_trigger() and set_wall_target() take together with the matching kind.
    for (std::size_t n = 0; n < walls.size(); ++n) {
        const TWallTrigger& wall = walls[n];
        py::dict entry;
        entry["number"] = n;
        entry["key"] = wall.KeyType;
        entry["trigger_tile"] = wall.TriggerTile;
        // No target is stored in one of two ways here: FreeSlot in TargetX1, or a first corner of
        // (0, 0).
        entry["target"] =
            Area(wall.TargetX1, wall.TargetY1, wall.TargetX2, wall.TargetY2,
                 wall.TargetX1 != FreeSlot && (wall.TargetX1 != 0 || wall.TargetY1 != 0));
        list.append(entry);
    }
    return list;
}

py::list MonsterTypes(const TLevelRecords& records)
{
    py::list list;
    for (std::size_t n = 0; n < records.MonsterTypes.size(); ++n) {
        const TMonsterType& type = records.MonsterTypes[n];
        py::dict entry;
        entry["number"] = n;
        // The sprite set alone decides whether a type is in use. The other fields are passed on
        // for an unused type as well, so a script has to look at "used" before it relies on them.
        entry["used"] = type.SpriteSet != FreeSlot;
        entry["sprite_set"] = type.SpriteSet;
        entry["health"] = type.Health;
        entry["shoots"] = type.ShootsProjectiles != 0;
        list.append(entry);
    }
    return list;
}

py::list MonsterTriggers(const TLevelRecords& records)
{
    py::list list;
    for (std::size_t n = 0; n < records.MonsterTriggers.size(); ++n) {
        const TMonsterTrigger& trigger = records.MonsterTriggers[n];
        py::list monsters;
        // MonsterType and MonsterPos run in parallel: one slot index gives a monster's type and
        // its cell. FreeSlot in the type marks the slot as empty, and its position is then not
        // read.
        for (std::size_t slot = 0; slot < trigger.MonsterType.size(); ++slot)
            if (trigger.MonsterType[slot] != FreeSlot)
                monsters.append(py::make_tuple(PositionX(trigger.MonsterPos[slot]),
                                               PositionY(trigger.MonsterPos[slot]),
                                               trigger.MonsterType[slot]));
        // A trigger without monsters still gets its entry, with an empty list, so the index in the
        // outer list stays the trigger's number.
        py::dict entry;
        entry["number"] = n;
        entry["monsters"] = monsters;
        list.append(entry);
    }
    return list;
}

py::list Messages(const TScriptLevel& level)
{
    py::list list;
    const auto& messages = level.Map().Records().Messages;
    for (std::size_t n = 0; n < messages.size(); ++n) {
        py::dict entry;
        entry["number"] = n;
        // FreeSlot in X alone marks a message that is not placed. Both branches are wrapped in
        // py::object because the conditional operator needs one common type, and py::none and
        // py::tuple are different classes.
        entry["position"] = messages[n].X == FreeSlot
                                ? py::object(py::none())
                                : py::object(py::make_tuple(messages[n].X, messages[n].Y));
        // Read through MessageText(), so the text here is the same as message(n) returns, also for
        // a message that is not placed.
        entry["text"] = level.MessageText(static_cast<int>(n));
        list.append(entry);
    }
    return list;
}

std::vector<int> LevelsOf(const TScriptGame& game, const py::object& levels, const TFindWhat& what)
{
    // Without a choice by the script, the levels follow from what is looked for. The -1 stands
    // where remap() passes a tileset number.
    if (levels.is_none())
        return LevelsToSearch(game.Core.archive, what, -1);
    std::vector<int> chosen;
    // A single number becomes a list of one, so levels=3 and levels=[3] mean the same.
    if (py::isinstance<py::int_>(levels))
        chosen.push_back(levels.cast<int>());
    else
        chosen = levels.cast<std::vector<int>>();
    // All numbers are checked before the list is handed on, so one wrong number refuses the whole
    // call before any level is searched or changed. An empty list passes and stays empty.
    for (const int level : chosen)
        game.CheckedLevel(level);
    return chosen;
}

py::list ChangeSummary(const TLevelsChange& change)
{
    py::list list;
    for (const TLevelChange& level : change.Levels)
        list.append(py::make_tuple(level.Level, level.Count.Changed, level.Count.Skipped,
                                   level.Count.FirstSkipReason));
    return list;
}

TLevelsChange Change(TScriptGame& game, const std::vector<int>& levels,
                     const std::function<TReplaceCount(TMap&)>& change, bool dryRun)
{
    TCliGame& core = game.Core;
    // The common path of replace() and remap(), which differ only in the levels they choose and
    // the change they pass. Item tiles are looked up by tileset number for each request, since the
    // levels of one run may be drawn with different tilesets.
    return ChangeLevels(
        core.archive, levels, change, *core.map,
        [&core](int tileset) { return core.tileset.ItemTilesOf(tileset); }, dryRun);
}

} // namespace

PYBIND11_MODULE(zarbo, module)
{
    module.doc() =
        "The levels of a Zarbo Mirel game, through the editor's own operations.\n\n"
        "    game = zarbo.Game('/path/to/game')\n"
        "    level = game.level(3)\n"
        "    level.paint(0, 0, 240, 1, layer=0, tile=12)\n"
        "    level.save()\n\n"
        "Cells are (x, y) with x 0 to 239 and y 0 to 59; layers are 0 background, 1 foreground\n"
        "and 2 hidden. Every change is one undo step of the level, as in the editor; save()\n"
        "writes the level into its slot all or nothing and keeps the slot's previous content in\n"
        "the game's save history. Arguments outside the level or the game raise ValueError, files\n"
        "that cannot be read or written OSError, and a slot another program changed since the\n"
        "level was read SlotChangedError.";
    module.attr("__version__") = ZarboVersion;
    // The names keep the order of ItemInfo, so an index into ITEMS is the item number place_item()
    // expects. The lambda is called on the spot, so the list is built once, on import.
    module.attr("ITEMS") = [] {
        std::vector<std::string> names;
        for (const TItemInfo& item : ItemInfo)
            names.emplace_back(item.Name);
        return names;
    }();

    // Static because the translator below is a lambda without captures and runs long after this
    // function has returned. With RuntimeError as its base, a script that catches RuntimeError
    // catches this one too.
    static py::exception<ESlotChangedOnDisk> slotChanged(module, "SlotChangedError",
                                                         PyExc_RuntimeError);
    // The handlers are tried from the top, so a changed slot gets its own Python class before the
    // general file errors are considered. An exception that no handler names leaves the
    // translator, and pybind11 goes on to its own rules, which turn std::invalid_argument into
    // ValueError and std::logic_error into RuntimeError.
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown)
                std::rethrow_exception(thrown);
        } catch (const ESlotChangedOnDisk& error) {
            slotChanged(error.what());
        } catch (const EInOutError& error) {
            PyErr_SetString(PyExc_OSError, error.what());
        } catch (const ECliFailure& error) {
            PyErr_SetString(PyExc_OSError, error.what());
        } catch (const std::out_of_range& error) {
            // Left to itself pybind11 would raise IndexError here, but the range checks of this
            // module promise ValueError.
            PyErr_SetString(PyExc_ValueError, error.what());
        }
    });

    module.def(
        "editor_level",
        []() {
            // getenv() gives null for a variable that is not set; an empty one is treated the same
            // way.
            const char* level = std::getenv("ZARBO_LEVEL");
            if (!level || !*level)
                throw std::logic_error("editor_level() is for scripts the editor runs (Map > Run "
                                       "script...): ZARBO_LEVEL names no level");
            // Stays null when no game folder is named. The level still loads then, but without a
            // game's tiles or save history.
            TGamePtr game;
            if (const char* folder = std::getenv("ZARBO_GAME_FOLDER"); folder && *folder) {
                // An unset or empty program folder becomes nullopt, which makes TScriptGame fall
                // back on DefaultExecutableFolder().
                const char* program = std::getenv("ZARBO_PROGRAM_FOLDER");
                game = std::make_shared<TScriptGame>(
                    folder,
                    program && *program ? std::optional<std::string>(program) : std::nullopt);
            }
            // The variable holds the path of a map file, not a slot number. So save() refuses this
            // level, and write() without a name goes back to the same path, where the editor's
            // copy came from.
            return TScriptLevel::FromFile(level, game);
        },
        "The level open in the editor, for a script the editor runs (Map > Run script...). Change\n"
        "it, then hand it back with level.write(): the editor takes the changes as one undo step.");

    py::class_<TScriptCell>(module, "Cell", "A cell: its three tiles and its function code.")
        .def_readonly("background", &TScriptCell::Background)
        .def_readonly("foreground", &TScriptCell::Foreground)
        .def_readonly("hidden", &TScriptCell::Hidden)
        .def_readonly("code", &TScriptCell::Code)
        .def("__iter__",
             [](const TScriptCell& cell) {
                 // Lets a script unpack a cell, as in bg, fg, hidden, code = level[x, y]. The
                 // iterator holds its own reference to the tuple, so it does not depend on the
                 // Cell staying alive.
                 return py::iter(
                     py::make_tuple(cell.Background, cell.Foreground, cell.Hidden, cell.Code));
             })
        .def("__eq__",
             [](const TScriptCell& a, const TScriptCell& b) {
                 return a.Background == b.Background && a.Foreground == b.Foreground &&
                        a.Hidden == b.Hidden && a.Code == b.Code;
             })
        .def("__repr__", [](const TScriptCell& cell) {
            // Meant for reading only: Cell is bound without a constructor, so a script cannot
            // build one from this text.
            return "Cell(background=" + std::to_string(cell.Background) +
                   ", foreground=" + std::to_string(cell.Foreground) +
                   ", hidden=" + std::to_string(cell.Hidden) +
                   ", code=" + std::to_string(cell.Code) + ")";
        });

    py::class_<TScriptFinding>(module, "Finding", "One finding of the level check.")
        .def_readonly("grade", &TScriptFinding::Grade, "\"error\" or \"warning\"")
        .def_readonly("text", &TScriptFinding::Text)
        .def_readonly("x", &TScriptFinding::X, "the cell to look at, or None")
        .def_readonly("y", &TScriptFinding::Y)
        .def("__repr__",
             [](const TScriptFinding& finding) { return finding.Grade + ": " + finding.Text; });

    py::class_<TScriptGame, TGamePtr>(
        module, "Game",
        "A game: the archive ZARBO.DAT in game_folder, read with the version profiles and tile\n"
        "information of program_folder (by default the editor's own).")
        .def(py::init([](const std::string& gameFolder, std::optional<std::string> programFolder) {
                 // Held by shared_ptr because each level made from the game keeps one as well: a
                 // script may drop its Game and go on using the level.
                 return std::make_shared<TScriptGame>(gameFolder, programFolder);
             }),
             py::arg("game_folder"), py::arg("program_folder") = py::none())
        .def_property_readonly(
            "version", [](const TScriptGame& game) { return game.Core.archive.VersionName; },
            "The game version, recognised by the archive's size.")
        .def_property_readonly(
            "levels",
            [](const TScriptGame& game) {
                // Built anew on each access, so a list the script keeps is a snapshot. The first
                // value of each tuple is the number that level(), find() and replace() take.
                py::list levels;
                const TArchive& archive = game.Core.archive;
                for (int n = 0; n < archive.LevelCount(); ++n) {
                    const TLevelInfo& info = archive.Levels[static_cast<std::size_t>(n)];
                    levels.append(py::make_tuple(n, info.Name, info.Tileset));
                }
                return levels;
            },
            "The level slots as (number, name, tileset).")
        .def_property_readonly(
            "tilesets",
            [](const TScriptGame& game) {
                // A name's index is the tileset number that remap() takes and that the "levels"
                // tuples carry.
                std::vector<std::string> names;
                for (const TTilesetInfo& tileset : game.Core.archive.Tilesets)
                    names.push_back(tileset.Name);
                return names;
            },
            "The tilesets' names, by number.")
        .def(
            "level",
            [](const TGamePtr& game, int number) { return TScriptLevel::FromSlot(game, number); },
            py::arg("number"), "The level in slot number, read from the archive.")
        .def(
            "find",
            [](const TGamePtr& game, const std::string& what, const py::object& levels) {
                // Parsed before LevelsOf() is called, which needs the result to choose the levels
                // when the script names none.
                const TFindWhat found = ParseFindWhat(what);
                py::list matches;
                for (const auto& [level, cells] :
                     FindInLevels(game->Core.archive, LevelsOf(*game, levels, found), found))
                    for (const TMatch& match : cells)
                        matches.append(py::make_tuple(level, match.X, match.Y,
                                                      match.Layer == TFindLayer::Any
                                                          ? py::object(py::none())
                                                          : py::cast(LayerName(match.Layer))));
                return matches;
            },
            py::arg("what"), py::arg("levels") = py::none(),
            "The cells that hold what, as zarbo-cli find names it (\"bg=12\", \"tile=3\",\n"
            "\"item=0\", \"monster=2\", \"kind=teleport\", ...), in the levels given (a number or\n"
            "a list; by default every level that can hold it), as (level, x, y, layer).")
        .def(
            "replace",
            [](const TGamePtr& game, const std::string& what, const std::string& with,
               const py::object& levels, bool dryRun) {
                // Both texts are parsed and compared before Change() runs, so a pair that does not
                // go together is refused with no level touched.
                const TFindWhat found = ParseFindWhat(what);
                const TReplaceWith put = ParseReplaceWith(with);
                if (found.IsTile() != put.IsTile)
                    throw std::invalid_argument(
                        "a tile is replaced by a tile (tile=N), an object by an object");
                return ChangeSummary(Change(
                    *game, LevelsOf(*game, levels, found),
                    [&](TMap& map) { return ReplaceInMap(map, found, put); }, dryRun));
            },
            py::arg("what"), py::arg("with_"), py::arg("levels") = py::none(),
            py::arg("dry_run") = false,
            "Puts with_ (\"tile=N\", \"code=N\", \"item=N\", \"monster=N\" or \"none\") in every\n"
            "match, as zarbo-cli replace does; the levels are written all or nothing. Returns\n"
            "(level, changed, skipped, first reason skipped) for each level changed.")
        .def(
            "remap",
            [](const TGamePtr& game, int tileset, const py::object& table, bool dryRun) {
                // Checked although no tileset is drawn with here: the number only selects levels,
                // and one the game lacks would otherwise just match none of them.
                game->CheckedTileset(tileset);
                // Starting from the identity, a dict needs to name only the tiles that move; all
                // others keep their number.
                TTileRemap remap = IdentityRemap();
                if (py::isinstance<py::str>(table)) {
                    remap = ParseRemapTable(table.cast<std::string>());
                } else {
                    // Each pair fills the entry of its old number, so {12: 13, 13: 12} sets
                    // remap[12] to 13 and remap[13] to 12. That is a swap, and no pair feeds into
                    // the next.
                    for (const auto& [from, to] : table.cast<std::map<int, int>>()) {
                        TScriptLevel::CheckTile(from);
                        TScriptLevel::CheckTile(to);
                        // Both numbers have been checked by now: from is an index into the table,
                        // and the cast would cut a to of 300 down to 44.
                        remap[static_cast<std::size_t>(from)] = static_cast<std::uint8_t>(to);
                    }
                }
                // The search for a tile on any layer serves here to list levels, narrowed to those
                // drawn with the given tileset. Every such level is then handed to RemapInMap()
                // with the same table.
                return ChangeSummary(Change(
                    *game,
                    LevelsToSearch(game->Core.archive, TFindWhat::TileOn(TFindLayer::Any, 0),
                                   tileset),
                    [&remap](TMap& map) { return RemapInMap(map, remap); }, dryRun));
            },
            py::arg("tileset"), py::arg("table"), py::arg("dry_run") = false,
            "Renumbers the tiles of every level drawn with tileset: table is a dict {old: new}\n"
            "or the text of a remap file (\"old new\" lines), each layer on its own.");

    py::class_<TScriptLevel, TLevelPtr>(
        module, "Level",
        "A level: 240 x 60 cells and its object tables. Every change is one undo step.")
        .def_static(
            "read",
            [](const std::string& path, TGamePtr game) {
                // A null game is accepted here, unlike in Game.level(): UseTileset() then returns
                // early and the map keeps item tiles 0.
                return TScriptLevel::FromFile(path, game);
            },
            py::arg("path"), py::arg("game") = nullptr,
            "A map file (.zmm); with a game its items are drawn with the game's tiles.")
        .def_property_readonly("number", &TScriptLevel::Slot,
                               "The slot it came from, or None for a map file.")
        .def_property_readonly("tileset", &TScriptLevel::Tileset)
        .def(
            "__getitem__",
            [](const TScriptLevel& level, std::pair<int, int> cell) {
                // Python passes level[x, y] as one tuple, which pybind11 turns into the pair.
                // Negative numbers do not count from the end as in a list; the check refuses them.
                level.CheckCell(cell.first, cell.second);
                const TMapCell& each = level.Map().Cell(cell.first, cell.second);
                // The values are copied into a new Cell whose fields are read-only, so a tile is
                // changed through set_tile() and not through the Cell.
                return TScriptCell{each.Background, each.Foreground, each.Hidden,
                                   each.FunctionCode};
            },
            "level[x, y]: the cell's three tiles and its code.")
        .def(
            "tile",
            [](const TScriptLevel& level, int x, int y, int layer) {
                level.CheckCell(x, y);
                // Has to come before the cast, which would accept a number that names no layer.
                TScriptLevel::CheckLayer(layer);
                return static_cast<int>(level.Map().Cell(x, y).Tile(static_cast<TLayer>(layer)));
            },
            py::arg("x"), py::arg("y"), py::arg("layer"))
        .def(
            "set_tile",
            [](TScriptLevel& level, int x, int y, int layer, int tile) {
                // The arguments arrive as int so that the checks see the full value; cast first, a
                // tile of 256 would pass as 0.
                level.CheckCell(x, y);
                TScriptLevel::CheckLayer(layer);
                TScriptLevel::CheckTile(tile);
                // An area of 1 x 1, so a single cell goes through the same map operation as
                // paint() and follows the same rules for objects.
                level.Map().PaintArea(x, y, 1, 1, static_cast<TLayer>(layer),
                                      static_cast<std::uint8_t>(tile));
            },
            py::arg("x"), py::arg("y"), py::arg("layer"), py::arg("tile"),
            "Paints one cell's tile (255 erases it); painting the background removes the cell's\n"
            "object, as in the editor.")
        .def(
            "paint",
            [](TScriptLevel& level, int x, int y, int width, int height, int layer, int tile) {
                // A rectangle that reaches over the edge is refused, not clipped, so a script is
                // told of a wrong size instead of getting a smaller area.
                CheckRectangle(level, x, y, width, height);
                TScriptLevel::CheckLayer(layer);
                TScriptLevel::CheckTile(tile);
                level.Map().PaintArea(x, y, width, height, static_cast<TLayer>(layer),
                                      static_cast<std::uint8_t>(tile));
            },
            py::arg("x"), py::arg("y"), py::arg("width"), py::arg("height"), py::arg("layer"),
            py::arg("tile"), "Paints a rectangle of cells with one tile (255 erases).")
        .def(
            "fill",
            [](TScriptLevel& level, int x, int y, int layer, int tile) {
                // The starting cell is the only one the script names, so it is the only one to
                // check.
                level.CheckCell(x, y);
                TScriptLevel::CheckLayer(layer);
                TScriptLevel::CheckTile(tile);
                level.Map().FloodFill(x, y, static_cast<TLayer>(layer),
                                      static_cast<std::uint8_t>(tile));
            },
            py::arg("x"), py::arg("y"), py::arg("layer"), py::arg("tile"),
            "Flood fills the region of equal tiles around (x, y) on the layer.")
        .def(
            "set_pattern",
            [](TScriptLevel& level, const std::vector<std::vector<int>>& rows) {
                // The order of the tests matters: rows[0] is read only once rows is known to have
                // a first row. The limit of 8 keeps both indexes of the Tiles writes below within
                // 0 to 7.
                if (rows.empty() || rows.size() > 8 || rows[0].empty() || rows[0].size() > 8)
                    throw std::out_of_range("a pattern is 1 to 8 rows of 1 to 8 tiles");
                // Zeroed first, so entries beyond Width and Height hold 0 and not leftover memory.
                TPattern pattern{};
                pattern.Height = static_cast<std::uint16_t>(rows.size());
                pattern.Width = static_cast<std::uint16_t>(rows[0].size());
                for (std::size_t row = 0; row < rows.size(); ++row) {
                    // Width is taken from the first row alone, so a row of another length would
                    // leave gaps or write beyond the declared width.
                    if (rows[row].size() != rows[0].size())
                        throw std::out_of_range("every row of a pattern is as long as the first");
                    for (std::size_t column = 0; column < rows[row].size(); ++column) {
                        TScriptLevel::CheckTile(rows[row][column]);
                        // Tiles is indexed by column first, the script's lists by row first. The
                        // rows [[1, 2, 3], [4, 5, 6]] give Width 3, Height 2, Tiles[2][0] = 3 and
                        // Tiles[0][1] = 4.
                        pattern.Tiles[column][row] = static_cast<std::uint8_t>(rows[row][column]);
                    }
                }
                // Reached only when all rows have passed, so a refused pattern leaves the one set
                // before in place.
                level.Map().SetPattern(pattern);
            },
            py::arg("rows"),
            "The pattern paint_pattern() paints: rows of tiles, repeated over the level from (0, "
            "0).")
        .def(
            "paint_pattern",
            [](TScriptLevel& level, int x, int y, int width, int height, int layer) {
                CheckRectangle(level, x, y, width, height);
                TScriptLevel::CheckLayer(layer);
                // PatternTile goes in place of a tile number and makes PaintArea() take its tiles
                // from the map's pattern, so set_pattern() comes first. No tile comes from the
                // script, hence no CheckTile().
                level.Map().PaintArea(x, y, width, height, static_cast<TLayer>(layer), PatternTile);
            },
            py::arg("x"), py::arg("y"), py::arg("width"), py::arg("height"), py::arg("layer"))
        .def(
            "place_item",
            [](TScriptLevel& level, int x, int y, int item) {
                level.CheckCell(x, y);
                // The limit is the size of the table ITEMS is built from, so the list and this
                // check stay in step when the table grows.
                TScriptLevel::CheckNumber(item, static_cast<int>(ItemInfo.size()), "item");
                level.Map().PlaceItem(x, y, item);
            },
            py::arg("x"), py::arg("y"), py::arg("item"),
            "Places an item: its number in zarbo.ITEMS (0 ruby ... 13 lava).")
        .def_property(
            "start",
            [](const TScriptLevel& level) {
                return py::make_tuple(level.Map().Records().Header.StartX,
                                      level.Map().Records().Header.StartY);
            },
            [](TScriptLevel& level, std::pair<int, int> cell) {
                // Python passes the assigned tuple as one pair, and a cell outside the level
                // throws before the start is moved.
                level.CheckCell(cell.first, cell.second);
                level.Map().SetStartPosition(cell.first, cell.second);
            },
            "The start position (x, y); set it to move the player's start.")
        .def(
            "place_teleport",
            [](TScriptLevel& level, int number, int x, int y, const std::string& end) {
                level.CheckCell(x, y);
                TScriptLevel::CheckNumber(number, 10, "teleport");
                // Tested here because the conditional below would take any word other than "start"
                // for the target.
                if (end != "start" && end != "target")
                    throw std::invalid_argument("a teleport's end is \"start\" or \"target\"");
                // The last argument selects the end, 0 for the start and 1 for the target, so a
                // complete teleport takes two calls with the same number.
                level.Map().PlaceObject(x, y, ckTeleport, number, end == "start" ? 0 : 1);
            },
            py::arg("number"), py::arg("x"), py::arg("y"), py::arg("end") = "start")
        .def(
            "place_switch",
            [](TScriptLevel& level, int group, int x, int y, bool up) {
                level.CheckCell(x, y);
                TScriptLevel::CheckNumber(group, 23, "switch group");
                // For a switch the last argument is its state, 1 up and 0 down. The script names
                // only the group, 0 to 22, and not the slot within it.
                level.Map().PlaceObject(x, y, ckSwitch, group, up ? 1 : 0);
            },
            py::arg("group"), py::arg("x"), py::arg("y"), py::arg("up") = false)
        .def(
            "set_switch_target",
            [](TScriptLevel& level, int group, int x1, int y1, int x2, int y2, bool inserts) {
                TScriptLevel::CheckNumber(group, 23, "switch group");
                level.CheckCell(x1, y1);
                // Both corners are cells of the target itself, so the largest one allowed is (239,
                // 59), not (240, 60).
                level.CheckCell(x2, y2);
                level.Map().SetSwitchTarget(group, x1, y1, x2, y2, inserts ? 1 : 0);
            },
            py::arg("group"), py::arg("x1"), py::arg("y1"), py::arg("x2"), py::arg("y2"),
            py::arg("inserts_walls") = false)
        .def(
            "set_switch_state",
            [](TScriptLevel& level, int group, int slot, bool up) {
                TScriptLevel::CheckNumber(group, 23, "switch group");
                // Slots 0 to 3 are numbered as in the group's record, free ones included.
                TScriptLevel::CheckNumber(slot, 4, "switch slot");
                level.Map().SetSwitchState(group, slot, up ? 1 : 0);
            },
            py::arg("group"), py::arg("slot"), py::arg("up"))
        .def(
            "place_wall_trigger",
            [](TScriptLevel& level, const std::string& kind, int number, int x, int y, int key) {
                level.CheckCell(x, y);
                TScriptLevel::CheckNumber(number, 25, "wall trigger");
                TScriptLevel::CheckNumber(key, 3, "key");
                // WallKind() runs while the arguments are worked out, so a wrong kind throws
                // before PlaceObject() is entered. For a wall trigger the last argument is the key
                // it needs.
                level.Map().PlaceObject(x, y, WallKind(kind), number, key);
            },
            py::arg("kind"), py::arg("number"), py::arg("x"), py::arg("y"), py::arg("key") = 0,
            "kind is \"insert\" or \"remove\"; key 0 none, 1 silver, 2 gold.")
        .def(
            "set_wall_target",
            [](TScriptLevel& level, const std::string& kind, int number, int x1, int y1, int x2,
               int y2) {
                TScriptLevel::CheckNumber(number, 25, "wall trigger");
                level.CheckCell(x1, y1);
                level.CheckCell(x2, y2);
                // Insert and remove walls are separate tables that both count from 0 to 24, so
                // number 7 means a different wall for each kind. A word that is neither throws
                // here, before a branch is taken.
                if (WallKind(kind) == ckInsertWall)
                    level.Map().SetInsertWallTarget(number, x1, y1, x2, y2);
                else
                    level.Map().SetRemoveWallTarget(number, x1, y1, x2, y2);
            },
            py::arg("kind"), py::arg("number"), py::arg("x1"), py::arg("y1"), py::arg("x2"),
            py::arg("y2"))
        .def(
            "place_monster",
            [](TScriptLevel& level, int x, int y, int type, int trigger) {
                level.CheckCell(x, y);
                TScriptLevel::CheckNumber(type, 10, "monster type");
                TScriptLevel::CheckNumber(trigger, 250, "monster trigger");
                // The type goes in as the object's number and the trigger as its link, so a
                // monster is tied to a trigger, 0 to 249, from the moment it is placed.
                level.Map().PlaceObject(x, y, ckMonster, type, trigger);
            },
            py::arg("x"), py::arg("y"), py::arg("type"), py::arg("trigger"))
        .def(
            "place_monster_trigger",
            [](TScriptLevel& level, int x, int y, int number) {
                level.CheckCell(x, y);
                TScriptLevel::CheckNumber(number, 250, "monster trigger");
                // A trigger's cell carries only its own number, hence NoLink. The monsters point
                // to the trigger instead, through the trigger argument of place_monster().
                level.Map().PlaceObject(x, y, ckMonsterTrigger, number, NoLink);
            },
            py::arg("x"), py::arg("y"), py::arg("number"))
        .def(
            "place_message",
            [](TScriptLevel& level, int x, int y, int number) {
                level.CheckCell(x, y);
                TScriptLevel::CheckNumber(number, 10, "message");
                // A message is placed as an item: MessageCode takes the item number's place and
                // the message's number goes in as the link. Its text is set separately with
                // set_message().
                level.Map().PlaceObject(x, y, ckItem, MessageCode, number);
            },
            py::arg("x"), py::arg("y"), py::arg("number"))
        .def("message", &TScriptLevel::MessageText, py::arg("number"),
             "A message's text, its lines joined by newlines.")
        .def("set_message", &TScriptLevel::SetMessageText, py::arg("number"), py::arg("text"),
             "Sets a message's text: at most 10 lines of 50 characters the game can show.")
        .def(
            "erase_object",
            [](TScriptLevel& level, int x, int y) {
                level.CheckCell(x, y);
                level.Map().ClearCell(x, y);
            },
            py::arg("x"), py::arg("y"), "Removes the object on the cell, as the editor erases it.")
        .def_property_readonly(
            "teleports", [](const TScriptLevel& level) { return Teleports(level.Map().Records()); })
        .def_property_readonly("switch_groups",
                               [](const TScriptLevel& level) { return SwitchGroups(level.Map()); })
        .def_property_readonly(
            "insert_walls",
            [](const TScriptLevel& level) { return Walls(level.Map().Records().InsertWalls); })
        .def_property_readonly(
            "remove_walls",
            [](const TScriptLevel& level) { return Walls(level.Map().Records().RemoveWalls); })
        .def_property_readonly(
            "monster_types",
            [](const TScriptLevel& level) { return MonsterTypes(level.Map().Records()); })
        .def_property_readonly(
            "monster_triggers",
            [](const TScriptLevel& level) { return MonsterTriggers(level.Map().Records()); })
        .def_property_readonly("messages", &Messages)
        .def(
            "undo",
            [](TScriptLevel& level) -> std::optional<std::string> {
                // Copied before Undo(), since UndoName() names another step, or none, afterwards.
                // An empty name means that there is nothing to take back, and Undo() is then not
                // called.
                const std::string name = level.Map().UndoName();
                if (name.empty())
                    return std::nullopt;
                level.Map().Undo();
                return name;
            },
            "Takes back the last step; returns its name, or None when there is none.")
        .def(
            "redo",
            [](TScriptLevel& level) -> std::optional<std::string> {
                // As in undo(), the name has to be taken first, because Redo() moves the history
                // on to the next step.
                const std::string name = level.Map().RedoName();
                if (name.empty())
                    return std::nullopt;
                level.Map().Redo();
                return name;
            },
            "Applies the step undone last again; returns its name, or None.")
        .def_property_readonly(
            "undo_name",
            [](const TScriptLevel& level) -> std::optional<std::string> {
                // The empty name becomes None, so a script can test for it in the same way as for
                // the result of undo(). The history itself is left alone.
                const std::string name = level.Map().UndoName();
                return name.empty() ? std::nullopt : std::optional<std::string>(name);
            },
            "The name of the step undo() takes back, or None.")
        .def_property_readonly(
            "redo_name",
            [](const TScriptLevel& level) -> std::optional<std::string> {
                const std::string name = level.Map().RedoName();
                return name.empty() ? std::nullopt : std::optional<std::string>(name);
            },
            "The name of the step redo() applies, or None.")
        .def_property_readonly("history", &TScriptLevel::StepNames,
                               "The names of the steps the undo history holds, oldest first.")
        .def(
            "check",
            [](const TScriptLevel& level) {
                std::vector<TScriptFinding> findings;
                // The findings are copied in the order CheckLevel() gives them and stay as they
                // are when the level changes. A negative X or Y means no such coordinate, and each
                // becomes None on its own.
                for (const TLevelFinding& finding : CheckLevel(level.Map()))
                    findings.push_back(
                        {finding.Grade == TFindingGrade::Error ? "error" : "warning", finding.Text,
                         finding.X >= 0 ? std::optional<int>(finding.X) : std::nullopt,
                         finding.Y >= 0 ? std::optional<int>(finding.Y) : std::nullopt});
                return findings;
            },
            "The level check's findings, errors first.")
        .def_property_readonly(
            "stats",
            [](const TScriptLevel& level) {
                const TStats& stats = level.Map().Stats();
                // The values are copied into a new dict on each access, so a script that keeps one
                // holds the counts of that moment and has to read stats again after a change.
                py::dict counts;
                counts["crystals"] = stats.Crystals;
                counts["healing_potions"] = stats.HealingPotions;
                counts["treasures"] = stats.Treasures;
                counts["silver_keys"] = stats.SilverKeys;
                counts["gold_keys"] = stats.GoldKeys;
                counts["monsters"] = stats.Monsters;
                counts["points"] = stats.Points;
                return counts;
            },
            "The counts the editor's status bar shows.")
        .def("diff", &TScriptLevel::Diff, py::arg("other"),
             "What changed from this level to other, a line per record, as zarbo-cli diff says it.")
        .def("render", &TScriptLevel::Render, py::arg("path"), py::arg("scale") = 2,
             "Draws the whole level as a .png or .bmp picture, 32 (scale 2) or 16 pixels a cell.")
        .def("save", &TScriptLevel::Save,
             "Writes the level into the slot it came from, all or nothing, keeping the slot's\n"
             "previous content in the save history; SlotChangedError when another program\n"
             "changed the slot since the level was read.")
        .def("write", &TScriptLevel::Write, py::arg("path") = py::none(),
             "Writes the level as a map file (by default the one it was read from).");
}
