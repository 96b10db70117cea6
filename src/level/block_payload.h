#pragma once

#include "level/map_records.h"

#include <cstddef>
#include <string>

// The clipboard carries one TBlock byte for byte (86408 bytes). Data from another program or
// another version may be anything: shorter data is refused, longer data is read only as far as
// a block goes, and the header is brought into range (size at most the block's grid, layer 0
// to 2, all-layers 0 or 1) so nothing that reads the block can go past it.
bool DecodeBlockPayload(const void* data, std::size_t size, TBlock& block);
// The block as the clipboard carries it: all 86408 bytes, whatever its size.
std::string EncodeBlockPayload(const TBlock& block);
