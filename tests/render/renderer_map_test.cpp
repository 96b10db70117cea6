#include "render/renderer_fixture.h"

#include <set>

TEST_F(RendererTest, LayersCoverEachOtherAndHiddenTilesAreHatched)
{
    Cell(0, 0) = TMapCell{5, 3, 4, NoLink, NoCode};
    const struct
    {
        const char* what;
        TDrawOptions show;
        int tile; // -1: the empty colour
        bool hatched;
    } cases[] = {
        {"all layers", Only(true, true, true), 3, false},
        {"foreground off", Only(true, false, true), 4, true},
        {"background only", Only(true, false, false), 5, false},
        {"all off", Only(false, false, false), -1, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const TBitmap32 view = Draw(1, 1, 0, 0, each.show);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const TPixel expected = each.hatched && (x + y) % 8 == 7 ? RenderColours::Hatch
                                        : each.tile < 0                  ? RenderColours::EmptyCell
                                                        : DrawnTilePixel(each.tile, x, y);
                ASSERT_EQ(view.Pixel(x, y), expected) << x << "," << y;
            }
    }
}

TEST_F(RendererTest, ObjectMarkersAndLabelsOfEveryKind)
{
    const struct
    {
        std::uint16_t code;
        std::uint8_t link;
        TPixel colour;
        const char* label;
        const char* second;
    } cases[] = {
        {6, NoLink, RenderColours::PlainMarker, "Sp", ""},
        {14, 2, RenderColours::PlainMarker, "Lav", ""},
        {15, 3, RenderColours::PlainMarker, "Msg", "(3)"},
        {15, NoLink, RenderColours::PlainMarker, "Msg", ""},
        {5, NoLink, MarkerColours[1], "It 5", ""},
        {27, 1, MarkerColours[2], "Tp4", "Targ"},
        {27, 0, MarkerColours[2], "Tp4", "Start"},
        {40, 0, MarkerColours[3], "Sw7", "(D)"},
        {40, 1, MarkerColours[3], "Sw7", "(U)"},
        {56, 2, MarkerColours[4], "Iw0", ""},
        {83, 0, MarkerColours[5], "Rw2", ""},
        {110, 12, MarkerColours[6], "M 4", "(12)"},
        {121, NoLink, MarkerColours[7], "T 5", ""},
        {400, NoLink, MarkerColours[0], "U400", ""},
    };
    const TDrawOptions objects{false, false, false, true, false, false};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.label);
        Cell(1, 0) = TMapCell{NoTile, NoTile, NoTile, each.link, each.code};
        const TBitmap32 view = Draw(2, 1, 0, 0, objects);

        TBitmap32 expected(32, 32, RenderColours::EmptyCell);
        TCanvas canvas(expected);
        canvas.FrameRect(0, 0, 32, 32, each.colour);
        canvas.TextOut(3, 3, each.label, each.colour);
        canvas.TextOut(3, 15, each.second, each.colour);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(view.Pixel(32 + x, y), expected.Pixel(x, y)) << x << "," << y;
    }
}

TEST_F(RendererTest, GridMarksEveryEvenLevelCoordinate)
{
    const TBitmap32 view = Draw(4, 3, 1, 0, TDrawOptions{false, false, false, false, false, true});
    const struct
    {
        int x, y;
        bool grid;
    } pixels[] = {{31, 10, true},   {32, 10, true},  {95, 10, true},  {96, 10, true},
                  {127, 10, false}, {64, 10, false}, {0, 10, false},  {10, 0, true},
                  {10, 63, true},   {10, 64, true},  {10, 32, false}, {10, 95, false}};
    for (const auto& each : pixels) {
        SCOPED_TRACE(testing::Message() << each.x << "," << each.y);
        EXPECT_EQ(view.Pixel(each.x, each.y) == RenderColours::Grid, each.grid);
    }
}

