/*
 * Puts together two changed versions of a level from their common base. Tiles, table fields,
 * objects and the cells' own codes go through the same three-way Pick, which names the version to
 * take and whether both sides changed the part differently. MergeLevels runs the steps in a fixed
 * order: tiles first, since MergeCodes reads the tile conflicts they mark, then fields, then
 * objects and codes, then the backgrounds of kept cells, then links. Conflict lines gather in the
 * shared result along the way. A last comparison of level check findings can discard the mix and
 * take one side entirely.
 */
#include "level/level_merge.h"

#include "level/change_rectangles.h"
#include "level/level_check.h"
#include "level/map.h"
#include "level/object_names.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// These index the three-element arrays of versions, values and states below, so their numbers must
// match the order base, ours, theirs in VersionNames and in MergeLevels.
constexpr int Base = 0, Ours = 1, Theirs = 2;
constexpr std::size_t CellCount = std::size_t{MapWidth} * MapHeight;
const char* const VersionNames[] = {"base", "ours", "theirs"};

using TVersions = std::array<const TLevelVersion*, 3>;

// Positions count along rows while the grid is indexed column first, so y * MapWidth + x is split
// back by remainder and quotient: position MapWidth + 2 is cells[2][1]. The caller keeps position
// below CellCount.
const TMapCell& CellAt(const TCellGrid& cells, std::size_t position)
{
    return cells[position % MapWidth][position / MapWidth];
}

// Which version a part of the merge takes: the side that changed it, or the side asked for
// when both changed it differently.
struct TPick
{
    int Version;
    bool Conflict;
};

// Compares whole values with ==, so T decides how large a part moves as one. Base 7, ours 7,
// theirs 11 gives Theirs without conflict; 7, 9, 9 gives Ours; 7, 9, 11 gives keep with a
// conflict.
template <typename T> TPick Pick(const T& base, const T& ours, const T& theirs, int keep)
{
    // Tested first so that the same change on both sides is not taken for a conflict. It also
    // covers a part nobody changed, so the answer Ours does not mean that ours differs from base
    // or theirs.
    if (ours == theirs)
        return {Ours, false};
    if (ours == base)
        return {Theirs, false};
    if (theirs == base)
        return {Ours, false};
    return {keep, true};
}

std::string At(int x, int y)
{
    return "x " + std::to_string(x) + ", y " + std::to_string(y);
}

// Both ends are inclusive: 40 to 43 gives "x 40-43", and 40 to 40 gives "x 40".
std::string Span(const char* axis, int from, int to)
{
    std::string text = std::string(axis) + " " + std::to_string(from);
    if (to != from)
        text += "-" + std::to_string(to);
    return text;
}

template <typename Key> std::string Cells(const TKeyedRect<Key>& rect)
{
    const bool one = rect.X0 == rect.X1 && rect.Y0 == rect.Y1;
    return std::string(one ? "cell " : "cells ") + Span("x", rect.X0, rect.X1) + ", " +
           Span("y", rect.Y0, rect.Y1);
}

// The second argument is the value that marks an unused place in the caller's table: 0 for
// teleport ends, FreeSlot for switches and monsters. A position past the map reads as unused as
// well, since it has no x and y to show.
std::string Position(std::uint16_t position, std::uint16_t none)
{
    if (position == none || position >= CellCount)
        return "(none)";
    return At(PositionX(position), PositionY(position));
}

std::string Area(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2)
{
    return Span("x", x1, x2) + ", " + Span("y", y1, y2);
}

// Both sides' three-way outcome for one kind of value, in the conflict report's words.
// Values that hold commas of their own are told apart by semicolons.
template <typename T, typename Describe>
std::string ThreeWays(const std::string& name, const std::array<T, 3>& values, Describe describe)
{
    const std::string texts[] = {describe(values[Base]), describe(values[Ours]),
                                 describe(values[Theirs])};
    // A comma in any one of the three texts switches the separator for the whole line, so tile
    // numbers read "base 7, ours 9, theirs 11" while places read "base x 1, y 2; ours x 3, y 2;
    // ...".
    const char* const between =
        std::any_of(std::begin(texts), std::end(texts),
                    [](const std::string& text) { return text.find(',') != std::string::npos; })
            ? "; "
            : ", ";
    return name + ": base " + texts[0] + between + "ours " + texts[1] + between + "theirs " +
           texts[2];
}

