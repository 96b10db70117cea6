/*
 * Turns presses, drags, releases and double-clicks into edits of the map, according to the mode in
 * the editing state. PressOnMap starts a rectangle, picks up what is under the middle button, or
 * acts on the cell at once; DragOnMap sends further cells through it, and ReleaseOnMap applies a
 * finished rectangle. Between calls the progress lives in TEditingState: Selecting and the corners
 * for a rectangle, ClickLatch and LatchButton against repeated presses. Each handler returns a
 * TMapEffects that tells the caller what to refresh.
 */
#include "editor/mouse_editing.h"

#include "tiles/tileset.h"

#include <algorithm>
#include <optional>

namespace {

// The clamp keeps the cast within layers 0 to 2 even when the current page is not a tile layer.
TLayer Layer(const TEditingState& state)
{
    return static_cast<TLayer>(std::clamp(state.CurrentLayer(), 0, 2));
}

std::size_t Group(const TEditingState& state)
{
    return static_cast<std::size_t>(state.PresetGroup());
}

// The object button's placement on the Objects page.
void PlaceByMode(TEditingState& state, TMap& map, int x, int y, const TPanelChoice& choice)
{
    const int mode = state.ObjectMode;
    // Modes from 0 to LastItem double as the item number, so they go straight to PlaceItem; the
    // modes handled below need a choice from the panel.
    if (mode >= 0 && mode <= ObjectModes::LastItem) {
        map.PlaceItem(x, y, mode);
        return;
    }
    struct Placement
    {
        TCodeKind kind;
        int index, link;
    };
    // The switch only fills this in, so that the check for a missing choice and the call to
    // PlaceObject stand once, after it.
    std::optional<Placement> placement;
    switch (mode) {
    case ObjectModes::StartPosition:
        map.SetStartPosition(x, y);
        return;
    case ObjectModes::Monster:
        placement = {ckMonster, choice.MonsterType, choice.MonsterTrigger};
        break;
    case ObjectModes::MonsterTrigger:
        placement = {ckMonsterTrigger, choice.MonsterTrigger, NoLink};
        break;
    case ObjectModes::TeleportStart:
    case ObjectModes::TeleportTarget:
        // The link tells the two ends of a teleport apart: 0 for the start, 1 for the target.
        // Switches use it the same way for down and up.
        placement = {ckTeleport, choice.Teleport, mode == ObjectModes::TeleportStart ? 0 : 1};
        break;
    case ObjectModes::SwitchDown:
    case ObjectModes::SwitchUp:
        placement = {ckSwitch, choice.SwitchGroup, mode == ObjectModes::SwitchDown ? 0 : 1};
        break;
    case ObjectModes::InsertWallTrigger:
        placement = {ckInsertWall, choice.InsertTrigger, choice.InsertKey};
        break;
    case ObjectModes::RemoveWallTrigger:
        placement = {ckRemoveWall, choice.RemoveTrigger, choice.RemoveKey};
        break;
    case ObjectModes::Message:
        placement = {ckItem, MessageCode, choice.Message};
        break;
    default:
        return;
    }
    // Nothing chosen in the list the placement needs: nothing to place.
    if (placement->index < 0 || (placement->kind == ckMonster && placement->link < 0) ||
        (placement->kind == ckItem && placement->link < 0))
        return;
    map.PlaceObject(x, y, placement->kind, placement->index, placement->link);
}

// The middle button's work, which leaves the map's cells as they are: it takes the tile, the
// pattern or the object from the cell into the state or the effects. Outside the level it does
// nothing.
TMapEffects PickUp(TEditingState& state, TMap& map, const TTileset& tileset, int x, int y,
                   const TPanelChoice& choice)
{
    TMapEffects effects;
    if (!map.InLevel(x, y))
        return effects;
    const TMapCell& cell = map.Cell(x, y);
    const std::size_t group = Group(state);
    if (state.IsTileMode()) {
        state.CurrentTile = cell.Tile(Layer(state));
        if (choice.UsePredefinedTiles) {
            const auto& tiles = tileset.PredefinedTiles[group];
            const auto found = std::find(tiles.begin(), tiles.end(), state.CurrentTile);
            // The index follows the tile just picked; -1 means the tile is not among the group's
            // predefined ones.
            state.PredefinedIndex[group] =
                found == tiles.end() ? -1 : static_cast<int>(found - tiles.begin());
        }
        effects.ApplySelection = true;
    } else if (state.IsPatternMode()) {
        map.GrabPattern(x, y, 1, 1, Layer(state));
        // The pattern now comes from the map, so no preset of this group counts as selected any
        // more.
        state.PresetIndex[static_cast<std::size_t>(TPresetKind::Pattern)][group] = -1;
        effects.DrawBlockImage = true;
    } else if (state.IsBlockMode()) {
        // Block mode picks nothing up from the cell: the current block is emptied to 0 x 0
        // instead, and its image and the cursor are refreshed to match.
        state.Block->Width = 0;
        state.Block->Height = 0;
        effects.DrawBlockImage = true;
        effects.CursorChanged = true;
    } else if (state.IsObjectPage()) {
        effects.PickObject = true;
        effects.Picked = ClassifyCode(cell.FunctionCode);
        effects.PickedLink = cell.Link;
        // Whether a switch is down is read from the cell's background tile, not from its function
        // code or link.
        effects.PickedSwitchDown = cell.Background == map.Records().Properties.SwitchDownTile;
    }
    return effects;
}

} // namespace

