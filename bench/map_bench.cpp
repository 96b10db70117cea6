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
