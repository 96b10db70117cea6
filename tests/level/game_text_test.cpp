#include "level/game_text.h"

#include <gtest/gtest.h>

// What a modder types becomes the bytes the game shows as those characters; what the game
// cannot show is named, never stored as the bytes of another encoding.
TEST(GameText, TypedCharactersBecomeTheGamesBytes)
{
    const struct
    {
        const char* typed;
        std::string bytes;
        const char* refused;
    } cases[] = {
        {"Hello, World!", "Hello, World!", ""},
        {"\xC3\xA9 \xC3\xBC \xC3\x9F \xE2\x82\xAC", "\x82 \x81 \xE1 ", "\xE2\x82\xAC"}, // é ü ß €
        {"\xC3\x89t\xC3\xA9", "\x90t\x82", ""},                                         // Été
        {"tab\there", "tabhere", "\t"},
        {"\xE2\x82\xAC\xE2\x82\xAC and \xE2\x9C\x93", " and ", "\xE2\x82\xAC\xE2\x9C\x93"}, // € € ✓
        {"two\nlines", "two\nlines", ""},
        {"\xFF\xFEx", "x", "\xEF\xBF\xBD"}, // bytes that are no UTF-8
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        const TGameText text = Utf8ToGameText(each.typed);
        EXPECT_EQ(text.Bytes, each.bytes);
        EXPECT_EQ(text.Refused, each.refused);
    }
}

// Every byte the game shows reads back as the character it was typed as.
TEST(GameText, EveryShownByteRoundTrips)
{
    std::string all;
    for (int byte = 0x20; byte <= 0xFF; ++byte)
        if (byte != 0x7F)
            all += static_cast<char>(byte);
    const std::string typed = GameTextToUtf8(all);
    const TGameText back = Utf8ToGameText(typed);
    EXPECT_EQ(back.Bytes, all);
    EXPECT_EQ(back.Refused, "");
    EXPECT_EQ(GameTextToUtf8("\x82t\x82"), "\xC3\xA9t\xC3\xA9");
}