// Each tile of each layer on its own; marks the cells where a layer conflicts.
void MergeTiles(const TVersions& versions, int keep, TCellGrid& result,
                std::vector<std::string>& conflicts, std::vector<bool>& conflicting)
{
    using TTiles = std::array<std::uint8_t, 3>;
    // Layers are merged apart, so one cell can take its background from one side and another layer
    // from the other. Marks in conflicting are set and not cleared, so after the loop it holds the
    // cells with a conflict in at least one layer.
    for (int layer = 0; layer < LayerCount; ++layer) {
        const auto which = static_cast<TLayer>(layer);
        auto tiles = [&](int x, int y) {
            TTiles values{};
            for (int v = 0; v < 3; ++v)
                values[static_cast<std::size_t>(v)] =
                    versions[static_cast<std::size_t>(v)]
                        ->Cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]
                        .Tile(which);
            return values;
        };
        bool anyConflict = false;
        for (int x = 0; x < MapWidth; ++x)
            for (int y = 0; y < MapHeight; ++y) {
                const TTiles values = tiles(x, y);
                const TPick pick = Pick(values[Base], values[Ours], values[Theirs], keep);
                anyConflict = anyConflict || pick.Conflict;
                if (pick.Conflict)
                    conflicting[static_cast<std::size_t>(EncodePosition(x, y))] = true;
                result[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].Tile(which) =
                    values[static_cast<std::size_t>(pick.Version)];
            }
        if (!anyConflict)
            continue;
        // The second pass joins conflicting cells into rectangles, so a painted area need not give
        // a line per cell. The key is all three values, since a line can state only one base, ours
        // and theirs; nullopt leaves a cell out.
        for (const auto& rect :
             ChangeRectangles<TTiles>([&](int x, int y) -> std::optional<TTiles> {
                 const TTiles values = tiles(x, y);
                 if (!Pick(values[Base], values[Ours], values[Theirs], keep).Conflict)
                     return std::nullopt;
                 return values;
             }))
            conflicts.push_back(ThreeWays(Cells(rect) + " " + LayerName(which), rect.Value,
                                          [](std::uint8_t tile) { return std::to_string(tile); }));
    }
}

// A field of the tables merged on its own: the header's, the properties', a tile's animation,
// a field of a monster type.
struct TField
{
    enum class TFormat { Number, Place, Animation };
    std::string Name;
    // The byte range within TLevelRecords. An offset measured in one records object applies to all
    // versions, as they share the type's layout.
    std::size_t Offset, Size;
    TFormat Format = TFormat::Number;
};

// The part must be a member of that same records object, not of a copy, or the difference between
// the addresses means nothing.
template <typename Part> std::size_t OffsetIn(const TLevelRecords& records, const Part& part)
{
    return static_cast<std::size_t>(reinterpret_cast<const char*>(&part) -
                                    reinterpret_cast<const char*>(&records));
}

// Only addresses within r are used, not its values, so any records object will do. A field left
// out of this list, and not part of an object's entry, keeps the base version's bytes in the
// merge.
std::vector<TField> TableFields(const TLevelRecords& r)
{
    using F = TField::TFormat;
    // Start covers four bytes from StartX and is merged as one place, so x and y cannot come from
    // different sides. DescribeField reads the first word as x and the second as y.
    std::vector<TField> fields{
        {"Start", OffsetIn(r, r.Header.StartX), 4, F::Place},
        {"Monster shoot delay", OffsetIn(r, r.Header.MonsterShootDelay), 2},
        {"Header reserved", OffsetIn(r, r.Header.HeaderReserved), 2},
        {"Blank tile", OffsetIn(r, r.Properties.BlankTile), 1},
        {"Switch down tile", OffsetIn(r, r.Properties.SwitchDownTile), 1},
        {"Switch up tile", OffsetIn(r, r.Properties.SwitchUpTile), 1},
        {"Shootable tile", OffsetIn(r, r.Properties.ShootableTile), 1},
    };
    for (std::size_t t = 0; t < r.Properties.Animations.size(); ++t)
        fields.push_back({"Animation of tile " + std::to_string(t),
                          OffsetIn(r, r.Properties.Animations[t]), sizeof(TAnimation),
                          F::Animation});
    // The order matters because a name's index gives its offset: name f stands for the word at
    // byte 2 * f of the entry, so "health" is at 2 and "behavior", index 11, at 22.
    static const char* const MonsterFields[] = {"sprite set",
                                                "health",
                                                "projectile horizontal speed",
                                                "projectile vertical speed",
                                                "projectile offset",
                                                "target player",
                                                "unknown 1",
                                                "shoots projectiles",
                                                "unknown 2",
                                                "wobbly projectiles",
                                                "reserved",
                                                "behavior"};
    // Twelve words make 24 bytes. Enlarging the type without adding a name here stops the build
    // instead of silently leaving the new field out of the merge.
    static_assert(std::size(MonsterFields) * 2 == sizeof(TMonsterType));
    for (std::size_t m = 0; m < r.MonsterTypes.size(); ++m)
        for (std::size_t f = 0; f < std::size(MonsterFields); ++f)
            fields.push_back({"Monster type " + std::to_string(m) + " " + MonsterFields[f],
                              OffsetIn(r, r.MonsterTypes[m]) + 2 * f, 2});
    return fields;
}

