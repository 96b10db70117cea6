#include "render/connections.h"

#include "gfx/canvas.h"
#include "render/renderer.h"

#include <cmath>

namespace {

constexpr int Half = CellPixels / 2;

int Centre(int cell)
{
    return CellPixels * cell + Half;
}

// The middle of a target area, in level pixels.
TConnection ToArea(int x, int y, int x1, int y1, int x2, int y2, TPixel colour)
{
    return {Centre(x),
            Centre(y),
            (CellPixels * x1 + CellPixels * (x2 + 1)) / 2,
            (CellPixels * y1 + CellPixels * (y2 + 1)) / 2,
            colour,
            false};
}

TConnection BrokenAt(int x, int y)
{
    return {Centre(x), Centre(y), Centre(x), Centre(y), ConnectionColours::Broken, true};
}

bool IsMonsterAt(const TCellGrid& cells, int position)
{
    const int x = position % MapWidth, y = position / MapWidth;
    if (y >= MapHeight)
        return false;
    return ClassifyCode(
               cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].FunctionCode)
               .Kind == ckMonster;
}

} // namespace

std::vector<TConnection> LevelConnections(const TCellGrid& cells, const TLevelRecords& records)
{
    std::vector<TConnection> connections;
    for (const TTeleport& teleport : records.Teleports) {
        const bool start = teleport.StartPos != 0, target = teleport.TargetPos != 0;
        if (start && target)
            connections.push_back(
                {Centre(teleport.StartPos % MapWidth), Centre(teleport.StartPos / MapWidth),
                 Centre(teleport.TargetPos % MapWidth), Centre(teleport.TargetPos / MapWidth),
                 MarkerColours[ckTeleport], false});
        else if (start || target) {
            const int end = start ? teleport.StartPos : teleport.TargetPos;
            connections.push_back(BrokenAt(end % MapWidth, end / MapWidth));
        }
    }
    for (const TSwitchGroup& group : records.SwitchGroups) {
        const bool hasTarget = group.TargetX1 != 0 || group.TargetY1 != 0;
        for (const std::uint16_t position : group.SwitchPos) {
            if (position == FreeSlot)
                continue;
            const int x = position % MapWidth, y = position / MapWidth;
            connections.push_back(hasTarget
                                      ? ToArea(x, y, group.TargetX1, group.TargetY1, group.TargetX2,
                                               group.TargetY2, RenderColours::SwitchTarget)
                                      : BrokenAt(x, y));
        }
    }
    // Wall and monster triggers are known by their cells.
    for (int x = 0; x < MapWidth; ++x) {
        for (int y = 0; y < MapHeight; ++y) {
            const TMapCell& cell = cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            if (cell.FunctionCode == NoCode)
                continue;
            const auto [kind, index] = ClassifyCode(cell.FunctionCode);
            if (kind == ckInsertWall || kind == ckRemoveWall) {
                const TWallTrigger& wall =
                    (kind == ckInsertWall ? records.InsertWalls
                                          : records.RemoveWalls)[static_cast<std::size_t>(index)];
                const TPixel colour = kind == ckInsertWall ? RenderColours::InsertWallTarget
                                                           : RenderColours::RemoveWallTarget;
                connections.push_back(wall.TargetX1 == FreeSlot
                                          ? BrokenAt(x, y)
                                          : ToArea(x, y, wall.TargetX1, wall.TargetY1,
                                                   wall.TargetX2, wall.TargetY2, colour));
            } else if (kind == ckMonsterTrigger) {
                const TMonsterTrigger& trigger =
                    records.MonsterTriggers[static_cast<std::size_t>(index)];
                bool broken = false;
                for (std::size_t slot = 0; slot < trigger.MonsterType.size(); ++slot) {
                    if (trigger.MonsterType[slot] == FreeSlot)
                        continue;
                    const int position = trigger.MonsterPos[slot];
                    if (!IsMonsterAt(cells, position)) {
                        broken = true;
                        continue;
                    }
                    connections.push_back({Centre(x), Centre(y), Centre(position % MapWidth),
                                           Centre(position / MapWidth),
                                           MarkerColours[ckMonsterTrigger], false});
                }
                if (broken)
                    connections.push_back(BrokenAt(x, y));
            }
        }
    }
    return connections;
}

void DrawConnections(TBitmap32& bitmap, const std::vector<TConnection>& connections, TViewport view)
{
    TCanvas canvas(bitmap);
    const int offsetX = CellPixels * view.X, offsetY = CellPixels * view.Y;
    for (const TConnection& each : connections) {
        const int x0 = each.FromX - offsetX, y0 = each.FromY - offsetY;
        if (each.Broken) {
            canvas.Line(x0 - 9, y0 - 9, x0 + 8, y0 + 8, each.Colour, 2);
            canvas.Line(x0 - 9, y0 + 8, x0 + 8, y0 - 9, each.Colour, 2);
            continue;
        }
        const int x1 = each.ToX - offsetX, y1 = each.ToY - offsetY;
        canvas.Line(x0, y0, x1, y1, each.Colour, 1);
        // The arrow head: two strokes back from the target end, 25 degrees either side.
        const double angle = std::atan2(y1 - y0, x1 - x0);
        if (x0 == x1 && y0 == y1)
            continue;
        for (const double side : {-0.44, 0.44}) {
            const int hx = x1 - static_cast<int>(std::lround(12 * std::cos(angle + side)));
            const int hy = y1 - static_cast<int>(std::lround(12 * std::sin(angle + side)));
            canvas.Line(x1, y1, hx, hy, each.Colour, 2);
        }
    }
}
