#include "level/level_check.h"
#include "level/map.h"

#include <array>

void TMap::UpdateStatistics()
{
    // Runs after every undo and every filling operation, over the whole level: one pass through
    // the cells as they lie in memory. Every counted code lies below the monster triggers, so
    // the common cells (no code, or codes past the monsters) are settled by one comparison.
    constexpr std::uint16_t firstMonster = CodeBase(ckMonster);
    constexpr std::uint16_t pastMonsters = CodeBase(ckMonsterTrigger);
    Stats = TStats{};
    std::array<std::int32_t, LastTreasureCode + 1> treasures{};
    for (int x = 0; x < Width; ++x) {
        const TMapCell* cell = cells_[static_cast<std::size_t>(x)].data();
        for (const TMapCell* end = cell + Height; cell != end; ++cell) {
            const std::uint16_t code = cell->FunctionCode;
            if (code >= pastMonsters)
                continue;
            if (code <= LastTreasureCode)
                ++treasures[code];
            else if (code == HealingPotionCode)
                ++Stats.HealingPotions;
            else if (code == CrystalCode)
                ++Stats.Crystals;
            else if (code == SilverKeyCode)
                ++Stats.SilverKeys;
            else if (code == GoldKeyCode)
                ++Stats.GoldKeys;
            else if (code >= firstMonster)
                ++Stats.Monsters;
        }
    }
    for (std::uint16_t code = 0; code <= LastTreasureCode; ++code) {
        Stats.Treasures += treasures[code];
        for (const TItemInfo& item : ItemInfo)
            if (item.Code == code)
                Stats.Points += treasures[code] * item.Points;
    }
    if (listener_)
        listener_->StatisticsChanged(Stats);
}

std::string TMap::CheckErrors() const
{
    return ErrorReport(CheckLevel(*this));
}