using TBytes = std::vector<std::uint8_t>;

// Copies the bytes out so that values of different types can be stored and compared alike. The
// range must stay within the records.
TBytes BytesAt(const TLevelRecords& records, std::size_t offset, std::size_t size)
{
    const auto* start = reinterpret_cast<const std::uint8_t*>(&records) + offset;
    return TBytes(start, start + size);
}

// Low byte first: bytes 0x2C, 0x01 give 0x2C + 0x100 = 300. Two bytes must be left from the given
// index on.
std::uint16_t Word(const TBytes& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The format decides how many bytes are read: a place needs four, an animation three, a number one
// or two.
std::string DescribeField(const TField& field, const TBytes& value)
{
    switch (field.Format) {
    case TField::TFormat::Place:
        return At(Word(value, 0), Word(value, 2));
    case TField::TFormat::Animation:
        return "first " + std::to_string(value[0]) + ", last " + std::to_string(value[1]) +
               ", type " + std::to_string(value[2]);
    case TField::TFormat::Number:
        break;
    }
    return std::to_string(value.size() == 1 ? value[0] : Word(value, 0));
}

// Fields are compared and copied as raw bytes, so one loop serves all their types. The result
// serves first to measure the offsets and is then written field by field.
void MergeFields(const TVersions& versions, int keep, TLevelRecords& result,
                 std::vector<std::string>& conflicts)
{
    for (const TField& field : TableFields(result)) {
        std::array<TBytes, 3> values;
        for (std::size_t v = 0; v < 3; ++v)
            values[v] = BytesAt(versions[v]->Records, field.Offset, field.Size);
        const TPick pick = Pick(values[Base], values[Ours], values[Theirs], keep);
        const TBytes& taken = values[static_cast<std::size_t>(pick.Version)];
        std::memcpy(reinterpret_cast<std::uint8_t*>(&result) + field.Offset, taken.data(),
                    taken.size());
        if (pick.Conflict)
            conflicts.push_back(ThreeWays(field.Name, values, [&](const TBytes& value) {
                return DescribeField(field, value);
            }));
    }
}

// An object as one version has it: its table entry and the cells whose codes belong to it.
struct TObjectState
{
    // Kept as raw bytes so that objects of different kinds fit one type; EntryOf turns them back.
    TBytes Entry;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> Cells; // position, code; in order
    // Entry and cells count together, so moving a cell without touching the table makes the object
    // changed, and so does the reverse. The cell lists can be compared element by element because
    // CollectObjects appends them by rising position in each version.
    bool operator==(const TObjectState&) const = default;
};

enum class TObjectKind { Teleport, SwitchGroup, InsertWall, RemoveWall, MonsterTrigger, Message };

struct TObject
{
    TObjectKind Kind;
    std::string Name;
    std::size_t Offset = 0, Size = 0;
    std::array<TObjectState, 3> States;
    // The version whose state goes into the result. MergeCodes can move it to the kept side after
    // the first pick.
    int Taken = Base;
};

// The type asked for must belong to the object's kind, as the number of bytes copied is its size
// and not that of the stored entry. Copying avoids reading a struct straight out of a byte vector.
template <typename Entry> Entry EntryOf(const TObjectState& state)
{
    Entry entry;
    std::memcpy(&entry, state.Entry.data(), sizeof entry);
    return entry;
}

// A message line as stored, in quotes; a byte that does not print is written \xNN, as the
// diff writes it, so the report stays plain text whatever the game's character set holds.
std::string QuotedLine(const std::array<char, MessageLineLength>& line)
{
    static const char* const Hex = "0123456789ABCDEF";
    std::string text = "\"";
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        // A line that fills the whole array has no zero byte and ends with the loop instead.
        if (byte == 0)
            break;
        // The backslash and the quote are escaped too, or a stored one could pass for an escape or
        // for the closing quote: a quote becomes \x22, and byte 0xE9 becomes \xE9.
        if (byte >= 32 && byte < 127 && byte != '\\' && byte != '"')
            text += c;
        else
            text += std::string("\\x") + Hex[byte >> 4] + Hex[byte & 15];
    }
    return text + "\"";
}

std::string CellCountText(const TObjectState& state, const char* one, const char* many)
{
    return std::to_string(state.Cells.size()) + " " + (state.Cells.size() == 1 ? one : many);
}

