/*
 * Checks the drawing that turns level cells into pixels: the colour of one minimap cell, the
 * partial minimap redraw, the cursor frame and the saved picture of a whole level. The minimap and
 * cursor tests hand one TMapViewState from call to call, because it carries what changed and which
 * pixels the frame covered. Their steps therefore depend on the calls before them and cannot be
 * reordered freely.
 */
#include "gfx/errors.h"
#include "gfx/image_file.h"
#include "render/renderer_fixture.h"
#include "support/temp_folder.h"

// Codes such as 3 and 5 decide the colour although all three tiles are present. Code 7 leaves it
// to the tiles: the second one wins, without it the third shows, and the first shows only when
// both are missing.
TEST(MiniMapColour, ObjectsFirstThenLayers)
{
    const struct
    {
        TMapCell cell;
        TPixel colour;
    } cases[] = {
        {{1, 2, 3, NoLink, 0}, RGBPixel(0xFF, 0xFF, 0x00)},
        {{1, 2, 3, NoLink, 3}, RGBPixel(0xFF, 0xFF, 0x00)},
        {{1, 2, 3, NoLink, 4}, RGBPixel(0x00, 0xD0, 0x00)},
        {{1, 2, 3, NoLink, 5}, RGBPixel(0xFF, 0x00, 0xFF)},
        {{1, 2, 3, NoLink, 6}, RGBPixel(0xC0, 0xC0, 0xC0)},
        {{1, 2, 3, NoLink, 12}, RGBPixel(0xD0, 0x20, 0x20)},
        {{1, 2, 3, NoLink, 13}, RGBPixel(0xD0, 0x20, 0x20)},
        {{1, 2, 3, NoLink, 14}, RGBPixel(0xC0, 0x6C, 0x00)},
        {{1, 2, 3, NoLink, 7}, RGBPixel(0x10, 0x50, 0x70)},
        {{1, NoTile, 3, NoLink, NoCode}, RGBPixel(0x70, 0x50, 0x70)},
        {{NoTile, NoTile, NoTile, NoLink, 106}, RGBPixel(0xA0, 0xE0, 0xFF)},
        {{1, NoTile, NoTile, NoLink, NoCode}, RGBPixel(0x60, 0xA0, 0xC0)},
    };
    for (const auto& each : cases) {
        // Tells the failing row by its function code, as the expectation below is the same line
        // for every row.
        SCOPED_TRACE(each.cell.FunctionCode);
        EXPECT_EQ(TRenderer::MiniMapColour(each.cell), each.colour);
    }
}

TEST_F(RendererTest, MiniMapRedrawsOnlyTheChangedRectangle)
{
    TBitmap32 minimap(240, 60, RGBPixel(1, 1, 1));
    TMapViewState changes;
    // Nothing is marked yet, but a fresh state still gets the whole picture painted, up to the
    // opposite corners.
    renderer.DrawMiniMap(minimap, cells, 240, 60, &changes);
    EXPECT_EQ(minimap.Pixel(0, 0), RGBPixel(0xA0, 0xE0, 0xFF));
    EXPECT_EQ(minimap.Pixel(239, 59), RGBPixel(0xA0, 0xE0, 0xFF));

    const TPixel mark = RGBPixel(9, 9, 9);
    minimap = TBitmap32(240, 60, mark);
    // Every cell changes colour without the state being told, so a redraw reaching too far would
    // show up in the count.
    for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y)
            Cell(x, y).FunctionCode = 5;
    changes.MarkCellChanged(3, 4);
    changes.MarkCellChanged(9, 6);
    renderer.DrawMiniMap(minimap, cells, 240, 60, &changes);
    int repainted = 0;
    for (int x = 0; x < 240; ++x)
        for (int y = 0; y < 60; ++y)
            repainted += minimap.Pixel(x, y) != mark;
    // One pixel stands for one cell. The marks at (3, 4) and (9, 6) span x 3 to 9 and y 4 to 6,
    // and the whole box around them is repainted, not just two pixels.
    EXPECT_EQ(repainted, 7 * 3);
    EXPECT_EQ(minimap.Pixel(3, 4), RGBPixel(0xFF, 0x00, 0xFF));
    EXPECT_TRUE(changes.ChangePending); // left for the map drawing

    changes.ChangePending = false;
    changes.NoRedraw = true;
    const TBitmap32 before = minimap;
    renderer.DrawMiniMap(minimap, cells, 240, 60, &changes);
    EXPECT_EQ(minimap, before);
}

