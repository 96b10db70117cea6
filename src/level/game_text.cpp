/*
 * Converts message text between the game's one-byte characters and UTF-8, with one table serving
 * both directions: a byte from 128 up indexes it to get a code point, and a code point is searched
 * for in it to get the byte back. Going to UTF-8 writes through the encoder; coming from UTF-8
 * reads through the decoder and needs the encoder only to list refused characters. No state is
 * kept between calls.
 */
#include "level/game_text.h"

#include <algorithm>
#include <array>

namespace {

// Code page 437, bytes 128 to 255, as Unicode code points.
constexpr std::array<char32_t, 128> HighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The range of c picks the shortest form, with six bits in each byte after the first: U+00E9
// becomes 0xC3 0xA9, while U+2591 is past 0x7FF and becomes 0xE2 0x96 0x91.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of a UTF-8 text, advancing at; a malformed byte is U+FFFD, one byte long.
char32_t NextCharacter(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    int length = first < 0x80         ? 1
                 : (first >> 5) == 6  ? 2
                 : (first >> 4) == 14 ? 3
                 : (first >> 3) == 30 ? 4
                                      : 0;
    // A byte that cannot start a character, or a sequence cut off by the end of the text, uses up
    // one byte, so decoding resumes at the next one and the loop below never reads past the end.
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return 0xFFFD;
    }
    // The mask drops the length bits of the first byte: for two bytes it is 0x1F, so 0xC3 gives 3,
    // and 0xA9 then makes 3 << 6 | 0x29 = 0xE9.
    char32_t c = length == 1 ? first : first & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        c = c << 6 | (next & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return c;
}

} // namespace

std::string GameTextToUtf8(std::string_view bytes)
{
    std::string text;
    for (const char each : bytes) {
        const auto byte = static_cast<unsigned char>(each);
        // Control bytes other than the line break, and 0x7F, match neither branch and are dropped.
        if (byte >= 0x80)
            AppendUtf8(text, HighHalf[byte - 0x80]);
        else if (byte == '\n' || (byte >= 0x20 && byte < 0x7F))
            text += static_cast<char>(byte);
    }
    return text;
}

TGameText Utf8ToGameText(std::string_view utf8)
{
    TGameText result;
    // Held as whole code points so that a repeat is found by character; malformed bytes all arrive
    // as U+FFFD and are listed once.
    std::u32string refused;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = NextCharacter(utf8, at);
        if (c == '\n' || (c >= 0x20 && c < 0x7F)) {
            result.Bytes += static_cast<char>(c);
            continue;
        }
        const auto found = std::find(HighHalf.begin(), HighHalf.end(), c);
        if (found != HighHalf.end()) {
            // The place in the table is the byte less 128: U+00E9 is entry 2 and becomes 0x82.
            result.Bytes += static_cast<char>(0x80 + (found - HighHalf.begin()));
        } else if (refused.find(c) == std::u32string::npos) {
            refused += c;
            AppendUtf8(result.Refused, c);
        }
    }
    return result;
}
