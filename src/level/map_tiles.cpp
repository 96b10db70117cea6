#include "level/map.h"
#include "level/object_names.h"
#include "tiles/tileset.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

void TMap::SetTile(int x, int y, TLayer layer, std::uint8_t value)
{
    if (!IsLayer(static_cast<int>(layer)) || !InLevel(x, y))
        return;
    if (value == PatternTile) {
        if (pattern_.Width == 0 || pattern_.Height == 0)
            return;
        value = pattern_.Tiles[static_cast<std::size_t>(x % pattern_.Width)]
                              [static_cast<std::size_t>(y % pattern_.Height)];
    }
    TMapCell cell = Cell(x, y);
    cell.Tile(layer) = value;
    if (layer == TLayer::Background && cell.FunctionCode != NoCode) {
        // Painting or erasing the background removes the cell's object.
        cell.FunctionCode = NoCode;
        cell.Link = NoLink;
    }
    if (layer == TLayer::Foreground)
        cell.Hidden = value; // the hidden layer follows the foreground
    SetCell(x, y, cell);
}

namespace {

// "Paint {cells} (background)", "Flood fill {cells} with the pattern (hidden)".
std::string PaintStepName(bool fill, TLayer layer, std::uint8_t value)
{
    std::string name =
        value == NoTile ? (fill ? "Flood erase" : "Erase") : (fill ? "Flood fill" : "Paint");
    name += " {cells}";
    if (value == PatternTile)
        name += " with the pattern";
    return name + " (" + LayerName(layer) + ")";
}

} // namespace

void TMap::PaintArea(int x, int y, int width, int height, TLayer layer, std::uint8_t value)
{
    TEditStep step(*this, PaintStepName(false, layer, value));
    for (int cx = std::max(x, 0); cx < std::min(x + width, width_); ++cx)
        for (int cy = std::max(y, 0); cy < std::min(y + height, height_); ++cy)
            SetTile(cx, cy, layer, value);
}

void TMap::FloodFill(int x, int y, TLayer layer, std::uint8_t value)
{
    if (!IsLayer(static_cast<int>(layer)) || !InLevel(x, y))
        return;
    // A double click paints the clicked cell with its first click: take that paint back.
    if (editDepth_ == 0 && history_.LastStepStartsAt(x, y))
        Undo();

    TEditStep step(*this, PaintStepName(true, layer, value));
    const std::uint8_t target = Cell(x, y).Tile(layer);

    // An explicit stack: a fill may reach all 14400 cells. Neighbours are pushed so that they
    // are visited west, east, north, south, as a recursive fill would.
    std::vector<std::pair<int, int>> pending{{x, y}};
    while (!pending.empty()) {
        const auto [cx, cy] = pending.back();
        pending.pop_back();
        if (Cell(cx, cy).Tile(layer) != target)
            continue;
        SetTile(cx, cy, layer, value);
        if (Cell(cx, cy).Tile(layer) == target)
            continue; // painted with the target itself, or the pattern is empty
        if (cy < height_ - 1)
            pending.emplace_back(cx, cy + 1);
        if (cy > 0)
            pending.emplace_back(cx, cy - 1);
        if (cx < width_ - 1)
            pending.emplace_back(cx + 1, cy);
        if (cx > 0)
            pending.emplace_back(cx - 1, cy);
    }
}

void TMap::SetPattern(const TPattern& pattern)
{
    pattern_ = pattern;
    pattern_.Width = std::min<std::uint16_t>(pattern_.Width, PatternSize);
    pattern_.Height = std::min<std::uint16_t>(pattern_.Height, PatternSize);
}

void TMap::GrabPattern(int x, int y, int width, int height, TLayer layer)
{
    if (width < 1 || height < 1 || !IsLayer(static_cast<int>(layer)))
        return;
    const int patternWidth = std::min(width, 8), patternHeight = std::min(height, 8);
    pattern_.Width = static_cast<std::uint16_t>(patternWidth);
    pattern_.Height = static_cast<std::uint16_t>(patternHeight);
    // Stored aligned to the map grid, so painting with 254 puts the tiles back in place (a
    // corner left of or above the level aligns as the grid continues there).
    const int ox = (x % patternWidth + patternWidth) % patternWidth;
    const int oy = (y % patternHeight + patternHeight) % patternHeight;
    for (int i = 0; i < patternWidth; ++i) {
        for (int j = 0; j < patternHeight; ++j) {
            const bool inside = InLevel(x + i, y + j);
            pattern_.Tiles[static_cast<std::size_t>((ox + i) % patternWidth)]
                          [static_cast<std::size_t>((oy + j) % patternHeight)] =
                inside ? Cell(x + i, y + j).Tile(layer) : NoTile;
        }
    }
}

