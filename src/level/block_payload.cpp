/*
 * Copies a block to and from raw clipboard bytes, clamping the header on the way in only.
 */
#include "level/block_payload.h"

#include <algorithm>
#include <cstring>

bool DecodeBlockPayload(const void* data, std::size_t size, TBlock& block)
{
    // Checked before the copy, so a refused payload leaves the block as it was.
    if (!data || size < sizeof(TBlock))
        return false;
    std::memcpy(&block, data, sizeof(TBlock));
    block.Width = std::min<std::uint16_t>(block.Width, MapWidth);
    block.Height = std::min<std::uint16_t>(block.Height, MapHeight);
    if (!IsLayer(block.Layer))
        block.Layer = static_cast<std::uint16_t>(TLayer::Background);
    block.AllLayers = block.AllLayers ? 1 : 0;
    return true;
}

std::string EncodeBlockPayload(const TBlock& block)
{
    return {reinterpret_cast<const char*>(&block), sizeof(TBlock)};
}
