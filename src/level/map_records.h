#pragma once

// The level's records exactly as the game stores them: little-endian fields back to back, no
// gaps. Sizes and offsets are pinned below, so a section is read and written as one block.

#include "tiles/pattern.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

static_assert(std::endian::native == std::endian::little,
              "the game's records are little-endian and are used in place");

inline constexpr int MapWidth = 240;
inline constexpr int MapHeight = 60;

inline constexpr std::uint8_t NoTile = 255;
inline constexpr std::uint8_t PatternTile = 254; // as a value to paint: take it from the pattern
inline constexpr std::uint8_t NoLink = 255;
inline constexpr std::uint16_t NoCode = 30000;
inline constexpr std::uint16_t FreeSlot = 65535;

// The three tile layers of a cell; the main window's tile pages have the same numbers.
enum class TLayer { Background = 0, Foreground = 1, Hidden = 2 };
inline constexpr int LayerCount = 3;
constexpr bool IsLayer(int value)
{
    return value >= 0 && value < LayerCount;
}

struct TMapCell
{
    std::uint8_t Background = NoTile;
    std::uint8_t Foreground = NoTile;
    std::uint8_t Hidden = NoTile;
    std::uint8_t Link = NoLink;
    std::uint16_t FunctionCode = NoCode;

    std::uint8_t& Tile(TLayer layer)
    {
        switch (layer) {
        case TLayer::Foreground:
            return Foreground;
        case TLayer::Hidden:
            return Hidden;
        case TLayer::Background:
            break;
        }
        return Background;
    }
    std::uint8_t Tile(TLayer layer) const { return const_cast<TMapCell*>(this)->Tile(layer); }
    bool operator==(const TMapCell&) const = default;
};
static_assert(sizeof(TMapCell) == 6 && offsetof(TMapCell, FunctionCode) == 4);

inline constexpr TMapCell EmptyCell{};

// An object table stores a cell as y * 240 + x.
constexpr std::uint16_t EncodePosition(int x, int y)
{
    return static_cast<std::uint16_t>(y * MapWidth + x);
}
constexpr int PositionX(std::uint16_t position)
{
    return position % MapWidth;
}
constexpr int PositionY(std::uint16_t position)
{
    return position / MapWidth;
}

struct TLevelHeader
{
    std::uint16_t HeaderReserved;
    std::uint16_t StartX;
    std::uint16_t StartY;
    std::uint16_t MonsterShootDelay;
};
static_assert(sizeof(TLevelHeader) == 8 && offsetof(TLevelHeader, MonsterShootDelay) == 6);

struct TAnimation
{
    std::uint8_t FirstTile;
    std::uint8_t LastTile;
    std::uint8_t AnimType; // 0 none, 1 permanent, 2 random
};

struct TLevelProperties
{
    std::uint8_t BlankTile;
    std::uint8_t SwitchDownTile;
    std::uint8_t SwitchUpTile;
    std::uint8_t ShootableTile;
    std::array<TAnimation, 240> Animations;
};
static_assert(sizeof(TLevelProperties) == 724 && offsetof(TLevelProperties, Animations) == 4);

inline constexpr int MessageLines = 10;
inline constexpr int MessageLineLength = 50;

struct TMessage
{
    std::uint16_t X; // 65535: not placed
    std::uint16_t Y;
    // Each line zero-padded; a line of exactly 50 characters has no terminator.
    std::array<std::array<char, MessageLineLength>, MessageLines> Text;
};
static_assert(sizeof(TMessage) == 504 && offsetof(TMessage, Text) == 4);

struct TTeleport
{
    std::uint16_t StartPos; // 0: not placed
    std::uint16_t TargetPos;
};
static_assert(sizeof(TTeleport) == 4);

