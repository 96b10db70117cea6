// A map file from anywhere: imported, then edited, undone, shifted and drawn. Its links may
// name no table entry and its tables may hold any positions.
#include "fuzz_support.h"
#include "gfx/errors.h"
#include "level/map.h"
#include "render/renderer.h"
#include "tiles/tileset.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteScratch("fuzz.zmm", AsText(data, size));
    static TRenderer renderer;
    static TMapViewState state;
    static const auto map = std::make_unique<TMap>(state);
    static TTileset tileset;
    map->SetTileset(&tileset);
    try {
        map->ImportFromFile(path, tileset);
    } catch (const EInOutError&) {
        return 0;
    }
    // Edits at positions the file chooses.
    for (std::size_t i = 0; i + 4 <= std::min<std::size_t>(size, 64); i += 4) {
        const int x = data[i] % MapWidth, y = data[i + 1] % MapHeight;
        switch (data[i + 2] % 6) {
        case 0:
            map->ClearCell(x, y);
            break;
        case 1:
            map->PlaceObject(x, y, static_cast<TCodeKind>(1 + data[i + 3] % 7), data[i + 3] / 7,
                             data[i + 3]);
            break;
        case 2:
            map->PaintArea(x, y, 3, 2, static_cast<TLayer>(data[i + 3] % 3), data[i + 3]);
            break;
        case 3:
            map->FloodFill(x, y, static_cast<TLayer>(data[i + 3] % 3), data[i + 3]);
            break;
        case 4:
            map->TraceWindowEdge(x, y);
            break;
        default:
            map->Undo();
            break;
        }
    }
    map->Undo();
    map->Redo();
    TBitmap32 view(32 * 12, 32 * 6), minimap(240, 60);
    renderer.DrawMiniMap(minimap, map->Cells(), map->Width, map->Height, &state);
    renderer.DrawMapIncremental(view, LevelScene(*map, &tileset),
                                {data[0] % 229, data[1] % 55, 12, 6}, TDrawOptions{}, state);
    map->ShiftMap(static_cast<TShiftDirection>(data[2] % 4), data[3] % 130);
    renderer.DrawMap(view, LevelScene(*map, &tileset), {0, 0, 12, 6}, TDrawOptions{});
    return 0;
}
