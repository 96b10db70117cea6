// The level browser on a game of 100 levels, as a user meets it: opened cold (every slot read,
// drawn and checked), opened warm after another program saved the archive (every slot read
// again, only the changed one drawn), and how long the window can be kept from its events
// while pictures come in: the longest slice of reading, and the wait of a key pressed meanwhile.
// Goals: warm under 300 ms, never more than a frame (16 ms) without answering.
//   QT_QPA_PLATFORM=offscreen build/bench/level_browser_bench

#include "cli/demo_game.h"
#include "level/map.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"
#include "ui/dialogs.h"
#include "ui/level_browser.h"
#include "ui/level_browser_window.h"
#include "ui/main_window.h"
#include "ui/startup.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListView>
#include <benchmark/benchmark.h>
#include <sys/time.h>

namespace {

constexpr int Levels = 100;

FixtureGameLayout HundredLevels()
{
    FixtureGameLayout layout;
    layout.levelTilesets.clear();
    for (int level = 0; level < Levels; ++level)
        layout.levelTilesets.push_back(level % 3);
    return layout;
}

// The demo's nine levels in the hundred slots, each made distinct by one cell, so that every
// slot has bytes of its own and a cold survey draws all hundred.
struct Game
{
    FixtureGame fixture{HundredLevels()};
    Game()
    {
        TempFolder demo;
        MakeDemoGame(demo.Path(), demo.Path());
        TSettings settings;
        NoGuiState windows;
        settings.LoadSettings(demo.Path(), windows);
        TArchive archive;
        IgnoredMessages messages;
        archive.OpenArchive(settings, messages);
        std::vector<std::unique_ptr<TCellGrid>> cells;
        std::vector<TLevelRecords> records(9);
        for (int level = 0; level < 9; ++level) {
            cells.push_back(std::make_unique<TCellGrid>());
            TMap::ReadLevel(archive, level, *cells.back(),
                            records[static_cast<std::size_t>(level)]);
        }
        TMap map;
        for (int slot = 0; slot < Levels; ++slot) {
            map.ReplaceLevel(*cells[static_cast<std::size_t>(slot % 9)],
                             records[static_cast<std::size_t>(slot % 9)], slot);
            map.PaintArea(slot % 200, 5, 1, 1, TLayer::Hidden, static_cast<std::uint8_t>(slot));
            map.SaveToArchive(slot, fixture.archive, TOverwrite::Always);
        }
    }
};

struct Editor
{
    Game game;
    TQtDialogs dialogs;
    std::unique_ptr<TEditor> editor;
    TMainWindow* window = nullptr;
    TLevelBrowser* browser = nullptr;
    QAction* allLevels = nullptr;

    Editor()
    {
        editor = std::make_unique<TEditor>(dialogs, game.fixture.folder.Path(),
                                           QStringList{QStringLiteral("ZarboEditor")});
        window = editor->MainWindow.get();
        window->resize(1280, 800);
        window->show();
        QApplication::processEvents();
        browser = window->findChild<TLevelBrowser*>(QStringLiteral("LevelBrowser"));
        allLevels = window->findChild<QAction*>(QStringLiteral("Alllevels1"));
    }
    void Close()
    {
        if (browser->Window())
            browser->Window()->close();
        QApplication::processEvents();
    }
    // Opened, then the events handled until every picture is in.
    void OpenAndWait()
    {
        allLevels->trigger();
        while (browser->Reading())
            QApplication::processEvents();
    }
    // As another program's save leaves it: the archive's file stamped anew.
    void TouchArchive() { utimes(editor->Archive.ArchivePath.c_str(), nullptr); }
};

Editor& Shared()
{
    static Editor editor;
    return editor;
}

void OpenColdOnAHundredLevels(benchmark::State& state)
{
    Editor& e = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        e.Close();
        e.browser->GameReplaced(); // nothing cached
        state.ResumeTiming();
        e.OpenAndWait();
    }
    state.counters["drawn"] = e.browser->Survey().PicturesDrawn();
    state.counters["longest_slice_ms"] = e.browser->LongestSlice();
}
BENCHMARK(OpenColdOnAHundredLevels)->Unit(benchmark::kMillisecond);

void OpenWarmAfterASaveElsewhere(benchmark::State& state)
{
    Editor& e = Shared();
    e.Close();
    e.OpenAndWait(); // everything cached
    const int drawnBefore = e.browser->Survey().PicturesDrawn();
    for (auto _ : state) {
        state.PauseTiming();
        e.Close();
        e.TouchArchive();
        state.ResumeTiming();
        e.OpenAndWait();
    }
    state.counters["drawn"] = e.browser->Survey().PicturesDrawn() - drawnBefore;
    state.counters["longest_slice_ms"] = e.browser->LongestSlice();
}
BENCHMARK(OpenWarmAfterASaveElsewhere)->Unit(benchmark::kMillisecond);

// A key pressed while pictures are drawn: the time until the window has handled it.
void KeyWhilePicturesComeIn(benchmark::State& state)
{
    Editor& e = Shared();
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        e.Close();
        e.browser->GameReplaced();
        e.allLevels->trigger();
        QApplication::processEvents(); // the first slice is under way
        QListView* cards = e.browser->Window()->lstLevels;
        const int before = e.browser->Window()->CurrentLevel();
        state.ResumeTiming();
        QElapsedTimer waited;
        waited.start();
        QApplication::postEvent(cards,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
        while (e.browser->Window()->CurrentLevel() == before)
            QApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, static_cast<double>(waited.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        if (!e.browser->Reading())
            state.SkipWithError("the pictures were all in before the key");
        while (e.browser->Reading())
            QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["longest_key_wait_ms"] = longest;
}
BENCHMARK(KeyWhilePicturesComeIn)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