// For messages the entry alone decides on "(none)". For the other kinds the cell list must be
// empty as well, so cells left without a usable entry still get a description.
std::string DescribeObject(TObjectKind kind, const TObjectState& state)
{
    switch (kind) {
    case TObjectKind::Teleport: {
        const auto teleport = EntryOf<TTeleport>(state);
        if (teleport.StartPos == 0 && teleport.TargetPos == 0 && state.Cells.empty())
            return "(none)";
        return "start " + Position(teleport.StartPos, 0) + ", target " +
               Position(teleport.TargetPos, 0);
    }
    case TObjectKind::SwitchGroup: {
        const auto group = EntryOf<TSwitchGroup>(state);
        std::string text = group.SwitchType == 1 ? "inserts walls" : "removes walls";
        text += ", switches at";
        int switches = 0;
        // Free slots may lie between used ones, so each slot is tested, and the count of switches
        // written so far, not the slot number, picks the separator.
        for (const std::uint16_t position : group.SwitchPos)
            if (position != FreeSlot) {
                text += (switches++ == 0 ? " " : "; ") + Position(position, FreeSlot);
            }
        if (switches == 0)
            text += " (none)";
        // Four zeros count as no area; a single nonzero edge is enough to print it.
        if (group.TargetX1 || group.TargetY1 || group.TargetX2 || group.TargetY2)
            text += ", target area " +
                    Area(group.TargetX1, group.TargetY1, group.TargetX2, group.TargetY2);
        return switches == 0 && state.Cells.empty() ? "(none)" : text;
    }
    case TObjectKind::InsertWall:
    case TObjectKind::RemoveWall: {
        const auto wall = EntryOf<TWallTrigger>(state);
        // FreeSlot in TargetX1 alone marks the area as unset, whatever the other three edges hold.
        if (state.Cells.empty() && wall.TargetX1 == FreeSlot)
            return "(none)";
        std::string text = CellCountText(state, "cell", "cells") + ", key type " +
                           std::to_string(wall.KeyType) + ", trigger tile " +
                           std::to_string(wall.TriggerTile) + ", target area ";
        return text + (wall.TargetX1 == FreeSlot
                           ? std::string("(none)")
                           : Area(wall.TargetX1, wall.TargetY1, wall.TargetX2, wall.TargetY2));
    }
    case TObjectKind::MonsterTrigger: {
        const auto trigger = EntryOf<TMonsterTrigger>(state);
        std::string monsters;
        for (std::size_t s = 0; s < trigger.MonsterType.size(); ++s)
            if (trigger.MonsterType[s] != FreeSlot)
                monsters += (monsters.empty() ? "" : "; ") + std::string("type ") +
                            std::to_string(trigger.MonsterType[s]) + " at " +
                            Position(trigger.MonsterPos[s], FreeSlot);
        if (monsters.empty() && state.Cells.empty())
            return "(none)";
        // Owners gives this object both its trigger cells and its monsters' cells, so the monsters
        // are left out of the count. With two trigger cells and three monsters, the list holds
        // five cells and the text says "2 trigger cells".
        std::size_t triggerCells = 0;
        for (const auto& [position, code] : state.Cells)
            triggerCells += ClassifyCode(code).Kind == ckMonsterTrigger ? 1 : 0;
        return std::to_string(triggerCells) +
               (triggerCells == 1 ? " trigger cell" : " trigger cells") + ", monsters " +
               (monsters.empty() ? std::string("(none)") : monsters);
    }
    case TObjectKind::Message: {
        const auto message = EntryOf<TMessage>(state);
        std::string text;
        for (const auto& line : message.Text)
            if (line[0] != '\0')
                text += (text.empty() ? "" : " ") + QuotedLine(line);
        if (message.X == FreeSlot && text.empty())
            return "(none)";
        return (message.X == FreeSlot ? std::string("not placed")
                                      : "at " + At(message.X, message.Y)) +
               ", text " + (text.empty() ? std::string("(none)") : text);
    }
    }
    // Reached only with a value outside the enum, since each named kind returns above.
    return {};
}

// The objects in table order, each with its entry's place in the records.
std::vector<TObject> Objects(const TLevelRecords& r)
{
    std::vector<TObject> objects;
    auto add = [&](TObjectKind kind, const std::string& name, const auto& table) {
        for (std::size_t i = 0; i < table.size(); ++i)
            objects.push_back({kind,
                               name + " " + std::to_string(i),
                               OffsetIn(r, table[i]),
                               sizeof table[i],
                               {},
                               Base});
    };
    // The order of these calls fixes each object's index. TObjectBases adds up the table sizes in
    // the same order, so changing one without the other would give cells to the wrong objects.
    add(TObjectKind::Teleport, "Teleport", r.Teleports);
    add(TObjectKind::SwitchGroup, "Switch group", r.SwitchGroups);
    add(TObjectKind::InsertWall, "Insert-wall trigger", r.InsertWalls);
    add(TObjectKind::RemoveWall, "Remove-wall trigger", r.RemoveWalls);
    add(TObjectKind::MonsterTrigger, "Monster trigger", r.MonsterTriggers);
    add(TObjectKind::Message, "Message", r.Messages);
    return objects;
}

