// Filling and copying out a whole level, and switching tilesets, on a small game in a
// temporary folder (the files stay in the page cache); then find and replace on a game of 100
// levels: a tile found in every level, a replace where every cell matches with the view's
// redraw, and a remap of every level of a tileset; a diff of two 100-level archives that differ
// in one cell, read from their files.

#include "cli/level_compare.h"
#include "level/find_replace.h"
#include "level/map.h"
#include "level/save_history.h"
#include "render/map_view_state.h"
#include "render/renderer.h"
#include "support/game_fixture.h"
#include "tiles/tileset.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <sstream>

namespace {

struct Scene
{
    FixtureGame game;
    TRenderer renderer;
    std::unique_ptr<TMap> map = std::make_unique<TMap>();
    TTileset tileset;

    Scene()
    {
        tileset.Init(game.archive, game.folder.Path());
        game.folder.Write("tilesets/Castle.ini", "[Tiles]\nItems=1.2.3\n[Patterns_Background]\n"
                                                 "1=2.2.10.11.12.13\n");
        map->LoadFromArchive(0, game.archive);
    }
};

void LoadFromArchive(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.map->LoadFromArchive(1, scene.game.archive);
}
BENCHMARK(LoadFromArchive)->Unit(benchmark::kMicrosecond);

void SaveToArchive(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.map->SaveToArchive(0, scene.game.archive);
}
BENCHMARK(SaveToArchive)->Unit(benchmark::kMicrosecond);

// Each save changes a cell first, so each keeps a new version of the slot (argument 1) or
// keeps none (0): the difference is what the history adds to a save.
void SaveChangedLevel(benchmark::State& state)
{
    Scene scene;
    TSaveHistory history(scene.game.settings);
    scene.game.settings.SaveHistoryLength = 20;
    if (state.range(0) == 1)
        scene.map->SetSaveHistory(&history);
    std::uint8_t tile = 1;
    for (auto _ : state) {
        scene.map->PaintArea(3, 3, 1, 1, TLayer::Background, tile);
        tile = tile == 1 ? 2 : 1;
        scene.map->SaveToArchive(0, scene.game.archive);
    }
}
BENCHMARK(SaveChangedLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void ExportToFile(benchmark::State& state)
{
    Scene scene;
    const std::string path = scene.game.folder / "bench.zmm";
    for (auto _ : state)
        scene.map->ExportToFile(path, scene.tileset);
}
BENCHMARK(ExportToFile)->Unit(benchmark::kMicrosecond);

void ImportFromFile(benchmark::State& state)
{
    Scene scene;
    const std::string path = scene.game.folder / "bench.zmm";
    scene.map->ExportToFile(path, scene.tileset);
    for (auto _ : state)
        scene.map->ImportFromFile(path, scene.tileset);
}
BENCHMARK(ImportFromFile)->Unit(benchmark::kMicrosecond);

void SelectTileset(benchmark::State& state)
{
    Scene scene;
    int next = 0;
    for (auto _ : state) {
        scene.tileset.SelectTileset(next);
        next = 1 - next;
    }
}
BENCHMARK(SelectTileset)->Unit(benchmark::kMicrosecond);

// A game of 100 levels, all drawn with the first tileset.
struct HundredLevels
{
    FixtureGame game{FixtureGameLayout{{"Castle", "Caves"}, std::vector<int>(100, 0), 7}};
    TRenderer renderer;
    std::unique_ptr<TMap> map = std::make_unique<TMap>();
    TMapViewState changes;
};

void FindATileInEveryLevel(benchmark::State& state)
{
    HundredLevels scene;
    std::vector<int> levels(100);
    for (int level = 0; level < 100; ++level)
        levels[static_cast<std::size_t>(level)] = level;
    std::size_t found = 0;
    for (auto _ : state)
        found =
            FindInLevels(scene.game.archive, levels, TFindWhat::TileOn(TFindLayer::Any, 17)).size();
    state.counters["levels with it"] = static_cast<double>(found);
}
BENCHMARK(FindATileInEveryLevel)->Unit(benchmark::kMillisecond);

void ReplaceEveryCellWithTheRedraw(benchmark::State& state)
{
    HundredLevels scene;
    scene.map->SetChangeRecord(&scene.changes);
    scene.map->ClearLevel(); // every background cell holds no tile (255)
    const TViewport view{0, 0, 60, 34};
    TBitmap32 picture(CellPixels * view.Cols, CellPixels * view.Rows);
    scene.renderer.DrawMapIncremental(picture, LevelScene(*scene.map, nullptr), view,
                                      TDrawOptions{}, scene.changes);
    std::uint8_t from = NoTile, to = 7;
    int changed = 0;
    for (auto _ : state) {
        changed =
            ReplaceInMap(*scene.map, TFindWhat::TileOn(TFindLayer::Background, from), {true, to, 0})
                .Changed;
        scene.renderer.DrawMapIncremental(picture, LevelScene(*scene.map, nullptr), view,
                                          TDrawOptions{}, scene.changes);
        std::swap(from, to);
    }
    state.counters["cells"] = changed;
}
BENCHMARK(ReplaceEveryCellWithTheRedraw)->Unit(benchmark::kMillisecond);

void RemapEveryLevelOfATileset(benchmark::State& state)
{
    HundredLevels scene;
    TTileRemap remap = IdentityRemap();
    for (std::size_t tile = 0; tile < 240; ++tile)
        remap[tile] = static_cast<std::uint8_t>(239 - tile);
    std::vector<int> levels(100);
    for (int level = 0; level < 100; ++level)
        levels[static_cast<std::size_t>(level)] = level;
    for (auto _ : state)
        ChangeLevels(
            scene.game.archive, levels, [&remap](TMap& map) { return RemapInMap(map, remap); },
            *scene.map, nullptr, false);
}
BENCHMARK(RemapEveryLevelOfATileset)->Unit(benchmark::kMillisecond);

void DiffTwoArchivesOfAHundredLevels(benchmark::State& state)
{
    HundredLevels scene;
    const std::string before = scene.game.folder / "before.DAT";
    std::filesystem::copy_file(scene.game.folder / "ZARBO.DAT", before);
    scene.map->LoadFromArchive(50, scene.game.archive);
    scene.map->PaintArea(3, 3, 1, 1, TLayer::Background, 9);
    scene.map->SaveToArchive(50, scene.game.archive);
    const std::string after = scene.game.archive.ArchivePath;
    IgnoredMessages messages;
    std::size_t written = 0;
    for (auto _ : state) {
        scene.game.archive.OpenArchiveFile(before, scene.game.settings, messages);
        const TLevelCopies a = CopiesOfArchive(scene.game.archive);
        scene.game.archive.OpenArchiveFile(after, scene.game.settings, messages);
        const TLevelCopies b = CopiesOfArchive(scene.game.archive);
        std::ostringstream text;
        WriteDiff(a, b, false, text);
        written = text.str().size();
    }
    state.counters["bytes of text"] = static_cast<double>(written);
}
BENCHMARK(DiffTwoArchivesOfAHundredLevels)->Unit(benchmark::kMillisecond);

} // namespace