TMapEffects PressOnMap(TEditingState& state, TMap& map, const TTileset& tileset, int x, int y,
                       TMouseButton button, const TPanelChoice& choice)
{
    TMapEffects effects;
    // A scrolling press leaves before the latch is touched, so it neither blocks nor counts as an
    // editing press.
    if (button == TMouseButton::Right && state.RightButtonScrolls())
        return effects;
    if (state.Selecting) {
        // A press while a rectangle is drawn: its release was lost (outside the window). The
        // rectangle is dropped, never carried into this press.
        state.Selecting = false;
        effects.SelectionEnded = true;
        effects.CursorChanged = true;
    }
    const auto latch = static_cast<std::uint8_t>(button);
    // While the latch is set, another press of the same button does nothing; a press of a
    // different button passes and takes the latch over. ReleaseOnMap does not clear it.
    if (state.ClickLatch && state.LatchButton == latch)
        return effects;
    state.ClickLatch = true;
    state.LatchButton = latch;

    // The middle button only ever picks up what is under it: it draws no rectangle.
    if (button != TMouseButton::Middle && state.StartsSelection()) {
        state.Selecting = true;
        state.SelectionButton = button;
        // Both corners start on the pressed cell, so a release without movement gives a 1 x 1
        // rectangle. Clamping precedes the cast because the corners are unsigned: -1 would
        // otherwise become 65535.
        state.SelStartX = state.SelEndX =
            static_cast<std::uint16_t>(std::clamp(x, 0, MapWidth - 1));
        state.SelStartY = state.SelEndY =
            static_cast<std::uint16_t>(std::clamp(y, 0, MapHeight - 1));
        effects.CursorChanged = true;
        return effects;
    }
    if (button == TMouseButton::Middle)
        return PickUp(state, map, tileset, x, y, choice);

    const bool shift = state.LastShift & ShiftBits::Shift;
    if (button == TMouseButton::Left) {
        if (state.IsTileMode()) {
            // Shift has a meaning only on layer 0, where it traces a window edge instead of
            // painting; on the other layers a shifted press paints as usual.
            if (state.CurrentLayer() == 0 && shift) {
                if (map.InLevel(x, y))
                    map.TraceWindowEdge(x, y);
            } else {
                map.PaintArea(x, y, choice.BrushWidth, choice.BrushHeight, Layer(state),
                              state.CurrentTile);
            }
        } else if (state.IsPatternMode()) {
            map.PaintArea(x, y, choice.BrushWidth, choice.BrushHeight, Layer(state), PatternTile);
        } else if (state.IsBlockMode()) {
            // If the block's corner lies on another cell than the pointer, the latch is released
            // again, so the next press of the same button is not swallowed and pastes too.
            if (choice.BlockX != x || choice.BlockY != y)
                state.ClickLatch = false;
            map.PasteBlock(choice.BlockX, choice.BlockY, Layer(state), state.AllLayers,
                           *state.Block);
        } else if (state.IsObjectPage()) {
            if (map.InLevel(x, y))
                PlaceByMode(state, map, x, y, choice);
        }
    } else if (state.IsTileMode() || state.IsPatternMode()) {
        // The right button erases by painting NoTile with the same brush size that the left button
        // paints with.
        map.PaintArea(x, y, choice.BrushWidth, choice.BrushHeight, Layer(state), NoTile);
    } else if (state.IsObjectPage()) {
        if (map.InLevel(x, y))
            map.ClearCell(x, y);
    }
    // While painting, the recount is put off so that it does not run for each cell of a stroke;
    // ReleaseOnMap asks for it when the stroke ends.
    effects.Recount = !state.IsPainting();
    effects.MapChanged = true;
    return effects;
}