// The first object of each kind among Objects().
struct TObjectBases
{
    // Each start adds the size of the table before it, so switch group 2 is Objects()[SwitchGroup
    // + 2]. The initializers read earlier members, so the declaration order must stay as it is.
    std::size_t Teleport = 0;
    std::size_t SwitchGroup = Teleport + std::tuple_size_v<decltype(TLevelRecords::Teleports)>;
    std::size_t InsertWall = SwitchGroup + std::tuple_size_v<decltype(TLevelRecords::SwitchGroups)>;
    std::size_t RemoveWall = InsertWall + std::tuple_size_v<decltype(TLevelRecords::InsertWalls)>;
    std::size_t MonsterTrigger =
        RemoveWall + std::tuple_size_v<decltype(TLevelRecords::RemoveWalls)>;
    std::size_t Message =
        MonsterTrigger + std::tuple_size_v<decltype(TLevelRecords::MonsterTriggers)>;
};

constexpr int Nobody = -1;

// Which object each cell's code belongs to in one version (Nobody: the cell's code is its own,
// an item or nothing): codes of teleports, switches, wall triggers and monster triggers by
// their number, monsters by the trigger that lists them, message cells by their anchor.
std::vector<int> Owners(const TLevelVersion& version)
{
    const TObjectBases bases;
    std::vector<int> owner(CellCount, Nobody);
    // The codes handled here carry their object's number themselves. Monsters and message cells
    // fall to the default and are settled below from the tables.
    for (std::size_t position = 0; position < CellCount; ++position) {
        const auto [kind, index] = ClassifyCode(CellAt(version.Cells, position).FunctionCode);
        const auto slot = static_cast<std::size_t>(index);
        switch (kind) {
        case ckTeleport:
            owner[position] = static_cast<int>(bases.Teleport + slot);
            break;
        case ckSwitch:
            owner[position] = static_cast<int>(bases.SwitchGroup + slot);
            break;
        case ckInsertWall:
            owner[position] = static_cast<int>(bases.InsertWall + slot);
            break;
        case ckRemoveWall:
            owner[position] = static_cast<int>(bases.RemoveWall + slot);
            break;
        case ckMonsterTrigger:
            owner[position] = static_cast<int>(bases.MonsterTrigger + slot);
            break;
        default:
            break;
        }
    }
    const auto& triggers = version.Records.MonsterTriggers;
    for (std::size_t t = 0; t < triggers.size(); ++t)
        for (std::size_t s = 0; s < triggers[t].MonsterType.size(); ++s) {
            const std::uint16_t position = triggers[t].MonsterPos[s];
            // A listed monster counts only if the cell really holds a monster code and no earlier
            // slot has claimed it. When two triggers list the same position, the lower-numbered
            // one gets the cell; a monster that no trigger lists stays the cell's own code.
            if (triggers[t].MonsterType[s] == FreeSlot || position >= CellCount ||
                owner[position] != Nobody ||
                ClassifyCode(CellAt(version.Cells, position).FunctionCode).Kind != ckMonster)
                continue;
            owner[position] = static_cast<int>(bases.MonsterTrigger + t);
        }
    const auto& messages = version.Records.Messages;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (messages[i].X >= MapWidth || messages[i].Y >= MapHeight)
            continue;
        // The anchor cell comes first, then its right and left neighbours. A message cell within
        // reach of two messages goes to the lower-numbered one, as owned cells are passed over. At
        // X 0 the step to -1 leaves the map and is skipped.
        for (const int dx : {0, 1, -1}) {
            const int x = messages[i].X + dx;
            if (x < 0 || x >= MapWidth)
                continue;
            const auto position = static_cast<std::size_t>(EncodePosition(x, messages[i].Y));
            if (owner[position] == Nobody &&
                CellAt(version.Cells, position).FunctionCode == MessageCode)
                owner[position] = static_cast<int>(bases.Message + i);
        }
    }
    return owner;
}

// A merge under way: the result, the objects of all three versions and the cells' own codes.
struct TLevelMerge
{
    TMergedLevel& Result;
    std::vector<TObject> Objects;
    // Per version, each cell's own code (NoCode where an object's code lies).
    std::array<std::vector<std::uint16_t>, 3> FreeCodes;
    // Cells of objects kept as one side has them for a conflict: their backgrounds (the
    // objects' graphics) come from that side too.
    std::vector<std::uint16_t> KeptCells;
    // The cells where a tile layer conflicts.
    std::vector<bool> TileConflicts = std::vector<bool>(CellCount);
};