struct TSwitchGroup
{
    std::uint16_t SwitchType;                // 0 removes walls, 1 inserts walls
    std::array<std::uint16_t, 4> SwitchPos;  // used slots first; 65535 free
    std::array<std::uint8_t, 4> SwitchState; // SwitchDownTile or SwitchUpTile; 0 when free
    std::uint16_t TargetX1, TargetY1, TargetX2, TargetY2; // all 0: no target area
};
static_assert(sizeof(TSwitchGroup) == 22 && offsetof(TSwitchGroup, SwitchState) == 10 &&
              offsetof(TSwitchGroup, TargetX1) == 14);

struct TWallTrigger
{
    std::uint16_t KeyType; // 0 none, 1 silver, 2 gold
    std::uint16_t TriggerTile;
    std::uint16_t TargetX1, TargetY1, TargetX2, TargetY2; // TargetX1 65535: no target area
};
static_assert(sizeof(TWallTrigger) == 12 && offsetof(TWallTrigger, TargetX1) == 4);

struct TMonsterType
{
    std::uint16_t SpriteSet; // 65535: type not used
    std::uint16_t Health;
    std::uint16_t ProjectileHSpeed;
    std::uint16_t ProjectileVSpeed;
    std::uint16_t ProjectileOffset;
    std::uint16_t TargetPlayer;
    std::uint16_t Unknown1;
    std::uint16_t ShootsProjectiles;
    std::uint16_t Unknown2;
    std::uint16_t WobblyProjectiles;
    std::uint16_t MonsterReserved;
    std::uint16_t Behavior;
};
static_assert(sizeof(TMonsterType) == 24 && offsetof(TMonsterType, Behavior) == 22);

struct TMonsterTrigger
{
    std::array<std::uint16_t, 8> MonsterType; // used slots first; 65535 free
    std::array<std::uint16_t, 8> MonsterPos;
};
static_assert(sizeof(TMonsterTrigger) == 32 && offsetof(TMonsterTrigger, MonsterPos) == 16);

// Level sections 0 to 8, back to back as the archive and the map file hold them.
struct TLevelRecords
{
    TLevelHeader Header;
    TLevelProperties Properties;
    std::array<TMessage, 10> Messages;
    std::array<TTeleport, 10> Teleports;
    std::array<TSwitchGroup, 23> SwitchGroups;
    std::array<TWallTrigger, 25> InsertWalls;
    std::array<TWallTrigger, 25> RemoveWalls;
    std::array<TMonsterType, 10> MonsterTypes;
    std::array<TMonsterTrigger, 250> MonsterTriggers;
};
static_assert(sizeof(TLevelRecords) == 15158);
static_assert(offsetof(TLevelRecords, Properties) == 8 &&
              offsetof(TLevelRecords, Messages) == 732 &&
              offsetof(TLevelRecords, Teleports) == 5772 &&
              offsetof(TLevelRecords, SwitchGroups) == 5812 &&
              offsetof(TLevelRecords, InsertWalls) == 6318 &&
              offsetof(TLevelRecords, RemoveWalls) == 6618 &&
              offsetof(TLevelRecords, MonsterTypes) == 6918 &&
              offsetof(TLevelRecords, MonsterTriggers) == 7158);

using TCellGrid = std::array<std::array<TMapCell, MapHeight>, MapWidth>; // [x][y]

struct TBlock
{
    std::uint16_t Width; // 0: empty block
    std::uint16_t Height;
    std::uint16_t Layer;
    std::uint8_t AllLayers;
    std::uint8_t Reserved;
    TCellGrid Cells; // only the top-left Width x Height cells mean anything
};
static_assert(sizeof(TBlock) == 86408 && offsetof(TBlock, Cells) == 8);

// A wall trigger's table values, which placing its cell sets.
struct TWallState
{
    std::uint16_t Code = NoCode; // the trigger's function code; NoCode: no wall trigger
    std::uint16_t KeyType = 0;
    std::uint16_t TriggerTile = 0;
};

// What a function code makes a cell. The values are the kinds' numbers.
enum TCodeKind {
    ckNone = 0,
    ckItem = 1,
    ckTeleport = 2,
    ckSwitch = 3,
    ckInsertWall = 4,
    ckRemoveWall = 5,
    ckMonster = 6,
    ckMonsterTrigger = 7,
};

