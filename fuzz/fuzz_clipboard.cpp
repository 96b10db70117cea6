// The clipboard's block payload: any length is decoded safely, and a decoded block can be
// pasted, renumbered, undone and drawn. Short inputs are also tried padded to a whole block, so the
// fuzzer reaches the cells without writing 86408 bytes.
#include "fuzz_support.h"
#include "level/block_payload.h"
#include "level/map.h"
#include "render/renderer.h"
#include "tiles/tileset.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TRenderer renderer;
    static TMapViewState view;
    static const auto map = std::make_unique<TMap>(view);
    static TTileset tileset = TilesetOfBlackTiles();
    static const auto block = std::make_unique<TBlock>();
    static std::vector<std::uint8_t> padded(sizeof(TBlock));
    static TBitmap32 cursor(32 * ViewColumns + 1, 32 * ViewRows + 1);
    map->SetTileset(&tileset);

    DecodeBlockPayload(data, size, *block);
    const std::size_t kept = std::min(size, padded.size());
    if (kept > 0)
        std::memcpy(padded.data(), data, kept);
    std::memset(padded.data() + kept, 0, padded.size() - kept);
    if (!DecodeBlockPayload(padded.data(), padded.size(), *block))
        std::abort();

    // A view's part of the block: pasting more cells runs the same code longer.
    block->Width = std::min<std::uint16_t>(block->Width, ViewColumns);
    block->Height = std::min<std::uint16_t>(block->Height, ViewRows);
    map->ClearLevel();
    const int x = size > 0 ? data[0] % MapWidth : 0, y = size > 1 ? data[1] % MapHeight : 0;
    map->PasteBlock(x, y, static_cast<TLayer>(block->Layer), block->AllLayers != 0, *block);
    TMap::RenumberBlockObjects(size > 2 && data[2] % 2 ? 1 : -1, *block);
    map->Undo();
    // The block cursor's drawing.
    renderer.DrawMap(cursor, {block->Cells, nullptr, &tileset.Image},
                     {0, 0, block->Width, block->Height},
                     TDrawOptions{true, true, true, true, false, false});
    return 0;
}
