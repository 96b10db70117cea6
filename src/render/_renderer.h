#pragma once

#include "level/map_notifications.h"

#include <cstdint>

struct TCellRect
{
    std::int32_t X0 = 0, Y0 = 0, X1 = 0, Y1 = 0; // level cells, corners inclusive
    bool operator==(const TCellRect&) const = default;
};

// Draws the level, the minimap and the cursor frames. Between redraws it keeps the record of
// cells the model changed, so an edit redraws only the rectangle around them and an edit that
// changed nothing draws nothing.
class TRenderer : public IChangeRecord
{
public:
    // The record of changed cells: read by the minimap, consumed by the incremental map drawing.
    bool ChangePending = false;
    TCellRect ChangedRect;
    bool NoRedraw = false;

    void BeginChange() override;
    void MarkCellChanged(std::uint16_t x, std::uint16_t y) override;
};
