#pragma once

#include "gfx/bitmap.h"
#include "level/map_records.h"
#include "render/renderer.h"
#include "tiles/pattern.h"

#include <array>
#include <cstdint>

// The pictures of what the user paints with: the tile palette (the whole tileset or its 64
// predefined tiles) with the current tile framed, the previews of the current pattern and
// block, and the squares of the preset window. All draw into 256 x 256 (palette and previews)
// or 128 x 128 (preset squares) areas of our own bitmaps; tiles come from the tileset image,
// 20 tiles of 16 x 16 pixels per row.
namespace BlockImageSize {
inline constexpr int Side = 256;
inline constexpr int PaletteTiles = 240; // 16 per row, 15 rows
inline constexpr int PresetSquare = 128;
} // namespace BlockImageSize

inline constexpr TPixel PaletteFrame = RGBPixel(0xFF, 0x00, 0x00);

// Tile t of a tileset image (20 tiles of 16 x 16 per row) at (x, y) of a picture, doubled to
// 32 x 32 or at its own 16 x 16.
void DrawTileAt(TBitmap32& picture, const TBitmap32& tiles, int tile, int x, int y, int size = 32);

// The tileset palette: tile t at 16 (t mod 16), 16 (t div 16), the current tile framed.
void DrawTilePalette(TBitmap32& image, const TBitmap32& tiles, int currentTile);
// The 64 predefined tiles of a group, doubled, 8 per row; the tile at index framed.
void DrawPredefinedPalette(TBitmap32& image, const TBitmap32& tiles,
                           const std::array<std::uint8_t, 64>& predefined, int index);
// The pattern centred, each tile doubled; 255 entries left blank.
void DrawPatternPreview(TBitmap32& image, const TBitmap32& tiles, const TPattern& pattern);
// A block of at most 8 x 8 cells centred, drawn as the map shows it; an empty or larger block
// is named by a centred line of text instead.
void DrawBlockPreview(TBitmap32& image, const TRenderer& renderer, const TBlock& block,
                      const TMapScene& level, const TDrawOptions& show);
// One square of the preset window: the preset centred (32-pixel tiles up to 4 x 4, else
// 16-pixel ones), the slot's key when asked, and the square's top and left edge in black.
void DrawPresetSquare(TBitmap32& image, const TBitmap32& tiles, const TPattern& preset, int row,
                      int column, char key);

inline constexpr const char* EmptyBlockText = "Empty block is selected.";
inline constexpr const char* LargeBlockText = "Block is too big to display it here.";
