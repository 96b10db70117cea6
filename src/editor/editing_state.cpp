#include "editor/editing_state.h"

int LayerOfPage(int page)
{
    return page;
}

TPresetGroup PresetGroupOfPage(int page)
{
    return page == 0 ? TPresetGroup::Background : TPresetGroup::Foreground;
}

bool TEditingState::StartsSelection() const
{
    const bool shift = LastShift & ShiftBits::Shift, ctrl = LastShift & ShiftBits::Ctrl;
    return ((IsPatternMode() || IsBlockMode()) && shift) ||
           ((IsTileMode() || IsPatternMode()) && ctrl) ||
           (IsObjectPage() && (ObjectMode == ObjectModes::SwitchTargetArea ||
                               ObjectMode == ObjectModes::InsertWallTargetArea ||
                               ObjectMode == ObjectModes::RemoveWallTargetArea));
}

bool TEditingState::RightButtonScrolls() const
{
    return IsBlockMode() || (Selecting && (LastShift & ShiftBits::Left)) ||
           (IsObjectPage() && StartsSelection());
}

THoverStep DecideHover(const TEditingState& state, int viewX, int viewY, int x, int y,
                       bool rightButton)
{
    THoverStep step;
    step.Moved = x != state.HoverX || y != state.HoverY;
    // A hover cell of 240 means the pointer has just come over the view, or the view moved
    // under it: there is no grabbed cell to keep, so the cell simply becomes the hover cell.
    const bool grabbed = state.HoverX < MapWidth && state.HoverY < MapHeight;
    if (step.Moved && rightButton && grabbed && state.RightButtonScrolls()) {
        step.Scroll = true;
        step.ViewX = viewX + (state.HoverX - x);
        step.ViewY = viewY + (state.HoverY - y);
    }
    return step;
}
