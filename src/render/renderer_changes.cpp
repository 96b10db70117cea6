#include "render/renderer.h"

#include <algorithm>

void TRenderer::BeginChange()
{
    // An operation that then changes nothing leaves NoRedraw set, so nothing is drawn for it.
    if (!ChangePending)
        NoRedraw = true;
}

void TRenderer::MarkCellChanged(std::uint16_t x, std::uint16_t y)
{
    if (ChangePending) {
        ChangedRect.X0 = std::min<std::int32_t>(ChangedRect.X0, x);
        ChangedRect.Y0 = std::min<std::int32_t>(ChangedRect.Y0, y);
        ChangedRect.X1 = std::max<std::int32_t>(ChangedRect.X1, x);
        ChangedRect.Y1 = std::max<std::int32_t>(ChangedRect.Y1, y);
    } else {
        ChangePending = true;
        ChangedRect = {x, y, x, y};
    }
    NoRedraw = false;
}
