// A tile remap table from anywhere (zarbo-cli remap reads one from a file): it parses or says
// which line is wrong, and what it parses renumbers every tile of a level by the table.
#include "fuzz_support.h"
#include "level/find_replace.h"
#include "level/map.h"

#include <memory>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto map = [] {
        auto level = std::make_unique<TMap>();
        level->ClearLevel();
        {
            TEditStep step(*level, "Seed");
            for (int x = 0; x < MapWidth; ++x)
                for (int y = 0; y < MapHeight; ++y)
                    level->SetTile(x, y, static_cast<TLayer>((x + y) % LayerCount),
                                   static_cast<std::uint8_t>(x + y));
        }
        level->ResetHistory();
        return level;
    }();
    TTileRemap remap;
    try {
        remap = ParseRemapTable(std::string(AsText(data, size)));
    } catch (const std::invalid_argument& error) {
        if (std::string(error.what()).rfind("line ", 0) != 0)
            std::abort(); // every refusal names its line
        return 0;
    }
    const TMapCell before = map->Cell(17, 3);
    RemapInMap(*map, remap);
    if (map->Cell(17, 3).Tile(TLayer::Background) != remap[before.Background])
        std::abort();
    if (map->CanUndo()) // a table that moves nothing makes no step
        map->Undo();
    if (map->Cell(17, 3) != before || map->CanUndo())
        std::abort();
    return 0;
}
