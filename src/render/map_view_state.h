#pragma once

#include "gfx/bitmap.h"
#include "level/map_notifications.h"
#include "render/geometry.h"

#include <cstdint>

// What a map view remembers between two drawings: the cells the level model changed since the
// last one (the model reports them here), where the view was, and the pixels under the cursor
// frame. The renderer reads and updates it; the view owns it. The minimap reads the change
// record and leaves it; the map view's incremental drawing consumes it.
struct TMapViewState : IChangeRecord
{
    bool ChangePending = false;
    TCellRect ChangedRect;
    // An operation began and changed nothing (yet): nothing needs drawing for it.
    bool NoRedraw = false;

    // Origin of the last incremental drawing; far outside the level, the next one is whole.
    int LastViewX = FarAway;
    int LastViewY = 0;

    // The pixels under the cursor frame, to be put back when it moves.
    TBitmap32 CursorBackground = TBitmap32(128, 128);
    TPixelRect CursorRect;
    bool CursorSaved = false;

    void BeginChange() override;
    void MarkCellChanged(std::uint16_t x, std::uint16_t y) override;
    // The view's picture was resized or replaced: the next drawing is a whole one.
    void ForgetOrigin() { LastViewX = FarAway; }

    static constexpr int FarAway = 2 * MapWidth;
};
