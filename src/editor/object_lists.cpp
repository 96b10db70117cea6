/*
 * Formats the level's tables as display text. No state is kept and the records are only read: the
 * functions take their data as arguments and return new strings. A slot not in use is told by
 * FreeSlot in some tables and by zero in others, so the test differs from builder to builder. The
 * detail lists for one monster trigger and one switch group drop free slots but print the slot's
 * number, and CellHint relies on MessageTextLines to cut the stored text into lines.
 */
#include "editor/object_lists.h"

#include "game/archive.h"

#include <algorithm>
#include <cstring>

namespace {

// The leading blank belongs to the result, so callers append it without a test: 3 gives " (3)", 0
// gives nothing.
std::string Count(int count)
{
    return count > 0 ? " (" + std::to_string(count) + ")" : std::string();
}

} // namespace

// Undoes the packing by row: with a width of 240, position 485 gives column 485 % 240 = 5 and row
// 485 / 240 = 2, so "5 , 2". The row is not compared with the map's height.
std::string PositionText(int position)
{
    return std::to_string(position % MapWidth) + " , " + std::to_string(position / MapWidth);
}

// The arguments come corner by corner but the text goes axis by axis: (3, 7, 10, 9) becomes "3 :
// 10 , 7 : 9".
std::string AreaText(int x1, int y1, int x2, int y2)
{
    return std::to_string(x1) + " : " + std::to_string(x2) + " , " + std::to_string(y1) + " : " +
           std::to_string(y2);
}

std::vector<std::string> MonsterTriggerEntries(const TLevelRecords& records)
{
    std::vector<std::string> entries;
    entries.reserve(records.MonsterTriggers.size());
    for (std::size_t t = 0; t < records.MonsterTriggers.size(); ++t) {
        const auto& types = records.MonsterTriggers[t].MonsterType;
        // Counts over the whole array instead of stopping at the first free slot, so gaps between
        // used slots do not matter.
        const auto used = std::count_if(types.begin(), types.end(),
                                        [](std::uint16_t type) { return type != FreeSlot; });
        entries.push_back("Group " + std::to_string(t) + Count(static_cast<int>(used)));
    }
    return entries;
}

std::vector<TMonsterTypeEntry> MonsterTypeEntries(const TLevelRecords& records,
                                                  const TArchive& archive)
{
    std::vector<TMonsterTypeEntry> entries;
    // Skipped types make the row differ from the type number, which is why m is stored with the
    // text: with only types 0 and 2 in use, row 1 carries Type 2.
    for (std::size_t m = 0; m < records.MonsterTypes.size(); ++m) {
        const std::uint16_t set = records.MonsterTypes[m].SpriteSet;
        if (set != FreeSlot)
            entries.push_back(
                {static_cast<int>(m), std::to_string(m) + " - " + archive.GetSpriteSetName(set)});
    }
    return entries;
}

std::vector<std::string> TeleportEntries(const TLevelRecords& records)
{
    std::vector<std::string> entries;
    // A start position of 0 counts as not set here, unlike the tables that use FreeSlot.
    for (std::size_t t = 0; t < records.Teleports.size(); ++t)
        entries.push_back("Teleport " + std::to_string(t) +
                          (records.Teleports[t].StartPos != 0 ? " (*)" : ""));
    return entries;
}

std::vector<std::string> SwitchGroupEntries(const TLevelRecords& records)
{
    std::vector<std::string> entries;
    for (std::size_t g = 0; g < records.SwitchGroups.size(); ++g) {
        const TSwitchGroup& group = records.SwitchGroups[g];
        const auto used =
            std::count_if(group.SwitchPos.begin(), group.SwitchPos.end(),
                          [](std::uint16_t position) { return position != FreeSlot; });
        std::string text = "Group " + std::to_string(g) + Count(static_cast<int>(used));
        // One non-zero coordinate is enough, so a target starting in column 0 or in row 0 still
        // gets its mark; only the corner 0, 0 reads as no target.
        if (group.TargetX1 != 0 || group.TargetY1 != 0)
            text += group.SwitchType == 0 ? " (R)" : " (I)";
        entries.push_back(text);
    }
    return entries;
}

std::vector<std::string> WallTriggerEntries(const std::array<TWallTrigger, 25>& triggers)
{
    std::vector<std::string> entries;
    for (std::size_t t = 0; t < triggers.size(); ++t) {
        const TWallTrigger& trigger = triggers[t];
        std::string text = "Trigger " + std::to_string(t);
        if (trigger.TargetX1 != 0 && trigger.TargetY1 != 0 && trigger.TargetX1 != FreeSlot) {
            static constexpr const char* Marks[] = {" (*)", " (S)", " (G)"};
            // Keeps the index inside the three marks; a key type of 3 or more leaves the trigger's
            // text without one.
            if (trigger.KeyType < 3)
                text += Marks[trigger.KeyType];
        }
        entries.push_back(text);
    }
    return entries;
}

