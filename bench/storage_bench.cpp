// Filling and copying out a whole level, and switching tilesets, on a small game in a
// temporary folder (the files stay in the page cache).

#include "level/map.h"
#include "render/renderer.h"
#include "support/game_fixture.h"
#include "tiles/tileset.h"

#include <benchmark/benchmark.h>
#include <memory>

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

} // namespace
