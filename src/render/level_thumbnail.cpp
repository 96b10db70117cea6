#include "render/level_thumbnail.h"

#include "render/renderer.h"

#include <algorithm>

namespace {

// Nearest neighbour: each pixel of the result shows the source pixel under its centre.
TBitmap32 Sampled(const TBitmap32& source, int width, int height)
{
    TBitmap32 result(width, height);
    for (int y = 0; y < height; ++y) {
        const int sy = static_cast<int>((2LL * y + 1) * source.Height() / (2LL * height));
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>((2LL * x + 1) * source.Width() / (2LL * width));
            result.SetPixel(x, y, source.Pixel(sx, sy));
        }
    }
    return result;
}

} // namespace

TBitmap32 LevelThumbnail(const TRenderer& renderer, const TCellGrid& cells, const TBitmap32* tiles,
                         int size)
{
    const int width = std::max(size, 4), height = width / 4;
    if (!tiles) {
        TBitmap32 colours(MapWidth, MapHeight);
        renderer.DrawMiniMap(colours, cells, MapWidth, MapHeight, nullptr);
        return Sampled(colours, width, height);
    }
    // The smallest whole cell size that gives at least a pixel of the picture per cell.
    const int cell = std::max(1, (width + MapWidth - 1) / MapWidth);
    TBitmap32 drawn(cell * MapWidth, cell * MapHeight);
    TDrawOptions show;
    show.Hidden = show.Markers = show.Grid = show.Labels = false; // what the player sees
    renderer.DrawMap(drawn, TMapScene{cells, nullptr, tiles}, {0, 0, MapWidth, MapHeight, cell},
                     show);
    return Sampled(drawn, width, height);
}
