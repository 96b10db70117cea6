#pragma once

#include <cstdint>

struct TCellPoint
{
    int X = 0, Y = 0;
    bool operator==(const TCellPoint&) const = default;
};

struct TCellRect
{
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0; // level cells, corners inclusive
    bool operator==(const TCellRect&) const = default;
};

struct TPixelRect
{
    int Left = 0, Top = 0, Right = 0, Bottom = 0; // right and bottom exclusive
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TPixelRect&) const = default;
};

// The editor's usual cell: a 16-pixel tile doubled.
inline constexpr int CellPixels = 32;

// The part of the level a view shows: its top-left cell, its size in cells, and how many
// pixels of the drawing a cell takes (labels are drawn only from the usual size up).
struct TViewport
{
    int X = 0, Y = 0;
    int Cols = 0, Rows = 0;
    int Cell = CellPixels;
};
