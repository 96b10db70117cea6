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
    stats_ = TStats{};
    std::array<std::int32_t, LastTreasureCode + 1> treasures{};
    for (int x = 0; x < width_; ++x) {
        const TMapCell* cell = cells_[static_cast<std::size_t>(x)].data();
        for (const TMapCell* end = cell + height_; cell != end; ++cell) {
            const std::uint16_t code = cell->FunctionCode;
            if (code >= pastMonsters)
                continue;
            if (code <= LastTreasureCode)
                ++treasures[code];
            else if (code == HealingPotionCode)
                ++stats_.HealingPotions;
            else if (code == CrystalCode)
                ++stats_.Crystals;
            else if (code == SilverKeyCode)
                ++stats_.SilverKeys;
            else if (code == GoldKeyCode)
                ++stats_.GoldKeys;
            else if (code >= firstMonster)
                ++stats_.Monsters;
        }
    }
    for (std::uint16_t code = 0; code <= LastTreasureCode; ++code) {
        stats_.Treasures += treasures[code];
        for (const TItemInfo& item : ItemInfo)
            if (item.Code == code)
                stats_.Points += treasures[code] * item.Points;
    }
    if (listener_)
        listener_->StatisticsChanged(stats_);
}

std::string TMap::CheckErrors() const
{
    return ErrorReport(CheckLevel(*this));
}