TMapEffects DragOnMap(TEditingState& state, TMap& map, const TTileset& tileset, int x, int y,
                      bool left, bool right, const TPanelChoice& choice)
{
    // A rectangle in progress must stop here: PressOnMap would take the call for a press after a
    // lost release and drop the rectangle.
    if (!(left || right) || !(state.IsPainting() || state.IsObjectPage()) || state.Selecting)
        return {};
    // With both buttons held, the left one wins.
    return PressOnMap(state, map, tileset, x, y, left ? TMouseButton::Left : TMouseButton::Right,
                      choice);
}

TMapEffects ReleaseOnMap(TEditingState& state, TMap& map, TMouseButton button,
                         const TPanelChoice& choice)
{
    TMapEffects effects;
    // Without a rectangle the edits were already made by the presses, so all that is left is the
    // recount they put off.
    if (!state.Selecting) {
        if (button == TMouseButton::Right && state.RightButtonScrolls())
            return effects;
        effects.Recount = state.IsPainting(); // a painting stroke ends
        return effects;
    }
    if (button != state.SelectionButton)
        return effects; // another button (the right one scrolling): the rectangle goes on
    state.Selecting = false;
    state.RectangleDrawn = true;
    effects.SelectionEnded = true;
    effects.CursorChanged = true;
    // The rectangle may have been drawn in any direction, so the corners are sorted first. Both
    // ends belong to it: from column 7 back to column 3, x1 is 3, x2 is 7 and w is 5.
    const int x1 = std::min(state.SelStartX, state.SelEndX),
              x2 = std::max(state.SelStartX, state.SelEndX);
    const int y1 = std::min(state.SelStartY, state.SelEndY),
              y2 = std::max(state.SelStartY, state.SelEndY);
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    const bool shift = state.LastShift & ShiftBits::Shift, ctrl = state.LastShift & ShiftBits::Ctrl;
    const std::size_t group = Group(state);
    auto changed = [&] {
        effects.Recount = true;
        effects.MapChanged = true;
    };

    if (state.IsTilePage()) {
        // The order of these branches settles combined input: the right button erases whatever
        // modifiers are held, and Ctrl comes before Shift, so both together fill with the pattern
        // instead of grabbing a new one.
        if ((state.IsTileMode() || state.IsPatternMode()) && button == TMouseButton::Right) {
            map.PaintArea(x1, y1, w, h, Layer(state), NoTile);
            changed();
        } else if (state.IsTileMode() && ctrl) {
            map.PaintArea(x1, y1, w, h, Layer(state), state.CurrentTile);
            changed();
        } else if (state.IsPatternMode() && ctrl) {
            map.PaintArea(x1, y1, w, h, Layer(state), PatternTile);
            changed();
        } else if (state.IsPatternMode() && shift) {
            map.GrabPattern(x1, y1, w, h, Layer(state));
            // The grabbed pattern is also kept for its group, and the preset index is reset
            // because it no longer matches a stored preset.
            state.SavedPattern[group] = map.Pattern();
            state.PresetIndex[static_cast<std::size_t>(TPresetKind::Pattern)][group] = -1;
            effects.OfferPatternPreset = true;
            effects.DrawBlockImage = true;
        } else if (state.IsBlockMode()) {
            // The copy must come before the cut below, which erases the same cells.
            map.CopyBlock(x1, y1, w, h, Layer(state), state.AllLayers, *state.Block);
            const auto block = static_cast<std::size_t>(TPresetKind::Block);
            *state.SavedBlock[group] = *state.Block;
            state.PresetIndex[block][group] = -1;
            // A block of all layers serves both groups, so it is saved for the other one as well;
            // 1 - group turns 0 into 1 and 1 into 0.
            if (state.AllLayers) {
                *state.SavedBlock[1 - group] = *state.Block;
                state.PresetIndex[block][1 - group] = -1;
            }
            // A preset is offered only for a block of a single layer that is at most PatternSize
            // cells in each direction.
            effects.OfferBlockPreset = !state.AllLayers && w <= PatternSize && h <= PatternSize;
            effects.RenderBlockCursor = true;
            effects.DrawBlockImage = true;
            if (ctrl) { // cut: the copied area is erased, every layer in one undo step
                TEditStep step(map, "Cut block " + std::to_string(w) + " x " + std::to_string(h));
                for (int layer = 0; layer < LayerCount; ++layer)
                    if (state.AllLayers || layer == state.CurrentLayer())
                        map.PaintArea(x1, y1, w, h, static_cast<TLayer>(layer), NoTile);
                changed();
            }
        }
    } else if (state.IsObjectPage()) {
        // Each target area belongs to the entry chosen in the panel; with an index of -1 no target
        // is set.
        if (state.ObjectMode == ObjectModes::SwitchTargetArea && choice.SwitchGroup >= 0)
            map.SetSwitchTarget(choice.SwitchGroup, x1, y1, x2, y2, choice.SwitchType);
        else if (state.ObjectMode == ObjectModes::InsertWallTargetArea && choice.InsertTrigger >= 0)
            map.SetInsertWallTarget(choice.InsertTrigger, x1, y1, x2, y2);
        else if (state.ObjectMode == ObjectModes::RemoveWallTargetArea && choice.RemoveTrigger >= 0)
            map.SetRemoveWallTarget(choice.RemoveTrigger, x1, y1, x2, y2);
        changed();
    }
    return effects;
}

TMapEffects DoubleClickOnMap(TEditingState& state, TMap& map)
{
    TMapEffects effects;
    // The cell comes from the hover position in the state, as the caller passes none. Outside the
    // painting modes or the level, nothing is filled.
    if (!state.IsPainting() || !map.InLevel(state.HoverX, state.HoverY))
        return effects;
    map.FloodFill(state.HoverX, state.HoverY, Layer(state),
                  state.IsTileMode() ? state.CurrentTile : PatternTile);
    effects.Recount = true;
    effects.MapChanged = true;
    return effects;
}

TMapEffects CancelSelection(TEditingState& state)
{
    TMapEffects effects;
    if (!state.Selecting)
        return effects;
    // Only Selecting is cleared; the corners and the latch keep their values. ReleaseOnMap then
    // finds no rectangle and applies none when the button comes up.
    state.Selecting = false;
    effects.SelectionEnded = true;
    effects.CursorChanged = true;
    return effects;
}
