#pragma once

#include "editor/editing_state.h"
#include "gfx/bitmap.h"
#include "render/renderer.h"

#include <string>

// What the map view draws at the pointer, decided from the editing state alone: a frame around
// the brush, around the object about to be placed or around the rectangle being drawn; and
// whether the current block's picture follows the pointer.
struct TCursorLook
{
    bool Frame = false;                      // nothing is drawn without
    int X = 0, Y = 0, Width = 1, Height = 1; // level cells
    bool Dotted = false; // a brush or an object is dotted; a rectangle being drawn is not
    TPixel Colour = 0;
    std::string Label;
    bool BlockPicture = false;  // the block cursor shows the current block
    bool SelectionSize = false; // the status bar shows Width x Height
};

// The settings that switch the brush frames on.
struct TCursorSettings
{
    bool DrawObjectBrush = true;
    bool DrawPaintBrush = true;
};

// With the pointer over a cell of the level (HoverX, HoverY); the view draws nothing otherwise.
TCursorLook DecideCursor(const TEditingState& state, const TCursorSettings& settings);

// How the current block is drawn, as the block cursor and as the preview: its layer, or every
// layer and the objects in all-layers mode; no overlays.
TDrawOptions BlockDrawOptions(const TEditingState& state);

// The colour that stands for a layer in frames: the background's, the foreground's, or the
// hidden layer's (and the Objects page's).
TPixel LayerColour(int layer);
// A rectangle drawn in all-layers mode, and the frame of an all-layers block.
inline constexpr TPixel SelectionColour = RGBPixel(0x80, 0x00, 0x00);
