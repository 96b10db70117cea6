#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The one font of the editor: crisp 5 x 7 glyphs, 6 pixels apart, so the window, the map image
// and the command-line renders show the same labels. Characters outside printable ASCII show
// as '?'.
namespace BitmapFont {

inline constexpr int GlyphWidth = 5;
inline constexpr int GlyphHeight = 7;
inline constexpr int Advance = 6;

// Row r of a glyph: bit 4 is the leftmost column.
using TGlyph = std::array<std::uint8_t, GlyphHeight>;
const TGlyph& Glyph(char character);

inline int TextWidth(std::string_view text)
{
    return static_cast<int>(text.size()) * Advance;
}

} // namespace BitmapFont
