/*
 * Finds tiles or object codes in level cells and replaces them, in the open map or across an
 * archive's levels. The Parse functions turn command words into a TFindWhat, a TReplaceWith or a
 * remap table, and throw invalid_argument naming the text or line they refuse. FindInCells does
 * the searching for both ReplaceInMap and FindInLevels. ChangeLevels runs a caller's change, which
 * may be one of the InMap functions, over many levels through a single map, and either keeps the
 * whole result or takes it back.
 */
#include "level/find_replace.h"

#include "game/archive.h"
#include "level/map.h"
#include "level/object_names.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

// The order in which matches within one cell are listed. Any is left out because it stands for no
// single layer.
constexpr TFindLayer Layers[] = {TFindLayer::Background, TFindLayer::Foreground,
                                 TFindLayer::Hidden};

// Relies on both enums giving the three real layers the same numbers. Any must not be passed;
// callers pass only layers taken from Layers above.
TLayer LayerOf(TFindLayer layer)
{
    return static_cast<TLayer>(static_cast<int>(layer));
}

bool CodeMatches(const TFindWhat& what, std::uint16_t code)
{
    if (what.Kind == TFindWhat::TKind::Code)
        return code == what.Code;
    // An empty cell has no object kind, so NoCode is ruled out before classifying. A search for
    // the exact code above can still match NoCode.
    return code != NoCode && ClassifyCode(code).Kind == what.Objects;
}

// The part of the level searched: the area cut to the level, or the whole level.
TCellArea Searched(int width, int height, const std::optional<TCellArea>& area)
{
    if (!area)
        return {0, 0, width - 1, height - 1};
    // The corners may come in either order: X0 10 and X1 -3 give columns 0 to 10. An area wholly
    // outside gives a first column or row beyond the last, so the search loops do not run.
    return {std::max(0, std::min(area->X0, area->X1)), std::max(0, std::min(area->Y0, area->Y1)),
            std::min(width - 1, std::max(area->X0, area->X1)),
            std::min(height - 1, std::max(area->Y0, area->Y1))};
}

int Number(std::string_view text, int line)
{
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the parse to end at the end of the text refuses "12a", which from_chars alone
    // would accept as 12.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 255)
        throw std::invalid_argument("line " + std::to_string(line) + ": \"" + std::string(text) +
                                    "\" is not a tile number from 0 to 255");
    return value;
}

// "name=value" split, the value a number within limit; throws naming the text.
std::pair<std::string, int> NamedNumber(const std::string& text, int limit)
{
    const auto equals = text.find('=');
    // Without an equals sign, find gives npos and this takes the whole text as the name, which the
    // error below then quotes.
    const std::string name = text.substr(0, equals);
    int value = -1;
    if (equals != std::string::npos) {
        const std::string number = text.substr(equals + 1);
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        // Trailing characters leave a parsed number in value, as 12 from "12x", so it is set back
        // to -1 and refused with the rest.
        if (error != std::errc() || end != number.data() + number.size())
            value = -1;
    }
    if (equals == std::string::npos || value < 0 || value > limit)
        throw std::invalid_argument("\"" + text + "\": " + name + " takes a number from 0 to " +
                                    std::to_string(limit));
    return {name, value};
}

constexpr std::pair<const char*, TCodeKind> KindNames[] = {{"item", ckItem},
                                                           {"teleport", ckTeleport},
                                                           {"switch", ckSwitch},
                                                           {"insertwall", ckInsertWall},
                                                           {"removewall", ckRemoveWall},
                                                           {"monster", ckMonster},
                                                           {"trigger", ckMonsterTrigger}};

// The codes of "code=", "item=" and "monster=", or none for another name.
std::optional<std::uint16_t> CodeWord(const std::string& text)
{
    const std::string name = text.substr(0, text.find('='));
    if (name == "code")
        return static_cast<std::uint16_t>(NamedNumber(text, 65535).second);
    if (name == "item")
        return ItemInfo[static_cast<std::size_t>(
                            NamedNumber(text, static_cast<int>(ItemInfo.size()) - 1).second)]
            .Code;
    // The number counts from the first monster code. The limit is the distance between the two
    // bounds less one: bounds 40 apart would allow 0 to 39.
    if (name == "monster")
        return static_cast<std::uint16_t>(
            CodeBase(ckMonster) +
            NamedNumber(text, CodeBounds[ckMonster] - CodeBounds[ckMonster - 1] - 1).second);
    return std::nullopt;
}

} // namespace