TEST_F(RendererTest, StartFrameAndTargetAreas)
{
    records.Header.StartX = 10;
    records.Header.StartY = 5;
    records.SwitchGroups[7].TargetX1 = 10;
    records.SwitchGroups[7].TargetY1 = 7;
    records.SwitchGroups[7].TargetX2 = 11;
    records.SwitchGroups[7].TargetY2 = 7;
    records.SwitchGroups[7].SwitchType = 1;
    records.SwitchGroups[2] = TSwitchGroup{0, {}, {}, 0, 0, 3, 3}; // starts at (0, 0): not drawn
    records.RemoveWalls[4].TargetX1 = 12;
    records.RemoveWalls[4].TargetY1 = 4;
    records.RemoveWalls[4].TargetX2 = 12;
    records.RemoveWalls[4].TargetY2 = 4;
    const TDrawOptions markers{false, false, false, false, true, false};
    const TBitmap32 view = Draw(6, 5, 8, 4, markers);

    TBitmap32 expected(32 * 6, 32 * 5, RenderColours::EmptyCell);
    TCanvas canvas(expected);
    canvas.FrameRect(64, 32, 128, 96, RenderColours::Start);
    canvas.TextOut(84, 58, "Start", RenderColours::Start);
    canvas.FrameRect(64, 96, 128, 128, RenderColours::SwitchTarget, 2);
    canvas.TextOut(68, 100, "Switch insertion 7", RenderColours::SwitchTarget);
    canvas.FrameRect(128, 0, 160, 32, RenderColours::RemoveWallTarget, 2);
    canvas.TextOut(132, 4, "Trigger removal 4", RenderColours::RemoveWallTarget);
    EXPECT_EQ(view, expected);
    EXPECT_EQ(view.Pixel(84 + 1, 58), RenderColours::Start); // the top of the 'S'
}

TEST_F(RendererTest, NoPictureWithoutALevel)
{
    const TMap empty;
    EXPECT_TRUE(renderer.RenderWholeLevel(empty, &tileset, TDrawOptions{}).IsEmpty());
}

TEST_F(RendererTest, ACustomImageOfAnySizeIsNeverReadPast)
{
    tileset.Image = TBitmap32(24, 20, RGBPixel(9, 9, 9));
    Cell(0, 0).Background = 1;   // columns 16..31 of the picture: 8 of them inside
    Cell(1, 0).Background = 21;  // rows 16..31: 4 of them inside
    Cell(2, 0).Background = 239; // wholly outside
    const TBitmap32 view = Draw(3, 1, 0, 0, Only(true, false, false));
    EXPECT_EQ(view.Pixel(0, 0), RGBPixel(9, 9, 9));
    EXPECT_EQ(view.Pixel(15, 31), RGBPixel(9, 9, 9));
    EXPECT_EQ(view.Pixel(16, 0), BlackPixel);
    EXPECT_EQ(view.Pixel(32 + 15, 7), RGBPixel(9, 9, 9));
    EXPECT_EQ(view.Pixel(32, 8), BlackPixel);
    EXPECT_EQ(view.Pixel(64 + 10, 10), BlackPixel);
}

// The incremental drawing of the map view.
class IncrementalTest : public RendererTest
{
protected:
    TMapViewState state;
    TBitmap32 view = TBitmap32(32 * 20, 32, RGBPixel(1, 2, 3));

    IncrementalTest()
    {
        for (int x = 0; x < MapWidth; ++x)
            Cell(x, 0).Background = static_cast<std::uint8_t>(x);
    }
    void DrawAt(int viewX)
    {
        renderer.DrawMapIncremental(view, Scene(), {viewX, 0, 20, 1}, Only(true, false, false),
                                    state);
    }
    int TileShownAt(int column) { return RedOf(view.Pixel(32 * column + 2, 2)); }
    void RepaintEveryCell(std::uint8_t tile)
    {
        for (int x = 0; x < MapWidth; ++x)
            Cell(x, 0).Background = tile; // unreported: shows what gets drawn
    }
};