std::vector<std::string> MessageEntries(const TLevelRecords& records)
{
    std::vector<std::string> entries;
    for (std::size_t m = 0; m < records.Messages.size(); ++m)
        entries.push_back("Message " + std::to_string(m) +
                          (records.Messages[m].X != FreeSlot ? " (*)" : ""));
    return entries;
}

std::vector<std::string> MonsterListEntries(const TLevelRecords& records, int trigger,
                                            const TArchive& archive)
{
    std::vector<std::string> entries;
    // A trigger number outside the table, such as -1, gives an empty list. The test must come
    // before the cast, which would turn -1 into a huge index.
    if (trigger < 0 || trigger >= static_cast<int>(records.MonsterTriggers.size()))
        return entries;
    const TMonsterTrigger& slots = records.MonsterTriggers[static_cast<std::size_t>(trigger)];
    // Numbers follow the slots, not the rows: with slots 0 and 2 in use the entries read 1 and 3.
    for (std::size_t i = 0; i < slots.MonsterType.size(); ++i) {
        const std::uint16_t type = slots.MonsterType[i];
        if (type == FreeSlot)
            continue;
        // A type number past the table (a damaged level) has no sprite set to name.
        std::string name = "no such monster type";
        if (type < records.MonsterTypes.size()) {
            const std::uint16_t set = records.MonsterTypes[type].SpriteSet;
            name = set == FreeSlot ? "(unused)" : archive.GetSpriteSetName(set);
        }
        entries.push_back(std::to_string(i + 1) + " (" + std::to_string(type) + " - " + name +
                          ") at " + PositionText(slots.MonsterPos[i]));
    }
    return entries;
}

std::vector<TSwitchEntry> SwitchEntries(const TLevelRecords& records, const TCellGrid& cells,
                                        int group)
{
    std::vector<TSwitchEntry> entries;
    if (group < 0 || group >= static_cast<int>(records.SwitchGroups.size()))
        return entries;
    const TSwitchGroup& switches = records.SwitchGroups[static_cast<std::size_t>(group)];
    const TLevelProperties& properties = records.Properties;
    for (std::size_t n = 0; n < switches.SwitchPos.size(); ++n) {
        const int position = switches.SwitchPos[n];
        if (position == FreeSlot)
            continue;
        const int x = position % MapWidth, y = position / MapWidth;
        // Stays "invalid" unless the position lies on the map, the cell's function code leads back
        // to this very group, and the background is one of the level's two switch tiles.
        std::string state = "invalid";
        // The remainder keeps x below MapWidth, but y has no such bound: a 16-bit position can
        // reach row 65535 / 240 = 273. The row is therefore checked before the grid is indexed.
        if (y < MapHeight) {
            const TMapCell& cell = cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            const TCodeClass code = ClassifyCode(cell.FunctionCode);
            if (code.Kind == ckSwitch && code.Index == group) {
                if (cell.Background == properties.SwitchDownTile)
                    state = "down";
                else if (cell.Background == properties.SwitchUpTile)
                    state = "up";
            }
        }
        // The text tells what the map cell shows, while the tick comes from the stored
        // SwitchState; the two are read separately and can differ.
        entries.push_back({"S " + std::to_string(n) + " (" + state + ") at " + std::to_string(x) +
                               " , " + std::to_string(y),
                           switches.SwitchState[n] == properties.SwitchUpTile});
    }
    return entries;
}

std::string WallTargetText(const TWallTrigger& trigger)
{
    // The first column alone decides whether there is an area; the other three coordinates are not
    // looked at.
    if (trigger.TargetX1 == FreeSlot)
        return "Target area: None";
    return "Target area: " +
           AreaText(trigger.TargetX1, trigger.TargetY1, trigger.TargetX2, trigger.TargetY2);
}

std::vector<std::string> MessageTextLines(const TMessage& message)
{
    std::vector<std::string> lines;
    for (const auto& line : message.Text) {
        // Without a zero byte find returns the end, so a line that fills its array is taken whole.
        // The length is passed on explicitly because such a line has no terminator.
        const auto length =
            static_cast<std::size_t>(std::find(line.begin(), line.end(), '\0') - line.begin());
        if (length > 0)
            lines.emplace_back(line.data(), length);
    }
    return lines;
}

std::string CellHint(const TLevelRecords& records, const TMapCell& cell)
{
    // Link is taken as a message number only on a message cell, and the bound keeps a link past
    // the table from being followed.
    if (cell.FunctionCode != MessageCode || cell.Link >= records.Messages.size())
        return {};
    std::string hint;
    // The separator goes before each line but the first. An empty hint marks the first line
    // reliably because MessageTextLines returns no empty lines.
    for (const std::string& line : MessageTextLines(records.Messages[cell.Link]))
        hint += (hint.empty() ? "" : "\r\n") + line;
    return hint;
}
