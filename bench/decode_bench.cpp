// Decoding a full 320 x 200 tileset, from memory and from an archive on disk.

#include "game/archive.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

// Stored image data like a real tileset: runs of flat colour mixed with single pixels, high
// palette indexes stored as runs of one.
std::vector<std::uint8_t> TypicalTilesetData()
{
    // The header stays all zeros, and the encoded pixels are appended straight after it.
    std::vector<std::uint8_t> data(TilesetHeaderBytes, 0);
    // The fixed seed makes every call return the same bytes, so both benchmarks decode identical
    // data and runs can be compared.
    std::mt19937 random(1);
    int pixels = 0;
    // The last run may overshoot: 63,999 pixels plus a run of 20 gives 64,019. The data therefore
    // covers at least the 320 x 200 image and is never short.
    while (pixels < 64000) {
        const int index = static_cast<int>(random() % 256);
        if (random() % 3 == 0) {
            const int run = 1 + static_cast<int>(random() % 20);
            // A run is a count byte of 192 plus its length, then the colour: five pixels of colour
            // 7 become 197, 7.
            data.push_back(static_cast<std::uint8_t>(192 + run));
            data.push_back(static_cast<std::uint8_t>(index));
            pixels += run;
        } else if (index >= 192) {
            // An index of 192 or more would read as a count byte, so colour 200 is stored as 193,
            // 200.
            data.push_back(193);
            data.push_back(static_cast<std::uint8_t>(index));
            ++pixels;
        } else {
            data.push_back(static_cast<std::uint8_t>(index));
            ++pixels;
        }
    }
    return data;
}

void DecodeFromMemory(benchmark::State& state)
{
    const auto data = TypicalTilesetData();
    const TPalette palette = TArchive::BlackPalette();
    TBitmap32 bitmap(TilesetImageWidth, TilesetImageHeight);
    for (auto _ : state) {
        DecodeRunLengthImage(data.data(), data.size(), palette, bitmap);
        benchmark::DoNotOptimize(bitmap.Data());
    }
    state.counters["stored_bytes"] = static_cast<double>(data.size());
}
BENCHMARK(DecodeFromMemory)->Unit(benchmark::kMicrosecond);

void DecodeTilesetFromArchive(benchmark::State& state)
{
    const auto data = TypicalTilesetData();
    const auto path = std::filesystem::temp_directory_path() / "zarbo-decode-bench.dat";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the archive uses it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));

    TArchive archive;
    archive.ArchivePath = path.string();
    archive.Tilesets.push_back({"Bench", 0, static_cast<std::int32_t>(data.size())});
    TBitmap32 bitmap;
    for (auto _ : state) {
        archive.DecodeTileset(bitmap, 0);
        benchmark::DoNotOptimize(bitmap.Data());
    }
    std::filesystem::remove(path);
}
BENCHMARK(DecodeTilesetFromArchive)->Unit(benchmark::kMicrosecond);

} // namespace