TEST_F(IncrementalTest, ScrollingByLessThanAViewDrawsOnlyWhatScrolledIn)
{
    state.LastViewX = 10;
    DrawAt(10);
    EXPECT_EQ(TileShownAt(0), 10);
    EXPECT_EQ(TileShownAt(19), 29);

    RepaintEveryCell(200);
    DrawAt(11);
    EXPECT_EQ(TileShownAt(0), 11);
    EXPECT_EQ(TileShownAt(18), 29);
    EXPECT_EQ(TileShownAt(19), 200);
    EXPECT_EQ(state.LastViewX, 11);

    DrawAt(9); // back two columns: columns 0 and 1 are drawn
    EXPECT_EQ(TileShownAt(0), 200);
    EXPECT_EQ(TileShownAt(1), 200);
    EXPECT_EQ(TileShownAt(2), 11);

    DrawAt(40); // a whole view or more: everything
    EXPECT_EQ(TileShownAt(7), 200);
}

TEST_F(IncrementalTest, OnlyThePendingChangeIsRedrawnAndTheRecordIsConsumed)
{
    state.LastViewX = 10;
    DrawAt(10);
    RepaintEveryCell(200);
    state.MarkCellChanged(13, 0);
    state.MarkCellChanged(14, 0);
    DrawAt(10);
    EXPECT_EQ(TileShownAt(2), 12);
    EXPECT_EQ(TileShownAt(3), 200);
    EXPECT_EQ(TileShownAt(4), 200);
    EXPECT_EQ(TileShownAt(5), 15);
    EXPECT_FALSE(state.ChangePending);

    state.MarkCellChanged(100, 0); // outside the view: dropped, nothing drawn
    const TBitmap32 before = view;
    DrawAt(10);
    EXPECT_EQ(view, before);
    EXPECT_FALSE(state.ChangePending);

    state.BeginChange(); // an edit that changed nothing
    DrawAt(10);
    EXPECT_EQ(view, before);
    EXPECT_FALSE(state.NoRedraw);

    DrawAt(10); // nothing pending: the whole view
    EXPECT_EQ(TileShownAt(0), 200);
}

TEST_F(IncrementalTest, AChangePendingWhileScrollingIsStillDrawn)
{
    state.LastViewX = 10;
    DrawAt(10);
    Cell(15, 0).Background = 201;
    state.MarkCellChanged(15, 0);
    DrawAt(11);
    EXPECT_EQ(TileShownAt(4), 201);
}

// Every cell a different tile, every row too: a moved pixel that lands in the wrong place, a
// row copied in the wrong order or a row left stale shows as a difference from a whole drawing.
TEST_F(RendererTest, IncrementalDrawingEqualsAWholeDrawingAfterEveryKindOfMove)
{
    for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y)
            Cell(x, y) = TMapCell{static_cast<std::uint8_t>((x * 7 + y * 13) % 240), NoTile,
                                  static_cast<std::uint8_t>((x + y) % 3 == 0 ? 5 : NoTile), NoLink,
                                  static_cast<std::uint16_t>((x + y) % 11 == 0 ? 5 : NoCode)};
    records.Header.StartX = 14;
    records.Header.StartY = 9;
    // A one-cell area whose label reaches several cells past its frame: once the frame has
    // scrolled out, the label's end still shows.
    records.RemoveWalls[0].TargetX1 = records.RemoveWalls[0].TargetX2 = 10;
    records.RemoveWalls[0].TargetY1 = records.RemoveWalls[0].TargetY2 = 12;
    const int cols = 9, rows = 6;
    const struct
    {
        int x, y;
    } origins[] = {{10, 10}, {11, 10}, {9, 10}, {9, 11},  {9, 13},  {9, 12}, {12, 15},
                   {10, 14}, {10, 8},  {20, 8}, {20, 30}, {19, 29}, {19, 29}};
    // Every cell size a zoom draws: the usual one, smaller than a tile, and larger.
    for (const int cell : {32, 8, 5, 16, 48}) {
        SCOPED_TRACE(testing::Message() << cell << " pixels a cell");
        TMapViewState state;
        TBitmap32 view(cell * cols, cell * rows, RGBPixel(1, 2, 3));
        for (const auto& origin : origins) {
            SCOPED_TRACE(testing::Message() << origin.x << "," << origin.y);
            renderer.DrawMapIncremental(view, Scene(), {origin.x, origin.y, cols, rows, cell},
                                        TDrawOptions{}, state);
            TBitmap32 whole(cell * cols, cell * rows);
            renderer.DrawMap(whole, Scene(), {origin.x, origin.y, cols, rows, cell},
                             TDrawOptions{});
            ASSERT_EQ(view, whole);
        }
    }
}

