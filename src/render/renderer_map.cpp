#include "gfx/canvas.h"
#include "level/map.h"
#include "render/renderer.h"
#include "tiles/tileset.h"

#include <algorithm>
#include <cstdlib>

namespace {

struct Region
{
    int firstColumn, lastColumn, firstRow, lastRow; // view cells, inclusive
};

void DrawCell(TCanvas& canvas, const TMapCell& cell, const TBitmap32* tiles, int left, int top,
              const TDrawOptions& show)
{
    std::uint8_t tile = NoTile;
    bool hatched = false;
    if (show.Background)
        tile = cell.Background;
    if (show.Hidden && cell.Hidden != NoTile) {
        tile = cell.Hidden;
        hatched = true;
    }
    if (show.Foreground && cell.Foreground != NoTile) {
        tile = cell.Foreground;
        hatched = false;
    }

    const int right = left + CellPixels, bottom = top + CellPixels;
    if (tile == NoTile || !tiles)
        canvas.FillRect(left, top, right, bottom, RenderColours::EmptyCell);
    else
        canvas.DrawTileDoubled(*tiles, tile % 20 * 16, tile / 20 * 16, left, top);
    if (hatched)
        canvas.Hatch(left, top, right, bottom, RenderColours::Hatch);

    if (!show.Objects || cell.FunctionCode == NoCode)
        return;
    TPixel colour;
    std::string label;
    TCodeKind kind = ckNone;
    if (cell.FunctionCode == SpikeCode || cell.FunctionCode == LavaCode ||
        cell.FunctionCode == MessageCode) {
        colour = RenderColours::PlainMarker;
        label = cell.FunctionCode == SpikeCode  ? "Sp"
                : cell.FunctionCode == LavaCode ? "Lav"
                                                : "Msg";
    } else {
        const TCodeClass found = ClassifyCode(cell.FunctionCode);
        kind = found.Kind;
        colour = MarkerColours[kind];
        label = MarkerLabels[kind] + std::to_string(found.Index);
    }
    canvas.FrameRect(left, top, right, bottom, colour);
    canvas.TextOut(left + 3, top + 3, label, colour);

    std::string second;
    if ((kind == ckMonster || cell.FunctionCode == MessageCode) && cell.Link != NoLink)
        second = "(" + std::to_string(cell.Link) + ")";
    else if (kind == ckSwitch && cell.Link <= 1)
        second = cell.Link == 0 ? "(D)" : "(U)";
    else if (kind == ckTeleport && cell.Link <= 1)
        second = cell.Link == 0 ? "Start" : "Targ";
    if (!second.empty())
        canvas.TextOut(left + 3, top + 15, second, colour);
}

// A target frame from its corner cells, with its text; the view origin is subtracted.
void DrawTargetFrame(TCanvas& canvas, int viewX, int viewY, int x1, int y1, int x2, int y2,
                     TPixel colour, const std::string& text)
{
    const int left = CellPixels * (x1 - viewX), top = CellPixels * (y1 - viewY);
    const int right = CellPixels * (x2 - viewX) + CellPixels;
    const int bottom = CellPixels * (y2 - viewY) + CellPixels;
    if (right <= 0 || bottom <= 0 || left >= canvas.Bitmap().Width() ||
        top >= canvas.Bitmap().Height())
        return; // wholly outside this view
    canvas.FrameRect(left, top, right, bottom, colour, 2);
    canvas.TextOut(left + 4, top + 4, text, colour);
}

} // namespace

