// The clipboard's block payload: any length is decoded safely, and a decoded block can be
// pasted, renumbered and drawn. Short inputs are also tried padded to a whole block, so the
// fuzzer reaches the cells without writing 86408 bytes.
#include "fuzz_support.h"
#include "level/block_payload.h"
#include "level/map.h"
#include "render/renderer.h"
#include "tiles/tileset.h"

#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TRenderer renderer;
    static TMapViewState view;
    static const auto map = std::make_unique<TMap>(view);
    static TTileset tileset;
    static const auto block = std::make_unique<TBlock>();
    map->SetTileset(&tileset);

    DecodeBlockPayload(data, size, *block);
    std::vector<std::uint8_t> padded(sizeof(TBlock), 0);
    std::memcpy(padded.data(), data, std::min(size, padded.size()));
    if (!DecodeBlockPayload(padded.data(), padded.size(), *block))
        std::abort();

    map->ClearLevel();
    const int x = size > 0 ? data[0] % MapWidth : 0, y = size > 1 ? data[1] % MapHeight : 0;
    map->PasteBlock(x, y, static_cast<TLayer>(block->Layer), block->AllLayers != 0, *block);
    TMap::RenumberBlockObjects(size > 2 && data[2] % 2 ? 1 : -1, *block);
    map->Undo();
    // The block cursor's drawing; a smaller picture than a whole level keeps runs fast, and the
    // drawing clips to it.
    const auto cols = static_cast<std::uint16_t>(std::min<int>(block->Width, 24));
    const auto rows = static_cast<std::uint16_t>(std::min<int>(block->Height, 12));
    TBitmap32 cursor(32 * cols + 1, 32 * rows + 1);
    renderer.DrawMap(cursor, {block->Cells, nullptr, &tileset.Image},
                     {0, 0, block->Width, block->Height},
                     TDrawOptions{true, true, true, true, false, false});
    return 0;
}
