// Editing by hand, timed through the window's own handlers on the offscreen platform: one step
// of a drag with an 8 x 8 brush, a double-click flood fill of a whole empty layer, and one
// arrow-key scroll step, each from the event to the repainted view bitmap.
//   QT_QPA_PLATFORM=offscreen build/bench/editor_input_bench

#include "cli/demo_game.h"
#include "support/temp_folder.h"
#include "ui/dialogs.h"
#include "ui/image_view.h"
#include "ui/startup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

struct Editor
{
    TempFolder folder;
    TQtDialogs dialogs;
    std::unique_ptr<TEditor> editor;
    TMainWindow& window;

    Editor() : window(Start())
    {
        window.OpenLevel(1);
        window.show();
        QApplication::processEvents();
    }
    TMainWindow& Start()
    {
        MakeDemoGame(folder.Path(), folder.Path());
        editor = std::make_unique<TEditor>(dialogs, folder.Path(), QStringList{});
        return *editor->MainWindow;
    }
    void Move(QPoint pixel, Qt::MouseButtons buttons)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(pixel),
                         QPointF(window.MapCanvas->mapToGlobal(pixel)), Qt::NoButton, buttons,
                         Qt::NoModifier);
        QApplication::sendEvent(window.MapCanvas, &move);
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
    e.window.tbBrushWidth->setValue(8);
    e.window.tbBrushHeight->setValue(8);
    e.window.MapCanvasMouseDown({5, 5}, Qt::LeftButton, Qt::LeftButton, {});
    int column = 0;
    for (auto _ : state) {
        column = (column + 1) % 10;
        e.Move({32 * column + 5, 40}, Qt::LeftButton);
        benchmark::DoNotOptimize(e.window.MapBitmap.Row(0));
    }
    e.window.MapCanvasMouseUp(Qt::LeftButton, {}, {});
}
BENCHMARK(DragStepWithAnEightByEightBrush)->Unit(benchmark::kMicrosecond);

void FloodFillOfAWholeEmptyLayer(benchmark::State& state)
{
    Editor& e = Shared();
    e.window.LayerPages->setCurrentIndex(2); // the hidden layer of the demo level is empty
    int tile = 0;
    for (auto _ : state) {
        e.window.CurrentTile = static_cast<std::uint8_t>(tile++ % 2 == 0 ? 3 : NoTile);
        e.window.HoverX = 10;
        e.window.HoverY = 10;
        e.window.MapCanvasDblClick();
        benchmark::DoNotOptimize(e.window.MapBitmap.Row(0));
    }
    e.window.LayerPages->setCurrentIndex(0);
}
BENCHMARK(FloodFillOfAWholeEmptyLayer)->Unit(benchmark::kMillisecond);

void ArrowKeyScrollStep(benchmark::State& state)
{
    Editor& e = Shared();
    int step = 0;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, step++ % 60 < 30 ? Qt::Key_Right : Qt::Key_Left,
                      Qt::NoModifier);
        e.window.FormKeyDown(key);
        benchmark::DoNotOptimize(e.window.MapBitmap.Row(0));
    }
}
BENCHMARK(ArrowKeyScrollStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