void TRenderer::DrawMap(TBitmap32& bitmap, std::uint16_t viewX, std::uint16_t viewY,
                        std::uint16_t cols, std::uint16_t rows, std::int32_t offsetX,
                        std::int32_t offsetY, const TCellGrid& cells, const TDrawOptions& show,
                        bool incremental)
{
    if (!map_ || !map_->Loaded)
        return;
    TCanvas canvas(bitmap);
    const Region wholeView{0, cols - 1, 0, rows - 1};
    Region regions[2];
    int regionCount = 0;

    if (!incremental) {
        regions[regionCount++] = wholeView;
    } else {
        RestoreCursorBackground(bitmap);
        const int dx = viewX - LastViewX, dy = viewY - LastViewY;
        const int width = CellPixels * cols, height = CellPixels * rows;
        // The changed cells that lie in the view, in view cells.
        auto pendingRegion = [&](Region& region) {
            region = {std::min(std::max(ChangedRect.X0 - viewX, 0), int{cols}),
                      std::min(std::max(ChangedRect.X1 - viewX, -1), cols - 1),
                      std::min(std::max(ChangedRect.Y0 - viewY, 0), int{rows}),
                      std::min(std::max(ChangedRect.Y1 - viewY, -1), rows - 1)};
            return region.firstColumn <= region.lastColumn && region.firstRow <= region.lastRow;
        };

        if (dx == 0 && dy == 0) {
            if (ChangePending) {
                if (!pendingRegion(regions[regionCount])) {
                    ChangePending = false; // the change lies outside the view
                    return;
                }
                ++regionCount;
            } else if (NoRedraw) {
                NoRedraw = false;
                return;
            } else {
                regions[regionCount++] = wholeView;
            }
        } else if (dy == 0 && std::abs(dx) < cols) {
            // Move the pixels already drawn; draw only the columns that scrolled in.
            const int d = std::abs(dx), moved = CellPixels * d;
            if (dx < 0) {
                canvas.CopyRect(moved, 0, bitmap, 0, 0, width - moved, height);
                regions[regionCount++] = {0, d - 1, 0, rows - 1};
            } else {
                canvas.CopyRect(0, 0, bitmap, moved, 0, width, height);
                regions[regionCount++] = {cols - d, cols - 1, 0, rows - 1};
            }
        } else if (dx == 0 && std::abs(dy) < rows) {
            const int d = std::abs(dy), moved = CellPixels * d;
            if (dy < 0) {
                canvas.CopyRect(0, moved, bitmap, 0, 0, width, height - moved);
                regions[regionCount++] = {0, cols - 1, 0, d - 1};
            } else {
                canvas.CopyRect(0, 0, bitmap, 0, moved, width, height);
                regions[regionCount++] = {0, cols - 1, rows - d, rows - 1};
            }
        } else {
            // Moved in both directions, or by a whole view or more: the old pixels show
            // nothing of the new view.
            regions[regionCount++] = wholeView;
        }
        // A change still pending when the view scrolls is drawn too, not dropped.
        if ((dx != 0 || dy != 0) && ChangePending && regionCount < 2 &&
            pendingRegion(regions[regionCount]))
            ++regionCount;
        LastViewX = viewX;
        LastViewY = viewY;
        ChangePending = false;
        NoRedraw = false;
    }

    const TBitmap32* tiles = tileset_ ? &tileset_->Image : nullptr;
    for (int r = 0; r < regionCount; ++r) {
        const Region& region = regions[r];
        for (int row = region.firstRow; row <= region.lastRow; ++row) {
            const int y = viewY + row;
            if (y >= MapHeight)
                break;
            for (int column = region.firstColumn; column <= region.lastColumn; ++column) {
                const int x = viewX + column;
                if (x >= MapWidth)
                    break;
                DrawCell(canvas, cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)],
                         tiles, offsetX + CellPixels * column, offsetY + CellPixels * row, show);
            }
        }
    }

    // The grid and the markers cover the whole view on every call.
    if (show.Grid) {
        for (int i = 0; i <= cols; ++i)
            if ((viewX + i) % 2 == 0)
                canvas.VerticalLine(CellPixels * i, 0, CellPixels * rows, RenderColours::Grid, 2);
        for (int j = 0; j <= rows; ++j)
            if ((viewY + j) % 2 == 0)
                canvas.HorizontalLine(0, CellPixels * cols, CellPixels * j, RenderColours::Grid, 2);
    }
    if (!show.Markers)
        return;
    const int startLeft = CellPixels * (map_->Header.StartX - viewX);
    const int startTop = CellPixels * (map_->Header.StartY - viewY);
    canvas.FrameRect(startLeft, startTop, startLeft + 64, startTop + 64, RenderColours::Start);
    canvas.TextOut(startLeft + 20, startTop + 26, "Start", RenderColours::Start);

    for (std::size_t n = 0; n < map_->SwitchGroups.size(); ++n) {
        const TSwitchGroup& group = map_->SwitchGroups[n];
        if (group.TargetX1 != 0 || group.TargetY1 != 0)
            DrawTargetFrame(canvas, viewX, viewY, group.TargetX1, group.TargetY1, group.TargetX2,
                            group.TargetY2, RenderColours::SwitchTarget,
                            std::string("Switch ") +
                                (group.SwitchType == 0 ? "removal" : "insertion") + " " +
                                std::to_string(n));
    }
    const struct
    {
        const std::array<TWallTrigger, 25>& walls;
        TPixel colour;
        const char* text;
    } wallKinds[] = {{map_->InsertWalls, RenderColours::InsertWallTarget, "Trigger insertion "},
                     {map_->RemoveWalls, RenderColours::RemoveWallTarget, "Trigger removal "}};
    for (const auto& kind : wallKinds) {
        for (std::size_t n = 0; n < kind.walls.size(); ++n) {
            const TWallTrigger& wall = kind.walls[n];
            if ((wall.TargetX1 != 0 || wall.TargetY1 != 0) && wall.TargetX1 != FreeSlot)
                DrawTargetFrame(canvas, viewX, viewY, wall.TargetX1, wall.TargetY1, wall.TargetX2,
                                wall.TargetY2, kind.colour, kind.text + std::to_string(n));
        }
    }
}

TBitmap32 TRenderer::RenderWholeLevel(const TDrawOptions& show)
{
    if (!map_ || !map_->Loaded)
        return {};
    TBitmap32 picture(CellPixels * map_->Width, CellPixels * map_->Height);
    DrawMap(picture, 0, 0, map_->Width, map_->Height, 0, 0, map_->Cells, show, false);
    return picture;
}
