/*
 * Turns the level's cells and records into a flat list of lines and crosses, then draws that list
 * for a given view. LevelConnections works in level pixels at 32 per cell and knows nothing of
 * views, so one list serves any scroll position or cell size until the cells or records change.
 * DrawConnections scales and shifts each entry to the canvas and skips what cannot show in its
 * clip. For a view drawn in bands, SplitIntoBands first sorts the entries by height, so that each
 * band has fewer to test.
 */
#include "render/connections.h"

#include "render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int Half = CellPixels / 2;
// How far the arrow heads and the crosses reach beyond the points they are drawn from.
constexpr int Reach = 13;

int Centre(int cell)
{
    return CellPixels * cell + Half;
}

// The middle of a target area, in level pixels.
TConnection ToArea(int x, int y, int x1, int y1, int x2, int y2, TPixel colour)
{
    // The corners are inclusive, hence the + 1 on the far one: columns 2 to 3 cover pixels 64 to
    // 128, with their middle at 96. For a single cell the result equals Centre.
    return {Centre(x),
            Centre(y),
            (CellPixels * x1 + CellPixels * (x2 + 1)) / 2,
            (CellPixels * y1 + CellPixels * (y2 + 1)) / 2,
            colour,
            false};
}

// A level pixel at the usual size, at a drawing's cell size.
int AtScale(int levelPixel, int cell)
{
    // Multiplying before dividing keeps the precision: level pixel 48 at 16 pixels a cell is 48 *
    // 16 / 32 = 24, whereas 16 / 32 alone would give 0.
    return cell == CellPixels ? levelPixel : levelPixel * cell / CellPixels;
}

TConnection BrokenAt(int x, int y)
{
    return {Centre(x), Centre(y), Centre(x), Centre(y), ConnectionColours::Broken, true};
}

bool IsMonsterAt(const TCellGrid& cells, int position)
{
    // Positions count cells row by row. The remainder keeps x inside the map, but a large position
    // can give a row below it, which must be refused before the grid is indexed.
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
        // Position 0 stands for an end that is not set. A record with both ends at 0 is unused and
        // yields nothing; with one end set, that end gets the cross.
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
        // The target counts as unset only when both first coordinates are 0, so an area starting
        // at (0, 5) is still a target.
        const bool hasTarget = group.TargetX1 != 0 || group.TargetY1 != 0;
        for (std::size_t slot = 0; slot < group.SwitchPos.size(); ++slot) {
            const std::uint16_t position = group.SwitchPos[slot];
            const auto before = group.SwitchPos.begin() + static_cast<std::ptrdiff_t>(slot);
            if (position == FreeSlot ||
                std::find(group.SwitchPos.begin(), before, position) != before)
                continue; // a cell listed twice is one line
            const int x = position % MapWidth, y = position / MapWidth;
            connections.push_back(hasTarget
                                      ? ToArea(x, y, group.TargetX1, group.TargetY1, group.TargetX2,
                                               group.TargetY2, RenderColours::SwitchTarget)
                                      : BrokenAt(x, y));
        }
    }
    // Wall and monster triggers are known by their cells.
    std::array<bool, 250> triggerPlaced{};
    std::array<std::array<bool, 25>, 2> wallPlaced{};
    // This needs a pass of its own before the connections are made: a monster may come earlier in
    // the scan than the trigger that shows it, and would then be taken for untriggered.
    for (const auto& column : cells)
        for (const TMapCell& cell : column) {
            const auto [kind, index] = ClassifyCode(cell.FunctionCode);
            if (kind == ckMonsterTrigger)
                triggerPlaced[static_cast<std::size_t>(index)] = true;
            else if (kind == ckInsertWall || kind == ckRemoveWall)
                wallPlaced[kind == ckInsertWall ? 0 : 1][static_cast<std::size_t>(index)] = true;
        }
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
                // FreeSlot in TargetX1 alone marks the whole area as unset; the other corners are
                // then not read.
                connections.push_back(wall.TargetX1 == FreeSlot
                                          ? BrokenAt(x, y)
                                          : ToArea(x, y, wall.TargetX1, wall.TargetY1,
                                                   wall.TargetX2, wall.TargetY2, colour));
            } else if (kind == ckMonsterTrigger) {
                const TMonsterTrigger& trigger =
                    records.MonsterTriggers[static_cast<std::size_t>(index)];
                // Collected over all slots, so a trigger with several bad entries gets one cross,
                // while its good entries still get their lines.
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
            } else if (kind == ckMonster) {
                // A monster nothing triggers, or of a type the level does not use, never shows.
                const bool triggered = cell.Link < triggerPlaced.size() && triggerPlaced[cell.Link];
                const bool typeInUse =
                    records.MonsterTypes[static_cast<std::size_t>(index)].SpriteSet != FreeSlot;
                // One failure is enough, and a monster failing both tests still gets a single
                // cross. A Link beyond the trigger table counts as untriggered, its range being
                // tested before the lookup.
                if (!triggered || !typeInUse)
                    connections.push_back(BrokenAt(x, y));
            }
        }
    }
    // A wall's target area that no trigger cell acts on.
    for (int kind = 0; kind < 2; ++kind) {
        const auto& walls = kind == 0 ? records.InsertWalls : records.RemoveWalls;
        for (std::size_t n = 0; n < walls.size(); ++n) {
            const TWallTrigger& wall = walls[n];
            // A record of four zeros is taken as never filled in, so it gets no cross although it
            // could also mean the single cell (0, 0).
            const bool unusedZeros = wall.TargetX1 == 0 && wall.TargetY1 == 0 &&
                                     wall.TargetX2 == 0 && wall.TargetY2 == 0;
            if (wall.TargetX1 == FreeSlot || unusedZeros ||
                wallPlaced[static_cast<std::size_t>(kind)][n] || wall.TargetX1 >= MapWidth ||
                wall.TargetY1 >= MapHeight)
                continue;
            connections.push_back(BrokenAt(wall.TargetX1, wall.TargetY1));
        }
    }
    return connections;
}