void CollectObjects(const TVersions& versions, TLevelMerge& merge)
{
    // Only names and offsets come from base here; the entries of all three versions are read
    // through them in the loop.
    merge.Objects = Objects(versions[Base]->Records);
    for (std::size_t v = 0; v < 3; ++v) {
        const TLevelVersion& version = *versions[v];
        for (TObject& object : merge.Objects)
            object.States[v].Entry = BytesAt(version.Records, object.Offset, object.Size);
        const std::vector<int> owner = Owners(version);
        auto& free = merge.FreeCodes[v];
        // Each cell's code ends up either here or in one object's cells, so within a single
        // version no two parts lie on the same cell. The clash rounds in MergeCodes depend on this
        // to end.
        free.assign(CellCount, NoCode);
        for (std::size_t position = 0; position < CellCount; ++position) {
            const std::uint16_t code = CellAt(version.Cells, position).FunctionCode;
            if (owner[position] == Nobody)
                free[position] = code;
            else
                merge.Objects[static_cast<std::size_t>(owner[position])]
                    .States[v]
                    .Cells.emplace_back(static_cast<std::uint16_t>(position), code);
        }
    }
}

// Cells from all three versions are taken, so the kept side's background also returns where
// another version had the object. Repeated positions do no harm, as the same tile is copied again.
void KeepCellsOf(const TObject& object, std::vector<std::uint16_t>& kept)
{
    for (const TObjectState& state : object.States)
        for (const auto& [position, code] : state.Cells)
            kept.push_back(position);
}

