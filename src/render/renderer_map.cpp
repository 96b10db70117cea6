/*
 * Paints a rectangle of level cells into a bitmap, either whole (DrawMap) or by repainting what an
 * edit or scroll touched (DrawMapIncremental). Both stack the same layers: cells with their object
 * markers, the grid, connections when shown, start and target frames, and finally the marks, so
 * later layers cover earlier ones. The incremental path relies on TMapViewState, which remembers
 * the last view origin, the pending changed rectangle and the pixels under the cursor. Screen
 * positions are level cells minus the view's origin, times the cell size, so something outside the
 * view gets coordinates outside the bitmap.
 */
#include "gfx/bitmap_font.h"
#include "gfx/canvas.h"
#include "level/map.h"
#include "render/connections.h"
#include "render/renderer.h"
#include "tiles/tileset.h"

#include <algorithm>

namespace {

// Lines as wide as two game pixels' share of the cell: 2 pixels at the usual size.
int PenFor(int cell)
{
    // The division gives 0 for cells under 16 pixels, so the floor of 1 keeps lines visible: a
    // cell of 32 gives 2, of 24 gives 1, of 8 gives 1.
    return std::max(1, cell / 16);
}

// TextOut is given no size that follows the cell, so on smaller cells the text would cover the
// neighbours; it is left out there.
bool LabelsFit(int cell)
{
    return cell >= CellPixels;
}

// hatchPhase: the view's origin in level pixels, so the hatch stays on the level when it
// scrolls by cells of any size.
void DrawCell(TCanvas& canvas, const TMapCell& cell, const TBitmap32* tiles, int left, int top,
              int size, int hatchPhase, const TDrawOptions& show)
{
    // One tile is drawn per cell, and the last layer present wins. With background 5, hidden 9 and
    // no foreground the cell shows 9 with a hatch; adding foreground 12 shows 12 and drops the
    // hatch, because the hidden tile is then covered.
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

    const int right = left + size, bottom = top + size;
    // The tileset image holds 20 tiles in a row, 16 pixels each way: tile 47 is column 7 of row 2,
    // so its source starts at (112, 32). A cell without a tile is still filled, or an incremental
    // redraw would leave the old picture there.
    if (tile == NoTile || !tiles)
        canvas.FillRect(left, top, right, bottom, RenderColours::EmptyCell);
    else
        canvas.DrawTileSized(*tiles, tile % 20 * 16, tile / 20 * 16, left, top, size);
    if (hatched)
        canvas.Hatch(left, top, right, bottom, RenderColours::Hatch, hatchPhase);

    if (!show.Objects || cell.FunctionCode == NoCode)
        return;
    TPixel colour;
    std::string label;
    // Stays ckNone for the three codes with fixed labels, so the kind tests for the second line
    // pass them by; a message is recognised there by its code instead.
    TCodeKind kind = ckNone;
    if (cell.FunctionCode == SpikeCode || cell.FunctionCode == LavaCode ||
        cell.FunctionCode == MessageCode) {
        colour = RenderColours::PlainMarker;
        label = cell.FunctionCode == SpikeCode  ? "Sp"
                : cell.FunctionCode == LavaCode ? "Lav"
                                                : "Msg";
    } else {
        // The kind indexes both marker tables, so MarkerColours and MarkerLabels must have an
        // entry for each kind ClassifyCode can return.
        const TCodeClass found = ClassifyCode(cell.FunctionCode);
        kind = found.Kind;
        colour = MarkerColours[kind];
        label = MarkerLabels[kind] + std::to_string(found.Index);
    }
    canvas.FrameRect(left, top, right, bottom, colour);
    if (!show.Labels || !LabelsFit(size))
        return;
    canvas.TextOut(left + 3, top + 3, label, colour);

    std::string second;
    // What Link means depends on the object: a monster or message prints the number itself, while
    // a switch or teleport has words for 0 and 1 only and gets no second line for a higher value.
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
void DrawTargetFrame(TCanvas& canvas, TViewport view, int x1, int y1, int x2, int y2, TPixel colour,
                     const std::string& text, bool label)
{
    const int cell = view.Cell;
    const int left = cell * (x1 - view.X), top = cell * (y1 - view.Y);
    // Both corner cells belong to the target, hence the extra cell: x1 = x2 = 5 in a view starting
    // at 3 with 32-pixel cells gives left 64 and right 96.
    const int right = cell * (x2 - view.X) + cell;
    const int bottom = cell * (y2 - view.Y) + cell;
    // The text may reach past a narrow frame: what shows of either is drawn, so a view drawn
    // whole looks as one scrolled to.
    const bool shown = label && LabelsFit(cell);
    const int reach = shown ? std::max(right, left + 4 + BitmapFont::TextWidth(text)) : right;
    if (reach <= 0 || bottom <= 0 || left >= canvas.Bitmap().Width() ||
        top >= canvas.Bitmap().Height())
        return; // wholly outside this view
    canvas.FrameRect(left, top, right, bottom, colour, PenFor(cell));
    if (shown)
        canvas.TextOut(left + 4, top + 4, text, colour);
}

} // namespace

// Records and the tile image are held by address, so the map and tileset must outlive the scene.
// Without a tileset the image is null and DrawCell fills the cells with the empty colour.
TMapScene LevelScene(const TMap& map, const TTileset* tileset)
{
    return {map.Cells(), &map.Records(), tileset ? &tileset->Image : nullptr};
}

void TRenderer::DrawMap(TBitmap32& bitmap, const TMapScene& scene, TViewport view,
                        const TDrawOptions& show) const
{
    // A band of cells at a time, each finished (cells, grid, connections) while it is still
    // in the processor's cache: a whole level is far bigger than the cache. Two rows of cells
    // measured best: a higher band falls out of the cache, a lower one makes each line crossing
    // it be clipped too often.
    constexpr int BandRows = 2;
    // Rounded up, so 5 rows make 3 bands, the last one row high. A view of no rows still gets one
    // band, which clears nothing but keeps the loop and its clip valid.
    const int bands = std::max((view.Rows + BandRows - 1) / BandRows, 1);
    // One list per band exists even when connections are hidden, because the loop below indexes
    // this vector without asking.
    std::vector<std::vector<TConnection>> connections(static_cast<std::size_t>(bands));
    if (show.Connections && scene.Records)
        connections = SplitIntoBands(LevelConnections(scene.Cells, *scene.Records), view,
                                     BandRows * view.Cell, bands);
    for (int band = 0; band < bands; ++band) {
        const int firstRow = band * BandRows,
                  lastRow = std::min(firstRow + BandRows, view.Rows) - 1;
        TCanvas canvas(bitmap);
        // DrawGrid and DrawConnections work in coordinates of the whole view; the clip confines
        // them to this band, so they cannot paint over cells that a later band then covers. The
        // last band reaches down to the bitmap's edge, leaving room for the grid line below the
        // last row.
        canvas.SetClip(0, view.Cell * firstRow, bitmap.Width(),
                       band == bands - 1 ? bitmap.Height() : view.Cell * (lastRow + 1));
        if (firstRow <= lastRow)
            DrawRegion(canvas, scene, view, {0, view.Cols - 1, firstRow, lastRow}, show);
        DrawGrid(canvas, view, show);
        DrawConnections(canvas, connections[static_cast<std::size_t>(band)], view);
    }
    // A new canvas, free of the band clips, since frames and their texts may span several bands
    // and must lie above the cells of each.
    TCanvas canvas(bitmap);
    DrawStartAndTargets(canvas, scene, view, show);
    DrawMarks(canvas, scene, view);
}

// Expects bitmap to still hold the drawing made for LastViewX and LastViewY; pixels outside the
// planned regions are reused, not checked. A caller that changes the bitmap or the options in
// between has to draw the whole view instead.
void TRenderer::DrawMapIncremental(TBitmap32& bitmap, const TMapScene& scene, TViewport view,
                                   const TDrawOptions& show, TMapViewState& state) const
{
    // Comes before any shift: otherwise the cursor's pixels would move along with the picture, and
    // the saved background would later be put back over newer cells.
    RestoreCursorBackground(bitmap, state);
    const TCellPoint previous{state.LastViewX, state.LastViewY}, next{view.X, view.Y};
    // NoRedraw counts only if the view stayed put and no change is pending; a scroll overrides it.
    // It is used up here, so it suppresses one drawing and not the next.
    if (previous == next && !state.ChangePending && state.NoRedraw) {
        state.NoRedraw = false; // the edit changed nothing
        return;
    }
    const TRedrawPlan plan = PlanRedraw(
        previous, next, state.ChangePending ? std::optional(state.ChangedRect) : std::nullopt,
        view.Cols, view.Rows);
    // The state is brought up to date before the early returns below, so the same change or scroll
    // is not applied again by the next call.
    state.LastViewX = view.X;
    state.LastViewY = view.Y;
    state.ChangePending = false;
    state.NoRedraw = false;
    if (plan.RegionCount == 0)
        return;
    if (show.Connections) {
        // A line may cross the whole view from an object far outside it: with connections
        // shown, any change redraws the view, so no stale line is left behind.
        DrawMap(bitmap, scene, view, show);
        return;
    }

    if (plan.ShiftColumns != 0 || plan.ShiftRows != 0) {
        // Move the pixels already drawn by (mx, my); the canvas copies overlapping rectangles
        // safely. Whatever would come from outside the view is drawn by the plan's regions.
        const int mx = view.Cell * plan.ShiftColumns, my = view.Cell * plan.ShiftRows;
        // Right and bottom bound the source rectangle. With 10 columns of 32 pixels, a shift of +1
        // copies source columns 0 to 288 to x = 32; a shift of -1 copies 32 to 320 to x = 0.
        const int right = view.Cell * view.Cols - std::max(mx, 0);
        const int bottom = view.Cell * view.Rows - std::max(my, 0);
        TCanvas(bitmap).CopyRect(std::max(mx, 0), std::max(my, 0), bitmap, std::max(-mx, 0),
                                 std::max(-my, 0), right, bottom);
    }
    TCanvas canvas(bitmap);
    for (int r = 0; r < plan.RegionCount; ++r)
        DrawRegion(canvas, scene, view, plan.Regions[static_cast<std::size_t>(r)], show);
    // The grid and the frames cover the whole view on every drawing.
    DrawGrid(canvas, view, show);
    DrawStartAndTargets(canvas, scene, view, show);
    DrawMarks(canvas, scene, view);
}

// Region bounds are inclusive and relative to the view. Cells past the level array's right or
// bottom edge are skipped and their pixels left alone. The view's origin must not be negative, as
// the indices are cast to an unsigned type.
void TRenderer::DrawRegion(TCanvas& canvas, const TMapScene& scene, TViewport view,
                           const TViewRegion& region, const TDrawOptions& show) const
{
    const int hatchPhase = view.Cell * (view.X + view.Y);
    for (int row = region.FirstRow; row <= region.LastRow; ++row) {
        const int y = view.Y + row;
        if (y >= MapHeight)
            break;
        for (int column = region.FirstColumn; column <= region.LastColumn; ++column) {
            const int x = view.X + column;
            if (x >= MapWidth)
                break;
            DrawCell(canvas, scene.Cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)],
                     scene.Tiles, view.Cell * column, view.Cell * row, view.Cell, hatchPhase, show);
        }
    }
}

