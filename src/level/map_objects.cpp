/*
 * Objects are placed, replaced and retargeted here by changing map cells together with the tables
 * they are wired through. Range checks come first, then a TEditStep is made and held to the end of
 * the function while the changes are done. Cells are written through SetCell, or through WriteCell
 * where the table entry is handled on the spot, and direct table changes set bits in
 * objectsChanged_. Level properties, the monster shoot delay and monster types are different:
 * their step is made with NoUndoStep, and ChangedOutsideHistory is called when the new value
 * differs.
 */
#include "level/map.h"
#include "level/object_names.h"
#include "tiles/tileset.h"

#include <algorithm>
#include <cstring>

// The map's own itemTiles_ win over the tileset's, and with neither the tile is 0. The index is
// not checked here, so callers must pass a valid row.
std::uint8_t TMap::ItemTile(std::size_t item) const
{
    if (itemTiles_)
        return (*itemTiles_)[item];
    return tileset_ ? tileset_->ItemTiles[item] : std::uint8_t{0};
}

void TMap::MarkChanged(int x, int y)
{
    // The check comes before the narrowing, as -1 would otherwise become 65535. It also lets
    // callers pass positions straight from the tables, free ones included.
    if (InLevel(x, y))
        changes_->MarkCellChanged(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
}

void TMap::PlaceItem(int x, int y, int item)
{
    // item is a row of ItemInfo, not a function code; the code is looked up from the row below.
    if (!InLevel(x, y) || item < 0 || item >= static_cast<int>(ItemInfo.size()))
        return;
    TEditStep step(
        *this,
        "Place " + PlacedObjectName(ckItem, ItemInfo[static_cast<std::size_t>(item)].Code, NoLink));
    TMapCell cell = Cell(x, y);
    cell.FunctionCode = ItemInfo[static_cast<std::size_t>(item)].Code;
    cell.Link = NoLink;
    // The test relies on the order of ItemInfo: rows up to LastWithTile bring a tile of their own.
    if (item <= ItemRows::LastWithTile) // spike and lava keep the background
        cell.Background = ItemTile(static_cast<std::size_t>(item));
    SetCell(x, y, cell);
}

void TMap::PlaceObject(int x, int y, TCodeKind kind, int index, int link)
{
    // The kind is tested first because the next test reads CodeBounds at kind - 1. The difference
    // of two neighbouring bounds is the number of codes of the kind: bounds of 10 and 14 would
    // allow index 0 to 3. The link must fit the cell's 8 bits.
    if (!InLevel(x, y) || kind < ckItem || kind > ckMonsterTrigger || index < 0 ||
        index >= CodeBounds[static_cast<std::size_t>(kind)] -
                     CodeBounds[static_cast<std::size_t>(kind) - 1] ||
        link < 0 || link > 255)
        return;
    TEditStep step(*this, "Place " + PlacedObjectName(kind, index, link));
    const TMapCell& present = Cell(x, y);
    TMapCell cell = present;
    cell.FunctionCode = static_cast<std::uint16_t>(CodeBase(kind) + index);
    cell.Link = static_cast<std::uint8_t>(link);
    // Done before the switch below, so that a tile chosen there replaces the blank one.
    if (ShowsObjectGraphic(present))
        cell.Background = Properties.BlankTile; // the replaced object's graphic goes

    switch (kind) {
    case ckTeleport:
        // Link 0 is the start of the teleport; with another link the cell keeps the background it
        // has by now.
        if (link == 0)
            cell.Background = ItemTile(ItemTileSlots::TeleportStart);
        break;
    case ckSwitch:
        // The button names the state the switch shows; the cell keeps the other one.
        cell.Background = link == 0 ? Properties.SwitchDownTile : Properties.SwitchUpTile;
        cell.Link = link == 0 ? 1 : 0;
        break;
    case ckInsertWall:
    case ckRemoveWall:
        // The link of a wall trigger is its key: 1 silver, 2 gold. With others no keyhole is
        // drawn.
        if (link == 1)
            cell.Background = ItemTile(ItemTileSlots::SilverKeyhole);
        else if (link == 2)
            cell.Background = ItemTile(ItemTileSlots::GoldKeyhole);
        break;
    default:
        break;
    }
    SetCell(x, y, cell);
}

// Returns an empty string when the cell has the code at the end, else the reason for refusing.
// Unlike placing, it keeps the link for wired objects, so a switch or teleport end keeps its role
// under the new number.
std::string TMap::ReplaceCode(int x, int y, std::uint16_t code)
{
    if (!InLevel(x, y))
        return "the cell is outside the level";
    const TMapCell present = Cell(x, y);
    // Tested ahead of the message rule, so giving a message its own code counts as success.
    if (present.FunctionCode == code)
        return {};
    if (present.FunctionCode == MessageCode || code == MessageCode)
        return "a message keeps its place and its text";
    const TCodeClass from = ClassifyCode(present.FunctionCode), to = ClassifyCode(code);
    // Turning into an item or into nothing is open to other objects, but a wired kind is reached
    // only from itself: switch to switch passes, item to switch does not.
    if (to.Kind != ckNone && to.Kind != ckItem && to.Kind != from.Kind)
        return "an object wired through a table becomes only another of its kind";
    TEditStep step(*this, "Change " + CodeName(present.FunctionCode) + " at " + std::to_string(x) +
                              ", " + std::to_string(y) + " to " + CodeName(code));
    TMapCell cell = present;
    cell.FunctionCode = code;
    switch (to.Kind) {
    case ckItem: {
        cell.Link = NoLink;
        if (ShowsObjectGraphic(present))
            cell.Background = Properties.BlankTile; // the old object's graphic goes
        const auto row = std::find_if(ItemInfo.begin(), ItemInfo.end(),
                                      [code](const TItemInfo& item) { return item.Code == code; });
        // The same row limit as in PlaceItem; later rows leave the background alone.
        if (row != ItemInfo.end() && row - ItemInfo.begin() <= ItemRows::LastWithTile)
            cell.Background = ItemTile(static_cast<std::size_t>(row - ItemInfo.begin()));
        break;
    }
    case ckTeleport: {
        const TTeleport& teleport = Teleports[static_cast<std::size_t>(to.Index)];
        // The kept link says which end the cell is, and a position of 0 means that end is still
        // free in the new teleport. Returning here leaves the cell unwritten.
        if ((present.Link == 0 ? teleport.StartPos : teleport.TargetPos) != 0)
            return "teleport " + std::to_string(to.Index) + " already has that end";
        break;
    }
    case ckNone: // the object goes, with its graphic
        cell.Link = NoLink;
        if (ShowsObjectGraphic(present))
            cell.Background = Properties.BlankTile;
        break;
    case ckMonster:
        // The game has no graphics for a type the level does not use.
        if (MonsterTypes[static_cast<std::size_t>(to.Index)].SpriteSet == FreeSlot)
            return "monster type " + std::to_string(to.Index) + " is not used by this level";
        // A link below the number of triggers names the trigger that lists this monster; a larger
        // one belongs to none, and the cell goes to SetCell below.
        if (present.Link < MonsterTriggers.size()) {
            // The same monster of another type: its place in the trigger's list stays.
            TMonsterTrigger& trigger = MonsterTriggers[present.Link];
            // The slot is found by position, and free slots are passed over because their position
            // means nothing. Only the type changes, so the order in the list stays. If no slot
            // matches, SetCell below does the work.
            for (std::size_t slot = 0; slot < trigger.MonsterPos.size(); ++slot)
                if (trigger.MonsterType[slot] != FreeSlot &&
                    trigger.MonsterPos[slot] == EncodePosition(x, y)) {
                    trigger.MonsterType[slot] = static_cast<std::uint16_t>(to.Index);
                    objectsChanged_ |= ocMonsterTriggers;
                    WriteCell(x, y, cell);
                    return {};
                }
        }
        break;
    default:
        break;
    }
    SetCell(x, y, cell);
    // SetCell returns no result to test here, so the cell is read back: a different code means the
    // object was not taken.
    if (Cell(x, y).FunctionCode != code)
        return "its table has no room for it";
    return {};
}

void TMap::SetStartPosition(int x, int y)
{
    // A smaller level cannot hold the marker, and std::clamp needs an upper limit not below the
    // lower one.
    if (width_ < 2 || height_ < 2)
        return;
    // The 2 x 2 marker stays inside the level, as the game needs it.
    x = std::clamp(x, 0, width_ - 2);
    y = std::clamp(y, 0, height_ - 2);
    TEditStep step(*this, "Start position");
    // Two opposite corners of the old marker are reported while Header still holds its position;
    // after the assignments below it would be lost.
    MarkChanged(Header.StartX, Header.StartY); // the old 2 x 2 marker
    MarkChanged(std::min(Header.StartX + 1, width_ - 1), std::min(Header.StartY + 1, height_ - 1));
    Header.StartX = static_cast<std::uint16_t>(x);
    Header.StartY = static_cast<std::uint16_t>(y);
    objectsChanged_ |= ocStartPosition;
    MarkChanged(x, y);
}

// Replaces a target area: the old area with its label is redrawn, then the new corner.
template <typename TArea>
void TMap::ReplaceTargetArea(TArea& area, bool wasSet, std::uint8_t changedBit, int x1, int y1,
                             int x2, int y2)
{
    if (wasSet) {
        // Reads the old corners, so it must come before they are overwritten. The reported points
        // lie a little outside the area: columns 5 to 9 give 4 and 11, held within the level.
        MarkChanged(std::max(area.TargetX1 - 1, 0), std::max(area.TargetY1 - 1, 0));
        MarkChanged(std::min(area.TargetX2 + 2, width_ - 1),
                    std::min<int>(area.TargetY2, height_ - 1));
    }
    area.TargetX1 = static_cast<std::uint16_t>(x1);
    area.TargetY1 = static_cast<std::uint16_t>(y1);
    area.TargetX2 = static_cast<std::uint16_t>(x2);
    area.TargetY2 = static_cast<std::uint16_t>(y2);
    objectsChanged_ |= changedBit;
    // For a cleared wall area x1 is 65535, which MarkChanged passes over.
    MarkChanged(x1, y1);
}

namespace {

// "Switch group 2 target area", "Clear insert-wall trigger 0 target area".
std::string TargetAreaStepName(bool clearing, std::string owner, int number)
{
    // Lowers the first letter by its distance from 'A', so owner must begin with a capital:
    // "Switch group" becomes "Clear switch group".
    if (clearing)
        owner = "Clear " + std::string(1, static_cast<char>(owner.front() - 'A' + 'a')) +
                owner.substr(1);
    return owner + " " + std::to_string(number) + " target area";
}

// A target area's corners inside the level, so the game never reads outside it.
void ClipToLevel(int& x1, int& y1, int& x2, int& y2)
{
    x1 = std::clamp(x1, 0, MapWidth - 1);
    x2 = std::clamp(x2, 0, MapWidth - 1);
    y1 = std::clamp(y1, 0, MapHeight - 1);
    y2 = std::clamp(y2, 0, MapHeight - 1);
}

} // namespace

void TMap::SetSwitchTarget(int group, int x1, int y1, int x2, int y2, int switchType)
{
    if (group < 0 || group >= static_cast<int>(SwitchGroups.size()))
        return;
    // Decided before clipping, since corners such as -3, -3 would be clipped to 0, 0 and then look
    // like a request to clear.
    const bool clearing = x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0;
    ClipToLevel(x1, y1, x2, y2);
    TEditStep step(*this, TargetAreaStepName(clearing, "Switch group", group));
    TSwitchGroup& target = SwitchGroups[static_cast<std::size_t>(group)];
    // Only the first corner is looked at: 0, 0 there means no area. It has to be read before
    // ReplaceTargetArea writes the new one.
    const bool wasSet = target.TargetX1 != 0 || target.TargetY1 != 0;
    target.SwitchType = static_cast<std::uint16_t>(switchType);
    ReplaceTargetArea(target, wasSet, ocSwitchGroups, x1, y1, x2, y2);
}

// Shared by both wall tables. The caller has checked the trigger and holds the edit step, and
// changedBit must be the one of the table that wall lies in.
void TMap::SetWallTarget(TWallTrigger& wall, std::uint8_t changedBit, int x1, int y1, int x2,
                         int y2)
{
    // Clipping would turn the 65535 into the last column and lose the mark of a cleared area.
    if (x1 != FreeSlot) // 65535 clears the area
        ClipToLevel(x1, y1, x2, y2);
    // Walls have two forms of no area, a first corner of 0, 0 and an x of 65535; neither has an
    // old area to report.
    const bool wasSet = (wall.TargetX1 != 0 || wall.TargetY1 != 0) && wall.TargetX1 != FreeSlot;
    ReplaceTargetArea(wall, wasSet, changedBit, x1, y1, x2, y2);
}

void TMap::SetInsertWallTarget(int trigger, int x1, int y1, int x2, int y2)
{
    if (trigger < 0 || trigger >= static_cast<int>(InsertWalls.size()))
        return;
    // x1 alone decides whether this is a clearing, here and in SetWallTarget, so the step's name
    // and its effect agree.
    TEditStep step(*this, TargetAreaStepName(x1 == FreeSlot, "Insert-wall trigger", trigger));
    SetWallTarget(InsertWalls[static_cast<std::size_t>(trigger)], ocInsertWalls, x1, y1, x2, y2);
}

void TMap::SetRemoveWallTarget(int trigger, int x1, int y1, int x2, int y2)
{
    if (trigger < 0 || trigger >= static_cast<int>(RemoveWalls.size()))
        return;
    TEditStep step(*this, TargetAreaStepName(x1 == FreeSlot, "Remove-wall trigger", trigger));
    SetWallTarget(RemoveWalls[static_cast<std::size_t>(trigger)], ocRemoveWalls, x1, y1, x2, y2);
}

void TMap::SetSwitchType(int group, int switchType)
{
    if (group < 0 || group >= static_cast<int>(SwitchGroups.size()) || switchType < 0 ||
        switchType > 1)
        return;
    TEditStep step(*this, "Switch group " + std::to_string(group) +
                              (switchType == 0 ? " removes walls" : " inserts walls"));
    // Type 0 removes walls and 1 inserts them. Only the table changes; no cell is written.
    SwitchGroups[static_cast<std::size_t>(group)].SwitchType =
        static_cast<std::uint16_t>(switchType);
    objectsChanged_ |= ocSwitchGroups;
}

void TMap::SetWallKeyType(TCodeKind kind, int trigger, int key)
{
    // Any other kind picks RemoveWalls for a moment, but the next test rejects it before the table
    // is changed.
    auto& walls = kind == ckInsertWall ? InsertWalls : RemoveWalls;
    if ((kind != ckInsertWall && kind != ckRemoveWall) || trigger < 0 ||
        trigger >= static_cast<int>(walls.size()) || key < 0 || key > 2)
        return;
    static const char* const Keys[] = {"no key", "the silver key", "the gold key"};
    TEditStep step(*this, std::string(kind == ckInsertWall ? "Insert" : "Remove") +
                              "-wall trigger " + std::to_string(trigger) + " needs " + Keys[key]);
    walls[static_cast<std::size_t>(trigger)].KeyType = static_cast<std::uint16_t>(key);
    objectsChanged_ |= kind == ckInsertWall ? ocInsertWalls : ocRemoveWalls;
    // Its cells show the keyhole of the key, as placing it again would.
    const auto code = static_cast<std::uint16_t>(CodeBase(kind) + trigger);
    // The link of a trigger's cell is its key, so cells that match already are left out.
    // PlaceObject makes its own step while this one is still held. With key 0 it draws no keyhole,
    // and puts the blank tile where an object's graphic was shown.
    for (int x = 0; x < width_; ++x)
        for (int y = 0; y < height_; ++y)
            if (Cell(x, y).FunctionCode == code && Cell(x, y).Link != key)
                PlaceObject(x, y, kind, trigger, key);
}

void TMap::SetSwitchState(int group, int slot, int value)
{
    if (group < 0 || group >= static_cast<int>(SwitchGroups.size()) || slot < 0 || slot >= 4)
        return;
    TSwitchGroup& switches = SwitchGroups[static_cast<std::size_t>(group)];
    const std::uint16_t position = switches.SwitchPos[static_cast<std::size_t>(slot)];
    if (!InLevel(PositionX(position), PositionY(position)))
        return; // a free slot has no cell
    TEditStep step(*this, "Switch group " + std::to_string(group) + " switch " +
                              std::to_string(slot) + (value == 0 ? " down" : " up"));
    // The table stores the state as a tile number, while the cell's link below takes the value
    // itself.
    switches.SwitchState[static_cast<std::size_t>(slot)] =
        value == 0 ? Properties.SwitchDownTile : Properties.SwitchUpTile;
    // The link shows the state; the table keeps the switch where it is.
    TMapCell cell = Cell(PositionX(position), PositionY(position));
    cell.Link = static_cast<std::uint8_t>(value);
    WriteCell(PositionX(position), PositionY(position), cell);
    objectsChanged_ |= ocSwitchGroups;
}

void TMap::SetMessageText(int message, const std::vector<std::string>& lines)
{
    if (message < 0 || message >= static_cast<int>(Messages.size()))
        return;
    TEditStep step(*this, "Message " + std::to_string(message) + " text");
    auto& text = Messages[static_cast<std::size_t>(message)].Text;
    // Every line is emptied first, so a shorter text leaves nothing of the old one behind.
    for (auto& line : text)
        line.fill('\0');
    // Surplus lines are dropped and long ones cut to the array's length. A line that fills its
    // array has no closing zero, so its end is given by the array's size.
    for (std::size_t i = 0; i < std::min(lines.size(), text.size()); ++i)
        std::memcpy(text[i].data(), lines[i].data(), std::min(lines[i].size(), text[i].size()));
    objectsChanged_ |= ocMessages;
}

void TMap::SetLevelProperties(const TLevelProperties& properties)
{
    TEditStep step(*this, TEditStep::NoUndoStep);
    // Compared before the assignment, when a difference can still be seen; setting equal
    // properties reports no change.
    if (std::memcmp(&Properties, &properties, sizeof properties) != 0)
        ChangedOutsideHistory();
    Properties = properties;
}

void TMap::SetMonsterShootDelay(int delay)
{
    // The clamp keeps the cast from wrapping: 70000 becomes 65535, not 4464.
    const auto value = static_cast<std::uint16_t>(std::clamp(delay, 0, 65535));
    TEditStep step(*this, TEditStep::NoUndoStep);
    if (value != Header.MonsterShootDelay)
        ChangedOutsideHistory();
    Header.MonsterShootDelay = value;
}

void TMap::SetMonsterType(int type, const TMonsterType& monsterType)
{
    if (type < 0 || type >= static_cast<int>(MonsterTypes.size()))
        return;
    TEditStep step(*this, TEditStep::NoUndoStep);
    TMonsterType& present = MonsterTypes[static_cast<std::size_t>(type)];
    if (std::memcmp(&present, &monsterType, sizeof monsterType) != 0)
        ChangedOutsideHistory();
    present = monsterType;
    // Set even when the new type equals the present one, unlike the call above.
    objectsChanged_ |= ocMonsterTypes;
}