TFindWhat ParseFindWhat(const std::string& text)
{
    const std::string name = text.substr(0, text.find('='));
    const std::pair<const char*, TFindLayer> layers[] = {{"bg", TFindLayer::Background},
                                                         {"fg", TFindLayer::Foreground},
                                                         {"hidden", TFindLayer::Hidden},
                                                         {"tile", TFindLayer::Any}};
    for (const auto& [word, layer] : layers)
        if (name == word)
            return TFindWhat::TileOn(layer,
                                     static_cast<std::uint8_t>(NamedNumber(text, 255).second));
    if (const auto code = CodeWord(text))
        return TFindWhat::CodeOf(*code);
    // The whole text is compared here, so an unknown kind matches nothing and falls through to the
    // general error.
    if (name == "kind")
        for (const auto& [word, kind] : KindNames)
            if (text == std::string("kind=") + word)
                return TFindWhat::AnyOf(kind);
    throw std::invalid_argument(
        "\"" + text +
        "\" is not something to find: bg=, fg=, hidden=, tile=, code=, item=, monster= or kind=");
}

TReplaceWith ParseReplaceWith(const std::string& text)
{
    // Removal is expressed as putting in NoCode, which makes it an object replacement:
    // ReplaceInMap skips it when the search is for tiles.
    if (text == "none")
        return {false, 0, NoCode};
    if (text.substr(0, text.find('=')) == "tile")
        return {true, static_cast<std::uint8_t>(NamedNumber(text, 255).second), 0};
    if (const auto code = CodeWord(text))
        return {false, 0, *code};
    throw std::invalid_argument("\"" + text +
                                "\" is not something to put in: tile=, code=, item=, monster= "
                                "or none");
}

std::string LayerName(TFindLayer layer)
{
    switch (layer) {
    case TFindLayer::Background:
        return "background";
    case TFindLayer::Foreground:
        return "foreground";
    case TFindLayer::Hidden:
        return "hidden";
    case TFindLayer::Any:
        break;
    }
    return {};
}

// Matches come column by column, top to bottom in each. A tile search on Any can give the same
// cell up to three times, once per layer; an object match carries Any because a code belongs to no
// layer.
std::vector<TMatch> FindInCells(const TCellGrid& cells, int width, int height,
                                const TFindWhat& what, const std::optional<TCellArea>& area)
{
    std::vector<TMatch> matches;
    const TCellArea searched = Searched(width, height, area);
    for (int x = searched.X0; x <= searched.X1; ++x) {
        const auto& column = cells[static_cast<std::size_t>(x)];
        for (int y = searched.Y0; y <= searched.Y1; ++y) {
            const TMapCell& cell = column[static_cast<std::size_t>(y)];
            if (!what.IsTile()) {
                if (CodeMatches(what, cell.FunctionCode))
                    matches.push_back({x, y, TFindLayer::Any});
                continue;
            }
            for (const TFindLayer layer : Layers)
                if ((what.Layer == TFindLayer::Any || what.Layer == layer) &&
                    cell.Tile(LayerOf(layer)) == what.Tile)
                    matches.push_back({x, y, layer});
        }
    }
    return matches;
}

void TReplaceCount::Skip(const std::string& reason)
{
    // Only the first reason is kept; later skips just raise the count.
    if (Skipped++ == 0)
        FirstSkipReason = reason;
}

namespace {

// "Replace tile 22 with 23", "Replace tile 5 (foreground) with 7", "Replace Ruby with Gold key",
// "Replace every teleport with (none)".
std::string ReplaceStepName(const TFindWhat& what, const TReplaceWith& with)
{
    std::string found;
    switch (what.Kind) {
    case TFindWhat::TKind::Tile:
        found = "tile " + std::to_string(what.Tile);
        if (what.Layer != TFindLayer::Any)
            found += " (" + LayerName(what.Layer) + ")";
        break;
    case TFindWhat::TKind::Code:
        found = CodeName(what.Code);
        break;
    case TFindWhat::TKind::ObjectKind:
        found = "every " + ObjectKindName(what.Objects);
        break;
    }
    return "Replace " + found + " with " +
           (with.IsTile ? std::to_string(with.Tile) : CodeName(with.Code));
}

} // namespace