// First code of kinds 1..7, then the end of the last range.
inline constexpr std::array<std::uint16_t, 8> CodeBounds{0, 23, 33, 56, 81, 106, 116, 366};

// The first code of a kind; kind 0's entry is 366, where the object ranges end.
constexpr std::uint16_t CodeBase(TCodeKind kind)
{
    return kind == ckNone ? CodeBounds[7] : CodeBounds[static_cast<std::size_t>(kind) - 1];
}

// Whether a code names an object of kinds 1..7; most cells hold none.
constexpr bool IsObjectCode(std::uint16_t code)
{
    return code < CodeBounds.back();
}

struct TCodeClass
{
    TCodeKind Kind;
    std::int32_t Index; // the object's number within its kind; for kind 0 the code itself
};

constexpr TCodeClass ClassifyCode(std::uint16_t code)
{
    if (!IsObjectCode(code)) // most cells: one comparison settles them
        return {ckNone, code};
    for (std::size_t bound = 1; bound < CodeBounds.size(); ++bound)
        if (code < CodeBounds[bound])
            return {static_cast<TCodeKind>(bound), code - CodeBounds[bound - 1]};
    return {ckNone, code};
}

inline constexpr std::uint16_t LastTreasureCode = 3; // codes 0..3: ruby, diamond, goblet, crown
inline constexpr std::uint16_t HealingPotionCode = 4;
inline constexpr std::uint16_t CrystalCode = 5;
inline constexpr std::uint16_t SilverKeyCode = 12;
inline constexpr std::uint16_t GoldKeyCode = 13;
inline constexpr std::uint16_t MessageCode = 15;
inline constexpr std::uint16_t SpikeCode = 6;
inline constexpr std::uint16_t LavaCode = 14;

struct TItemInfo
{
    std::string_view Name;
    std::uint16_t Code;
    std::uint16_t Points;
};

// The rows are the item numbers of the object panel.
inline constexpr std::array<TItemInfo, 14> ItemInfo{{
    {"Ruby (100 points)", 0, 100},
    {"Diamond (250 points)", 1, 250},
    {"Goblet (500 points)", 2, 500},
    {"Crown (1000 points)", 3, 1000},
    {"Magic Crystal", 5, 0},
    {"Healing Potion", 4, 0},
    {"Extra Firepower", 7, 0},
    {"Rapid Fire", 10, 0},
    {"Super Jump", 9, 0},
    {"Laser Shots", 16, 0},
    {"Silver Key", 12, 0},
    {"Gold Key", 13, 0},
    {"Spike tile", 6, 0},
    {"Lava tile", 14, 0},
}};

// Rows of ItemInfo that the editor treats apart.
namespace ItemRows {
inline constexpr int MagicCrystal = 4;
inline constexpr int HealingPotion = 5;
inline constexpr int SilverKey = 10;
inline constexpr int GoldKey = 11;
inline constexpr int LastWithTile = GoldKey; // collectibles and keys show their item tile
inline constexpr int Spike = 12;
inline constexpr int Lava = 13;
} // namespace ItemRows

// Bits of TMap::ObjectsChanged: which object lists must be refreshed.
enum TObjectsChanged : std::uint8_t {
    ocStartPosition = 0x01,
    ocMonsterTriggers = 0x02,
    ocMonsterTypes = 0x04,
    ocTeleports = 0x08,
    ocSwitchGroups = 0x10,
    ocInsertWalls = 0x20,
    ocRemoveWalls = 0x40,
    ocMessages = 0x80,
    ocAll = 0xFF,
};

struct TStats
{
    std::int32_t Crystals = 0;
    std::int32_t HealingPotions = 0;
    std::int32_t Treasures = 0;
    std::int32_t SilverKeys = 0;
    std::int32_t GoldKeys = 0;
    std::int32_t Monsters = 0;
    std::int32_t Points = 0;
    bool operator==(const TStats&) const = default;
};
