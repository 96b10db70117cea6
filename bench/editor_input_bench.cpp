// Editing by hand, timed through real mouse and key events on the offscreen platform: one step
// of a drag with an 8 x 8 brush, a double-click flood fill of a whole empty layer, and one
// arrow-key scroll step, each from the event to the repainted view bitmap; then the zoom on a
// 1920 x 1080 window: a Ctrl+wheel step to every zoom (to the repainted view), a paint drag
// step at 400% and at Fit, an arrow-key scroll step at 25%, and the view's bitmaps at Fit on a
// 4K window (the counter "MB").
//   QT_QPA_PLATFORM=offscreen build/bench/editor_input_bench

#include "cli/demo_game.h"
#include "level/map.h"
#include "support/temp_folder.h"
#include "ui/dialogs.h"
#include "ui/image_view.h"
#include "ui/map_view.h"
#include "ui/startup.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QWheelEvent>
#include <benchmark/benchmark.h>

namespace {

// The demo level with the most objects: the busiest drawing.
int BusiestLevel(TEditor& editor)
{
    int busiest = 0, most = -1;
    for (int level = 0; level < editor.Archive.LevelCount(); ++level) {
        editor.Map->LoadFromArchive(level, editor.Archive);
        int objects = 0;
        for (int x = 0; x < MapWidth; ++x)
            for (int y = 0; y < MapHeight; ++y)
                objects += editor.Map->Cell(x, y).FunctionCode != NoCode;
        if (objects > most) {
            most = objects;
            busiest = level;
        }
    }
    return busiest;
}

// The editor on the demo game with its busiest level open (given on the command line, as a
// user may), shown offscreen; every step goes through the events a user's mouse and keys make.
struct Editor
{
    TempFolder folder;
    TQtDialogs dialogs;
    std::unique_ptr<TEditor> editor;
    TMainWindow* window = nullptr;
    QWidget* canvas = nullptr;
    TMapView* view = nullptr;

