// The map view's zoom through real events: every mouse action at a quarter and at three times
// the usual size, Ctrl+wheel about the pointer, the keys, Fit level, the palette at double size,
// and pixels that stay whole on dense screens.
#include "editor/zoom.h"
#include "level/map.h"
#include "ui/editor_fixture.h"

#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace {

constexpr TPixel BackgroundBrush = RGBPixel(0xC0, 0x20, 0xC0);

} // namespace

class ZoomTest : public EditorTest
{
protected:
    // Logical units of a cell on the screen.
    double CellSize() { return View().Scale().DevicePixels() / View().DevicePixelRatio(); }
    // The middle of a view cell, in the canvas's logical units.
    QPoint At(int column, int row)
    {
        const double cell = CellSize();
        return {static_cast<int>(cell * column + cell / 2),
                static_cast<int>(cell * row + cell / 2)};
    }
    void Wheel(QPoint pixel, int angle, Qt::KeyboardModifiers modifiers)
    {
        QCursor::setPos(Canvas()->mapToGlobal(pixel));
        QWheelEvent wheel(QPointF(pixel), QPointF(Canvas()->mapToGlobal(pixel)), QPoint(),
                          QPoint(0, angle), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Canvas(), &wheel);
    }
};

TEST_F(ZoomTest, EveryMouseActionHitsItsCellAtAQuarterAndAtThree)
{
    Start();
    OpenLevel(2);
    for (const char* zoom : {"Zoom25", "Zoom300"}) {
        SCOPED_TRACE(zoom);
        Action(zoom)->trigger();
        ASSERT_EQ(View().Zoom(), zoom == std::string("Zoom25") ? TZoom::Quarter : TZoom::Triple);
        View().ScrollTo(30, 10);
        const int x0 = View().ViewX(), y0 = View().ViewY();
        ASSERT_GE(View().Columns(), 6);
        ASSERT_GE(View().Rows(), 5);

        // The palette's tile 7 painted on a cell; the pointer's frame on that cell.
        LayerPagesSelect(0);
        Find<QRadioButton>("rbTileMode")->click();
        Action("Usepredefinedtiles1")->setChecked(false);
        QTest::mouseClick(Find<TImageView>("BlockImage"), Qt::LeftButton, {},
                          QPoint(16 * 7 + 3, 3));
        QCursor::setPos(Canvas()->mapToGlobal(At(2, 1)));
        QTest::mouseMove(Canvas(), At(2, 1));
        EXPECT_EQ(State().HoverX, x0 + 2);
        EXPECT_EQ(State().HoverY, y0 + 1);
        const int drawn = View().Scale().Drawn;
        EXPECT_EQ(View().Picture().Pixel(drawn * 2, drawn * 1), BackgroundBrush);
        QTest::mouseClick(Canvas(), Qt::LeftButton, {}, At(2, 1));
        EXPECT_EQ(Map().Cell(x0 + 2, y0 + 1).Background, 7);
        EXPECT_NE(Map().Cell(x0 + 3, y0 + 1).Background, 7);

        // An item placed on the Objects page, on a cell that holds no object yet.
        LayerPagesSelect(3);
        ItemButton(0)->click();
        const int free = [&] {
            for (int column = 0; column < 6; ++column)
                if (Map().Cell(x0 + column, y0 + 3).FunctionCode == NoCode)
                    return column;
            return -1;
        }();
        ASSERT_GE(free, 0);
        QTest::mouseMove(Canvas(), At(free, 3));
        QTest::mouseClick(Canvas(), Qt::LeftButton, {}, At(free, 3));
        EXPECT_EQ(ClassifyCode(Map().Cell(x0 + free, y0 + 3).FunctionCode).Kind, ckItem);

        // A rectangle drawn with Shift in block mode becomes a block of its size.
        LayerPagesSelect(0);
        Find<QRadioButton>("rbBlockMode")->click();
        QTest::mouseMove(Canvas(), At(1, 1));
        QTest::mousePress(Canvas(), Qt::LeftButton, Qt::ShiftModifier, At(1, 1));
        QMouseEvent drag(QEvent::MouseMove, QPointF(At(3, 4)),
                         QPointF(Canvas()->mapToGlobal(At(3, 4))), Qt::NoButton, Qt::LeftButton,
                         Qt::ShiftModifier);
        QApplication::sendEvent(Canvas(), &drag);
        QTest::mouseRelease(Canvas(), Qt::LeftButton, Qt::ShiftModifier, At(3, 4));
        EXPECT_EQ(State().Block->Width, 3);
        EXPECT_EQ(State().Block->Height, 4);

        // The right button drags the level: the grabbed cell stays under the pointer.
        QTest::mouseMove(Canvas(), At(5, 2));
        QTest::mousePress(Canvas(), Qt::RightButton, {}, At(5, 2));
        QCursor::setPos(Canvas()->mapToGlobal(At(2, 2)));
        QTest::mouseMove(Canvas(), At(2, 2));
        QTest::mouseRelease(Canvas(), Qt::RightButton, {}, At(2, 2));
        EXPECT_EQ(View().ViewX(), x0 + 3);
        EXPECT_EQ(View().ViewY(), y0);
    }
    EXPECT_EQ(dialogs.unexpected, 0);
}

