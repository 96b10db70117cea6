/*
 * Checks what is shown at the pointer without opening a window: an editing state goes into
 * DecideCursor, and a description of a frame, a label or a block's picture comes out. One table
 * runs through the pages and modes over a shared setup, so a row differs only in the fields it
 * names. Separate tests cover the settings that hide brush frames, the layers BlockDrawOptions
 * turns on for a block, and a block with nothing in the layer being edited.
 */
#include "editor/cursor_look.h"

#include <gtest/gtest.h>

// What the map view draws at the pointer, for each page and mode.
TEST(CursorLook, EachModeDrawsItsFrame)
{
    using namespace ShiftBits;
    const TPixel background = LayerColour(0), foreground = LayerColour(1);
    struct TCase
    {
        const char* what;
        int page;
        TEditMode mode;
        int objectMode;
        std::uint8_t shift;
        bool selecting;
        // The values stand in this order: Frame, X, Y, Width, Height, Dotted, Colour, Label,
        // BlockPicture, SelectionSize.
        TCursorLook expected;
    };
    // With the pointer at (7, 9), the tile and pattern rows take the 3 x 2 brush size, while
    // objects have sizes of their own. Rows that are selecting ignore the pointer's cell and frame
    // the selection with a solid line. In pattern mode, Shift gives that frame the selection's
    // colour instead of the layer's.
    const TCase cases[] = {
        {"a 3 x 2 brush on the background",
         0,
         TEditMode::Tile,
         0,
         0,
         false,
         {true, 7, 9, 3, 2, true, background, "", false, false}},
        {"a pattern brush on the foreground",
         1,
         TEditMode::Pattern,
         0,
         0,
         false,
         {true, 7, 9, 3, 2, true, foreground, "", false, false}},
        {"block mode: no frame, the block's picture (a 2 x 2 of tile 5)",
         0,
         TEditMode::Block,
         0,
         0,
         false,
         {false, 0, 0, 1, 1, false, 0, "", true, false}},
        {"a teleport's start about to be placed",
         ObjectPage,
         TEditMode::Tile,
         ObjectModes::TeleportStart,
         0,
         false,
         {true, 7, 9, 1, 1, true, MarkerColours[ckTeleport], "Start", false, false}},
        {"the start position: 2 x 2",
         ObjectPage,
         TEditMode::Tile,
         ObjectModes::StartPosition,
         0,
         false,
         {true, 7, 9, 2, 2, true, RGBPixel(0xFF, 0x00, 0x00), "", false, false}},
        {"an up switch",
         ObjectPage,
         TEditMode::Tile,
         ObjectModes::SwitchUp,
         0,
         false,
         {true, 7, 9, 1, 1, true, MarkerColours[ckSwitch], "Up", false, false}},
        {"a switch's target area being drawn",
         ObjectPage,
         TEditMode::Tile,
         ObjectModes::SwitchTargetArea,
         0,
         true,
         {true, 4, 5, 4, 5, false, MarkerColours[ckSwitch], "", false, true}},
        {"a rectangle filled on the foreground",
         1,
         TEditMode::Tile,
         0,
         Ctrl,
         true,
         {true, 4, 5, 4, 5, false, foreground, "", false, true}},
        {"a pattern copied: the selection's own colour",
         0,
         TEditMode::Pattern,
         0,
         Shift,
         true,
         {true, 4, 5, 4, 5, false, SelectionColour, "", false, true}},
    };
    for (const TCase& each : cases) {
        SCOPED_TRACE(each.what);
        TEditingState state;
        state.Page = each.page;
        state.EditMode = each.mode;
        state.ObjectMode = each.objectMode;
        state.LastShift = each.shift;
        state.Selecting = each.selecting;
        state.HoverX = 7;
        state.HoverY = 9;
        state.BrushWidth = 3;
        state.BrushHeight = 2;
        // The selection runs up and to the left, so its end comes before its start. The frame must
        // begin at the smaller corner, (4, 5), and count both ends: 7 - 4 + 1 = 4 wide and 9 - 5 +
        // 1 = 5 high.
        state.SelStartX = 7;
        state.SelStartY = 9;
        state.SelEndX = 4;
        state.SelEndY = 5;
        state.Block->Width = 2;
        state.Block->Height = 2;
        // One tile in the layer being edited is enough for the block to be shown as a picture.
        state.Block->Cells[1][1].Background = 5;
        const TCursorLook look = DecideCursor(state, {});
        const TCursorLook& expected = each.expected;
        EXPECT_EQ(look.Frame, expected.Frame);
        // Without a frame its place, size and colour have no meaning; the block row holds mere
        // fillers there.
        if (expected.Frame) {
            EXPECT_EQ(look.X, expected.X);
            EXPECT_EQ(look.Y, expected.Y);
            EXPECT_EQ(look.Width, expected.Width);
            EXPECT_EQ(look.Height, expected.Height);
            EXPECT_EQ(look.Dotted, expected.Dotted);
            EXPECT_EQ(look.Colour, expected.Colour);
            EXPECT_EQ(look.Label, expected.Label);
        }
        EXPECT_EQ(look.BlockPicture, expected.BlockPicture);
        EXPECT_EQ(look.SelectionSize, expected.SelectionSize);
    }
}

