// A map file from anywhere: imported, then edited, shifted, undone and drawn. Its links may
// name no table entry and its tables may hold any positions. A short input is also tried over
// an empty level's file, so the fuzzer reaches the tables and the first cells without writing
// 101562 bytes.
#include "fuzz_support.h"
#include "gfx/errors.h"
#include "level/map.h"
#include "render/renderer.h"
#include "tiles/tileset.h"

#include <memory>
#include <string>
#include <utility>

namespace {

std::string EmptyMapFile()
{
    TMap map;
    map.ClearLevel();
    return map.ExportToBytes(TTileset());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TRenderer renderer;
    static TMapViewState state;
    static const auto map = std::make_unique<TMap>(state);
    static TTileset tileset = TilesetOfBlackTiles();
    static TBitmap32 view(32 * ViewColumns, 32 * ViewRows), minimap(240, 60);
    static const std::string emptyLevel = EmptyMapFile();
    static std::string padded;
    map->SetTileset(&tileset);
    std::string_view file = AsText(data, size);
    try {
        map->ImportFromBytes(file, "fuzz.zmm", tileset);
    } catch (const EInOutError&) {
        padded = emptyLevel;
        padded.replace(0, size, file);
        file = padded;
        map->ImportFromBytes(file, "fuzz.zmm", tileset);
    }
    // Edits at positions the input chooses; at most one shift, the only edit of every cell.
    bool shifted = false;
    for (std::size_t i = 0; i + 4 <= std::min<std::size_t>(size, 32); i += 4) {
        const int x = data[i] % MapWidth, y = data[i + 1] % MapHeight;
        switch (data[i + 2] % 7) {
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
            map->PaintArea(x, y, 1, 1, static_cast<TLayer>(data[i + 3] % 3), data[i + 3]);
            break;
        case 4:
            map->TraceWindowEdge(x, y);
            break;
        case 5:
            // A shift rewrites and records every cell: on most runs it would be most of the
            // run's time, so only a few runs shift.
            if (data[i + 3] < 16 && !std::exchange(shifted, true))
                map->ShiftMap(static_cast<TShiftDirection>(data[i + 3] % 4), x % 130);
            break;
        default:
            map->Undo();
            break;
        }
    }
    map->Undo();
    map->Redo();
    renderer.DrawMiniMap(minimap, map->Cells(), map->Width(), map->Height(), &state);
    // The view keeps what it drew in the last run: this run's drawing scrolls it and redraws
    // what changed, as the editor's does.
    const TViewport where{static_cast<std::uint8_t>(file[0]) % (MapWidth - ViewColumns + 1),
                          static_cast<std::uint8_t>(file[1]) % (MapHeight - ViewRows + 1),
                          ViewColumns, ViewRows};
    renderer.DrawMapIncremental(view, LevelScene(*map, &tileset), where, TDrawOptions{}, state);
    // What the run's steps allocated goes with the run: a run that ends with as many frees as
    // allocations is not run again in search of a leak.
    map->ResetHistory();
    return 0;
}