TReplaceCount ReplaceInMap(TMap& map, const TFindWhat& what, const TReplaceWith& with,
                           const std::optional<TCellArea>& area)
{
    TReplaceCount count;
    if (!map.Loaded())
        return count;
    // The matches are gathered before anything changes, so a cell that has just been given the new
    // value is not searched again.
    const std::vector<TMatch> matches =
        FindInCells(map.Cells(), map.Width(), map.Height(), what, area);
    if (matches.empty())
        return count;
    // Made only once there is something to work on, so a search without matches starts no step.
    TEditStep step(map, ReplaceStepName(what, with));
    for (const TMatch& match : matches) {
        if (what.IsTile() != with.IsTile) {
            count.Skip("a tile is replaced by a tile, an object by an object");
            continue;
        }
        if (with.IsTile) {
            // Read afresh for each match, since an earlier one may have changed another layer of
            // this cell. With tile 5 in both background and foreground, a stale copy would put the
            // first 5 back when the second is written.
            TMapCell cell = map.Cell(match.X, match.Y);
            std::uint8_t& tile = cell.Tile(LayerOf(match.Layer));
            // A tile that already has the new number counts as neither changed nor skipped; the
            // same goes for codes below.
            if (tile == with.Tile)
                continue;
            tile = with.Tile;
            map.SetCell(match.X, match.Y, cell);
            ++count.Changed;
            continue;
        }
        if (map.Cell(match.X, match.Y).FunctionCode == with.Code)
            continue;
        // ReplaceCode answers with the reason it refused, or with empty text when the code was put
        // in.
        if (const std::string refused = map.ReplaceCode(match.X, match.Y, with.Code);
            !refused.empty())
            count.Skip(refused);
        else
            ++count.Changed;
    }
    return count;
}

TTileRemap IdentityRemap()
{
    TTileRemap remap{};
    for (std::size_t tile = 0; tile < remap.size(); ++tile)
        remap[tile] = static_cast<std::uint8_t>(tile);
    return remap;
}

// Tiles the table does not list keep their own number, because it starts from the identity. Blank
// lines and lines starting with # are passed over but still counted, so errors give the line
// number in the text.
TTileRemap ParseRemapTable(const std::string& text)
{
    TTileRemap remap = IdentityRemap();
    std::array<bool, 256> given{};
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string from, to, extra;
        if (!(words >> from) || from.front() == '#')
            continue;
        // A third word is allowed only if it starts a comment: "5 7 # wall" is accepted, "5 7 9"
        // is not.
        if (!(words >> to) || (words >> extra && extra.front() != '#'))
            throw std::invalid_argument("line " + std::to_string(number) +
                                        ": a line is two tile numbers, old and new");
        const int old = Number(from, number);
        if (given[static_cast<std::size_t>(old)])
            throw std::invalid_argument("line " + std::to_string(number) + ": tile " + from +
                                        " is given twice");
        // Marked separately because the table cannot tell an unlisted tile from one mapped to
        // itself: "5 5" followed by "5 7" must be refused.
        given[static_cast<std::size_t>(old)] = true;
        remap[static_cast<std::size_t>(old)] = static_cast<std::uint8_t>(Number(to, number));
    }
    return remap;
}

TReplaceCount RemapInMap(TMap& map, const TTileRemap& remap)
{
    TReplaceCount count;
    if (!map.Loaded())
        return count;
    TEditStep step(map, "Remap tiles");
    for (int x = 0; x < map.Width(); ++x)
        for (int y = 0; y < map.Height(); ++y) {
            TMapCell cell = map.Cell(x, y);
            bool changed = false;
            for (const TFindLayer layer : Layers) {
                std::uint8_t& tile = cell.Tile(LayerOf(layer));
                // Compared before the tile is overwritten. Each tile is looked up once from its
                // old number, so the lines "5 7" and "7 5" swap the two. The count is of cells,
                // however many layers changed.
                changed = changed || remap[tile] != tile;
                tile = remap[tile];
            }
            if (changed) {
                map.SetCell(x, y, cell);
                ++count.Changed;
            }
        }
    return count;
}

int TLevelsChange::Changed() const
{
    int total = 0;
    for (const TLevelChange& level : Levels)
        total += level.Count.Changed;
    return total;
}

int TLevelsChange::Skipped() const
{
    int total = 0;
    for (const TLevelChange& level : Levels)
        total += level.Count.Skipped;
    return total;
}

