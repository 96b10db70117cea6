// The one write path at full scale: every cell of the level written in one step, and that
// step undone.

#include "level/map.h"
#include "render/map_view_state.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

void WriteEveryCell(TMap& map, std::uint8_t tile)
{
    TEditStep step(map, "Edit");
    for (int x = 0; x < map.Width(); ++x)
        for (int y = 0; y < map.Height(); ++y)
            map.SetCell(x, y, TMapCell{tile, tile, NoTile, NoLink, NoCode});
}

void SetCellWholeMap(benchmark::State& state)
{
    TMapViewState changes;
    auto map = std::make_unique<TMap>(changes);
    map->ClearLevel();
    std::uint8_t tile = 0;
    for (auto _ : state) {
        WriteEveryCell(*map, tile++);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SetCellWholeMap)->Unit(benchmark::kMicrosecond);

// Every cell painted by a call of its own, each an undo step: what a script's set_tile does
// for each cell, without Python (binding_bench.py measures the same through the module).
void PaintEveryCellOneCallEach(benchmark::State& state)
{
    TMapViewState changes;
    auto map = std::make_unique<TMap>(changes);
    map->ClearLevel();
    std::uint8_t tile = 0;
    for (auto _ : state) {
        ++tile;
        for (int x = 0; x < MapWidth; ++x)
            for (int y = 0; y < MapHeight; ++y)
                map->PaintArea(x, y, 1, 1, TLayer::Background, tile);
        benchmark::ClobberMemory();
    }
    state.counters["seconds_per_cell"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * MapWidth * MapHeight,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PaintEveryCellOneCallEach)->Unit(benchmark::kMillisecond);

void UndoWholeMap(benchmark::State& state)
{
    TMapViewState changes;
    auto map = std::make_unique<TMap>(changes);
    map->ClearLevel();
    std::uint8_t tile = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WriteEveryCell(*map, tile++);
        state.ResumeTiming();
        map->Undo();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(UndoWholeMap)->Unit(benchmark::kMicrosecond);

} // namespace
