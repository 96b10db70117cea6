#pragma once

#include "level/map_records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TArchive;
class TMap;

// Finding tiles and objects in a level, in a rectangle of it or in many levels of the
// archive, and replacing them: a tile replace changes only the chosen layer's byte of each
// matching cell (a replace is not a paint: the cell's object and other layers stay); an object
// replace goes through the level's object operations, so the tables stay right.

enum class TFindLayer { Background, Foreground, Hidden, Any };

// What to look for: a tile on a layer (or on any), one function code, or any code of an
// object kind.
struct TFindWhat
{
    enum class TKind { Tile, Code, ObjectKind };
    TKind Kind = TKind::Tile;
    TFindLayer Layer = TFindLayer::Any;
    std::uint8_t Tile = 0;
    std::uint16_t Code = 0;
    TCodeKind Objects = ckNone;

    static TFindWhat TileOn(TFindLayer layer, std::uint8_t tile)
    {
        return {TKind::Tile, layer, tile, 0, ckNone};
    }
    static TFindWhat CodeOf(std::uint16_t code) { return {TKind::Code, TFindLayer::Any, 0, code}; }
    static TFindWhat AnyOf(TCodeKind kind)
    {
        return {TKind::ObjectKind, TFindLayer::Any, 0, 0, kind};
    }
    bool IsTile() const { return Kind == TKind::Tile; }
};

// What a replace puts in: a tile (for a tile search) or a function code.
struct TReplaceWith
{
    bool IsTile = true;
    std::uint8_t Tile = 0;
    std::uint16_t Code = 0;
};

// The command line's words for them. What: "bg=N", "fg=N", "hidden=N" or "tile=N" (any layer),
// "code=N", "item=N" (a row of the item list), "monster=N" (a monster type) or "kind=K" (item,
// teleport, switch, insertwall, removewall, monster, trigger). With: "tile=N", "code=N",
// "item=N", "monster=N" or "none" (the object goes). Anything else throws
// std::invalid_argument saying what is wrong.
TFindWhat ParseFindWhat(const std::string& text);
TReplaceWith ParseReplaceWith(const std::string& text);
// "background", "foreground", "hidden"; "" for any.
std::string LayerName(TFindLayer layer);

// A part of the level, corners inclusive.
struct TCellArea
{
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

// One match: the cell and, for a tile, the layer it was found on (a tile on several layers of
// one cell is several matches).
struct TMatch
{
    int X = 0, Y = 0;
    TFindLayer Layer = TFindLayer::Any;
    bool operator==(const TMatch&) const = default;
};

// The matches in the level's width x height cells (within area, when given), column by
// column from the top-left; a tile's layers in the order background, foreground, hidden.
std::vector<TMatch> FindInCells(const TCellGrid& cells, int width, int height,
                                const TFindWhat& what,
                                const std::optional<TCellArea>& area = std::nullopt);

// What a replace did to one level. A skipped cell is left exactly as it was.
struct TReplaceCount
{
    int Changed = 0;
    int Skipped = 0;
    std::string FirstSkipReason;
    void Skip(const std::string& reason);
};

// Replaces every match in the map as one undo step.
TReplaceCount ReplaceInMap(TMap& map, const TFindWhat& what, const TReplaceWith& with,
                           const std::optional<TCellArea>& area = std::nullopt);

// A tile remap: entry t is the tile that replaces tile t (the identity where nothing moves).
using TTileRemap = std::array<std::uint8_t, 256>;
TTileRemap IdentityRemap();
// "old new" pairs, one a line; blank lines and lines starting with '#' are skipped. A line that
// is not two numbers from 0 to 255, or a tile given twice, throws std::invalid_argument naming
// the line.
TTileRemap ParseRemapTable(const std::string& text);
// Remaps each of the three layers of every cell on its own, as one undo step; objects stay.
TReplaceCount RemapInMap(TMap& map, const TTileRemap& remap);

// What a change did to each level it touched (levels where nothing matched are left out).
struct TLevelChange
{
    int Level = 0;
    TReplaceCount Count;
};
struct TLevelsChange
{
    std::vector<TLevelChange> Levels;
    int Changed() const;
    int Skipped() const;
};

// The levels of the archive a search over every level covers: for a tile, those drawn with
// the tileset (all when tileset is negative); for an object, all.
std::vector<int> LevelsToSearch(const TArchive& archive, const TFindWhat& what, int tileset);

// The matches in each of the levels as the archive holds them (levels without a match are
// left out).
std::vector<std::pair<int, std::vector<TMatch>>>
FindInLevels(TArchive& archive, const std::vector<int>& levels, const TFindWhat& what);

// Applies change to each of the levels with the one map. The others are read from the archive
// in turn while the open level waits aside, and, unless dryRun, written back in one
// all-or-nothing update: a failure leaves the archive as it was. Then the open level, when it
// is one of them, is changed in the map as an undo step the user sees and saves (in a dry run,
// a copy of it is counted). itemTilesOf gives the item tiles of a tileset.
using TItemTiles = std::array<std::uint8_t, 18>;
TLevelsChange ChangeLevels(TArchive& archive, const std::vector<int>& levels,
                           const std::function<TReplaceCount(TMap&)>& change, TMap& map,
                           const std::function<TItemTiles(int tileset)>& itemTilesOf, bool dryRun);
