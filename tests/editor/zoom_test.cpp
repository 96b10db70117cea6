#include "editor/zoom.h"

#include <gtest/gtest.h>
#include <ostream>

void PrintTo(const TCellScale& scale, std::ostream* out)
{
    *out << scale.Drawn << " x " << scale.Factor;
}

// Every fixed zoom on the usual screen densities: each game pixel covers the same whole
// number of device pixels, the nearest to what the zoom asks (a tie takes the smaller), and
// the picture is magnified rather than drawn large wherever labels stay readable.
TEST(Zoom, EachZoomOnEachScreenDensity)
{
    const struct
    {
        TZoom zoom;
        double ratio;
        TCellScale scale;
    } cases[] = {
        {TZoom::Quarter, 1, {8, 1}},       {TZoom::Half, 1, {16, 1}},
        {TZoom::Actual, 1, {32, 1}},       {TZoom::Double, 1, {32, 2}},
        {TZoom::Triple, 1, {32, 3}},       {TZoom::Quadruple, 1, {32, 4}},
        {TZoom::Quarter, 1.25, {10, 1}},   {TZoom::Half, 1.25, {16, 1}},
        {TZoom::Actual, 1.25, {32, 1}},    {TZoom::Double, 1.25, {80, 1}},
        {TZoom::Quadruple, 1.25, {32, 5}}, {TZoom::Quarter, 1.5, {12, 1}},
        {TZoom::Half, 1.5, {16, 1}},       {TZoom::Actual, 1.5, {48, 1}},
        {TZoom::Double, 1.5, {32, 3}},     {TZoom::Triple, 1.5, {48, 3}},
        {TZoom::Quadruple, 1.5, {32, 6}},  {TZoom::Quarter, 2, {16, 1}},
        {TZoom::Actual, 2, {32, 2}},       {TZoom::Triple, 2, {32, 6}},
        {TZoom::Quarter, 3, {16, 1}},      {TZoom::Actual, 3, {32, 3}},
        {TZoom::Quadruple, 3, {32, 12}},
    };
    for (const auto& each : cases) {
        const TCellScale scale = ZoomScale(each.zoom, each.ratio);
        EXPECT_EQ(scale, each.scale) << ZoomName(each.zoom) << " at " << each.ratio;
        if (scale.DevicePixels() >= 16) {
            EXPECT_EQ(scale.DevicePixels() % 16, 0) << "whole game pixels";
        }
    }
}

TEST(Zoom, FitTakesTheLargestScaleThatShowsTheWholeLevel)
{
    const struct
    {
        int width, height;
        TCellScale scale;
    } cases[] = {
        {3840, 2000, {16, 1}}, // a 4K view: one device pixel a game pixel
        {3839, 2000, {15, 1}}, // a pixel short: smaller than a tile's pixels, at the size asked
        {1000, 700, {4, 1}},    {1000, 100, {2, 1}}, // too low to fit: the smallest cell
        {7680, 1920, {32, 1}},  {11520, 2880, {48, 1}},
        {15360, 3840, {32, 2}}, {16000, 600, {10, 1}}, // the height decides
    };
    for (const auto& each : cases)
        EXPECT_EQ(FitScale(each.width, each.height, 240, 60), each.scale)
            << each.width << " x " << each.height;
}

TEST(Zoom, StepsInAndOutFromFixedZoomsAndFromFit)
{
    EXPECT_EQ(ZoomIn(TZoom::Actual, ZoomScale(TZoom::Actual, 1), 1), TZoom::Double);
    EXPECT_EQ(ZoomOut(TZoom::Actual, ZoomScale(TZoom::Actual, 1), 1), TZoom::Half);
    EXPECT_EQ(ZoomIn(TZoom::Quadruple, ZoomScale(TZoom::Quadruple, 1), 1), TZoom::Quadruple);
    EXPECT_EQ(ZoomOut(TZoom::Quarter, ZoomScale(TZoom::Quarter, 1), 1), TZoom::Quarter);
    // Fit at 12 pixels a cell lies between a quarter (8) and a half (16).
    EXPECT_EQ(ZoomIn(TZoom::Fit, {12, 1}, 1), TZoom::Half);
    EXPECT_EQ(ZoomOut(TZoom::Fit, {12, 1}, 1), TZoom::Quarter);
    // Fit exactly at a fixed size steps past it.
    EXPECT_EQ(ZoomIn(TZoom::Fit, {16, 1}, 1), TZoom::Actual);
    EXPECT_EQ(ZoomOut(TZoom::Fit, {4, 1}, 1), TZoom::Fit);
    // On a dense screen each step still grows.
    for (const double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        TZoom zoom = TZoom::Quarter;
        for (int step = 0; step < 5; ++step) {
            const TZoom next = ZoomIn(zoom, ZoomScale(zoom, ratio), ratio);
            EXPECT_GT(ZoomScale(next, ratio).DevicePixels(), ZoomScale(zoom, ratio).DevicePixels())
                << ratio;
            zoom = next;
        }
        EXPECT_EQ(zoom, TZoom::Quadruple);
    }
}

TEST(Zoom, NamesAndPercentages)
{
    for (TZoom zoom : {TZoom::Quarter, TZoom::Half, TZoom::Actual, TZoom::Double, TZoom::Triple,
                       TZoom::Quadruple, TZoom::Fit})
        EXPECT_EQ(ZoomFromName(ZoomName(zoom)), zoom);
    EXPECT_EQ(ZoomName(TZoom::Quarter), "25%");
    EXPECT_EQ(ZoomFromName("150%"), std::nullopt);
    EXPECT_EQ(ZoomPercent({32, 1}, 1), 100);
    EXPECT_EQ(ZoomPercent({4, 1}, 1), 13);
    EXPECT_EQ(ZoomPercent({48, 1}, 1.5), 100);
}

// The one conversion from a pixel of the picture to a cell: floor division, also left of and
// above the view, at every cell size.
TEST(Zoom, PixelToCell)
{
    const struct
    {
        int pixel, cell, expected;
    } cases[] = {{0, 32, 0},    {31, 32, 0}, {32, 32, 1}, {-1, 32, -1}, {-32, 32, -1},
                 {-33, 32, -2}, {7, 8, 0},   {8, 8, 1},   {-1, 8, -1},  {95, 48, 1},
                 {96, 48, 2},   {3, 2, 1},   {-3, 2, -2}, {159, 80, 1}};
    for (const auto& each : cases)
        EXPECT_EQ(CellOfPixel(each.pixel, each.cell), each.expected)
            << each.pixel << " at " << each.cell;
}
