// Editing by hand, timed through real mouse and key events on the offscreen platform: one step
// of a drag with an 8 x 8 brush, a double-click flood fill of a whole empty layer, and one
// arrow-key scroll step, each from the event to the repainted view bitmap.
//   QT_QPA_PLATFORM=offscreen build/bench/editor_input_bench

#include "cli/demo_game.h"
#include "support/temp_folder.h"
#include "ui/dialogs.h"
#include "ui/image_view.h"
#include "ui/map_view.h"
#include "ui/startup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

// The editor on the demo game with level 1 open (given on the command line, as a user may),
// shown offscreen; every step goes through the events a user's mouse and keys make.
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
        const std::string level = folder / "level1.zmm";
        {
            TEditor exporter(dialogs, folder.Path(), {});
            exporter.Map->LoadFromArchive(1, exporter.Archive);
            exporter.Tileset.TilesetIndex = exporter.Archive.Levels[1].Tileset;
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
};

Editor& Shared()
{
    static Editor editor;
    return editor;
}

void DragStepWithAnEightByEightBrush(benchmark::State& state)
{
    Editor& e = Shared();
    e.window->findChild<QSlider*>(QStringLiteral("tbBrushWidth"))->setValue(8);
    e.window->findChild<QSlider*>(QStringLiteral("tbBrushHeight"))->setValue(8);
    e.Move({5, 5}, Qt::NoButton);
    e.Mouse(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    int column = 0;
    for (auto _ : state) {
        column = (column + 1) % 10;
        e.Move({32 * column + 5, 40}, Qt::LeftButton);
        benchmark::DoNotOptimize(e.view->Picture().Row(0));
    }
    e.Mouse(QEvent::MouseButtonRelease, {32 * column + 5, 40}, Qt::LeftButton, Qt::NoButton);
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