void TMap::ShiftPattern(TShiftDirection direction)
{
    const std::size_t width = pattern_.Width, height = pattern_.Height;
    if (width == 0 || height == 0 || width > 8 || height > 8)
        return;
    auto& tiles = pattern_.Tiles;
    switch (direction) {
    case TShiftDirection::Left: // column 0 becomes the last
        std::rotate(tiles.begin(), tiles.begin() + 1, tiles.begin() + static_cast<long>(width));
        break;
    case TShiftDirection::Right: // the last column becomes column 0
        std::rotate(tiles.begin(), tiles.begin() + static_cast<long>(width) - 1,
                    tiles.begin() + static_cast<long>(width));
        break;
    case TShiftDirection::Up:   // row 0 becomes the last
    case TShiftDirection::Down: // the last row becomes row 0
        for (std::size_t column = 0; column < width; ++column) {
            auto& rows = tiles[column];
            const long middle =
                direction == TShiftDirection::Up ? 1 : static_cast<long>(height) - 1;
            std::rotate(rows.begin(), rows.begin() + middle,
                        rows.begin() + static_cast<long>(height));
        }
        break;
    }
}

void TMap::CopyBlock(int x, int y, int width, int height, TLayer layer, bool allLayers,
                     TBlock& block) const
{
    width = std::clamp(width, 0, MapWidth); // the block's grid holds at most the whole level
    height = std::clamp(height, 0, MapHeight);
    block.Width = static_cast<std::uint16_t>(width);
    block.Height = static_cast<std::uint16_t>(height);
    block.Layer = static_cast<std::uint16_t>(layer);
    block.AllLayers = allLayers ? 1 : 0;
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j) {
            const bool inside = InLevel(x + i, y + j);
            block.Cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                inside ? Cell(x + i, y + j) : EmptyCell;
        }
}

void TMap::PasteBlock(int x, int y, TLayer layer, bool allLayers, const TBlock& block)
{
    // A block from the clipboard may claim any size; its grid holds at most 240 x 60.
    const int width = std::min<int>(block.Width, MapWidth);
    const int height = std::min<int>(block.Height, MapHeight);
    TEditStep step(*this, "Paste block " + std::to_string(width) + " x " + std::to_string(height));
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            const int tx = x + i, ty = y + j;
            if (!InLevel(tx, ty))
                continue;
            const TMapCell& source =
                block.Cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            if (allLayers)
                SetCell(tx, ty, source);
            else if (IsLayer(static_cast<int>(layer)))
                SetTile(tx, ty, layer, source.Tile(layer));
        }
    }
}

void TMap::RenumberBlockObjects(int delta, TBlock& block)
{
    const int width = std::min<int>(block.Width, MapWidth);
    const int height = std::min<int>(block.Height, MapHeight);
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            TMapCell& cell = block.Cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            const auto [kind, index] = ClassifyCode(cell.FunctionCode);
            if (kind == ckMonster)
                cell.Link = static_cast<std::uint8_t>(std::clamp(cell.Link + delta, 0, 249));
            else if (kind == ckMonsterTrigger)
                cell.FunctionCode = static_cast<std::uint16_t>(CodeBase(ckMonsterTrigger) +
                                                               std::clamp(index + delta, 0, 249));
            else if (kind == ckSwitch)
                cell.FunctionCode = static_cast<std::uint16_t>(CodeBase(ckSwitch) +
                                                               std::clamp(index + delta, 0, 22));
        }
    }
}

namespace {

struct EdgeRule
{
    int edgeTile; // index into WindowEdgeTiles; -1 stops the walk
    int dx, dy;
};

// Decided by the solid neighbours N 1, W 2, E 4, S 8, NW 16, NE 32, SW 64, SE 128.
EdgeRule RuleFor(int mask)
{
    switch (mask & 15) {
    case 7:
        return {1, +1, 0};
    case 13:
        return {2, 0, +1};
    case 14:
        return {3, -1, 0};
    case 11:
        return {0, 0, -1};
    case 3:
        return {4, 0, -1};
    case 5:
        return {5, +1, 0};
    case 10:
        return {6, -1, 0};
    case 12:
        return {7, 0, +1};
    case 15:
        switch (mask) {
        case 127:
            return {4, +1, 0};
        case 191:
            return {5, 0, +1};
        case 223:
            return {6, 0, -1};
        case 239:
            return {7, -1, 0};
        default:
            return {-1, 0, 0};
        }
    default:
        return {-1, 0, 0};
    }
}

} // namespace

void TMap::TraceWindowEdge(int x, int y)
{
    if (editDepth_ == 0) {
        history_.DropRedo(); // even when it traces nothing, as it always has
        ReportHistory();
    }
    const int startX = x, startY = y;
    // The map's border counts as solid wall: a window cut next to it still gets its frame.
    auto solid = [&](int cx, int cy) {
        return !InLevel(cx, cy) || Cell(cx, cy).Background != NoTile;
    };
    // Every decision reads the map as it was: the frame is found first, then painted.
    struct TEdgeCell
    {
        int x, y;
        std::uint8_t tile;
    };
    std::vector<TEdgeCell> frame;
    for (int steps = 0;;) {
        if (!InLevel(x, y) || Cell(x, y).Background != Properties.BlankTile)
            break;
        const int mask = solid(x, y - 1) * 1 | solid(x - 1, y) * 2 | solid(x + 1, y) * 4 |
                         solid(x, y + 1) * 8 | solid(x - 1, y - 1) * 16 | solid(x + 1, y - 1) * 32 |
                         solid(x - 1, y + 1) * 64 | solid(x + 1, y + 1) * 128;
        const EdgeRule rule = RuleFor(mask);
        if (rule.edgeTile < 0)
            break;
        frame.push_back({x, y,
                         tileset_
                             ? tileset_->WindowEdgeTiles[static_cast<std::size_t>(rule.edgeTile)]
                             : std::uint8_t{0}});
        x += rule.dx;
        y += rule.dy;
        ++steps;
        if ((x == startX && y == startY) || steps > 1000)
            break;
    }

    TEditStep step(*this, "Window edge");
    for (const TEdgeCell& edge : frame) {
        TMapCell cell = Cell(edge.x, edge.y);
        cell.Background = edge.tile; // the cell's object and other layers stay
        SetCell(edge.x, edge.y, cell);
    }
}

