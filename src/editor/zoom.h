#pragma once

#include <optional>
#include <string>

// How large the map view draws a cell. The fixed levels are a quarter to four times the
// editor's cell of 32 logical pixels (two screen pixels a game pixel); Fit shows the whole
// level in the view.
enum class TZoom { Quarter, Half, Actual, Double, Triple, Quadruple, Fit };

// The settings' and status bar's name of a zoom: "25%" ... "400%", "Fit".
std::string ZoomName(TZoom zoom);
std::optional<TZoom> ZoomFromName(const std::string& name);

// How a cell reaches the screen: the map view's picture draws it Drawn bitmap pixels wide,
// and the screen shows each bitmap pixel as Factor x Factor device pixels (a whole number, so
// no pixel is ever smoothed or drawn wider than its neighbour).
struct TCellScale
{
    int Drawn = 32;
    int Factor = 1;
    int DevicePixels() const { return Drawn * Factor; }
    // Device pixels of one game pixel (a tile is 16 game pixels wide); below one when a cell
    // is smaller than a tile's pixels.
    double GamePixel() const { return DevicePixels() / 16.0; }
    bool operator==(const TCellScale&) const = default;
};

// The scale nearest to a cell of deviceCell device pixels. From a tile's size up every game
// pixel covers the same whole number of device pixels, the nearest to what was asked (a tie
// takes the smaller); the picture is drawn at 32 pixels a cell and magnified where that
// number allows, so labels stay readable and the picture small. Below a tile's size the cell
// is drawn at the size asked, at least 2 pixels.
TCellScale ScaleForCell(double deviceCell);
// The scale of a fixed zoom on a screen of devicePixelRatio device pixels a logical pixel.
TCellScale ZoomScale(TZoom zoom, double devicePixelRatio);
// The largest scale at which a level of columns x rows cells fits a room of the given device
// pixels (whole game pixels from a tile's size up, as ScaleForCell); at least 2 pixels a cell.
TCellScale FitScale(int roomWidth, int roomHeight, int columns, int rows);

// The next zoom in or out, from the scale shown now (Fit goes to the fixed zoom next to its
// size); the ends stay where they are.
TZoom ZoomIn(TZoom zoom, const TCellScale& shown, double devicePixelRatio);
TZoom ZoomOut(TZoom zoom, const TCellScale& shown, double devicePixelRatio);
// The share of the editor's usual cell size a scale shows, in percent (for "Fit 19%").
int ZoomPercent(const TCellScale& shown, double devicePixelRatio);

// The whole number nearest to a magnification asked (a tie takes the smaller), at least 1: how
// many device pixels a pixel of a picture such as the palette covers.
int WholeFactor(double asked);

// The view cell under a pixel of the view's picture, drawn cell pixels a cell; not clamped:
// a drag may reach past the view's edges.
int CellOfPixel(int pixel, int cell);
