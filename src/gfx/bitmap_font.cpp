/*
 * Turns glyphs drawn as text, with '#' for a set pixel, into row bit masks at compile time; Glyph
 * then only indexes the finished table.
 */
#include "gfx/bitmap_font.h"

namespace BitmapFont {

namespace {

struct GlyphArt
{
    char character;
    const char* rows[GlyphHeight];
};

constexpr GlyphArt Art[] = {
#include "gfx/bitmap_font_glyphs.inc"
};

constexpr int FirstCharacter = 32;
constexpr int CharacterCount = 95;
// Codes 32 to 126 make 95 entries.
static_assert(sizeof(Art) / sizeof(Art[0]) == CharacterCount);

constexpr std::array<TGlyph, CharacterCount> BuildGlyphs()
{
    std::array<TGlyph, CharacterCount> glyphs{};
    for (const GlyphArt& art : Art) {
        // Each drawing is placed by its own character, so the order of the included list does not
        // matter.
        TGlyph& glyph = glyphs[static_cast<std::size_t>(art.character - FirstCharacter)];
        // The leftmost column becomes the highest bit: "#...#" gives 16 + 1 = 17.
        for (int row = 0; row < GlyphHeight; ++row)
            for (int column = 0; column < GlyphWidth; ++column)
                if (art.rows[row][column] == '#')
                    glyph[static_cast<std::size_t>(row)] |=
                        static_cast<std::uint8_t>(1u << (GlyphWidth - 1 - column));
    }
    return glyphs;
}

constexpr std::array<TGlyph, CharacterCount> Glyphs = BuildGlyphs();

} // namespace

const TGlyph& Glyph(char character)
{
    const int code = static_cast<unsigned char>(character);
    if (code < FirstCharacter || code >= FirstCharacter + CharacterCount)
        return Glyphs['?' - FirstCharacter];
    return Glyphs[static_cast<std::size_t>(code - FirstCharacter)];
}

} // namespace BitmapFont
