#include "gfx/canvas.h"
#include "render/renderer.h"

#include <algorithm>

void TRenderer::Init()
{
    CursorBackground = TBitmap32(128, 128);
    CursorSaved = false;
}

TPixel TRenderer::MiniMapColour(const TMapCell& cell)
{
    switch (cell.FunctionCode) {
    case 0:
    case 1:
    case 2:
    case 3:
        return RGBPixel(0xFF, 0xFF, 0x00); // treasures
    case 4:
        return RGBPixel(0x00, 0xD0, 0x00); // healing potion
    case 5:
        return RGBPixel(0xFF, 0x00, 0xFF); // magic crystal
    case 6:
        return RGBPixel(0xC0, 0xC0, 0xC0); // spikes
    case 12:
    case 13:
        return RGBPixel(0xD0, 0x20, 0x20); // keys
    case 14:
        return RGBPixel(0xC0, 0x6C, 0x00); // lava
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

void TRenderer::DrawMiniMap(TBitmap32& bitmap, const TCellGrid& cells, std::uint16_t width,
                            std::uint16_t height)
{
    if (NoRedraw)
        return;
    width = std::min<std::uint16_t>(width, MapWidth);
    height = std::min<std::uint16_t>(height, MapHeight);
    int x0 = 0, y0 = 0, x1 = width - 1, y1 = height - 1;
    if (ChangePending) {
        x0 = std::max(ChangedRect.X0, 0);
        y0 = std::max(ChangedRect.Y0, 0);
        x1 = std::min(ChangedRect.X1, width - 1);
        y1 = std::min(ChangedRect.Y1, height - 1);
    } else {
        TCanvas(bitmap).FillRect(0, 0, MapWidth, MapHeight, RenderColours::ButtonFace);
    }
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

void TRenderer::RestoreCursorBackground(TBitmap32& bitmap)
{
    if (!CursorSaved)
        return;
    TCanvas(bitmap).CopyRect(CursorRect.Left, CursorRect.Top, CursorBackground, 0, 0,
                             CursorRect.Width(), CursorRect.Height());
    CursorSaved = false;
}

void TRenderer::DrawCursor(TBitmap32& bitmap, std::uint16_t viewX, std::uint16_t viewY,
                           std::uint16_t cols, std::uint16_t rows, std::uint16_t x, std::uint16_t y,
                           std::uint16_t width, std::uint16_t height, bool dotted, TPixel colour,
                           const std::string& label)
{
    RestoreCursorBackground(bitmap);
    const int left = CellPixels * (x - viewX), top = CellPixels * (y - viewY);
    const int right = CellPixels * (x + width - viewX), bottom = CellPixels * (y + height - viewY);
    // The frame's area plus one pixel, cut at the view's edges.
    CursorRect = {std::max(left, 0), std::max(top, 0), std::min(right + 1, CellPixels * cols),
                  std::min(bottom + 1, CellPixels * rows)};
    if (CursorRect.Width() <= 0 || CursorRect.Height() <= 0)
        return; // wholly outside the view: nothing to save or draw
    if (CursorBackground.Width() < CursorRect.Width() ||
        CursorBackground.Height() < CursorRect.Height())
        CursorBackground.SetSize(std::max(CursorBackground.Width(), CursorRect.Width()),
                                 std::max(CursorBackground.Height(), CursorRect.Height()));
    TCanvas(CursorBackground)
        .CopyRect(0, 0, bitmap, CursorRect.Left, CursorRect.Top, CursorRect.Right,
                  CursorRect.Bottom);
    CursorSaved = true;

    TCanvas canvas(bitmap);
    canvas.FrameRect(left, top, right, bottom, colour, 1, dotted);
    if (!label.empty())
        canvas.TextOut(left + 3, top + 3, label, colour);
}
