#pragma once

#include "level/map_records.h"
#include "tiles/pattern.h"
#include "tiles/tileset.h"

#include <array>
#include <cstdint>
#include <memory>

// The tags of the object buttons, which ObjectMode holds: 0 to 13 place an item, the rest name
// an object or a target area.
namespace ObjectModes {
inline constexpr int LastItem = 13;
inline constexpr int StartPosition = 99;
inline constexpr int Monster = 100;
inline constexpr int MonsterTrigger = 101;
inline constexpr int TeleportStart = 200;
inline constexpr int TeleportTarget = 201;
inline constexpr int SwitchDown = 300;
inline constexpr int SwitchUp = 301;
inline constexpr int SwitchTargetArea = 302;
inline constexpr int InsertWallTrigger = 400;
inline constexpr int InsertWallTargetArea = 401;
inline constexpr int RemoveWallTrigger = 500;
inline constexpr int RemoveWallTargetArea = 501;
inline constexpr int Message = 600;
} // namespace ObjectModes

// The pages of the editor panel: the three tile layers, then the objects.
inline constexpr int ObjectPage = 3;
inline constexpr int PageCount = 4;

// The layer a page edits: the page's own number for the three tile pages (3 on the Objects
// page, where no layer is edited).
int LayerOfPage(int page);
// The preset and predefined-tile group of a page: the background page's own, the foreground
// group for every other page.
TPresetGroup PresetGroupOfPage(int page);

// The object pages of the Objects page, in their order.
enum class TObjectPage { Monsters, Teleports, Switches, InsertWalls, RemoveWalls, Messages };
inline constexpr int ObjectPageCount = 6;

// What a left press does on a tile page.
enum class TEditMode { Tile, Pattern, Block };

enum class TMouseButton { Left = 0, Right = 1, Middle = 2 };

// The buttons and modifiers of the last mouse or key event, as LastShift keeps them.
namespace ShiftBits {
inline constexpr std::uint8_t Shift = 1;
inline constexpr std::uint8_t Alt = 2;
inline constexpr std::uint8_t Ctrl = 4;
inline constexpr std::uint8_t Left = 8;
inline constexpr std::uint8_t Right = 16;
inline constexpr std::uint8_t Middle = 32;
inline constexpr std::uint8_t Double = 64;
} // namespace ShiftBits

// The editing state of the main window, with the predicates every editing decision reads. It is
// the one place these choices live: the controls show it and change it, and nothing copies
// them back from the controls. The decisions read only this, so they are tested without a
// window.
struct TEditingState
{
    std::uint16_t HoverX = MapWidth, HoverY = MapHeight; // 240, 60: not over the view
    bool ClickLatch = false;
    std::uint8_t LatchButton = 0;
    std::uint8_t LastShift = 0; // ShiftBits
    int Page = 0;               // the editor panel's page: 0..2 a tile layer, 3 objects
    TEditMode EditMode = TEditMode::Tile;
    bool AllLayers = false;
    int BrushWidth = 1, BrushHeight = 1; // 1 to 8 cells
    std::uint8_t CurrentTile = 0;
    std::array<int, 2> PredefinedIndex{};
    std::array<std::array<int, 2>, 2> PresetIndex{};
    std::unique_ptr<TBlock> Block = std::make_unique<TBlock>();
    std::array<TPattern, 2> SavedPattern{};
    std::array<std::unique_ptr<TBlock>, 2> SavedBlock{std::make_unique<TBlock>(),
                                                      std::make_unique<TBlock>()};
    int ObjectMode = 0;
    bool Selecting = false;
    TMouseButton SelectionButton = TMouseButton::Left; // the button that draws the rectangle
    std::uint16_t SelStartX = 0, SelStartY = 0, SelEndX = 0, SelEndY = 0;
    bool RectangleDrawn = false; // a rectangle was drawn to its end on the level shown

    int CurrentLayer() const { return LayerOfPage(Page); }
    TPresetGroup PresetGroup() const { return PresetGroupOfPage(Page); }
    // Pattern mode works with pattern presets; the other modes with block presets.
    TPresetKind PresetKind() const
    {
        return EditMode == TEditMode::Pattern ? TPresetKind::Pattern : TPresetKind::Block;
    }

    bool IsTilePage() const { return Page >= 0 && Page < ObjectPage; }
    bool IsObjectPage() const { return Page == ObjectPage; }
    bool IsTileMode() const { return IsTilePage() && EditMode == TEditMode::Tile; }
    bool IsPatternMode() const { return IsTilePage() && EditMode == TEditMode::Pattern; }
    bool IsBlockMode() const { return IsTilePage() && EditMode == TEditMode::Block; }
    bool IsPainting() const { return (IsTileMode() || IsPatternMode()) && !Selecting; }
    bool StartsSelection() const;
    bool RightButtonScrolls() const;
};

// What the pointer arriving over a cell does to the view, whose top-left cell is (viewX,
// viewY): with the right button held where it scrolls, the view moves so that the grabbed cell
// stays under the pointer; otherwise the cell becomes the hover cell.
struct THoverStep
{
    bool Moved = false;  // the pointer is over another cell than before
    bool Scroll = false; // the view moves to (ViewX, ViewY); the hover cell stays
    int ViewX = 0, ViewY = 0;
};
THoverStep DecideHover(const TEditingState& state, int viewX, int viewY, int x, int y,
                       bool rightButton);