void TRenderer::DrawGrid(TCanvas& canvas, TViewport view, const TDrawOptions& show) const
{
    if (!show.Grid)
        return;
    const int cell = view.Cell, pen = PenFor(cell);
    // Lines sit on even level coordinates, so they stay with their cells during a scroll: a view
    // starting at column 3 has them at i = 1, 3, 5. The loop includes view.Cols to reach the right
    // edge.
    for (int i = 0; i <= view.Cols; ++i)
        if ((view.X + i) % 2 == 0)
            canvas.VerticalLine(cell * i, 0, cell * view.Rows, RenderColours::Grid, pen);
    for (int j = 0; j <= view.Rows; ++j)
        if ((view.Y + j) % 2 == 0)
            canvas.HorizontalLine(0, cell * view.Cols, cell * j, RenderColours::Grid, pen);
}

void TRenderer::DrawStartAndTargets(TCanvas& canvas, const TMapScene& scene, TViewport view,
                                    const TDrawOptions& show) const
{
    if (!show.Markers || !scene.Records)
        return;
    const int cell = view.Cell;
    const TLevelRecords& records = *scene.Records;
    const int startLeft = cell * (records.Header.StartX - view.X);
    const int startTop = cell * (records.Header.StartY - view.Y);
    canvas.FrameRect(startLeft, startTop, startLeft + 2 * cell, startTop + 2 * cell,
                     RenderColours::Start);
    if (show.Labels && LabelsFit(cell)) // about the middle of the 2 x 2 marker
        canvas.TextOut(startLeft + cell - 12, startTop + cell - 6, "Start", RenderColours::Start);

    // A first corner of (0, 0) means the group has no target. Skipped groups still count, so the
    // number in the text is the group's index in the records.
    for (std::size_t n = 0; n < records.SwitchGroups.size(); ++n) {
        const TSwitchGroup& group = records.SwitchGroups[n];
        if (group.TargetX1 != 0 || group.TargetY1 != 0)
            DrawTargetFrame(canvas, view, group.TargetX1, group.TargetY1, group.TargetX2,
                            group.TargetY2, RenderColours::SwitchTarget,
                            std::string("Switch ") +
                                (group.SwitchType == 0 ? "removal" : "insertion") + " " +
                                std::to_string(n),
                            show.Labels);
    }
    // Lets both trigger lists share one loop; the arrays are referenced, not copied.
    const struct
    {
        const std::array<TWallTrigger, 25>& walls;
        TPixel colour;
        const char* text;
    } wallKinds[] = {{records.InsertWalls, RenderColours::InsertWallTarget, "Trigger insertion "},
                     {records.RemoveWalls, RenderColours::RemoveWallTarget, "Trigger removal "}};
    for (const auto& kind : wallKinds) {
        for (std::size_t n = 0; n < kind.walls.size(); ++n) {
            const TWallTrigger& wall = kind.walls[n];
            // FreeSlot in the first coordinate marks an unused entry, which must not be drawn as a
            // position.
            if ((wall.TargetX1 != 0 || wall.TargetY1 != 0) && wall.TargetX1 != FreeSlot)
                DrawTargetFrame(canvas, view, wall.TargetX1, wall.TargetY1, wall.TargetX2,
                                wall.TargetY2, kind.colour, kind.text + std::to_string(n),
                                show.Labels);
        }
    }
}

