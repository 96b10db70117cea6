#pragma once

#include "gfx/bitmap.h"
#include "level/map_records.h"
#include "render/geometry.h"
#include "render/map_view_state.h"
#include "render/redraw_plan.h"

#include <cstdint>
#include <string>
#include <vector>

class TCanvas;
class TMap;
class TTileset;

// What DrawMap shows: the map view's six toggle buttons.
struct TDrawOptions
{
    bool Background = true;
    bool Foreground = true;
    bool Hidden = true;
    bool Objects = true;
    bool Markers = true;
    bool Grid = true;
    bool Connections = false; // how objects are wired, drawn over everything
    bool Labels = true;       // the texts of markers and frames
};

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
// A marked cell: orange edged with black inside, to read on any tileset.
inline constexpr TPixel Marked = RGBPixel(0xFF, 0x80, 0x00);
inline constexpr TPixel MarkedEdge = RGBPixel(0x00, 0x00, 0x00);
inline constexpr TPixel CurrentMark = RGBPixel(0xFF, 0xFF, 0xFF); // the match shown now
inline constexpr TPixel Changed = RGBPixel(0xFF, 0x00, 0xFF);     // what a compare found
} // namespace RenderColours

// Marker label prefix and colour of each kind of function code.
inline constexpr const char* MarkerLabels[8] = {"U", "It ", "Tp", "Sw", "Iw", "Rw", "M ", "T "};
inline constexpr TPixel MarkerColours[8] = {RGBPixel(0x00, 0x00, 0x00), RGBPixel(0x00, 0xA0, 0x40),
                                            RGBPixel(0xC0, 0x80, 0xFF), RGBPixel(0xFF, 0xFF, 0x00),
                                            RGBPixel(0x40, 0xC0, 0xFF), RGBPixel(0xFF, 0x40, 0x40),
                                            RGBPixel(0xC0, 0x00, 0x00), RGBPixel(0xC0, 0x00, 0xC0)};

// What a drawing shows: cells (the level's or a block's), the level's records for the start
// and target markers (none for a block), the tileset image the tiles come from, and cells to
// mark over everything (what a search found, what changed) in a colour edged with black.
struct TMapScene
{
    const TCellGrid& Cells;
    const TLevelRecords* Records = nullptr;
    const TBitmap32* Tiles = nullptr;
    const std::vector<TCellPoint>* Marked = nullptr;
    TPixel MarkColour = RenderColours::Marked;
    // The one of the marks being shown now (a search's current match): framed thicker, in
    // white, so it stands out from the others.
    const TCellPoint* CurrentMark = nullptr;
};
// The open level as a scene; no tiles without a tileset.
TMapScene LevelScene(const TMap& map, const TTileset* tileset);

// Draws the level (or a block) into our bitmaps: cells with their object markers and labels,
// the grid and the target frames; the minimap; the cursor frames. It keeps no view state:
// what it draws comes from its arguments, and what a view remembers between drawings is that
// view's TMapViewState.
class TRenderer
{
public:
    // The cells of the viewport, drawn whole at the bitmap's top-left corner.
    void DrawMap(TBitmap32& bitmap, const TMapScene& scene, TViewport view,
                 const TDrawOptions& show) const;
    // The map view's drawing: scrolls the pixels already there and draws only what scrolled in
    // or changed, as PlanRedraw decides; consumes the view's change record.
    void DrawMapIncremental(TBitmap32& bitmap, const TMapScene& scene, TViewport view,
                            const TDrawOptions& show, TMapViewState& state) const;

    // The whole level at one pixel per cell on a 240 x 60 canvas; with a change record, after
    // an edit only the changed rectangle (the record is left for the map view).
    void DrawMiniMap(TBitmap32& canvas, const TCellGrid& cells, int width, int height,
                     const TMapViewState* changes) const;
    static TPixel MiniMapColour(const TMapCell& cell);

    // A frame around level cells x .. x + width - 1, y .. y + height - 1 of the view, saving
    // the pixels under it in the view's state first.
    void DrawCursor(TBitmap32& canvas, TViewport view, int x, int y, int width, int height,
                    bool dotted, TPixel colour, const std::string& label,
                    TMapViewState& state) const;
    void RestoreCursorBackground(TBitmap32& canvas, TMapViewState& state) const;

    // The whole level drawn as "Save map image" shows it: 7680 x 1920 pixels; empty while no
    // level is loaded.
    TBitmap32 RenderWholeLevel(const TMap& map, const TTileset* tileset,
                               const TDrawOptions& show) const;
    // Writes that picture as a BMP file (PNG for a ".png" name), all or nothing, drawn a row
    // of cells at a time and never held whole. Scale 2 is the editor's view (32 pixels a
    // cell); scale 1 gives 16 pixels a cell, without labels (they cannot be read at that
    // size). With no level loaded nothing is written.
    void SaveMapImage(const std::string& path, const TMap& map, const TTileset* tileset,
                      const TDrawOptions& show, int scale = 2) const;
    // Every colour a drawing with this tileset image can hold, or empty when there may be more
    // than 256 (the colours the picture really uses are then counted: a PNG is RGB only when
    // those are more than 256).
    static std::vector<TPixel> PictureColours(const TBitmap32* tiles);

private:
    void DrawRegion(TCanvas& canvas, const TMapScene& scene, TViewport view,
                    const TViewRegion& region, const TDrawOptions& show) const;
    void DrawGrid(TCanvas& canvas, TViewport view, const TDrawOptions& show) const;
    // The start and the target frames, over everything else.
    void DrawStartAndTargets(TCanvas& canvas, const TMapScene& scene, TViewport view,
                             const TDrawOptions& show) const;
    // The marked cells' frames, over everything, whatever the display shows.
    void DrawMarks(TCanvas& canvas, const TMapScene& scene, TViewport view) const;
};