// The settings switch the brush frames off; a rectangle being drawn is framed all the same.
TEST(CursorLook, TheSettingsTurnTheBrushesOff)
{
    TEditingState state;
    state.HoverX = 3;
    // The second setting governs the tile pages and the first the Objects page. Each check turns
    // off the one that matters and leaves the other on, so mixing them up would fail.
    EXPECT_FALSE(DecideCursor(state, {true, false}).Frame);
    state.Page = ObjectPage;
    EXPECT_FALSE(DecideCursor(state, {false, true}).Frame);
    state.ObjectMode = ObjectModes::InsertWallTargetArea;
    state.Selecting = true;
    EXPECT_TRUE(DecideCursor(state, {false, false}).Frame);
}

// A block is drawn with its own layer, or with every layer and the objects in all-layers mode.
TEST(CursorLook, BlocksShowTheirLayer)
{
    TEditingState state;
    state.Page = 2;
    // Page 2 edits the hidden layer, so that layer alone is drawn.
    const TDrawOptions hidden = BlockDrawOptions(state);
    EXPECT_TRUE(!hidden.Background && !hidden.Foreground && hidden.Hidden && !hidden.Objects);
    EXPECT_FALSE(hidden.Markers || hidden.Grid);
    state.AllLayers = true;
    const TDrawOptions all = BlockDrawOptions(state);
    EXPECT_TRUE(all.Background && all.Foreground && all.Hidden && all.Objects);
}

// A block of empty cells in its layer (a foreground preset on the background page) is framed,
// not drawn as a solid rectangle that hides the map.
TEST(CursorLook, AnEmptyBlockIsAFrame)
{
    TEditingState state;
    state.EditMode = TEditMode::Block;
    state.HoverX = 7;
    state.HoverY = 9;
    state.Block->Width = 1;
    state.Block->Height = 3;
    // Cells are indexed by column, then row: this is the middle cell of a block 1 wide and 3 high.
    state.Block->Cells[0][1].Foreground = 8; // a tile, but not of the background
    const TCursorLook look = DecideCursor(state, {});
    EXPECT_FALSE(look.BlockPicture);
    EXPECT_TRUE(look.Frame);
    EXPECT_EQ(look.Width, 1);
    EXPECT_EQ(look.Height, 3);
    EXPECT_EQ(look.Colour, LayerColour(0));
    // The block is unchanged, but its tile now lies in the layer being edited, so the picture
    // replaces the frame.
    state.Page = 1;
    EXPECT_TRUE(DecideCursor(state, {}).BlockPicture);
}
