/*
 * Turns the differences between two versions of a level into lines of text, and a single level
 * into lines by the same means. Cells and tables take separate paths: cell grids are narrowed to
 * the area that differs and then grouped into rectangles of equal change, while tables are walked
 * field by field. The table walk doesn't build records itself but hands each differing field to a
 * callback, so the diff and the full description share it, the latter by comparing the level with
 * a set of empty tables. The summary works from finished records alone and tells table fields from
 * cells by whether a record has an area.
 */
#include "level/level_diff.h"

#include "level/change_rectangles.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <functional>

namespace {

using TChange = std::pair<std::uint16_t, std::uint16_t>; // before, after
using TRect = TKeyedRect<TChange>;

// Both ends are inclusive, and a span of one cell drops the second number: 10 to 14 gives "x
// 10-14", 10 to 10 gives "x 10".
std::string Span(const char* axis, int from, int to)
{
    std::string text = std::string(axis) + " " + std::to_string(from);
    if (to != from)
        text += "-" + std::to_string(to);
    return text;
}

std::string Place(const TRect& rect)
{
    return Span("x", rect.X0, rect.X1) + ", " + Span("y", rect.Y0, rect.Y1);
}

std::string At(int x, int y)
{
    return "x " + std::to_string(x) + ", y " + std::to_string(y);
}

// The caller passes the value that means no position, because the tables don't agree on it:
// teleports use 0, switches and monsters use FreeSlot.
std::string Position(std::uint16_t position, std::uint16_t none)
{
    return position == none ? "(none)" : At(PositionX(position), PositionY(position));
}

// All four coordinates must hold the none value before the area counts as absent. A partly filled
// area is printed with its raw numbers, so a half-set entry still shows up in a diff.
std::string Area(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
                 std::uint16_t none)
{
    if (x1 == none && y1 == none && x2 == none && y2 == none)
        return "(none)";
    return Span("x", x1, x2) + ", " + Span("y", y1, y2);
}

// A message line as stored: trailing zero bytes left out, any other byte that does not print
// written as \xNN, so two lines that differ never read the same.
std::string Line(const std::array<char, MessageLineLength>& line)
{
    // Only the zeros at the end are dropped. A zero between other characters stays within the
    // length and is written as \x00.
    std::size_t length = line.size();
    while (length > 0 && line[length - 1] == '\0')
        --length;
    std::string text = "\"";
    static const char* const Hex = "0123456789ABCDEF";
    for (std::size_t i = 0; i < length; ++i) {
        // The cast to unsigned keeps bytes from 128 up out of the negative range where char is
        // signed; without it the shift below could index Hex with a negative number.
        const auto byte = static_cast<unsigned char>(line[i]);
        // The backslash and the quote are escaped too, although they print: a stored backslash
        // becomes \x5C, so it can't be mistaken for the start of an escape, nor a quote for the
        // end of the line.
        if (byte >= 32 && byte < 127 && byte != '\\' && byte != '"')
            text += static_cast<char>(byte);
        else
            text += std::string("\\x") + Hex[byte >> 4] + Hex[byte & 15];
    }
    return text + "\"";
}

// A value without a name keeps its number, so 3 gives "key type 3" and two different unnamed keys
// still read differently.
std::string KeyName(std::uint16_t key)
{
    switch (key) {
    case 0:
        return "none";
    case 1:
        return "silver";
    case 2:
        return "gold";
    default:
        return "key type " + std::to_string(key);
    }
}

// A field that differs: its name, whether the values are structured (then a colon follows the
// name), and the two values.
using TEmit = std::function<void(const std::string& name, bool structured,
                                 const std::string& before, const std::string& after)>;

// Whether two table entries hold the same bytes: entries that do are not looked into.
template <typename T> bool Same(const T& a, const T& b)
{
    // The comparison covers the whole object, padding included. A difference in padding alone only
    // costs a closer look, since the callers go on to compare the fields themselves.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Every field of the tables, in their stored order, reported where a and b differ.
void CompareTables(const TLevelRecords& a, const TLevelRecords& b, const TEmit& emit)
{
    if (Same(a, b))
        return;
    // For plain numbers: the values themselves are compared, and the callback is told that no
    // colon is needed, as in "Monster type 2 health 10 -> 12".
    auto number = [&](const std::string& name, auto before, auto after) {
        if (before != after)
            emit(name, false, std::to_string(before), std::to_string(after));
    };
    // Here the rendered strings are compared, not the stored values. Whatever formats a field must
    // therefore give different values different words, or the change would be dropped without a
    // record.
    auto text = [&](const std::string& name, const std::string& before, const std::string& after) {
        if (before != after)
            emit(name, true, before, after);
    };

    // Both coordinates go into one text, so moving the start in x and y at once makes one record
    // instead of two.
    text("Start", At(a.Header.StartX, a.Header.StartY), At(b.Header.StartX, b.Header.StartY));
    number("Monster shoot delay", a.Header.MonsterShootDelay, b.Header.MonsterShootDelay);
    number("Header reserved", a.Header.HeaderReserved, b.Header.HeaderReserved);

    const TLevelProperties &pa = a.Properties, &pb = b.Properties;
    number("Blank tile", pa.BlankTile, pb.BlankTile);
    number("Switch down tile", pa.SwitchDownTile, pb.SwitchDownTile);
    number("Switch up tile", pa.SwitchUpTile, pb.SwitchUpTile);
    number("Shootable tile", pa.ShootableTile, pb.ShootableTile);
    auto animation = [](const TAnimation& each) {
        static const char* const Types[] = {"none", "permanent", "random"};
        // The type indexes Types only below 3; a larger value is printed as its number rather than
        // read past the end of the array.
        return "first " + std::to_string(each.FirstTile) + ", last " +
               std::to_string(each.LastTile) + ", " +
               (each.AnimType < 3 ? std::string(Types[each.AnimType])
                                  : "type " + std::to_string(each.AnimType));
    };
    for (std::size_t t = 0; t < pa.Animations.size(); ++t)
        if (!Same(pa.Animations[t], pb.Animations[t]))
            text("Animation of tile " + std::to_string(t), animation(pa.Animations[t]),
                 animation(pb.Animations[t]));

    for (std::size_t i = 0; i < a.Messages.size(); ++i) {
        const TMessage &ma = a.Messages[i], &mb = b.Messages[i];
        if (Same(ma, mb))
            continue;
        const std::string name = "Message " + std::to_string(i);
        auto place = [](const TMessage& m) {
            // A message has no place only when both coordinates are FreeSlot; with just one of
            // them set, both are printed as they are.
            return m.X == FreeSlot && m.Y == FreeSlot ? std::string("(none)") : At(m.X, m.Y);
        };
        text(name + " position", place(ma), place(mb));
        // Lines are numbered from 1 in the text, while messages and the other table entries keep
        // their index from 0.
        for (std::size_t line = 0; line < ma.Text.size(); ++line)
            text(name + " line " + std::to_string(line + 1), Line(ma.Text[line]),
                 Line(mb.Text[line]));
    }

    for (std::size_t i = 0; i < a.Teleports.size(); ++i) {
        if (Same(a.Teleports[i], b.Teleports[i]))
            continue;
        const std::string name = "Teleport " + std::to_string(i);
        text(name + " start", Position(a.Teleports[i].StartPos, 0),
             Position(b.Teleports[i].StartPos, 0));
        text(name + " target", Position(a.Teleports[i].TargetPos, 0),
             Position(b.Teleports[i].TargetPos, 0));
    }

    for (std::size_t g = 0; g < a.SwitchGroups.size(); ++g) {
        const TSwitchGroup &ga = a.SwitchGroups[g], &gb = b.SwitchGroups[g];
        if (Same(ga, gb))
            continue;
        const std::string name = "Switch group " + std::to_string(g);
        auto type = [](std::uint16_t value) {
            return value == 0   ? std::string("removes walls")
                   : value == 1 ? std::string("inserts walls")
                                : "type " + std::to_string(value);
        };
        text(name + " type", type(ga.SwitchType), type(gb.SwitchType));
        auto slot = [&](const TSwitchGroup& group, std::size_t n) {
            // A slot is empty only if its position is free and its state is 0. With a free
            // position and state 5 it reads "(none), state tile 5", so a leftover state isn't
            // hidden.
            if (group.SwitchPos[n] == FreeSlot && group.SwitchState[n] == 0)
                return std::string("(none)");
            return Position(group.SwitchPos[n], FreeSlot) + ", state tile " +
                   std::to_string(group.SwitchState[n]);
        };
        for (std::size_t n = 0; n < ga.SwitchPos.size(); ++n)
            text(name + " switch " + std::to_string(n), slot(ga, n), slot(gb, n));
        // An unset target area is all zeros in a switch group, but all FreeSlot in the wall
        // triggers below. The last argument of Area has to follow the table.
        text(name + " target area", Area(ga.TargetX1, ga.TargetY1, ga.TargetX2, ga.TargetY2, 0),
             Area(gb.TargetX1, gb.TargetY1, gb.TargetX2, gb.TargetY2, 0));
    }

    // The two wall tables share an entry type, so they are paired here with the words for each and
    // run through one loop. The members are references, so neither array is copied.
    const struct
    {
        const std::array<TWallTrigger, 25>&a, &b;
        const char* name;
    } walls[] = {{a.InsertWalls, b.InsertWalls, "Insert-wall trigger "},
                 {a.RemoveWalls, b.RemoveWalls, "Remove-wall trigger "}};
    for (const auto& kind : walls)
        for (std::size_t t = 0; t < kind.a.size(); ++t) {
            const TWallTrigger &wa = kind.a[t], &wb = kind.b[t];
            if (Same(wa, wb))
                continue;
            const std::string name = kind.name + std::to_string(t);
            text(name + " key", KeyName(wa.KeyType), KeyName(wb.KeyType));
            number(name + " trigger tile", wa.TriggerTile, wb.TriggerTile);
            text(name + " target area",
                 Area(wa.TargetX1, wa.TargetY1, wa.TargetX2, wa.TargetY2, FreeSlot),
                 Area(wb.TargetX1, wb.TargetY1, wb.TargetX2, wb.TargetY2, FreeSlot));
        }

    for (std::size_t m = 0; m < a.MonsterTypes.size(); ++m) {
        const TMonsterType &ta = a.MonsterTypes[m], &tb = b.MonsterTypes[m];
        if (Same(ta, tb))
            continue;
        const std::string name = "Monster type " + std::to_string(m) + " ";
        number(name + "sprite set", ta.SpriteSet, tb.SpriteSet);
        number(name + "health", ta.Health, tb.Health);
        number(name + "projectile horizontal speed", ta.ProjectileHSpeed, tb.ProjectileHSpeed);
        number(name + "projectile vertical speed", ta.ProjectileVSpeed, tb.ProjectileVSpeed);
        number(name + "projectile offset", ta.ProjectileOffset, tb.ProjectileOffset);
        number(name + "target player", ta.TargetPlayer, tb.TargetPlayer);
        number(name + "unknown 1", ta.Unknown1, tb.Unknown1);
        number(name + "shoots projectiles", ta.ShootsProjectiles, tb.ShootsProjectiles);
        number(name + "unknown 2", ta.Unknown2, tb.Unknown2);
        number(name + "wobbly projectiles", ta.WobblyProjectiles, tb.WobblyProjectiles);
        number(name + "reserved", ta.MonsterReserved, tb.MonsterReserved);
        number(name + "behavior", ta.Behavior, tb.Behavior);
    }

    for (std::size_t t = 0; t < a.MonsterTriggers.size(); ++t) {
        const TMonsterTrigger &ta = a.MonsterTriggers[t], &tb = b.MonsterTriggers[t];
        if (Same(ta, tb))
            continue;
        auto slot = [](const TMonsterTrigger& trigger, std::size_t s) {
            // An empty monster slot has a free type and position 0, which is how EmptyTables
            // leaves it. Position 0 together with a type in use is printed as a place, because
            // FreeSlot is the none value passed below.
            if (trigger.MonsterType[s] == FreeSlot && trigger.MonsterPos[s] == 0)
                return std::string("(none)");
            const std::string type = trigger.MonsterType[s] == FreeSlot
                                         ? std::string("(none)")
                                         : "type " + std::to_string(trigger.MonsterType[s]);
            return type + " at " + Position(trigger.MonsterPos[s], FreeSlot);
        };
        for (std::size_t s = 0; s < ta.MonsterType.size(); ++s)
            text("Monster trigger " + std::to_string(t) + " monster " + std::to_string(s),
                 slot(ta, s), slot(tb, s));
    }
}

// Indexed by the layer number that is also cast to TLayer, so the order here must match that enum.
constexpr const char* LayerNames[] = {"background", "foreground", "hidden"};

// The tables of a level as a new one has them, to describe a level by what differs from it.
TLevelRecords EmptyTables()
{
    // The braces zero every field first; the loops then set the fields whose unused value is
    // FreeSlot. These marks must agree with the none tests in CompareTables: an entry that differs
    // from them is listed by DescribeLevel as if it were in use.
    TLevelRecords records{};
    for (TMonsterTrigger& trigger : records.MonsterTriggers)
        trigger.MonsterType.fill(FreeSlot);
    for (TSwitchGroup& group : records.SwitchGroups)
        group.SwitchPos.fill(FreeSlot);
    for (auto* walls : {&records.InsertWalls, &records.RemoveWalls})
        for (TWallTrigger& wall : *walls)
            wall.TargetX1 = wall.TargetY1 = wall.TargetX2 = wall.TargetY2 = FreeSlot;
    for (TMessage& message : records.Messages)
        message.X = message.Y = FreeSlot;
    return records;
}

// The smallest area that holds every cell that differs (links aside); none when none does.
// A column of the grid lies in one piece, so most of the level is passed over by memcmp.
std::optional<TCellArea> DifferingArea(const TCellGrid& before, const TCellGrid& after)
{
    std::optional<TCellArea> area;
    for (int x = 0; x < MapWidth; ++x) {
        const auto& a = before[static_cast<std::size_t>(x)];
        const auto& b = after[static_cast<std::size_t>(x)];
        // The bytes compared here include the links, so a column can fail this test and still add
        // nothing once its cells are compared field by field below.
        if (std::memcmp(&a, &b, sizeof a) == 0)
            continue;
        for (int y = 0; y < MapHeight; ++y) {
            const TMapCell &ca = a[static_cast<std::size_t>(y)],
                           &cb = b[static_cast<std::size_t>(y)];
            if (ca.Background == cb.Background && ca.Foreground == cb.Foreground &&
                ca.Hidden == cb.Hidden && ca.FunctionCode == cb.FunctionCode)
                continue;
            // The first differing cell starts the area as a single cell and later ones stretch it.
            // Changes at x 10, y 40 and x 14, y 38 give x 10-14, y 38-40, both ends included.
            if (!area)
                area = TCellArea{x, y, x, y};
            area->X0 = std::min(area->X0, x);
            area->X1 = std::max(area->X1, x);
            area->Y0 = std::min(area->Y0, y);
            area->Y1 = std::max(area->Y1, y);
        }
    }
    return area;
}

// The cell records: one per rectangle of equal change, per layer and for the codes.
void DiffCells(const TCellGrid& before, const TCellGrid& after, std::vector<TLevelDiff>& records)
{
    const std::optional<TCellArea> bounds = DifferingArea(before, after);
    if (!bounds)
        return; // only links differ, and they are derived
    auto cell = [](const TCellGrid& level, int x, int y) -> const TMapCell& {
        return level[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    };
    for (int layer = 0; layer < LayerCount; ++layer) {
        const auto which = static_cast<TLayer>(layer);
        // The callback gives the change at a cell, or nothing where the layer is equal there. The
        // pair of old and new tile is the key for grouping, so 22 -> 0 beside 22 -> 5 falls into
        // two rectangles, though both began as 22.
        for (const TRect& rect : ChangeRectangles<TChange>(
                 [&](int x, int y) -> std::optional<TChange> {
                     const std::uint8_t a = cell(before, x, y).Tile(which),
                                        b = cell(after, x, y).Tile(which);
                     if (a == b)
                         return std::nullopt;
                     return TChange(a, b);
                 },
                 *bounds))
            records.push_back({TLevelDiff::TKind::Cells,
                               std::string(LayerNames[layer]) + " " + Place(rect) + ": " +
                                   std::to_string(rect.Value.first) + " -> " +
                                   std::to_string(rect.Value.second),
                               TCellArea{rect.X0, rect.Y0, rect.X1, rect.Y1}});
    }
    // Codes follow the three layers in a pass of their own, so a cell whose tile and code both
    // changed is covered by two records of different kinds.
    for (const TRect& rect : ChangeRectangles<TChange>(
             [&](int x, int y) -> std::optional<TChange> {
                 const std::uint16_t a = cell(before, x, y).FunctionCode,
                                     b = cell(after, x, y).FunctionCode;
                 if (a == b)
                     return std::nullopt;
                 return TChange(a, b);
             },
             *bounds))
        records.push_back(
            {TLevelDiff::TKind::Codes,
             Place(rect) + ": " + CodeName(rect.Value.first) + " -> " + CodeName(rect.Value.second),
             TCellArea{rect.X0, rect.Y0, rect.X1, rect.Y1}});
}

} // namespace

std::vector<TLevelDiff> DiffLevels(const TLevelVersion& before, const TLevelVersion& after)
{
    std::vector<TLevelDiff> records;
    // Most versions differ in a few records or cells; equal grids skip the four scans.
    if (std::memcmp(&before.Cells, &after.Cells, sizeof(TCellGrid)) != 0)
        DiffCells(before.Cells, after.Cells, records);
    // Run after the cells, because the callback appends to the same list and the records are
    // promised with cells first.
    CompareTables(
        before.Records, after.Records,
        [&](const std::string& name, bool structured, const std::string& a, const std::string& b) {
            // The missing area marks a table field: DiffSummary counts any record without one as
            // such, whatever its kind.
            records.push_back({TLevelDiff::TKind::Tables,
                               name + (structured ? ": " : " ") + a + " -> " + b, std::nullopt});
        });
    return records;
}

std::vector<std::string> DescribeLevel(const TLevelVersion& level)
{
    std::vector<std::string> lines;
    auto cell = [&](int x, int y) -> const TMapCell& {
        return level.Cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    };
    // Each row of a layer in pieces of 16 cells, a line each starting with its first cell's
    // place: a changed cell changes one short line that says where it is. Pieces of the
    // foreground and hidden layers with no tile at all are left out.
    constexpr int Piece = 16;
    for (int layer = 0; layer < LayerCount; ++layer) {
        const auto which = static_cast<TLayer>(layer);
        for (int y = 0; y < MapHeight; ++y) {
            for (int x0 = 0; x0 < MapWidth; x0 += Piece) {
                std::string tiles;
                bool anyTile = false;
                // The upper bound is cut at the map's edge, so the last piece of a row would
                // simply be shorter if the width were not a multiple of 16.
                for (int x = x0; x < std::min(x0 + Piece, MapWidth); ++x) {
                    const std::uint8_t tile = cell(x, y).Tile(which);
                    anyTile = anyTile || tile != NoTile;
                    tiles += " " + std::to_string(tile);
                }
                // Background pieces are written even when empty, so that layer has the same number
                // of lines for every level: at 240 x 60, 15 pieces in each of 60 rows, 900 lines.
                if (anyTile || which == TLayer::Background)
                    lines.push_back(std::string(LayerNames[layer]) + " " + At(x0, y) + ":" + tiles);
            }
        }
    }
    for (int y = 0; y < MapHeight; ++y)
        for (int x = 0; x < MapWidth; ++x)
            if (cell(x, y).FunctionCode != NoCode)
                lines.push_back(At(x, y) + ": " + CodeName(cell(x, y).FunctionCode));
    // With the empty tables as the before side, only fields that differ from a new level reach the
    // callback. It ignores the old value and writes the level's own.
    CompareTables(EmptyTables(), level.Records,
                  [&](const std::string& name, bool structured, const std::string&,
                      const std::string& value) {
                      lines.push_back(name + (structured ? ": " : " ") + value);
                  });
    return lines;
}

std::string DiffSummary(const std::vector<TLevelDiff>& records)
{
    // Each cell counted once however many records cover it (its layers, overlapping areas).
    std::bitset<std::size_t{MapWidth} * MapHeight> cells, objects;
    long cellCount = 0, objectCount = 0;
    int tables = 0;
    for (const TLevelDiff& record : records) {
        if (!record.Area) {
            ++tables;
            continue;
        }
        const bool codes = record.Kind == TLevelDiff::TKind::Codes;
        auto& marks = codes ? objects : cells;
        long& count = codes ? objectCount : cellCount;
        for (int x = record.Area->X0; x <= record.Area->X1; ++x)
            for (int y = record.Area->Y0; y <= record.Area->Y1; ++y) {
                // Row by row numbering gives each cell of the level its own bit: x 12, y 40 at a
                // width of 240 is 40 * 240 + 12 = 9612. Areas must lie inside the level, as the
                // bitset throws on an index past its end.
                const auto cell = static_cast<std::size_t>(y * MapWidth + x);
                // The bit is tested before it is set; the other way round nothing would ever be
                // counted.
                count += marks.test(cell) ? 0 : 1;
                marks.set(cell);
            }
    }
    auto counted = [](long count, const char* one, const char* many) {
        return std::to_string(count) + " " + (count == 1 ? one : many);
    };
    std::vector<std::string> parts;
    if (cellCount > 0)
        parts.push_back(counted(cellCount, "cell", "cells"));
    if (objectCount > 0)
        parts.push_back(counted(objectCount, "object", "objects"));
    if (tables > 0)
        parts.push_back(counted(tables, "table field", "table fields"));
    if (parts.empty())
        return "no changes";
    std::string line = parts[0];
    // Only the last part is joined with "and". With three parts, the second follows a comma and
    // the third follows "and"; with two, the comma is never used.
    for (std::size_t i = 1; i < parts.size(); ++i)
        line += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return line + " changed";
}
