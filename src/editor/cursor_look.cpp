/*
 * Decides what the map cursor looks like from the editing state and settings, without drawing
 * anything. DecideCursor first tries the object brush, the selection rectangle and the paint
 * brush, of which at most one applies, and then lets a block waiting to be placed add its picture
 * or override the frame. The colours come from the object markers, the current layer or the
 * general selection colour.
 */
#include "editor/cursor_look.h"

#include <algorithm>

namespace {

constexpr TPixel StartBrushColour = RGBPixel(0xFF, 0x00, 0x00);

// The object about to be placed: its marker's colour and label, and its size in cells.
TCursorLook ObjectBrush(int objectMode)
{
    TCursorLook look;
    // Modes without a case below keep the item marker's colour and the default size.
    look.Colour = MarkerColours[ckItem];
    switch (objectMode) {
    case ObjectModes::Monster:
        look.Colour = MarkerColours[ckMonster];
        break;
    case ObjectModes::MonsterTrigger:
        look.Colour = MarkerColours[ckMonsterTrigger];
        break;
    case ObjectModes::TeleportStart:
        look.Colour = MarkerColours[ckTeleport];
        look.Label = "Start";
        break;
    case ObjectModes::TeleportTarget:
        look.Colour = MarkerColours[ckTeleport];
        look.Label = "Targ";
        break;
    case ObjectModes::SwitchDown:
        look.Colour = MarkerColours[ckSwitch];
        break;
    case ObjectModes::SwitchUp:
        look.Colour = MarkerColours[ckSwitch];
        look.Label = "Up";
        break;
    case ObjectModes::InsertWallTrigger:
        look.Colour = MarkerColours[ckInsertWall];
        break;
    case ObjectModes::RemoveWallTrigger:
        look.Colour = MarkerColours[ckRemoveWall];
        break;
    case ObjectModes::StartPosition:
        look.Colour = StartBrushColour;
        look.Width = look.Height = 2;
        break;
    default:
        break;
    }
    return look;
}

// The rectangle being drawn takes the colour of what it will become.
TPixel SelectionFrameColour(const TEditingState& state)
{
    // Tested first, so a rectangle on the object page never takes a layer's colour, even when it
    // marks no target area.
    if (state.IsObjectPage()) {
        switch (state.ObjectMode) {
        case ObjectModes::SwitchTargetArea:
            return MarkerColours[ckSwitch];
        case ObjectModes::InsertWallTargetArea:
            return MarkerColours[ckInsertWall];
        case ObjectModes::RemoveWallTargetArea:
            return MarkerColours[ckRemoveWall];
        default:
            return SelectionColour;
        }
    }
    // With Shift held in pattern mode the rectangle copies a pattern instead of painting the
    // layer, so it gets the selection colour, as does a block taken from all layers.
    const bool copyingPattern = state.IsPatternMode() && (state.LastShift & ShiftBits::Shift);
    if (state.IsTileMode() || (state.IsPatternMode() && !copyingPattern) ||
        (state.IsBlockMode() && !state.AllLayers))
        return LayerColour(state.CurrentLayer());
    return SelectionColour;
}

// Whether a block has anything its picture would show: a tile of a drawn layer, or an object.
bool BlockShowsAnything(const TBlock& block, const TDrawOptions& drawn)
{
    // The block's size is capped at the map's, so a larger stated size cannot lead the loops past
    // MapWidth or MapHeight.
    for (std::size_t x = 0; x < std::min<std::size_t>(block.Width, MapWidth); ++x)
        for (std::size_t y = 0; y < std::min<std::size_t>(block.Height, MapHeight); ++y) {
            const TMapCell& cell = block.Cells[x][y];
            // Tiles of layers that are not drawn do not count: with layer 1 drawn alone, a block
            // holding just background tiles shows nothing.
            if ((drawn.Background && cell.Background != NoTile) ||
                (drawn.Foreground && cell.Foreground != NoTile) ||
                (drawn.Hidden && cell.Hidden != NoTile) ||
                (drawn.Objects && cell.FunctionCode != NoCode))
                return true;
        }
    return false;
}

} // namespace

TPixel LayerColour(int layer)
{
    // Every number other than 0 and 1 shares the last colour.
    switch (layer) {
    case 0:
        return RGBPixel(0xC0, 0x20, 0xC0);
    case 1:
        return RGBPixel(0xFF, 0x00, 0x00);
    default:
        return RGBPixel(0xFF, 0x80, 0x80);
    }
}

TCursorLook DecideCursor(const TEditingState& state, const TCursorSettings& settings)
{
    TCursorLook look;
    // While the object page is about to start a selection the brush stays away, which leaves the
    // next branch free to show the rectangle.
    if (settings.DrawObjectBrush && state.IsObjectPage() && !state.StartsSelection()) {
        look = ObjectBrush(state.ObjectMode);
        look.Frame = true;
        look.Dotted = true;
        look.X = state.HoverX;
        look.Y = state.HoverY;
    } else if (state.Selecting) {
        look.Frame = true;
        // The drag may run in any direction, so the smaller coordinate becomes the corner. Both
        // ends belong to the rectangle, hence the + 1: from 7 back to 4 gives X = 4 and a width of
        // 4, and a single cell gives 1.
        look.X = std::min(state.SelStartX, state.SelEndX);
        look.Y = std::min(state.SelStartY, state.SelEndY);
        look.Width = std::max(state.SelStartX, state.SelEndX) - look.X + 1;
        look.Height = std::max(state.SelStartY, state.SelEndY) - look.Y + 1;
        look.Colour = SelectionFrameColour(state);
        look.SelectionSize = true;
    } else if (settings.DrawPaintBrush && state.IsPainting()) {
        look.Frame = true;
        look.Dotted = true;
        look.X = state.HoverX;
        look.Y = state.HoverY;
        look.Width = state.BrushWidth;
        look.Height = state.BrushHeight;
        look.Colour = LayerColour(state.CurrentLayer());
    }
    // Dereferenced in every mode, so state.Block must point to a block even outside block mode.
    const TBlock& block = *state.Block;
    // An empty block changes nothing, and during a selection the rectangle set above must survive.
    if (state.IsBlockMode() && block.Width > 0 && block.Height > 0 && !state.Selecting) {
        if (BlockShowsAnything(block, BlockDrawOptions(state))) {
            look.BlockPicture = true;
        } else {
            // A block of nothing but empty cells: its frame, over the map it would not hide.
            look.Frame = true;
            look.X = state.HoverX;
            look.Y = state.HoverY;
            look.Width = block.Width;
            look.Height = block.Height;
            // The frame's colour tells whether placing the block touches all layers or just the
            // current one.
            look.Colour = state.AllLayers ? SelectionColour : LayerColour(state.CurrentLayer());
        }
    }
    return look;
}

// The values are positional and must follow the field order of TDrawOptions. Layer 1 alone gives
// true for the second value and false for the rest; with AllLayers the first four are true. The
// last two stay off for a block.
TDrawOptions BlockDrawOptions(const TEditingState& state)
{
    const bool all = state.AllLayers;
    const int layer = state.CurrentLayer();
    return {layer == 0 || all, layer == 1 || all, layer == 2 || all, all, false, false};
}
