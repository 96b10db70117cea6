// Drawing the level: a full render of a busy level, the map view's incremental redraws, the
// minimap, and "Save map image"; and the pictures of the choice: the palette, a block preview,
// the preset window; and the level check of the same busy level, run after every edit.

#include "editor/object_lists.h"
#include "game/archive.h"
#include "gfx/image_file.h"
#include "level/block_payload.h"
#include "level/level_check.h"
#include "level/map.h"
#include "render/block_image.h"
#include "render/connections.h"
#include "render/renderer.h"
#include "tiles/tileset.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>

namespace {

// Every cell has tiles in all layers; one cell in four holds an object of some kind; the
// start, switch and wall target frames are all set.
struct BusyLevel
{
    TRenderer renderer;
    // Must stay declared before the map: members are built in declaration order, and the map's
    // initialiser takes this view state. Destruction runs the other way, so the view state also
    // outlives the map.
    TMapViewState view;
    std::unique_ptr<TMap> map = std::make_unique<TMap>(view);
    TTileset tileset;

    BusyLevel()
    {
        // A colour gradient stands in for tile art. The first component is x cut to eight bits, so
        // it starts again at column 256: x = 300 gives 44.
        tileset.Image = TBitmap32(320, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                tileset.Image.SetPixel(
                    x, y, RGBPixel(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 99));
        map->ClearLevel();
        // The cells are filled in a separate copy of the cleared grid and reach the map in one
        // ReplaceLevel call below, not as thousands of single edits.
        auto layout = std::make_unique<TCellGrid>(map->Cells());
        // The fixed seed gives every benchmark here the same level. Each draw shifts all later
        // ones, so adding or removing a call to random() changes the whole level and makes earlier
        // timings incomparable.
        std::mt19937 random(7);
        for (int x = 0; x < MapWidth; ++x)
            for (int y = 0; y < MapHeight; ++y) {
                TMapCell& cell =
                    (*layout)[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                cell.Background = static_cast<std::uint8_t>(random() % 240);
                cell.Foreground = random() % 2 ? static_cast<std::uint8_t>(random() % 240) : NoTile;
                cell.Hidden = static_cast<std::uint8_t>(random() % 240);
                // Function codes run from 0 to 365 and links from 0 to 2. Cells not chosen keep
                // the values ClearLevel left.
                if (random() % 4 == 0) {
                    cell.FunctionCode = static_cast<std::uint16_t>(random() % 366);
                    cell.Link = static_cast<std::uint8_t>(random() % 3);
                }
            }
        TLevelRecords records = map->Records();
        // Group n gets the numbers 10n, 5, 10n + 3 and 8. For n = 4 that is 40, 5 to 43, 8, and
        // the next group starts at 50, so neighbouring frames stay apart.
        for (std::size_t n = 0; n < records.SwitchGroups.size(); ++n)
            records.SwitchGroups[n] = TSwitchGroup{1,  {},
                                                   {}, static_cast<std::uint16_t>(n * 10),
                                                   5,  static_cast<std::uint16_t>(n * 10 + 3),
                                                   8};
        // Both wall tables need at least 25 entries. The last one, n = 24, spans columns 216 to
        // 218, still inside the 240 columns of the map. Insert walls use rows 20 to 22 and remove
        // walls rows 40 to 41, so the two kinds do not cover each other.
        for (std::size_t n = 0; n < 25; ++n) {
            records.InsertWalls[n] = TWallTrigger{
                0, 0, static_cast<std::uint16_t>(n * 9), 20, static_cast<std::uint16_t>(n * 9 + 2),
                22};
            records.RemoveWalls[n] = TWallTrigger{
                0, 0, static_cast<std::uint16_t>(n * 9), 40, static_cast<std::uint16_t>(n * 9 + 2),
                41};
        }
        map->ReplaceLevel(*layout, records, -1);
    }
};

void FullRender(benchmark::State& state)
{
    BusyLevel level;
    // 240 x 60 cells at 32 pixels each, the whole level at full size. The bitmap is allocated
    // once, outside the timed loop.
    TBitmap32 picture(7680, 1920);
    for (auto _ : state) {
        level.renderer.DrawMap(picture, LevelScene(*level.map, &level.tileset), {0, 0, 240, 60},
                               TDrawOptions{});
        benchmark::DoNotOptimize(picture.Data());
    }
}
BENCHMARK(FullRender)->Unit(benchmark::kMillisecond);

void FullRenderWithConnections(benchmark::State& state)
{
    BusyLevel level;
    TBitmap32 picture(7680, 1920);
    TDrawOptions show;
    show.Connections = true;
    for (auto _ : state) {
        level.renderer.DrawMap(picture, LevelScene(*level.map, &level.tileset), {0, 0, 240, 60},
                               show);
        benchmark::DoNotOptimize(picture.Data());
    }
    const auto connections = LevelConnections(level.map->Cells(), level.map->Records());
    double length = 0;
    for (const TConnection& each : connections)
        length += std::hypot(each.ToX - each.FromX, each.ToY - each.FromY);
    state.counters["lines"] = static_cast<double>(connections.size());
    state.counters["pixels"] = length;
}
BENCHMARK(FullRenderWithConnections)->Unit(benchmark::kMillisecond);

// The changed cells a compare view outlines: none, or every cell of the level (all 600 in the
// view among them), as when a level is compared with another.
std::vector<TCellPoint> MarkedCells(std::int64_t marked)
{
    std::vector<TCellPoint> cells;
    // The argument is a switch, not a count: 1 marks all 14,400 cells, not a single one.
    if (marked > 0)
        for (int y = 0; y < MapHeight; ++y)
            for (int x = 0; x < MapWidth; ++x)
                cells.push_back({x, y});
    return cells;
}

void IncrementalOneCellEdit(benchmark::State& state)
{
    BusyLevel level;
    TBitmap32 view(32 * 30, 32 * 20);
    // The scene holds only a pointer to this list, so the list has to live as long as the scene is
    // drawn.
    const std::vector<TCellPoint> marks = MarkedCells(state.range(0));
    TMapScene scene = LevelScene(*level.map, &level.tileset);
    scene.Marked = &marks;
    // The first draw fills the view outside the timing. The loop then measures only what an edit
    // adds to a picture that is already up to date.
    level.renderer.DrawMapIncremental(view, scene, {50, 10, 30, 20}, TDrawOptions{}, level.view);
    std::uint8_t tile = 0;
    for (auto _ : state) {
        // Cell 60, 20 lies inside the visible area of columns 50 to 79 and rows 10 to 29, so the
        // edit has to show. The tile number changes on each pass and wraps from 255 to 0. The map
        // was built on the same view state that the renderer is given next, and the time covers
        // both the edit and the redraw.
        level.map->PaintArea(60, 20, 1, 1, TLayer::Background, tile++);
        level.renderer.DrawMapIncremental(view, scene, {50, 10, 30, 20}, TDrawOptions{},
                                          level.view);
    }
}
BENCHMARK(IncrementalOneCellEdit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void ScrollOneColumn(benchmark::State& state)
{
    BusyLevel level;
    TBitmap32 view(32 * 30, 32 * 20);
    const std::vector<TCellPoint> marks = MarkedCells(state.range(0));
    TMapScene scene = LevelScene(*level.map, &level.tileset);
    scene.Marked = &marks;
    // Draws the starting position untimed, so that the first pass of the loop is already a scroll
    // by one column.
    level.renderer.DrawMapIncremental(view, scene, {50, 10, 30, 20}, TDrawOptions{}, level.view);
    int x = 50;
    for (auto _ : state) {
        // Going back and forth between 50 and 51 makes every pass a move of exactly one column and
        // never reaches the edge of the level.
        x = x == 50 ? 51 : 50;
        level.renderer.DrawMapIncremental(view, scene, {x, 10, 30, 20}, TDrawOptions{}, level.view);
    }
}
BENCHMARK(ScrollOneColumn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void FullMiniMap(benchmark::State& state)
{
    BusyLevel level;
    // One pixel for each cell of the level.
    TBitmap32 minimap(240, 60);
    for (auto _ : state) {
        level.renderer.DrawMiniMap(minimap, level.map->Cells(), 240, 60, nullptr);
        benchmark::DoNotOptimize(minimap.Data());
    }
}
BENCHMARK(FullMiniMap)->Unit(benchmark::kMicrosecond);

void SaveMapImage(benchmark::State& state)
{
    BusyLevel level;
    const std::string path =
        (std::filesystem::temp_directory_path() / "zarbo-bench-map.bmp").string();
    // Each pass writes the same path again, so the time includes the file output, and only one
    // file is left to remove afterwards.
    for (auto _ : state)
        level.renderer.SaveMapImage(path, *level.map, &level.tileset, TDrawOptions{});
    std::filesystem::remove(path);
}
BENCHMARK(SaveMapImage)->Unit(benchmark::kMillisecond);

} // namespace

// The palette after a selection change: the 256 x 256 picture filled and redrawn.
void PaletteRedraw(benchmark::State& state)
{
    BusyLevel level;
    TBitmap32 image(256, 256);
    int tile = 0;
    for (auto _ : state) {
        // The selected tile moves on with each pass, from 0 to 239 and round again, so no two
        // redraws in a row have the same selection.
        DrawTilePalette(image, level.tileset.Image, tile++ % 240);
        benchmark::DoNotOptimize(image.Row(0));
    }
}
BENCHMARK(PaletteRedraw)->Unit(benchmark::kMicrosecond);

// An 8 x 8 block of the busy level, all layers and objects, as the preview draws it.
void BlockPreviewRedraw(benchmark::State& state)
{
    BusyLevel level;
    auto block = std::make_unique<TBlock>();
    // Copied once before the loop: the benchmark times the drawing of the block, not the copying.
    level.map->CopyBlock(10, 10, 8, 8, TLayer::Background, true, *block);
    TBitmap32 image(256, 256);
    for (auto _ : state) {
        // The six flags are matched to the fields of TDrawOptions by position, so reordering those
        // fields would silently change what is measured.
        DrawBlockPreview(image, level.renderer, *block, LevelScene(*level.map, &level.tileset),
                         TDrawOptions{true, true, true, true, false, false});
        benchmark::DoNotOptimize(image.Row(0));
    }
}
BENCHMARK(BlockPreviewRedraw)->Unit(benchmark::kMicrosecond);

// A whole-level block through the clipboard codec, out and back in.
void ClipboardCopyAndPaste(benchmark::State& state)
{
    BusyLevel level;
    auto block = std::make_unique<TBlock>();
    level.map->CopyBlock(0, 0, MapWidth, MapHeight, TLayer::Background, true, *block);
    auto pasted = std::make_unique<TBlock>();
    for (auto _ : state) {
        // A new payload string is built on every pass, so its allocation is part of the measured
        // time. Decoding always goes into the same block.
        const std::string payload = EncodeBlockPayload(*block);
        benchmark::DoNotOptimize(DecodeBlockPayload(payload.data(), payload.size(), *pasted));
    }
}
BENCHMARK(ClipboardCopyAndPaste)->Unit(benchmark::kMicrosecond);

// Every list of the object panel with all tables full: the texts the panel hands its lists.
void ObjectListsRebuild(benchmark::State& state)
{
    auto records = std::make_unique<TLevelRecords>();
    for (std::size_t t = 0; t < records->MonsterTriggers.size(); ++t)
        for (std::size_t i = 0; i < 8; ++i) {
            records->MonsterTriggers[t].MonsterType[i] = static_cast<std::uint16_t>(i % 10);
            // Gives each monster a position number of its own: trigger 2 gets 16 to 23, trigger 3
            // starts at 24.
            records->MonsterTriggers[t].MonsterPos[i] = static_cast<std::uint16_t>(t * 8 + i);
        }
    for (auto& type : records->MonsterTypes)
        type.SpriteSet = 3;
    for (auto& group : records->SwitchGroups)
        group = {1, {1, 2, 3, 4}, {1, 1, 1, 1}, 5, 5, 9, 9};
    for (auto& wall : records->InsertWalls)
        wall = {1, 7, 3, 3, 8, 8};
    records->RemoveWalls = records->InsertWalls;
    for (auto& message : records->Messages)
        message.X = 4;
    // No game is opened, so the lists that take an archive are built from an empty one.
    TArchive archive;
    auto cells = std::make_unique<TCellGrid>();
    for (auto _ : state) {
        // The sum has no meaning of its own. It makes every list's result count towards a value
        // that is kept, so the compiler cannot drop any of the calls.
        std::size_t total =
            MonsterTriggerEntries(*records).size() + MonsterTypeEntries(*records, archive).size() +
            TeleportEntries(*records).size() + SwitchGroupEntries(*records).size() +
            WallTriggerEntries(records->InsertWalls).size() +
            WallTriggerEntries(records->RemoveWalls).size() + MessageEntries(*records).size() +
            MonsterListEntries(*records, 0, archive).size() +
            SwitchEntries(*records, *cells, 0).size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(ObjectListsRebuild)->Unit(benchmark::kMicrosecond);

void LevelCheck(benchmark::State& state)
{
    BusyLevel level;
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckLevel(*level.map));
    // The level does not change in the loop, so one more check after the timing gives the number
    // of findings without adding to the measured time.
    state.counters["findings"] = static_cast<double>(CheckLevel(*level.map).size());
}
BENCHMARK(LevelCheck)->Unit(benchmark::kMicrosecond);
