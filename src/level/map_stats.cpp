#include "level/level_check.h"
#include "level/map.h"

void TMap::UpdateStatistics()
{
    Stats = TStats{};
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const std::uint16_t code = Cell(x, y).FunctionCode;
            if (code <= LastTreasureCode) {
                ++Stats.Treasures;
                for (const TItemInfo& item : ItemInfo)
                    if (item.Code == code)
                        Stats.Points += item.Points;
            } else if (code == HealingPotionCode) {
                ++Stats.HealingPotions;
            } else if (code == CrystalCode) {
                ++Stats.Crystals;
            } else if (code == SilverKeyCode) {
                ++Stats.SilverKeys;
            } else if (code == GoldKeyCode) {
                ++Stats.GoldKeys;
            } else if (ClassifyCode(code).Kind == ckMonster) {
                ++Stats.Monsters;
            }
        }
    }
    if (listener_)
        listener_->StatisticsChanged(Stats);
}

std::string TMap::CheckErrors() const
{
    return ErrorReport(CheckLevel(*this));
}
