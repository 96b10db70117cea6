#pragma once

#include "gfx/bitmap.h"
#include "level/map_records.h"
#include "level/map_notifications.h"

#include <cstdint>
#include <string>

class TMap;
class TTileset;

struct TCellRect
{
    std::int32_t X0 = 0, Y0 = 0, X1 = 0, Y1 = 0; // level cells, corners inclusive
    bool operator==(const TCellRect&) const = default;
};

struct TPixelRect
{
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0; // right and bottom exclusive
    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
    bool operator==(const TPixelRect&) const = default;
};

// What DrawMap shows: the map view's six toggle buttons.
struct TDrawOptions
{
    bool Background = true;
    bool Foreground = true;
    bool Hidden = true;
    bool Objects = true;
    bool Markers = true;
    bool Grid = true;
};

inline constexpr int CellPixels = 32;

// Colours of the drawing, as #RRGGBB.
namespace RenderColours {
inline constexpr TPixel EmptyCell = RGBPixel(0xA0, 0xE0, 0xFF);
inline constexpr TPixel Hatch = RGBPixel(0xD0, 0xD0, 0xD0);
inline constexpr TPixel PlainMarker = RGBPixel(0xA0, 0xA0, 0xA0); // spikes, lava, messages
inline constexpr TPixel Grid = RGBPixel(0x80, 0x80, 0x80);
inline constexpr TPixel Start = RGBPixel(0xFF, 0x00, 0x00);
inline constexpr TPixel SwitchTarget = RGBPixel(0xFF, 0xFF, 0x00);
inline constexpr TPixel InsertWallTarget = RGBPixel(0x40, 0xC0, 0xFF);
inline constexpr TPixel RemoveWallTarget = RGBPixel(0xFF, 0x40, 0x40);
inline constexpr TPixel ButtonFace = RGBPixel(0xF0, 0xF0, 0xF0);
} // namespace RenderColours

// Marker label prefix and colour of each kind of function code.
inline constexpr const char* MarkerLabels[8] = {"U", "It ", "Tp", "Sw", "Iw", "Rw", "M ", "T "};
inline constexpr TPixel MarkerColours[8] = {RGBPixel(0x00, 0x00, 0x00), RGBPixel(0x00, 0xA0, 0x40),
                                            RGBPixel(0xC0, 0x80, 0xFF), RGBPixel(0xFF, 0xFF, 0x00),
                                            RGBPixel(0x40, 0xC0, 0xFF), RGBPixel(0xFF, 0x40, 0x40),
                                            RGBPixel(0xC0, 0x00, 0x00), RGBPixel(0xC0, 0x00, 0xC0)};

// Draws the level (or a block) into our bitmaps: cells with their object markers and labels,
// the grid and the target frames; the minimap; the cursor frames. Between redraws it keeps the
// record of cells the model changed, so an edit redraws only the rectangle around them and an
// edit that changed nothing draws nothing.
class TRenderer : public IChangeRecord
{
public:
    // Where the level's records and the tile pictures come from.
    void SetSources(const TMap* map, const TTileset* tileset)
    {
        map_ = map;
        tileset_ = tileset;
    }

    // The record of changed cells: read by the minimap, consumed by the incremental map drawing.
    bool ChangePending = false;
    TCellRect ChangedRect;
    bool NoRedraw = false;
    void BeginChange() override;
    void MarkCellChanged(std::uint16_t x, std::uint16_t y) override;

    // Origin of the last incremental drawing.
    std::uint16_t LastViewX = 0;
    std::uint16_t LastViewY = 0;

    // The pixels under the cursor frame, to be put back when it moves.
    TBitmap32 CursorBackground;
    TPixelRect CursorRect;
    bool CursorSaved = false;

    void Init();

    // Draws cells from (viewX, viewY) on, cols x rows of them, at pixel offset (offsetX,
    // offsetY). Incremental drawing (the map view only) scrolls the pixels already there and
    // draws only what scrolled in or changed. Draws nothing while no level is loaded.
    void DrawMap(TBitmap32& canvas, std::uint16_t viewX, std::uint16_t viewY, std::uint16_t cols,
                 std::uint16_t rows, std::int32_t offsetX, std::int32_t offsetY,
                 const TCellGrid& cells, const TDrawOptions& show, bool incremental);

    // The whole level at one pixel per cell on a 240 x 60 canvas; after an edit only the
    // changed rectangle.
    void DrawMiniMap(TBitmap32& canvas, const TCellGrid& cells, std::uint16_t width,
                     std::uint16_t height);
    static TPixel MiniMapColour(const TMapCell& cell);

    // A frame around level cells x .. x + width - 1, y .. y + height - 1 of the view at
    // (viewX, viewY), saving the pixels under it first.
    void DrawCursor(TBitmap32& canvas, std::uint16_t viewX, std::uint16_t viewY, std::uint16_t cols,
                    std::uint16_t rows, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                    std::uint16_t height, bool dotted, TPixel colour, const std::string& label);
    void RestoreCursorBackground(TBitmap32& canvas);

    // The whole level drawn as "Save map image" shows it: 7680 x 1920 pixels.
    TBitmap32 RenderWholeLevel(const TDrawOptions& show);
    // Writes that picture as a BMP file (PNG for a ".png" name), all or nothing. With no
    // level loaded nothing is written.
    void SaveMapImage(const std::string& path, const TDrawOptions& show);

private:
    const TMap* map_ = nullptr;
    const TTileset* tileset_ = nullptr;
};
