/*
 * Draws the level in miniature, one pixel per cell, and a cursor frame over the map view that can
 * be taken off again without redrawing cells. DrawMiniMap reads the pending change from
 * TMapViewState but does not clear it; DrawMapIncremental does, so with a shared state the
 * miniature has to be drawn first. DrawCursor saves the pixels it is about to cover, and
 * RestoreCursorBackground puts them back.
 */
#include "gfx/canvas.h"
#include "render/renderer.h"

#include <algorithm>

TPixel TRenderer::MiniMapColour(const TMapCell& cell)
{
    // Listed object codes take precedence over tiles; a code not listed falls through to the tile
    // layers, tested from front to back as DrawCell stacks them.
    const std::uint16_t code = cell.FunctionCode;
    if (code <= LastTreasureCode)
        return RGBPixel(0xFF, 0xFF, 0x00);
    switch (code) {
    case HealingPotionCode:
        return RGBPixel(0x00, 0xD0, 0x00);
    case CrystalCode:
        return RGBPixel(0xFF, 0x00, 0xFF);
    case SpikeCode:
        return RGBPixel(0xC0, 0xC0, 0xC0);
    case SilverKeyCode:
    case GoldKeyCode:
        return RGBPixel(0xD0, 0x20, 0x20);
    case LavaCode:
        return RGBPixel(0xC0, 0x6C, 0x00);
    default:
        break;
    }
    if (cell.Foreground != NoTile)
        return RGBPixel(0x10, 0x50, 0x70);
    if (cell.Hidden != NoTile)
        return RGBPixel(0x70, 0x50, 0x70);
    if (cell.Background == NoTile)
        return RGBPixel(0xA0, 0xE0, 0xFF);
    return RGBPixel(0x60, 0xA0, 0xC0);
}

void TRenderer::DrawMiniMap(TBitmap32& bitmap, const TCellGrid& cells, int width, int height,
                            const TMapViewState* changes) const
{
    if (changes && changes->NoRedraw)
        return;
    width = std::clamp(width, 0, MapWidth);
    height = std::clamp(height, 0, MapHeight);
    // The bounds are inclusive. A changed rectangle wholly outside the level ends with its start
    // past its end, so the loops draw nothing.
    int x0 = 0, y0 = 0, x1 = width - 1, y1 = height - 1;
    if (changes && changes->ChangePending) {
        x0 = std::max(changes->ChangedRect.X0, 0);
        y0 = std::max(changes->ChangedRect.Y0, 0);
        x1 = std::min(changes->ChangedRect.X1, width - 1);
        y1 = std::min(changes->ChangedRect.Y1, height - 1);
    } else {
        // The full area is cleared, as a smaller level would leave the margins of a larger one
        // showing.
        TCanvas(bitmap).FillRect(0, 0, MapWidth, MapHeight, RenderColours::ButtonFace);
    }
    // Centres the level: one 40 columns narrower than MapWidth starts at pixel column 20.
    const int ox = (MapWidth - width) / 2, oy = (MapHeight - height) / 2;
    for (int y = y0; y <= y1; ++y) {
        if (oy + y >= bitmap.Height())
            break;
        TPixel* row = bitmap.Row(oy + y);
        for (int x = x0; x <= x1 && ox + x < bitmap.Width(); ++x)
            row[ox + x] =
                MiniMapColour(cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]);
    }
}

void TRenderer::RestoreCursorBackground(TBitmap32& bitmap, TMapViewState& state) const
{
    if (!state.CursorSaved)
        return;
    TCanvas(bitmap).CopyRect(state.CursorRect.Left, state.CursorRect.Top, state.CursorBackground, 0,
                             0, state.CursorRect.Width(), state.CursorRect.Height());
    // Makes a second call harmless: old pixels are not copied over a newer drawing.
    state.CursorSaved = false;
}

void TRenderer::DrawCursor(TBitmap32& bitmap, TViewport view, int x, int y, int width, int height,
                           bool dotted, TPixel colour, const std::string& label,
                           TMapViewState& state) const
{
    // The old frame goes first, or it would be saved as part of the new background.
    RestoreCursorBackground(bitmap, state);
    const int cell = view.Cell;
    const int left = cell * (x - view.X), top = cell * (y - view.Y);
    const int right = cell * (x + width - view.X);
    const int bottom = cell * (y + height - view.Y);
    // The frame's area plus one pixel, cut at the view's edges.
    TPixelRect& saved = state.CursorRect;
    // With 10 columns of 32 pixels, a cursor two cells wide at column 9 spans 288 to 352 and is
    // saved only up to 320.
    saved = {std::max(left, 0), std::max(top, 0), std::min(right + 1, cell * view.Cols),
             std::min(bottom + 1, cell * view.Rows)};
    if (saved.Width() <= 0 || saved.Height() <= 0)
        return; // wholly outside the view: nothing to save or draw
    TBitmap32& background = state.CursorBackground;
    // The buffer only grows, so moving the cursor seldom reallocates; the valid part is the size
    // of CursorRect.
    if (background.Width() < saved.Width() || background.Height() < saved.Height())
        background.SetSize(std::max(background.Width(), saved.Width()),
                           std::max(background.Height(), saved.Height()));
    TCanvas(background).CopyRect(0, 0, bitmap, saved.Left, saved.Top, saved.Right, saved.Bottom);
    state.CursorSaved = true;

    TCanvas canvas(bitmap);
    canvas.FrameRect(left, top, right, bottom, colour, 1, dotted);
    if (!label.empty() && cell >= CellPixels)
        canvas.TextOut(left + 3, top + 3, label, colour);
}
