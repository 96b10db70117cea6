#include "editor/zoom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int TilePixels = 16;
constexpr int MinimumCell = 2;

struct TZoomLevel
{
    TZoom Zoom;
    const char* Name;
    double Factor; // of the editor's usual cell
};
constexpr std::array<TZoomLevel, 6> FixedZooms = {{{TZoom::Quarter, "25%", 0.25},
                                                   {TZoom::Half, "50%", 0.5},
                                                   {TZoom::Actual, "100%", 1},
                                                   {TZoom::Double, "200%", 2},
                                                   {TZoom::Triple, "300%", 3},
                                                   {TZoom::Quadruple, "400%", 4}}};
constexpr const char* FitName = "Fit";
constexpr double UsualCell = 32; // logical pixels

// n device pixels a game pixel: drawn at 32 pixels a cell and magnified by the largest whole
// factor that leaves at least 2 drawn pixels a game pixel (labels need them), else drawn at
// n pixels a game pixel.
TCellScale WholeGamePixels(int n)
{
    if (n <= 1)
        return {TilePixels, 1};
    for (int factor = n / 2; factor > 1; --factor)
        if (n % factor == 0)
            return {TilePixels * (n / factor), factor};
    return {TilePixels * n, 1};
}

} // namespace

std::string ZoomName(TZoom zoom)
{
    for (const TZoomLevel& level : FixedZooms)
        if (level.Zoom == zoom)
            return level.Name;
    return FitName;
}

std::optional<TZoom> ZoomFromName(const std::string& name)
{
    for (const TZoomLevel& level : FixedZooms)
        if (name == level.Name)
            return level.Zoom;
    if (name == FitName)
        return TZoom::Fit;
    return std::nullopt;
}

int WholeFactor(double asked)
{
    // The nearest whole number, a tie taking the smaller; a hair of rounding error is no tie.
    return std::max(1, static_cast<int>(std::ceil(asked - 0.5 - 1e-9)));
}

TCellScale ScaleForCell(double deviceCell)
{
    const double gamePixel = deviceCell / TilePixels;
    if (gamePixel >= 1 - 1e-9)
        return WholeGamePixels(WholeFactor(gamePixel));
    return {std::max(MinimumCell, WholeFactor(deviceCell)), 1};
}

TCellScale ZoomScale(TZoom zoom, double devicePixelRatio)
{
    for (const TZoomLevel& level : FixedZooms)
        if (level.Zoom == zoom)
            return ScaleForCell(UsualCell * level.Factor * devicePixelRatio);
    return ScaleForCell(UsualCell * devicePixelRatio);
}

TCellScale FitScale(int roomWidth, int roomHeight, int columns, int rows)
{
    const int cell = std::min(roomWidth / std::max(columns, 1), roomHeight / std::max(rows, 1));
    if (cell >= TilePixels)
        return WholeGamePixels(cell / TilePixels); // whole game pixels that still fit
    return {std::max(MinimumCell, cell), 1};
}

TZoom ZoomIn(TZoom zoom, const TCellScale& shown, double devicePixelRatio)
{
    for (const TZoomLevel& level : FixedZooms)
        if (ZoomScale(level.Zoom, devicePixelRatio).DevicePixels() > shown.DevicePixels())
            return level.Zoom;
    return zoom;
}

TZoom ZoomOut(TZoom zoom, const TCellScale& shown, double devicePixelRatio)
{
    for (auto level = FixedZooms.rbegin(); level != FixedZooms.rend(); ++level)
        if (ZoomScale(level->Zoom, devicePixelRatio).DevicePixels() < shown.DevicePixels())
            return level->Zoom;
    return zoom;
}

int ZoomPercent(const TCellScale& shown, double devicePixelRatio)
{
    return static_cast<int>(
        std::lround(100 * shown.DevicePixels() / (UsualCell * devicePixelRatio)));
}

int CellOfPixel(int pixel, int cell)
{
    return pixel >= 0 ? pixel / cell : -((-pixel + cell - 1) / cell);
}
