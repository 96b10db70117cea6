// The editor's round trip for a script that changes one cell: the level handed over, python3
// started, the script run, the level taken back as an undo step and the view repainted. Timed
// with a script that imports the zarbo module and one that edits the map file's bytes itself,
// and against python3 starting with nothing to do: most of the time is Python's start. The
// python3 found first on PATH is the one timed: a version manager's shim there adds its own
// start to every figure.
//   QT_QPA_PLATFORM=offscreen build/bench/script_run_bench

#include "cli/demo_game.h"
#include "level/map.h"
#include "support/temp_folder.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/script_run_window.h"
#include "ui/script_runner.h"
#include "ui/startup.h"

#include <QApplication>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <fstream>

namespace {

struct Editor
{
    TempFolder folder;
    TQtDialogs dialogs;
    std::unique_ptr<TEditor> editor;
    TScriptRunner* runner = nullptr;

    Editor()
    {
        MakeDemoGame(folder.Path(), folder.Path());
        editor = std::make_unique<TEditor>(dialogs, folder.Path(),
                                           QStringList{QStringLiteral("ZarboEditor")});
        editor->MainWindow->show();
        editor->Map->LoadFromArchive(2, editor->Archive);
        QApplication::processEvents();
        runner = editor->MainWindow->findChild<TScriptRunner*>(QStringLiteral("ScriptRunner"));
        std::ofstream(folder / "module.py") << "import zarbo\n"
                                               "level = zarbo.editor_level()\n"
                                               "tile = level.tile(5, 5, 0)\n"
                                               "level.set_tile(5, 5, 0, (tile + 1) % 250)\n"
                                               "level.write()\n";
        const std::size_t offset =
            4 + sizeof(TLevelRecords) + (5 * MapHeight + 5) * sizeof(TMapCell);
        std::ofstream(folder / "bytes.py") << "import sys\n"
                                              "data = bytearray(open(sys.argv[1], 'rb').read())\n"
                                              "data["
                                           << offset << "] = (data[" << offset
                                           << "] + 1) % 250\n"
                                              "open(sys.argv[1], 'wb').write(data)\n";
    }
    void Run(const std::string& script)
    {
        runner->Run(QString::fromStdString(folder / script));
        while (runner->Running() || runner->Window()->Running())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        editor->MainWindow->repaint();
    }
};

Editor& Shared()
{
    static Editor editor;
    return editor;
}

void RoundTripOfAScriptChangingOneCell(benchmark::State& state)
{
    Editor& e = Shared();
    const std::string script = state.range(0) == 0 ? "module.py" : "bytes.py";
    const int before = e.editor->Map->HistoryPosition();
    for (auto _ : state)
        e.Run(script);
    if (e.editor->Map->HistoryPosition() == before)
        state.SkipWithError("the script changed nothing");
    state.SetLabel(script);
}
BENCHMARK(RoundTripOfAScriptChangingOneCell)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// python3 started and ended with nothing to do: the floor under any round trip.
void PythonStartAlone(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-B"), QStringLiteral("-c"), QStringLiteral("pass")});
        python.waitForFinished();
    }
}
BENCHMARK(PythonStartAlone)->Unit(benchmark::kMillisecond);

} // namespace