// At any cell size a tile's pixel (i, j) of the drawing shows tile pixel (16 i / size,
// 16 j / size): from 16 up every game pixel is a whole block of one colour, below it the tile
// is sampled, never blended.
TEST_F(RendererTest, TilesAtEveryCellSizeAreScaledWithoutBlending)
{
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
            Cell(x, y).Background = static_cast<std::uint8_t>(20 * y + x + 1);
    for (const int cell : {2, 5, 8, 12, 16, 32, 48, 80}) {
        TBitmap32 view(cell * 4, cell * 3, RGBPixel(1, 2, 3));
        renderer.DrawMap(view, Scene(), {0, 0, 4, 3, cell}, Only(true, false, false));
        for (int py = 0; py < view.Height(); ++py)
            for (int px = 0; px < view.Width(); ++px) {
                const int tile = 20 * (py / cell) + px / cell + 1;
                ASSERT_EQ(view.Pixel(px, py),
                          TilePixel(tile, 16 * (px % cell) / cell, 16 * (py % cell) / cell))
                    << cell << " pixels a cell, at " << px << "," << py;
            }
    }
}

// Labels need the usual cell size: below it markers, frames, the grid and the start are drawn
// without text; above it they are as at the usual size, where the cell's first pixels are.
TEST_F(RendererTest, SmallCellsLeaveOutTheLabelsAndKeepTheFrames)
{
    Cell(1, 1).FunctionCode = 5; // an item
    records.Header.StartX = 2;
    records.Header.StartY = 2;
    records.SwitchGroups[0].TargetX1 = 3;
    records.SwitchGroups[0].TargetY1 = 0;
    records.SwitchGroups[0].TargetX2 = 3;
    records.SwitchGroups[0].TargetY2 = 0;
    TDrawOptions show;
    show.Grid = false;
    auto colours = [](const TBitmap32& view, int left, int top, int size) {
        std::set<TPixel> found;
        for (int y = top; y < top + size; ++y)
            for (int x = left; x < left + size; ++x)
                found.insert(view.Pixel(x, y));
        return found;
    };
    for (const int cell : {8, 16, 32, 48}) {
        SCOPED_TRACE(testing::Message() << cell << " pixels a cell");
        TBitmap32 view(cell * 5, cell * 5);
        renderer.DrawMap(view, Scene(), {0, 0, 5, 5, cell}, show);
        // The item's frame at the cell's edge; inside it only text can bring its colour.
        EXPECT_EQ(view.Pixel(cell, cell), MarkerColours[ckItem]);
        EXPECT_EQ(view.Pixel(2 * cell - 1, 2 * cell - 1), MarkerColours[ckItem]);
        const auto inside = colours(view, cell + 1, cell + 1, cell - 2);
        EXPECT_EQ(inside.count(MarkerColours[ckItem]) == 1, cell >= 32);
        // The start's 2 x 2 frame, and its text in the middle only where labels fit.
        EXPECT_EQ(view.Pixel(2 * cell, 2 * cell), RenderColours::Start);
        EXPECT_EQ(view.Pixel(4 * cell - 1, 4 * cell - 1), RenderColours::Start);
        const auto middle = colours(view, 2 * cell + 2, 2 * cell + 2, 2 * cell - 4);
        EXPECT_EQ(middle.count(RenderColours::Start) == 1, cell >= 32);
        // The target frame is as wide as two game pixels, at least one pixel.
        const int pen = std::max(1, cell / 16);
        EXPECT_EQ(view.Pixel(3 * cell + pen - 1, cell / 2), RenderColours::SwitchTarget);
        EXPECT_NE(view.Pixel(3 * cell + pen, cell / 2 + 1), RenderColours::SwitchTarget);
    }
}