// The codes: objects whole, every other cell's code on its own, then objects that one side
// put where the other side's objects now lie kept as the side asked for has them.
void MergeCodes(const TVersions& versions, int keep, TLevelMerge& merge)
{
    CollectObjects(versions, merge);
    std::vector<std::string>& conflicts = merge.Result.Conflicts;
    for (TObject& object : merge.Objects) {
        // States compare as wholes: if ours moves one end of a teleport and theirs the other, that
        // is a conflict and not a blend of both.
        const TPick pick =
            Pick(object.States[Base], object.States[Ours], object.States[Theirs], keep);
        object.Taken = pick.Version;
        if (pick.Conflict)
            KeepCellsOf(object, merge.KeptCells);
        if (pick.Conflict)
            conflicts.push_back(
                ThreeWays(object.Name, object.States, [&](const TObjectState& state) {
                    return DescribeObject(object.Kind, state);
                }));
    }
    // Holds, per position, the version the cell's own code comes from. If base has an item where
    // ours puts a teleport, ours has NoCode among its free codes there, so an item that theirs
    // left alone is removed.
    std::vector<int> cellTaken(CellCount, Base);
    std::vector<std::size_t> cellConflicts;
    for (std::size_t position = 0; position < CellCount; ++position) {
        const TPick pick = Pick(merge.FreeCodes[Base][position], merge.FreeCodes[Ours][position],
                                merge.FreeCodes[Theirs][position], keep);
        cellTaken[position] = pick.Version;
        if (pick.Conflict)
            cellConflicts.push_back(position);
    }
    using TCodes = std::array<std::uint16_t, 3>;
    auto freeCodes = [&](int x, int y) {
        const auto position = static_cast<std::size_t>(EncodePosition(x, y));
        return TCodes{merge.FreeCodes[Base][position], merge.FreeCodes[Ours][position],
                      merge.FreeCodes[Theirs][position]};
    };
    if (!cellConflicts.empty())
        for (const auto& rect :
             ChangeRectangles<TCodes>([&](int x, int y) -> std::optional<TCodes> {
                 const TCodes codes = freeCodes(x, y);
                 if (!Pick(codes[Base], codes[Ours], codes[Theirs], keep).Conflict)
                     return std::nullopt;
                 return codes;
             }))
            conflicts.push_back(ThreeWays(Cells(rect) + " object", rect.Value, CodeName));

    // Objects and cells share one range of claimant numbers: 0 to objectCount - 1 are objects, and
    // objectCount + position is that cell's own code. With 200 objects, claimant 240 would be the
    // code at position 40. The lambdas below split the number this way.
    const int objectCount = static_cast<int>(merge.Objects.size());
    // Compares contents rather than version numbers, since Pick answers Ours when both sides
    // agree. With theirs to be kept, such a part already equals theirs and needs neither a move
    // nor a report.
    auto keeps = [&](int claimant) {
        if (claimant < objectCount) {
            const TObject& object = merge.Objects[static_cast<std::size_t>(claimant)];
            return object.States[static_cast<std::size_t>(object.Taken)] ==
                   object.States[static_cast<std::size_t>(keep)];
        }
        const auto position = static_cast<std::size_t>(claimant - objectCount);
        return merge.FreeCodes[static_cast<std::size_t>(cellTaken[position])][position] ==
               merge.FreeCodes[static_cast<std::size_t>(keep)][position];
    };
    // Names the version taken at this moment, so the conflict line must be written before takeKept
    // changes it.
    auto nameOf = [&](int claimant) {
        if (claimant < objectCount) {
            const TObject& object = merge.Objects[static_cast<std::size_t>(claimant)];
            return object.Name + " (" + VersionNames[object.Taken] + ")";
        }
        const auto position = static_cast<std::size_t>(claimant - objectCount);
        const int taken = cellTaken[position];
        return CodeName(merge.FreeCodes[static_cast<std::size_t>(taken)][position]) + " (" +
               VersionNames[taken] + ")";
    };
    // Moving a part also records its cells, so that MergeLevels gives them the kept side's
    // background.
    auto takeKept = [&](int claimant) {
        if (claimant < objectCount) {
            TObject& object = merge.Objects[static_cast<std::size_t>(claimant)];
            object.Taken = keep;
            KeepCellsOf(object, merge.KeptCells);
        } else {
            const auto position = static_cast<std::size_t>(claimant - objectCount);
            cellTaken[position] = keep;
            merge.KeptCells.push_back(static_cast<std::uint16_t>(position));
        }
    };
    // A cell whose tiles conflict keeps the side asked for whole: an object or item the other
    // side put there would lie under tiles it never had.
    for (int o = 0; o < objectCount; ++o) {
        const TObject& object = merge.Objects[static_cast<std::size_t>(o)];
        const auto& cells = object.States[static_cast<std::size_t>(object.Taken)].Cells;
        // One cell with conflicting tiles is enough to move the object with all its cells, because
        // objects are not split. Only the cells of the state taken now are looked at.
        if (keeps(o) || std::none_of(cells.begin(), cells.end(), [&](const auto& cell) {
                return merge.TileConflicts[cell.first];
            }))
            continue;
        conflicts.push_back(nameOf(o) + " lies on cells whose tiles both sides changed; " +
                            VersionNames[keep] + " kept");
        takeKept(o);
    }
    for (std::size_t position = 0; position < CellCount; ++position) {
        const int claimant = objectCount + static_cast<int>(position);
        // This covers removals as well: where the other side took an item away, the taken code is
        // NoCode, differs from the kept side's code and goes back to it.
        if (!merge.TileConflicts[position] || keeps(claimant))
            continue;
        conflicts.push_back(
            std::string("cell ") +
            At(static_cast<int>(position % MapWidth), static_cast<int>(position / MapWidth)) +
            ": " + nameOf(claimant) + " lies on tiles both sides changed; " + VersionNames[keep] +
            " kept");
        takeKept(claimant);
    }

    // Objects are laid down; one that takes a cell another already took makes both keep the
    // side asked for. That side alone has no such clash, so every round moves at least one
    // object to it and the rounds end.
    std::vector<int> claimedBy(CellCount);
    TCellGrid& cells = *merge.Result.Cells;
    // A part moved to the kept side can return to a cell that another part has taken, so claims
    // are built anew until a round finds no clash. Say ours places teleport 3 where theirs places
    // an item: with ours kept, the cell's own code goes to ours, which is NoCode because the
    // teleport owns the cell, and the next round is clear.
    for (;;) {
        std::fill(claimedBy.begin(), claimedBy.end(), Nobody);
        std::vector<std::pair<int, std::uint16_t>> clashes; // the later claimant, the cell
        auto claim = [&](int claimant, std::uint16_t position) {
            // The first claimant stays on record, so with three parts on one cell the second and
            // the third each clash with the first.
            if (claimedBy[position] == Nobody)
                claimedBy[position] = claimant;
            else
                clashes.emplace_back(claimant, position);
        };
        for (int o = 0; o < objectCount; ++o) {
            const TObject& object = merge.Objects[static_cast<std::size_t>(o)];
            for (const auto& [position, code] :
                 object.States[static_cast<std::size_t>(object.Taken)].Cells)
                claim(o, position);
        }
        // Own codes claim after the objects and each has its own position, so a clash is between
        // two objects or between an object and a code. NoCode makes no claim, or objects would
        // clash with the empty code beneath them.
        for (std::size_t position = 0; position < CellCount; ++position)
            if (merge.FreeCodes[static_cast<std::size_t>(cellTaken[position])][position] != NoCode)
                claim(objectCount + static_cast<int>(position),
                      static_cast<std::uint16_t>(position));
        if (clashes.empty())
            break;
        for (const auto& [claimant, position] : clashes) {
            const int first = claimedBy[position];
            if (keeps(first) && keeps(claimant))
                continue; // an earlier clash this round already settled both
            conflicts.push_back(std::string("cell ") +
                                At(PositionX(position), PositionY(position)) + ": " +
                                nameOf(first) + " and " + nameOf(claimant) +
                                " would both lie here; " + VersionNames[keep] + " kept for both");
            takeKept(first);
            takeKept(claimant);
        }
    }

    // Own codes are written over the whole map first, which puts NoCode under the objects, and the
    // objects' codes follow. In the other order that NoCode would wipe them out.
    for (std::size_t position = 0; position < CellCount; ++position)
        cells[position % MapWidth][position / MapWidth].FunctionCode =
            merge.FreeCodes[static_cast<std::size_t>(cellTaken[position])][position];
    auto* records = reinterpret_cast<std::uint8_t*>(&merge.Result.Records);
    // No two objects share a cell by now, so their order does not matter here. Each entry is
    // copied from the same version as its cells, which keeps the two in step.
    for (const TObject& object : merge.Objects) {
        const TObjectState& state = object.States[static_cast<std::size_t>(object.Taken)];
        std::memcpy(records + object.Offset, state.Entry.data(), state.Entry.size());
        for (const auto& [position, code] : state.Cells)
            cells[position % MapWidth][position / MapWidth].FunctionCode = code;
    }
}

