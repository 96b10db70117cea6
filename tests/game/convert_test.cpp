/*
 * Runs texts through TryStrToInt and StrToInt side by side: a good text must give the same number
 * from both, a bad one an empty optional from the first and an EConvertError from the second.
 */
#include "game/convert.h"
#include "gfx/errors.h"

#include <gtest/gtest.h>

TEST(Convert, TextsThatAreNumbers)
{
    // Hexadecimal may fill all 32 bits, so 0xFFFFFFFF reads as -1, while decimal must fit the
    // signed range: 2147483648 is refused in the next test.
    const struct
    {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {"+5", 5},
        {" 12 ", 12},
        {"0x1F", 31},
        {"0XfF", 255},
        {"0xFFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        EXPECT_EQ(TryStrToInt(each.text), each.value);
        EXPECT_EQ(StrToInt(each.text), each.value);
    }
}

TEST(Convert, TextsThatAreNotNumbers)
{
    for (const char* text : {"", " ", "abc", "12abc", "1.5", "0x", "0xG1", "0x123456789",
                             "2147483648", "--1", "1 2"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TryStrToInt(text).has_value());
        EXPECT_THROW(StrToInt(text), EConvertError);
    }
}

TEST(Convert, ErrorNamesTheText)
{
    try {
        StrToInt("12x");
        FAIL();
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Text(), "12x");
        EXPECT_STREQ(error.what(), "'12x' is not a valid integer value");
    }
}
