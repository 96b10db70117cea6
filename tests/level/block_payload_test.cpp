/*
 * Decodes hand-made payload bytes into a block: too few bytes are refused, while header values out
 * of range are corrected instead.
 */
#include "level/block_payload.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

TEST(BlockPayload, ShortDataIsRefusedAndHeadersAreBroughtIntoRange)
{
    auto block = std::make_unique<TBlock>();
    std::vector<std::uint8_t> bytes(sizeof(TBlock) + 10, 0);
    EXPECT_FALSE(DecodeBlockPayload(bytes.data(), sizeof(TBlock) - 1, *block));
    EXPECT_FALSE(DecodeBlockPayload(nullptr, 0, *block));

    const std::uint16_t header[] = {5000, 61, 7};
    std::memcpy(bytes.data(), header, sizeof header);
    bytes[6] = 9;
    // Cells start at byte 8, at 6 bytes each and 60 to a column: 8 + 720 + 18 = 746.
    bytes[8 + 360 * 2 + 6 * 3] = 42; // cell (2, 3)
    ASSERT_TRUE(DecodeBlockPayload(bytes.data(), bytes.size(), *block));
    EXPECT_EQ(block->Width, 240);
    EXPECT_EQ(block->Height, 60);
    EXPECT_EQ(block->Layer, 0);
    EXPECT_EQ(block->AllLayers, 1);
    EXPECT_EQ(block->Cells[2][3].Background, 42);
}