// Findings with the same text count as one, and any difference in the text makes a separate
// finding.
std::set<std::string> FindingTexts(const TCellGrid& cells, const TLevelRecords& records)
{
    std::set<std::string> texts;
    for (const TLevelFinding& finding : CheckLevel(cells, records))
        texts.insert(finding.Text);
    return texts;
}

} // namespace

const char* SideName(TMergeSide side)
{
    return side == TMergeSide::Ours ? "ours" : "theirs";
}

TMergedLevel MergeLevels(const TLevelVersion& base, const TLevelVersion& ours,
                         const TLevelVersion& theirs, TMergeSide keepSide)
{
    const TVersions versions{&base, &ours, &theirs};
    const int keep = keepSide == TMergeSide::Ours ? Ours : Theirs;
    TMergedLevel merged;
    // Bytes that no field or object covers keep base's value; the others are overwritten below.
    merged.Records = base.Records;
    // TileConflicts is left out of the braces so that it keeps its default size of CellCount,
    // which MergeTiles needs to index it by position. The merge state refers to merged, so all
    // steps write into the same result.
    TLevelMerge merge{merged, {}, {}, {}};
    MergeTiles(versions, keep, *merged.Cells, merged.Conflicts, merge.TileConflicts);
    MergeFields(versions, keep, merged.Records, merged.Conflicts);
    MergeCodes(versions, keep, merge);
    const TLevelVersion& kept = keep == Ours ? ours : theirs;
    // This runs after MergeTiles, which would otherwise overwrite these backgrounds with its own
    // choice, and after MergeCodes, which completes KeptCells. The other layers stay as the tile
    // merge chose them.
    for (const std::uint16_t position : merge.KeptCells) {
        TMapCell& cell = (*merged.Cells)[PositionX(position)][PositionY(position)];
        const TMapCell& keptCell = CellAt(kept.Cells, position);
        cell.Background = keptCell.Background;
    }
    // The links are rebuilt from the finished codes and entries, so this follows all the writes
    // above and comes before the check.
    TMap::RebuildLinks(*merged.Cells, merged.Records);

    // Parts that each side keeps consistent can still disagree once put together (a monster
    // of a type the other side stopped using): such a level is not merged at all.
    std::set<std::string> known = FindingTexts(ours.Cells, ours.Records);
    // A finding that only one side has is enough to make it known, so it is not held against the
    // merge.
    known.merge(FindingTexts(theirs.Cells, theirs.Records));
    // The texts are gathered before the body runs, so replacing cells and records inside the loop
    // does not disturb them. One new finding settles the matter, hence the break.
    for (const std::string& finding : FindingTexts(*merged.Cells, merged.Records)) {
        if (known.contains(finding))
            continue;
        *merged.Cells = kept.Cells;
        merged.Records = kept.Records;
        // Conflict lines gathered earlier stay in the list even though their outcome is replaced;
        // this flag and the line added next tell that the whole side was taken.
        merged.KeptWhole = true;
        merged.Conflicts.push_back(std::string("the changes put together would give the level "
                                               "check a finding neither side has (") +
                                   finding + "); " + VersionNames[keep] + " kept whole");
        break;
    }
    return merged;
}
