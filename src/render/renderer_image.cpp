#include "gfx/file_io.h"
#include "gfx/image_file.h"
#include "gfx/png_stream.h"
#include "level/map.h"
#include "render/connections.h"
#include "render/renderer.h"
#include "tiles/tileset.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <unordered_set>

namespace {

// The level drawn a row of cells at a time at the given scale, each strip's rows handed to
// write (top row first) in the order asked. At scale 1 each 2 x 2 block of the drawing becomes
// one pixel: the first pixel of the block that a marker, line or frame changed, else the
// tile's own, so that one-pixel lines and frames survive; labels are left out.
void DrawStrips(const TRenderer& renderer, const TMap& map, const TTileset* tileset,
                TDrawOptions show, int scale, bool bottomUp,
                const std::function<void(const TBitmap32& strip, int rows)>& write)
{
    const int width = CellPixels * map.Width();
    const TMapScene scene = LevelScene(map, tileset);
    TBitmap32 strip(width, CellPixels);
    TBitmap32 plain, halved;
    TDrawOptions tilesOnly = show;
    if (scale == 1) {
        show.Labels = false;
        tilesOnly.Objects = tilesOnly.Markers = tilesOnly.Grid = tilesOnly.Connections = false;
        plain = TBitmap32(width, CellPixels);
        halved = TBitmap32(width / 2, CellPixels / 2);
    }
    for (int n = 0; n < map.Height(); ++n) {
        const int cellRow = bottomUp ? map.Height() - 1 - n : n;
        renderer.DrawMap(strip, scene, {0, cellRow, map.Width(), 1}, show);
        if (scale != 1) {
            write(strip, CellPixels);
            continue;
        }
        renderer.DrawMap(plain, scene, {0, cellRow, map.Width(), 1}, tilesOnly);
        for (int y = 0; y < CellPixels / 2; ++y) {
            const TPixel* top = strip.Row(2 * y);
            const TPixel* bottom = strip.Row(2 * y + 1);
            const TPixel* base = plain.Row(2 * y);
            TPixel* out = halved.Row(y);
            for (int x = 0; x < width / 2; ++x) {
                const TPixel tile = base[2 * x];
                const TPixel block[4] = {top[2 * x], top[2 * x + 1], bottom[2 * x],
                                         bottom[2 * x + 1]};
                out[x] = tile;
                for (const TPixel pixel : block)
                    if (pixel != tile) {
                        out[x] = pixel;
                        break;
                    }
            }
        }
        write(halved, CellPixels / 2);
    }
}

void SaveBmp(const TRenderer& renderer, const std::string& path, const TMap& map,
             const TTileset* tileset, const TDrawOptions& show, int scale)
{
    // Bottom row first, as the file stores it.
    const int cell = CellPixels * scale / 2;
    const int width = cell * map.Width();
    TAtomicFileWriter writer(path);
    writer.Write(BmpHeader(width, cell * map.Height()));
    std::string rows;
    DrawStrips(renderer, map, tileset, show, scale, true, [&](const TBitmap32& strip, int count) {
        rows.clear();
        for (int y = count - 1; y >= 0; --y)
            AppendBmpRow(rows, strip.Row(y), width);
        writer.Write(rows);
    });
    writer.Commit(false); // a picture can be made again: not waited for on the disk
}

void SavePng(const TRenderer& renderer, const std::string& path, const TMap& map,
             const TTileset* tileset, const TDrawOptions& show, int scale,
             std::vector<TPixel> palette)
{
    const int cell = CellPixels * scale / 2;
    TPngStream png(path, cell * map.Width(), cell * map.Height(), std::move(palette));
    DrawStrips(renderer, map, tileset, show, scale, false,
               [&](const TBitmap32& strip, int count) { png.WriteRows(strip, count); });
    png.Commit();
}

// A palette of these colours, at most 256, in the same order every time (the same file);
// empty when there are more.
std::vector<TPixel> Palette(const std::unordered_set<TPixel>& colours)
{
    if (colours.size() > 256)
        return {};
    std::vector<TPixel> sorted(colours.begin(), colours.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The colours the picture really holds, when they are at most 256 (else none): one drawing
// more, for a tileset whose own colours leave no room for the markers' in a palette.
std::vector<TPixel> UsedColours(const TRenderer& renderer, const TMap& map, const TTileset* tileset,
                                const TDrawOptions& show, int scale)
{
    std::unordered_set<TPixel> colours;
    try {
        DrawStrips(renderer, map, tileset, show, scale, false,
                   [&](const TBitmap32& strip, int rows) {
                       for (int y = 0; y < rows; ++y) {
                           const TPixel* row = strip.Row(y);
                           if (y > 0 && std::equal(row, row + strip.Width(), strip.Row(y - 1)))
                               continue; // a doubled row
                           for (int x = 0; x < strip.Width(); ++x)
                               if (x == 0 || row[x] != row[x - 1])
                                   colours.insert(row[x]);
                           if (colours.size() > 256)
                               throw std::length_error("more than a palette");
                       }
                   });
    } catch (const std::length_error&) {
        return {};
    }
    return Palette(colours);
}

} // namespace

std::vector<TPixel> TRenderer::PictureColours(const TBitmap32* tiles)
{
    std::unordered_set<TPixel> colours{BlackPixel, // what lies outside the tileset image
                                       RenderColours::EmptyCell,
                                       RenderColours::Hatch,
                                       RenderColours::PlainMarker,
                                       RenderColours::Grid,
                                       RenderColours::Start,
                                       RenderColours::SwitchTarget,
                                       RenderColours::InsertWallTarget,
                                       RenderColours::RemoveWallTarget,
                                       ConnectionColours::Broken};
    colours.insert(std::begin(MarkerColours), std::end(MarkerColours));
    if (tiles)
        for (int y = 0; y < tiles->Height() && colours.size() <= 256; ++y)
            colours.insert(tiles->Row(y), tiles->Row(y) + tiles->Width());
    return Palette(colours);
}

void TRenderer::SaveMapImage(const std::string& path, const TMap& map, const TTileset* tileset,
                             const TDrawOptions& show, int scale) const
{
    if (!map.Loaded())
        return;
    scale = scale == 1 ? 1 : 2;
    if (!IsPngFileName(path)) {
        SaveBmp(*this, path, map, tileset, show, scale);
        return;
    }
    std::vector<TPixel> palette = PictureColours(tileset ? &tileset->Image : nullptr);
    if (palette.empty())
        palette = UsedColours(*this, map, tileset, show, scale);
    try {
        SavePng(*this, path, map, tileset, show, scale, std::move(palette));
    } catch (const TPngStream::EColourNotInPalette&) {
        // A colour the list did not foresee: the whole picture again, in RGB.
        SavePng(*this, path, map, tileset, show, scale, {});
    }
}