void DrawConnections(TCanvas& canvas, const std::vector<TConnection>& connections, TViewport view)
{
    const TCanvas::TClip clip = canvas.Clip();
    // Whether anything drawn within reach of a box can show.
    auto showing = [&](int left, int top, int right, int bottom) {
        // Reach widens the box because heads and crosses stick out from their points: a line just
        // outside the clip can still have part of its head inside. The clip's right and bottom are
        // exclusive.
        return right + Reach >= clip.Left && left - Reach < clip.Right &&
               bottom + Reach >= clip.Top && top - Reach < clip.Bottom;
    };
    const int cell = view.Cell;
    const int offsetX = cell * view.X, offsetY = cell * view.Y;
    // Crosses and arrow heads shrink with cells smaller than the usual ones, never grow.
    const int shrink = std::min(cell, CellPixels);
    // At 16 pixels a cell the arm is 9 * 16 / 32 = 4 and the head 6; the minimums keep both
    // visible when the division would give 0 or 1.
    const int arm = std::max(2, 9 * shrink / CellPixels),
              head = std::max(3, 12 * shrink / CellPixels);
    const int pen = shrink < CellPixels / 2 ? 1 : 2;
    for (const TConnection& each : connections) {
        const int x0 = AtScale(each.FromX, cell) - offsetX,
                  y0 = AtScale(each.FromY, cell) - offsetY;
        if (each.Broken) {
            if (!showing(x0, y0, x0, y0))
                continue;
            // The far ends are one pixel shorter because a cell's centre, 16, lies right of its
            // true middle. At the usual size the cross spans pixels 7 to 24 of 0 to 31, with 7
            // free on either side.
            canvas.Line(x0 - arm, y0 - arm, x0 + arm - 1, y0 + arm - 1, each.Colour, pen);
            canvas.Line(x0 - arm, y0 + arm - 1, x0 + arm - 1, y0 - arm, each.Colour, pen);
            continue;
        }
        const int x1 = AtScale(each.ToX, cell) - offsetX, y1 = AtScale(each.ToY, cell) - offsetY;
        // The box around a line is a coarse test: a slanting line may pass it and still miss the
        // clip, but no line that shows is dropped.
        if (!showing(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)))
            continue;
        canvas.Line(x0, y0, x1, y1, each.Colour, 1);
        // Equal ends, as with a switch whose target is its own cell, have no direction, and the
        // division by length below would be by zero.
        if ((x0 == x1 && y0 == y1) || !showing(x1, y1, x1, y1))
            continue;
        // The arrow head: two strokes of 12 pixels (at the usual size) back from the target
        // end, the line's direction turned by 0.44 radians (25 degrees) either way.
        const double length = std::hypot(x1 - x0, y1 - y0);
        const double cosine = (x1 - x0) / length, sine = (y1 - y0) / length;
        constexpr double TurnCos = 0.904752, TurnSin = 0.425939; // cos and sin of 0.44
        for (const double side : {-TurnSin, TurnSin}) {
            // The unit direction rotated by the turn. For a line pointing right and a head of 12,
            // the strokes end 11 pixels left of the target and 5 below or above it.
            const double dx = cosine * TurnCos - sine * side, dy = sine * TurnCos + cosine * side;
            canvas.Line(x1, y1, x1 - static_cast<int>(std::lround(head * dx)),
                        y1 - static_cast<int>(std::lround(head * dy)), each.Colour, pen);
        }
    }
}

std::vector<std::vector<TConnection>> SplitIntoBands(const std::vector<TConnection>& connections,
                                                     TViewport view, int bandHeight, int bands)
{
    // A negative count would become a huge size when converted, so it is raised to 0 and gives an
    // empty result.
    std::vector<std::vector<TConnection>> split(static_cast<std::size_t>(std::max(bands, 0)));
    const int offsetY = view.Cell * view.Y;
    for (const TConnection& each : connections) {
        const int fromY = AtScale(each.FromY, view.Cell);
        // A cross is drawn at its From point only, so the other end must not stretch its range.
        const int toY = each.Broken ? fromY : AtScale(each.ToY, view.Cell);
        const int top = std::min(fromY, toY) - offsetY;
        const int bottom = std::max(fromY, toY) - offsetY;
        // Division rounds toward zero, so the range is widened by a band at both ends and then
        // clamped. With bands of 32 pixels, a line from 100 to 200 gives 87 / 32 - 1 = 1 to 213 /
        // 32 + 1 = 7. A superfluous band costs only a failed clip test in DrawConnections.
        // bandHeight must not be 0.
        const int first = std::max((top - Reach) / bandHeight - 1, 0);
        const int last = std::min((bottom + Reach) / bandHeight + 1, bands - 1);
        // A connection goes into each band it may touch, in list order, so overlapping lines stack
        // the same way in every band. One far above the view has last below 0 and joins none.
        for (int band = first; band <= last; ++band)
            split[static_cast<std::size_t>(band)].push_back(each);
    }
    return split;
}
