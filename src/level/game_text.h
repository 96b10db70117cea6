#pragma once

#include <string>
#include <string_view>

// The game's own character set for message texts: one byte a character, as the PC's text mode
// draws them (code page 437). Bytes 32 to 126 are ASCII; 128 to 255 hold accented letters,
// Greek letters, symbols and line drawing; 0 ends a line and the control bytes show nothing.

// The bytes of a message line as UTF-8 text a person reads.
std::string GameTextToUtf8(std::string_view bytes);

// A UTF-8 text as the game's bytes: each character the game can show becomes its byte; the
// others are left out and listed in Refused (as UTF-8, each once, in the order first met).
// Line breaks are kept as '\n'.
struct TGameText
{
    std::string Bytes;
    std::string Refused;
};
TGameText Utf8ToGameText(std::string_view utf8);
