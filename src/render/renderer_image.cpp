#include "gfx/file_io.h"
#include "gfx/image_file.h"
#include "level/map.h"
#include "render/renderer.h"

void TRenderer::SaveMapImage(const std::string& path, const TMap& map, const TTileset* tileset,
                             const TDrawOptions& show) const
{
    if (!map.Loaded)
        return;
    if (IsPngFileName(path)) {
        SaveImageFile(RenderWholeLevel(map, tileset, show), path);
        return;
    }
    // Drawn one row of cells at a time, bottom row first as the file stores it: the picture
    // (7680 x 1920) never has to be held whole. Each strip is that part of the whole picture,
    // grid and frames included, since every drawing is clipped to its strip.
    const int width = CellPixels * map.Width;
    TBitmap32 strip(width, CellPixels);
    TAtomicFileWriter writer(path);
    writer.Write(BmpHeader(width, CellPixels * map.Height));
    std::string rows;
    for (int cellRow = map.Height - 1; cellRow >= 0; --cellRow) {
        DrawMap(strip, LevelScene(map, tileset), {0, cellRow, map.Width, 1}, show);
        rows.clear();
        for (int y = CellPixels - 1; y >= 0; --y)
            AppendBmpRow(rows, strip.Row(y), width);
        writer.Write(rows);
    }
    writer.Commit(false); // a picture can be made again: not waited for on the disk
}