TEST_F(RendererTest, CursorFrameSavesAndRestoresThePixelsUnderIt)
{
    TBitmap32 view(32 * 10, 32 * 5);
    // Neighbouring pixels differ, so a background put back one pixel off would not compare equal
    // to the clean copy. The x value wraps at 256: column 300 gets 44.
    for (int y = 0; y < view.Height(); ++y)
        for (int x = 0; x < view.Width(); ++x)
            view.SetPixel(x, y,
                          RGBPixel(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 1));
    const TBitmap32 clean = view;
    const TPixel red = RGBPixel(255, 0, 0);

    TMapViewState state;
    renderer.DrawCursor(view, {5, 5, 10, 5}, 8, 6, 2, 2, false, red, "", state);
    // Cell (8, 6) in a view starting at (5, 5) lies at (3 * 32, 1 * 32) = (96, 32). Two cells add
    // 64, and the saved area reaches one pixel further, to 161 and 97.
    EXPECT_EQ(state.CursorRect, (TPixelRect{96, 32, 161, 97}));
    EXPECT_EQ(view.Pixel(96, 32), red);
    EXPECT_EQ(view.Pixel(159, 95), red);
    EXPECT_EQ(view.Pixel(100, 40), clean.Pixel(100, 40));
    EXPECT_EQ(view.Pixel(160, 96), clean.Pixel(160, 96));

    renderer.RestoreCursorBackground(view, state);
    EXPECT_EQ(view, clean);
    view.SetPixel(100, 32, red);
    renderer.RestoreCursorBackground(view, state); // the second restore does nothing
    EXPECT_EQ(view.Pixel(100, 32), red);
}

TEST_F(RendererTest, CursorFramesPartlyOutsideAndLargerThanTheSavedArea)
{
    TBitmap32 view(32 * 10, 32 * 5, RGBPixel(5, 5, 5));
    const TBitmap32 clean = view;
    TMapViewState state;
    renderer.DrawCursor(view, {5, 0, 10, 5}, 4, 0, 3, 1, true, RGBPixel(0, 0, 255), "Start", state);
    // The frame starts one cell left of the view, at x -32, and is cut to 0; its right side is -32
    // + 3 * 32 + 1 = 65.
    EXPECT_EQ(state.CursorRect, (TPixelRect{0, 0, 65, 33}));
    renderer.RestoreCursorBackground(view, state);
    EXPECT_EQ(view, clean);

    renderer.DrawCursor(view, {0, 0, 10, 5}, 0, 0, 10, 5, false, RGBPixel(0, 0, 255), "", state);
    EXPECT_EQ(state.CursorBackground.Width(), 320);
    EXPECT_EQ(state.CursorBackground.Height(), 160);
    // The previous frame is still on the view here. The final comparison holds only if drawing a
    // new frame first puts back the pixels under the old one.
    renderer.DrawCursor(view, {0, 0, 10, 5}, 1, 1, 1, 1, false, RGBPixel(0, 0, 255), "", state);
    EXPECT_EQ(state.CursorBackground.Width(), 320); // never shrinks
    renderer.RestoreCursorBackground(view, state);
    EXPECT_EQ(view, clean);
}

TEST_F(RendererTest, MapImageIsTheWholeLevelWrittenAsBmpOrPng)
{
    Cell(239, 59).Background = 7;
    LoadIntoMap();
    TempFolder folder;
    renderer.SaveMapImage(folder / "level.bmp", map, &tileset, TDrawOptions{});
    const TBitmap32 picture = renderer.RenderWholeLevel(map, &tileset, TDrawOptions{});
    ASSERT_EQ(picture.Width(), 7680);
    ASSERT_EQ(picture.Height(), 1920);
    // The middle of the last cell: 239 * 32 + 16 = 7664 and 59 * 32 + 16 = 1904. A picture cut
    // short or shifted would miss it.
    EXPECT_EQ(picture.Pixel(7680 - 16, 1920 - 16), DrawnTilePixel(7, 16, 16));
    EXPECT_EQ(DecodeBmp(folder.Read("level.bmp"), "level.bmp"), picture);

    renderer.SaveMapImage(folder / "level.PNG", map, &tileset, TDrawOptions{});
    // A PNG file has these letters after its first byte. The upper-case extension shows that the
    // format is chosen regardless of case.
    EXPECT_EQ(folder.Read("level.PNG").substr(1, 3), "PNG");

    EXPECT_THROW(renderer.SaveMapImage(folder / "missing/level.bmp", map, &tileset, TDrawOptions{}),
                 EInOutError);
}
