// Map files as zarbo-cli diff and textconv read them, from anywhere (git hands them over). The
// input is cut into two pieces, each written into an empty level at the place its first three
// bytes name: a short input reaches any table or cell, and the rest of each level stays empty,
// as most of a real one is. The two levels are compared, and one with itself. The
// tables are described by the same code textconv's description uses; describing every cell
// of a whole level, and merging (which checks four whole levels), take ten to a hundred times
// longer than a run here and are left to the tests.
#include "fuzz_support.h"
#include "level/level_diff.h"
#include "level/map.h"

#include <array>
#include <cstring>
#include <memory>

namespace {

// A level as a map file holds it after its four-byte header, byte for byte.
struct TLevelBytes
{
    TLevelRecords Records;
    TCellGrid Cells;
};
static_assert(sizeof(TLevelBytes) == MapFileSize - 4);

TLevelBytes EmptyLevel()
{
    TMap map;
    map.ClearLevel();
    TLevelBytes level;
    TMap::ReadMapFile(map.ExportToBytes(TTileset()), "empty.zmm", level.Cells, level.Records);
    return level;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto empty = std::make_unique<TLevelBytes>(EmptyLevel());
    static const auto levels =
        std::make_unique<std::array<TLevelBytes, 2>>(std::array<TLevelBytes, 2>{*empty, *empty});
    // What the last run wrote into each level, put back as the empty level has it: cheaper than
    // copying two whole levels every run.
    static std::array<std::pair<std::size_t, std::size_t>, 2> written{};
    const std::string_view input = AsText(data, size);
    for (std::size_t i = 0; i < levels->size(); ++i) {
        TLevelBytes& level = (*levels)[i];
        auto* bytes = reinterpret_cast<char*>(&level);
        std::memcpy(bytes + written[i].first,
                    reinterpret_cast<const char*>(empty.get()) + written[i].first,
                    written[i].second);
        written[i] = {0, 0};
        std::string_view piece =
            input.substr(std::min(input.size(), i * input.size() / 2), input.size() / 2 + 1);
        if (piece.size() < 3)
            continue;
        std::size_t place = (static_cast<std::size_t>(static_cast<std::uint8_t>(piece[0])) |
                             static_cast<std::size_t>(static_cast<std::uint8_t>(piece[1])) << 8 |
                             static_cast<std::size_t>(static_cast<std::uint8_t>(piece[2])) << 16) %
                            MapFileSize;
        // At most 512 bytes a level: enough for any table entry or a run of cells, and the diff
        // of two levels changed all over would spend a run's time writing its text.
        piece = piece.substr(3, 512);
        if (place < 4) { // the header, which a level's comparison never reads
            piece.remove_prefix(std::min(piece.size(), 4 - place));
            place = 4;
        }
        written[i] = {place - 4, std::min(piece.size(), MapFileSize - place)};
        std::memcpy(bytes + written[i].first, piece.data(), written[i].second);
    }
    auto version = [&](std::size_t i) {
        return TLevelVersion{(*levels)[i].Cells, (*levels)[i].Records};
    };
    DiffSummary(DiffLevels(version(0), version(1)));
    if (!DiffLevels(version(1), version(1)).empty())
        std::abort();
    return 0;
}