void TMap::SetSize(int width, int height)
{
    if ((width == width_ && height == height_) || width != MapWidth || height != MapHeight)
        return;
    // The cells outside the old size are emptied as one undo step; the size itself is never
    // anything but 240 x 60 once a level is filled, so undo has no size to give back.
    TEditStep step(*this, "Set map size " + std::to_string(width) + " x " + std::to_string(height));
    for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y)
            if ((x >= width_ || y >= height_) && !(Cell(x, y) == EmptyCell))
                WriteCell(x, y, EmptyCell);
    width_ = MapWidth;
    height_ = MapHeight;
    MarkWholeLevelChanged();
    UpdateStatistics();
}

void TMap::MoveCells(int dx, int dy)
{
    // Cells are stored column by column: a column moves whole, a cell within its column.
    auto moveWithin = [](auto first, auto last, int by, auto empty) {
        const auto length = last - first;
        const auto step = std::clamp<std::ptrdiff_t>(by, -length, length);
        if (step > 0) {
            std::copy_backward(first, last - step, last);
            std::fill(first, first + step, empty);
        } else if (step < 0) {
            std::copy(first - step, last, first);
            std::fill(last + step, last, empty);
        }
    };
    std::array<TMapCell, MapHeight> emptyColumn;
    emptyColumn.fill(EmptyCell);
    moveWithin(cells_.begin(), cells_.begin() + width_, dx, emptyColumn);
    for (int x = 0; x < width_; ++x)
        moveWithin(cells_[static_cast<std::size_t>(x)].begin(),
                   cells_[static_cast<std::size_t>(x)].begin() + height_, dy, EmptyCell);
}

void TMap::ShiftMap(TShiftDirection direction, int count)
{
    const int dx = StepOf(direction).Columns * count, dy = StepOf(direction).Rows * count;
    static const char* const Directions[] = {"left", "up", "right", "down"};
    TEditStep step(*this, "Shift map " + std::string(Directions[static_cast<int>(direction)]) +
                              " by " + std::to_string(count));
    // The cells move wholesale, then every cell that differs is recorded; the step keeps the
    // table bytes that changed.
    const auto before = std::make_unique<TCellGrid>(cells_);

    // The tables forget every object's old position, the cells move whole columns and runs
    // of cells at a time, and the objects are attached at their new positions. Only cells with
    // an object code have table entries.
    for (int x = 0; x < width_; ++x)
        for (int y = 0; y < height_; ++y)
            if (IsObjectCode(Cell(x, y).FunctionCode))
                DetachObject(x, y);
    MoveCells(dx, dy);
    // Row by row, as before: a switch group's slots fill in the order its cells are attached.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (IsObjectCode(Cell(x, y).FunctionCode))
                AttachObject(x, y, Cell(x, y)); // a refused cell keeps its code

    auto moveCorners = [&](std::uint16_t& x1, std::uint16_t& y1, std::uint16_t& x2,
                           std::uint16_t& y2) {
        for (std::uint16_t* corner : {&x1, &x2})
            *corner = static_cast<std::uint16_t>(std::clamp(*corner + dx, 0, MapWidth - 1));
        for (std::uint16_t* corner : {&y1, &y2})
            *corner = static_cast<std::uint16_t>(std::clamp(*corner + dy, 0, MapHeight - 1));
    };
    for (TSwitchGroup& group : SwitchGroups)
        if (group.TargetX1 != 0 || group.TargetY1 != 0)
            moveCorners(group.TargetX1, group.TargetY1, group.TargetX2, group.TargetY2);
    for (auto* walls : {&InsertWalls, &RemoveWalls})
        for (TWallTrigger& wall : *walls)
            if ((wall.TargetX1 != 0 || wall.TargetY1 != 0) && wall.TargetX1 != FreeSlot)
                moveCorners(wall.TargetX1, wall.TargetY1, wall.TargetX2, wall.TargetY2);
    Header.StartX = static_cast<std::uint16_t>(std::clamp(Header.StartX + dx, 0, MapWidth - 2));
    Header.StartY = static_cast<std::uint16_t>(std::clamp(Header.StartY + dy, 0, MapHeight - 2));

    RecordChangedCells(*before);
    MarkWholeLevelChanged(); // target frames and the start marker move too
    UpdateStatistics();
    objectsChanged_ = ocAll;
}
