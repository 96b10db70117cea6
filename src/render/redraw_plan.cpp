#include "render/redraw_plan.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The changed cells that lie in the view, in view cells; empty when none does.
std::optional<TViewRegion> ChangedRegion(const TCellRect& changed, TCellPoint origin, int cols,
                                         int rows)
{
    const TViewRegion region{
        std::max(changed.X0 - origin.X, 0), std::min(changed.X1 - origin.X, cols - 1),
        std::max(changed.Y0 - origin.Y, 0), std::min(changed.Y1 - origin.Y, rows - 1)};
    if (region.FirstColumn > region.LastColumn || region.FirstRow > region.LastRow)
        return std::nullopt;
    return region;
}

} // namespace

TRedrawPlan PlanRedraw(TCellPoint previous, TCellPoint next, std::optional<TCellRect> changed,
                       int cols, int rows)
{
    TRedrawPlan plan;
    const TViewRegion wholeView{0, cols - 1, 0, rows - 1};
    auto add = [&plan](const TViewRegion& region) { plan.Regions[plan.RegionCount++] = region; };
    const int dx = next.X - previous.X, dy = next.Y - previous.Y;

    if (dx == 0 && dy == 0) {
        if (!changed)
            add(wholeView);
        else if (const auto region = ChangedRegion(*changed, next, cols, rows))
            add(*region);
        return plan; // a change outside the view draws nothing
    }
    if (dy == 0 && std::abs(dx) < cols) {
        plan.ShiftColumns = -dx;
        const int d = std::abs(dx);
        add(dx < 0 ? TViewRegion{0, d - 1, 0, rows - 1}
                   : TViewRegion{cols - d, cols - 1, 0, rows - 1});
    } else if (dx == 0 && std::abs(dy) < rows) {
        plan.ShiftRows = -dy;
        const int d = std::abs(dy);
        add(dy < 0 ? TViewRegion{0, cols - 1, 0, d - 1}
                   : TViewRegion{0, cols - 1, rows - d, rows - 1});
    } else {
        // Moved in both directions, or by a whole view or more: the old pixels show nothing
        // of the new view.
        add(wholeView);
        return plan;
    }
    if (changed)
        if (const auto region = ChangedRegion(*changed, next, cols, rows))
            add(*region);
    return plan;
}