void TRenderer::DrawMarks(TCanvas& canvas, const TMapScene& scene, TViewport view) const
{
    if (!scene.Marked)
        return;
    const int cell = view.Cell, pen = PenFor(cell);
    for (const TCellPoint& mark : *scene.Marked) {
        const int column = mark.X - view.X, row = mark.Y - view.Y;
        if (column < 0 || row < 0 || column >= view.Cols || row >= view.Rows)
            continue;
        const int left = cell * column, top = cell * row;
        if (cell < 8) { // too small for a frame: the whole cell
            canvas.FillRect(left, top, left + cell, top + cell, scene.MarkColour);
            continue;
        }
        canvas.FrameRect(left, top, left + cell, top + cell, scene.MarkColour, pen);
        // The edge frame lies just inside the coloured one: in a 32-pixel cell the pen is 2, so it
        // runs from 2 to 30.
        canvas.FrameRect(left + pen, top + pen, left + cell - pen, top + cell - pen,
                         RenderColours::MarkedEdge);
    }
    // Drawn after the loop so that it covers the ordinary mark on the same cell, with a frame
    // twice as thick. Without a Marked list it is not reached.
    if (const TCellPoint* current = scene.CurrentMark) {
        const int column = current->X - view.X, row = current->Y - view.Y;
        if (column < 0 || row < 0 || column >= view.Cols || row >= view.Rows)
            return;
        const int left = cell * column, top = cell * row;
        if (cell < 8) {
            canvas.FillRect(left, top, left + cell, top + cell, RenderColours::CurrentMark);
            return;
        }
        canvas.FrameRect(left, top, left + cell, top + cell, RenderColours::CurrentMark, 2 * pen);
        canvas.FrameRect(left + 2 * pen, top + 2 * pen, left + cell - 2 * pen, top + cell - 2 * pen,
                         RenderColours::MarkedEdge);
    }
}

// Holds the whole picture in memory at once, unlike DrawStrips, which keeps a row of cells. An
// unloaded map gives an empty bitmap. The view names no cell size, so its default has to match
// CellPixels.
TBitmap32 TRenderer::RenderWholeLevel(const TMap& map, const TTileset* tileset,
                                      const TDrawOptions& show) const
{
    if (!map.Loaded())
        return {};
    TBitmap32 picture(CellPixels * map.Width(), CellPixels * map.Height());
    DrawMap(picture, LevelScene(map, tileset), {0, 0, map.Width(), map.Height()}, show);
    return picture;
}
