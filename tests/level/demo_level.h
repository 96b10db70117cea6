#pragma once

#include "cli/demo_game.h"
#include "game/archive.h"
#include "game/settings.h"
#include "level/map.h"
#include "render/map_view_state.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"
#include "tiles/tileset.h"

#include <memory>
#include <string>

// A level of the demo game loaded as the editor loads it, with its tileset selected: the
// busiest real levels there are, for tests that need objects of every kind.
struct DemoLevel
{
    static constexpr int CastleGate = 0;
    static constexpr int GreatHall = 1;
    static constexpr int TowerTop = 2;

    TempFolder folder;
    TSettings settings;
    TArchive archive;
    TTileset tileset;
    TMapViewState changes;
    std::unique_ptr<TMap> map = std::make_unique<TMap>(changes);

    explicit DemoLevel(int level)
    {
        MakeDemoGame(folder.Path(), folder.Path());
        NoGuiState windows;
        settings.LoadSettings(folder.Path(), windows);
        IgnoredMessages messages;
        archive.OpenArchive(settings, messages);
        tileset.Init(archive, settings.ProgramFolder);
        map->SetTileset(&tileset);
        map->LoadFromArchive(level, archive);
        tileset.SelectTileset(archive.Levels[static_cast<std::size_t>(level)].Tileset);
    }
    // The level as a map file holds it: every cell and every table byte.
    std::string Bytes() const { return map->ExportToBytes(tileset); }
};

// Where two map files' bytes first differ, said as a reader of the level would: the record or
// the cell. Empty when they are equal.
inline std::string FirstDifference(const std::string& a, const std::string& b)
{
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (mismatch.first == a.end() && mismatch.second == b.end())
        return {};
    const auto offset = static_cast<std::size_t>(mismatch.first - a.begin());
    if (offset < 4)
        return "the header";
    if (offset < 4 + sizeof(TLevelRecords))
        return "the tables at record byte " + std::to_string(offset - 4);
    const std::size_t cell = (offset - 4 - sizeof(TLevelRecords)) / sizeof(TMapCell);
    return "cell " + std::to_string(cell / MapHeight) + "," + std::to_string(cell % MapHeight);
}
