#include "render/map_view_state.h"

#include <algorithm>

void TMapViewState::BeginChange()
{
    // An operation that then changes nothing leaves NoRedraw set, so nothing is drawn for it.
    if (!ChangePending)
        NoRedraw = true;
}

void TMapViewState::MarkCellChanged(std::uint16_t x, std::uint16_t y)
{
    if (ChangePending) {
        ChangedRect.X0 = std::min<int>(ChangedRect.X0, x);
        ChangedRect.Y0 = std::min<int>(ChangedRect.Y0, y);
        ChangedRect.X1 = std::max<int>(ChangedRect.X1, x);
        ChangedRect.Y1 = std::max<int>(ChangedRect.Y1, y);
    } else {
        ChangePending = true;
        ChangedRect = {x, y, x, y};
    }
    NoRedraw = false;
}