// A tile search is limited to levels of the given tileset, and a negative tileset lifts the limit.
// An object search takes every level.
std::vector<int> LevelsToSearch(const TArchive& archive, const TFindWhat& what, int tileset)
{
    std::vector<int> levels;
    for (int level = 0; level < archive.LevelCount(); ++level)
        if (!what.IsTile() || tileset < 0 ||
            archive.Levels[static_cast<std::size_t>(level)].Tileset == tileset)
            levels.push_back(level);
    return levels;
}

std::vector<std::pair<int, std::vector<TMatch>>>
FindInLevels(TArchive& archive, const std::vector<int>& levels, const TFindWhat& what)
{
    std::vector<std::pair<int, std::vector<TMatch>>> found;
    // One buffer on the heap, filled again for each level; only the matches are kept.
    auto level = std::make_unique<std::pair<TCellGrid, TLevelRecords>>();
    for (const int index : levels) {
        TMap::ReadLevel(archive, index, level->first, level->second);
        auto matches = FindInCells(level->first, MapWidth, MapHeight, what);
        if (!matches.empty())
            found.emplace_back(index, std::move(matches));
    }
    return found;
}

// The change callback runs once per listed level and should make at most one undo step, since
// taking back undoes just one. In a dry run it runs on loaded copies and nothing is saved.
TLevelsChange ChangeLevels(TArchive& archive, const std::vector<int>& levels,
                           const std::function<TReplaceCount(TMap&)>& change, TMap& map,
                           const std::function<TItemTiles(int tileset)>& itemTilesOf, bool dryRun)
{
    TLevelsChange result;
    const int open = map.Loaded() ? map.LevelIndex() : -1;
    const bool openChanges = std::find(levels.begin(), levels.end(), open) != levels.end();
    auto itemTiles = [&](int level) -> std::optional<TItemTiles> {
        if (!itemTilesOf)
            return std::nullopt;
        return itemTilesOf(archive.Levels[static_cast<std::size_t>(level)].Tileset);
    };
    auto record = [&result](int level, const TReplaceCount& count) {
        if (count.Changed > 0 || count.Skipped > 0)
            result.Levels.push_back({level, count});
    };

    // The open level first, in the editor as one undo step the user sees and saves; taken back
    // when anything after it fails, so the whole change is all or nothing.
    std::unique_ptr<std::pair<TCellGrid, TLevelRecords>> openCopy;
    // Tells whether the change added a step. If it failed before that, or had nothing to do, an
    // Undo would take back an earlier edit of the user's.
    const int historyBefore = map.HistoryPos();
    auto takeBack = [&] {
        if (map.HistoryPos() != historyBefore)
            map.Undo();
    };
    // Copied before the map is used for other levels, so a dry run counts against the open level
    // as it stands in the editor, unsaved edits included.
    if (openChanges && dryRun) {
        openCopy =
            std::make_unique<std::pair<TCellGrid, TLevelRecords>>(map.Cells(), map.Records());
    } else if (openChanges) {
        try {
            record(open, change(map));
        } catch (...) {
            takeBack();
            throw;
        }
    }
    try {
        const TMap::TParking parking(map);
        // Every level written or none: one update around all the saves.
        TArchiveUpdate update(archive);
        for (const int level : levels) {
            // Already changed in the editor above; loading it here would apply the change to the
            // archive's copy as well.
            if (level == open && !dryRun)
                continue;
            if (level == open)
                map.ReplaceLevel(openCopy->first, openCopy->second, level);
            else
                map.LoadFromArchive(level, archive);
            // Set before the change runs, so that it works with the item tiles of this level's own
            // tileset.
            map.UseItemTiles(itemTiles(level));
            const TReplaceCount count = change(map);
            // A level where everything was skipped is not written, but is still recorded so its
            // skips are reported.
            if (level != open && !dryRun && count.Changed > 0)
                map.SaveToArchive(level, archive);
            record(level, count);
        }
        update.Commit();
    } catch (...) {
        // Unwinding has destroyed the update and then the parking by now, so the Undo comes after
        // both have ended.
        takeBack();
        throw;
    }
    // The open level was recorded first whatever its number: with level 2 open, levels 0 to 2
    // arrive as 2, 0, 1.
    std::sort(result.Levels.begin(), result.Levels.end(),
              [](const TLevelChange& x, const TLevelChange& y) { return x.Level < y.Level; });
    return result;
}
