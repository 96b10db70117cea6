// The history window on a full undo ring, timed as a user meets it: opening the window (F12 to
// the list painted) on 32,768 entries, each entry a step of its own, the most rows the window
// can get; and a jump across 1,000 steps (a click on a row to the map view and the list
// repainted). Each must fit in one frame, 16 ms.
//   QT_QPA_PLATFORM=offscreen build/bench/history_window_bench

#include "cli/demo_game.h"
#include "level/map.h"
#include "support/temp_folder.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/startup.h"
#include "ui/undo_history.h"
#include "ui/undo_history_window.h"

#include <QAction>
#include <QApplication>
#include <QListView>
#include <benchmark/benchmark.h>

namespace {

struct Editor
{
    TempFolder folder;
    TQtDialogs dialogs;
    std::unique_ptr<TEditor> editor;
    TMainWindow* window = nullptr;
    TUndoHistory* history = nullptr;

    Editor()
    {
        MakeDemoGame(folder.Path(), folder.Path());
        editor = std::make_unique<TEditor>(dialogs, folder.Path(),
                                           QStringList{QStringLiteral("ZarboEditor")});
        window = editor->MainWindow.get();
        window->resize(1280, 800);
        window->show();
        QApplication::processEvents();
        TMap& map = *editor->Map;
        map.LoadFromArchive(2, editor->Archive);
        // Every entry a step: one cell painted at a time, the ring filled and then some.
        for (int step = 0; step < TMap::HistorySize + 100; ++step)
            map.PaintArea(step % MapWidth, (step / MapWidth) % MapHeight, 1, 1, TLayer::Background,
                          static_cast<std::uint8_t>(1 + step % 7));
        QApplication::processEvents();
        history = window->findChild<TUndoHistory*>(QStringLiteral("UndoHistory"));
    }
    QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
};

Editor& Shared()
{
    static Editor editor;
    return editor;
}

void OpenTheWindowOnAFullRing(benchmark::State& state)
{
    Editor& e = Shared();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (e.history->Window())
            e.history->Window()->close();
        QApplication::processEvents();
        state.ResumeTiming();
        e.Item("History1")->trigger();
        e.history->Window()->lstSteps->repaint();
        rows = e.history->Window()->RowCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(OpenTheWindowOnAFullRing)->Unit(benchmark::kMillisecond);

void JumpAcrossAThousandSteps(benchmark::State& state)
{
    Editor& e = Shared();
    e.Item("History1")->trigger();
    TUndoHistoryWindow& window = *e.history->Window();
    const int top = e.editor->Map->HistoryPosition();
    bool back = true;
    for (auto _ : state) {
        window.OnGoTo(back ? top - 1000 : top);
        QApplication::processEvents(); // the map view and the list follow, then paint
        window.lstSteps->repaint();
        e.window->repaint();
        back = !back;
    }
    if (e.editor->Map->HistoryPosition() != top && e.editor->Map->HistoryPosition() != top - 1000)
        state.SkipWithError("the jump did not land");
}
BENCHMARK(JumpAcrossAThousandSteps)->Unit(benchmark::kMillisecond);

} // namespace
