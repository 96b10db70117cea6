// Merging archives as git's merge driver does: two 100-level archives, each with 10 levels
// changed from the common base, five of them on both sides (in different corners, merged cell
// by cell) and five on one side only. The three copies are in memory, as the driver holds them
// once read. Goal: under 100 ms.

#include "cli/demo_game.h"
#include "game/archive.h"
#include "game/settings.h"
#include "level/file_merge.h"
#include "level/map.h"
#include "level/slot_bytes.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Levels = 100;

struct Archives
{
    TArchive layout;
    std::string base, ours, theirs;

    Archives()
    {
        // The demo game's levels, repeated into an archive of 100 slots.
        TempFolder folder;
        MakeDemoGame(folder.Path(), folder.Path());
        TSettings settings;
        NoGuiState windows;
        settings.LoadSettings(folder.Path(), windows);
        IgnoredMessages messages;
        TArchive demo;
        demo.OpenArchive(settings, messages);
        layout.LevelBaseOffset = 0;
        for (int level = 0; level < Levels; ++level)
            layout.Levels.push_back({"Level " + std::to_string(level), 0});
        base.assign(static_cast<std::size_t>(Levels) * LevelSizeBytes, '\0');
        TArchiveBatch batch(demo, amReadOnly);
        for (int level = 0; level < Levels; ++level)
            PutSlotIntoBytes(layout, base, level, ReadSlot(demo, level % demo.LevelCount()));
        ours = theirs = base;
        // Levels 0-9 change on our side, 5-14 on theirs: 5 on both.
        for (int level = 0; level < 10; ++level)
            Paint(ours, level, 3, 3);
        for (int level = 5; level < 15; ++level)
            Paint(theirs, level, 200, 50);
    }

    void Paint(std::string& archive, int level, int x, int y)
    {
        const std::int64_t offset = layout.LevelSectionOffset(level, TLevelSection::Background);
        archive[static_cast<std::size_t>(offset + y * MapWidth + x)] ^= 1;
    }
};

void MergeTwoArchivesOfAHundredLevels(benchmark::State& state)
{
    const Archives archives;
    for (auto _ : state) {
        const TFileMerge merge = MergeArchives(archives.layout, archives.base, archives.ours,
                                               archives.theirs, TMergeSide::Ours);
        if (!merge.Conflicts.empty() || merge.LevelsMerged != 5)
            state.SkipWithError("the merge did not go as planned");
        benchmark::DoNotOptimize(merge.Bytes.data());
    }
}
BENCHMARK(MergeTwoArchivesOfAHundredLevels)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