    Editor()
    {
        MakeDemoGame(folder.Path(), folder.Path());
        const std::string level = folder / "busiest.zmm";
        {
            TEditor exporter(dialogs, folder.Path(), {});
            const int index = BusiestLevel(exporter);
            exporter.Map->LoadFromArchive(index, exporter.Archive);
            exporter.Tileset.TilesetIndex =
                exporter.Archive.Levels[static_cast<std::size_t>(index)].Tileset;
            exporter.Map->ExportToFile(level, exporter.Tileset);
        }
        editor = std::make_unique<TEditor>(
            dialogs, folder.Path(),
            QStringList{QStringLiteral("ZarboEditor"), QString::fromStdString(level)});
        window = editor->MainWindow.get();
        window->show();
        window->activateWindow();
        QApplication::processEvents();
        canvas = window->findChild<QWidget*>(QStringLiteral("MapCanvas"));
        view = window->findChild<TMapView*>(QStringLiteral("MapView"));
    }
    void Mouse(QEvent::Type type, QPoint pixel, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(pixel), QPointF(canvas->mapToGlobal(pixel)), button,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }
    void Move(QPoint pixel, Qt::MouseButtons buttons)
    {
        Mouse(QEvent::MouseMove, pixel, Qt::NoButton, buttons);
    }
    void Key(Qt::Key code)
    {
        QKeyEvent key(QEvent::KeyPress, code, Qt::NoModifier);
        QWidget* focus = QApplication::focusWidget();
        QApplication::sendEvent(focus ? focus : window, &key);
    }
    void Wheel(QPoint pixel, int angle, Qt::KeyboardModifiers modifiers)
    {
        QWheelEvent wheel(QPointF(pixel), QPointF(canvas->mapToGlobal(pixel)), QPoint(),
                          QPoint(0, angle), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
    }
    // Tile mode with the tileset's own tiles, so the tile painted is the one picked.
    void UseOwnTiles()
    {
        window->findChild<QTabWidget*>(QStringLiteral("LayerPages"))->setCurrentIndex(0);
        window->findChild<QRadioButton*>(QStringLiteral("rbTileMode"))->click();
        auto* predefined = window->findChild<QAction*>(QStringLiteral("Usepredefinedtiles1"));
        if (predefined->isChecked())
            predefined->trigger();
    }
    // A tile of the first palette row, clicked.
    void PickTile(int tile)
    {
        auto* palette = window->findChild<TImageView*>(QStringLiteral("BlockImage"));
        const QPoint pixel(static_cast<int>((16 * tile + 3) * palette->Scale()), 3);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(pixel),
                          QPointF(palette->mapToGlobal(pixel)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(palette, &press);
    }
    // The window at a size, the view at a zoom (by its View menu item).
    void Prepare(int width, int height, const char* zoomItem)
    {
        window->resize(width, height);
        QApplication::processEvents();
        window->findChild<QAction*>(QString::fromLatin1(zoomItem))->trigger();
        QApplication::processEvents();
    }
};

Editor& Shared()
{
    static Editor editor;
    return editor;
}

void DragStepWithAnEightByEightBrush(benchmark::State& state)
{
    Editor& e = Shared();
    e.UseOwnTiles();
    e.window->findChild<QSlider*>(QStringLiteral("tbBrushWidth"))->setValue(8);
    e.window->findChild<QSlider*>(QStringLiteral("tbBrushHeight"))->setValue(8);
    e.PickTile(3);
    e.Move({5, 5}, Qt::NoButton);
    e.Mouse(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    int column = 0;
    for (auto _ : state) {
        column = (column + 1) % 10;
        if (column == 0) { // every step paints: each pass with the other tile
            state.PauseTiming();
            e.PickTile(e.editor->State.CurrentTile == 3 ? 4 : 3);
            state.ResumeTiming();
        }
        e.Move({32 * column + 5, 40}, Qt::LeftButton);
        benchmark::DoNotOptimize(e.view->Picture().Row(0));
    }
    e.Mouse(QEvent::MouseButtonRelease, {32 * column + 5, 40}, Qt::LeftButton, Qt::NoButton);
    e.editor->Map->Undo();
}
BENCHMARK(DragStepWithAnEightByEightBrush)->Unit(benchmark::kMicrosecond);

void FloodFillOfAWholeEmptyLayer(benchmark::State& state)
{
    Editor& e = Shared();
    auto* pages = e.window->findChild<QTabWidget*>(QStringLiteral("LayerPages"));
    pages->setCurrentIndex(2); // the hidden layer of the demo level is empty
    const QPoint cell(32 * 10 + 5, 32 * 10 + 5);
    e.Move(cell, Qt::NoButton);
    int tile = 0;
    for (auto _ : state) {
        e.editor->State.CurrentTile = static_cast<std::uint8_t>(tile++ % 2 == 0 ? 3 : NoTile);
        e.Mouse(QEvent::MouseButtonDblClick, cell, Qt::LeftButton, Qt::LeftButton);
        benchmark::DoNotOptimize(e.view->Picture().Row(0));
    }
    pages->setCurrentIndex(0);
}
BENCHMARK(FloodFillOfAWholeEmptyLayer)->Unit(benchmark::kMillisecond);

void ArrowKeyScrollStep(benchmark::State& state)
{
    Editor& e = Shared();
    const int before = e.view->ViewX();
    e.Key(Qt::Key_Right);
    if (e.view->ViewX() == before) {
        state.SkipWithError("the window does not take keys here");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        e.Key(step++ % 60 < 30 ? Qt::Key_Right : Qt::Key_Left);
        benchmark::DoNotOptimize(e.view->Picture().Row(0));
    }
}
BENCHMARK(ArrowKeyScrollStep)->Unit(benchmark::kMicrosecond);

// The zoom items in order; a step to item i alternates with a step back to its neighbour.
const char* const ZoomItems[] = {"Zoom25",  "Zoom50",  "Zoom100",  "Zoom200",
                                 "Zoom300", "Zoom400", "Fitlevel1"};

void ZoomStepToTheRepaintedView(benchmark::State& state)
{
    Editor& e = Shared();
    const auto index = static_cast<std::size_t>(state.range(0));
    const char* neighbour = ZoomItems[index == 0 ? 1 : index - 1];
    e.Prepare(1920, 1080, neighbour);
    const QPoint pointer(e.canvas->width() / 2, e.canvas->height() / 2);
    QAction* to = e.window->findChild<QAction*>(QString::fromLatin1(ZoomItems[index]));
    QAction* back = e.window->findChild<QAction*>(QString::fromLatin1(neighbour));
    bool forth = true;
    for (auto _ : state) {
        // Ctrl+wheel steps between fixed zooms; Fit is reached by its item.
        if (index == 6 || (index == 0 && !forth))
            (forth ? to : back)->trigger();
        else
            e.Wheel(pointer, forth == (index > 0) ? 120 : -120, Qt::ControlModifier);
        e.canvas->repaint();
        forth = !forth;
    }
    state.SetLabel(ZoomItems[index]);
}
BENCHMARK(ZoomStepToTheRepaintedView)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void PaintDragStepZoomed(benchmark::State& state)
{
    Editor& e = Shared();
    const char* zoom = state.range(0) == 0 ? "Zoom400" : "Fitlevel1";
    e.Prepare(1920, 1080, zoom);
    e.UseOwnTiles();
    e.window->findChild<QSlider*>(QStringLiteral("tbBrushWidth"))->setValue(1);
    e.window->findChild<QSlider*>(QStringLiteral("tbBrushHeight"))->setValue(1);
    const double cell = e.view->Scale().DevicePixels() / e.view->DevicePixelRatio();
    auto at = [cell](int column) { return QPoint(static_cast<int>(cell * column + cell / 2), 3); };
    e.PickTile(3);
    e.Move(at(0), Qt::NoButton);
    e.Mouse(QEvent::MouseButtonPress, at(0), Qt::LeftButton, Qt::LeftButton);
    int column = 0;
    for (auto _ : state) {
        column = (column + 1) % 10;
        if (column == 0) { // every step paints: each pass over the row with the other tile
            state.PauseTiming();
            e.PickTile(e.editor->State.CurrentTile == 3 ? 4 : 3);
            state.ResumeTiming();
        }
        e.Move(at(column), Qt::LeftButton);
        benchmark::DoNotOptimize(e.view->Picture().Row(0));
    }
    e.Mouse(QEvent::MouseButtonRelease, at(column), Qt::LeftButton, Qt::NoButton);
    const std::uint8_t painted =
        e.editor->Map->Cell(e.view->ViewX() + 1, e.view->ViewY()).Background;
    if (painted != 3 && painted != 4)
        state.SkipWithError("the drag did not paint");
    e.editor->Map->Undo();
    state.SetLabel(zoom);
}
BENCHMARK(PaintDragStepZoomed)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

void ArrowKeyScrollStepAtAQuarter(benchmark::State& state)
{
    Editor& e = Shared();
    e.Prepare(1920, 1080, "Zoom25");
    int step = 0;
    for (auto _ : state) {
        e.Key(step++ % 40 < 20 ? Qt::Key_Right : Qt::Key_Left);
        benchmark::DoNotOptimize(e.view->Picture().Row(0));
    }
}
BENCHMARK(ArrowKeyScrollStepAtAQuarter)->Unit(benchmark::kMicrosecond);

// What the view keeps at Fit on a 4K window: its picture, the block cursor's, the pixels under
// the cursor frame and the minimap.
void ViewBitmapsAtFitOn4K(benchmark::State& state)
{
    Editor& e = Shared();
    e.Prepare(3840, 2160, "Fitlevel1");
    auto bytes = [](const TBitmap32& bitmap) {
        return static_cast<double>(bitmap.Stride()) * bitmap.Height() * sizeof(TPixel);
    };
    double total = 0;
    for (auto _ : state) {
        total = bytes(e.view->Picture()) + bytes(e.view->ChangeRecord().CursorBackground);
        for (const char* name : {"CursorImage", "MiniMap"})
            if (auto* image = e.window->findChild<TImageView*>(QString::fromLatin1(name)))
                if (image->Bitmap())
                    total += bytes(*image->Bitmap());
    }
    state.counters["MB"] = total / (1024.0 * 1024.0);
    state.SetLabel(std::to_string(e.view->Picture().Width()) + " x " +
                   std::to_string(e.view->Picture().Height()));
}
BENCHMARK(ViewBitmapsAtFitOn4K)->Iterations(1);

} // namespace