// Ctrl+wheel zooms about the cell under the pointer, which stays under it; the status bar and
// the View menu follow, and the keys step the zoom.
TEST_F(ZoomTest, CtrlWheelKeepsTheCellUnderThePointer)
{
    Start();
    OpenLevel(2);
    View().ScrollTo(100, 20);
    const QPoint pointer(150, 110);
    const QPoint cell = View().CellAt(Canvas()->ToBitmap(pointer));
    const struct
    {
        int angle;
        TZoom zoom;
        const char* shown;
    } steps[] = {{120, TZoom::Double, "200%"},
                 {120, TZoom::Triple, "300%"},
                 {-360, TZoom::Half, "50%"},
                 {-120, TZoom::Quarter, "25%"},
                 {-120, TZoom::Quarter, "25%"}};
    // Without Ctrl the wheel scrolls as before.
    Wheel(pointer, -120, {});
    EXPECT_EQ(View().ViewY(), 22);
    Wheel(pointer, 120, {});
    ASSERT_EQ(View().ViewY(), 20);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        Wheel(pointer, step.angle, Qt::ControlModifier);
        EXPECT_EQ(View().Zoom(), step.zoom);
        // The cell stays where it was, unless the whole width or height is in view.
        const QPoint now = View().CellAt(Canvas()->ToBitmap(pointer));
        if (View().Columns() < 240) {
            EXPECT_EQ(now.x(), cell.x());
        }
        if (View().Rows() < 60) {
            EXPECT_EQ(now.y(), cell.y());
        } else {
            EXPECT_EQ(View().ViewY(), 0);
        }
        EXPECT_EQ(Panel(StatusPanel::Zoom), QString::fromLatin1(step.shown));
    }
    EXPECT_TRUE(Action("Zoom25")->isChecked());

    Key(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(View().Zoom(), TZoom::Half);
    Key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(View().Zoom(), TZoom::Actual);
    Key(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(View().Zoom(), TZoom::Half);
    Key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(View().Zoom(), TZoom::Actual);
    Key(Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(View().Zoom(), TZoom::Fit);
    EXPECT_EQ(dialogs.unexpected, 0);
}

// Fit level shows all 240 x 60 cells, follows the window's size, and the minimap's frame
// covers the whole level; the zoom is kept in the settings for the next start.
TEST_F(ZoomTest, FitLevelShowsTheWholeLevelAndTheZoomIsKept)
{
    Start();
    OpenLevel(2);
    Action("Fitlevel1")->trigger();
    EXPECT_EQ(View().Columns(), 240);
    EXPECT_EQ(View().Rows(), 60);
    EXPECT_TRUE(Panel(StatusPanel::Zoom).startsWith(QStringLiteral("Fit ")));
    EXPECT_LE(Canvas()->geometry().right(), View().width());
    SaveLook(Window(), QStringLiteral("zoom-fit"));
    const int before = View().Scale().DevicePixels();
    Window().resize(Window().width() + 600, Window().height() + 200);
    QApplication::processEvents();
    EXPECT_GT(View().Scale().DevicePixels(), before);
    EXPECT_EQ(View().Columns(), 240);

    Action("Zoom400")->trigger();
    View().CenterOn(8, 50);
    SaveLook(Window(), QStringLiteral("zoom-400"));
    Action("Exit1")->trigger();
    EXPECT_NE(folder.Read("ZarboEditor.ini").find("MapZoom=400%"), std::string::npos);
    editor.reset();
    Start();
    EXPECT_EQ(View().Zoom(), TZoom::Quadruple);
    EXPECT_TRUE(Action("Zoom400")->isChecked());
    EXPECT_EQ(Panel(StatusPanel::Zoom), QStringLiteral("400%"));
}

// The palette at double size: twice as large, scrolled, and a click still picks the tile
// under the pointer.
TEST_F(ZoomTest, ThePaletteAtDoubleSizePicksTheTileUnderThePointer)
{
    Start();
    OpenLevel(2);
    LayerPagesSelect(0);
    Find<QRadioButton>("rbTileMode")->click();
    Action("Usepredefinedtiles1")->trigger(); // the tileset's own tiles
    ASSERT_FALSE(Action("Usepredefinedtiles1")->isChecked());
    auto* palette = Find<TImageView>("BlockImage");
    const int usual = palette->width();
    Action("Doublepalette1")->trigger();
    EXPECT_EQ(palette->width(), 2 * usual);
    QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(2 * (16 * 9 + 3), 2 * (16 * 2 + 3)));
    EXPECT_EQ(State().CurrentTile, 2 * 16 + 9);
    // Previews are not palettes: a pattern shows at the usual size.
    Find<QRadioButton>("rbPatternMode")->click();
    EXPECT_EQ(palette->width(), usual);
    EXPECT_EQ(dialogs.unexpected, 0);
}

// On any screen density (the suite runs this with several QT_SCALE_FACTOR values) every pixel
// of the picture covers the same whole number of device pixels, with no colour in between; from
// half the usual size up that makes every game pixel whole.
TEST_F(ZoomTest, GamePixelsCoverWholeDevicePixels)
{
    Start();
    OpenLevel(2);
    const double ratio = View().DevicePixelRatio();
    for (const char* zoom : {"Zoom50", "Zoom100", "Zoom200", "Zoom300", "Fitlevel1"}) {
        SCOPED_TRACE(zoom);
        Action(zoom)->trigger();
        View().CenterOn(8, 50);
        QApplication::processEvents();
        const TCellScale scale = View().Scale();
        if (scale.DevicePixels() >= 16) {
            EXPECT_EQ(scale.DevicePixels() % 16, 0);
        }
        const QImage shown = Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), ratio);
        const TBitmap32& picture = View().Picture();
        const int factor = scale.Factor;
        ASSERT_GE(shown.width(), picture.Width() * factor);
        ASSERT_GE(shown.height(), picture.Height() * factor);
        int wrong = 0;
        for (int y = 0; y < picture.Height() * factor && wrong < 5; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
            for (int x = 0; x < picture.Width() * factor && wrong < 5; ++x)
                if ((row[x] | 0xFF000000u) != picture.Pixel(x / factor, y / factor)) {
                    ADD_FAILURE() << "device pixel " << x << "," << y << " at ratio " << ratio;
                    ++wrong;
                }
        }
    }
    if (ratio == 1.5)
        SaveLook(Window(), QStringLiteral("zoom-ratio-1.5"));
}

// The block cursor follows the pointer's cell and is as large as the block at every zoom;
// the connections are drawn at every zoom.
TEST_F(ZoomTest, TheBlockCursorCoversItsCellsAtEveryZoom)
{
    Start();
    OpenLevel(0);
    Action("Showconnections1")->trigger();
    LayerPagesSelect(1);
    Key(Qt::Key_C, Qt::ShiftModifier); // block mode with the preset block
    ASSERT_TRUE(State().IsBlockMode());
    const int width = State().Block->Width, height = State().Block->Height;
    auto* cursor = Find<TImageView>("CursorImage");
    for (const char* zoom : {"Zoom25", "Zoom50", "Zoom200", "Zoom300", "Fitlevel1"}) {
        SCOPED_TRACE(zoom);
        Action(zoom)->trigger();
        View().CenterOn(20, 40);
        const QPoint pointer = At(2, 1);
        QCursor::setPos(Canvas()->mapToGlobal(pointer));
        QTest::mouseMove(Canvas(), pointer);
        ASSERT_TRUE(cursor->isVisible());
        const double cell = CellSize();
        EXPECT_EQ(cursor->pos(),
                  Canvas()->pos() + QPoint(static_cast<int>(2 * cell), static_cast<int>(cell)));
        // The block's cells and the frame's closing line, magnified as the picture is.
        const TCellScale scale = View().Scale();
        const double pixel = scale.Factor / View().DevicePixelRatio();
        if (2 + width < View().Columns()) {
            EXPECT_EQ(cursor->width(), std::ceil((scale.Drawn * width + 1) * pixel));
        }
        if (1 + height < View().Rows()) {
            EXPECT_EQ(cursor->height(), std::ceil((scale.Drawn * height + 1) * pixel));
        }
        // A block ending at the view's last column: its closing line would lie past the edge.
        const QPoint atEdge = At(View().Columns() - width, 1);
        QTest::mouseMove(Canvas(), atEdge);
        EXPECT_EQ(cursor->width(), std::ceil(scale.Drawn * width * pixel));
        SaveLook(Window(), QStringLiteral("zoom-block-%1").arg(QString::fromLatin1(zoom)));
    }
    EXPECT_EQ(dialogs.unexpected, 0);
}
