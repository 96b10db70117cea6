/*
 * Formats animation entries, moves their tile ranges and turns tileset pixels into tile numbers.
 */
#include "editor/level_properties.h"

#include <algorithm>

std::string AnimationEntryText(int entry, const TAnimation& animation)
{
    const int count = animation.LastTile - animation.FirstTile + 1;
    std::string text = "Entry " + std::to_string(entry);
    if (count == 1)
        return text;
    static constexpr char Letters[] = {'-', 'A', 'R', '*'};
    return text + " (" + std::to_string(count) + " " +
           Letters[std::min<int>(animation.AnimType, 3)] + ")";
}

TAnimation WithFirstTile(TAnimation animation, int first)
{
    const int delta = first - animation.FirstTile;
    animation.FirstTile = static_cast<std::uint8_t>(animation.FirstTile + delta);
    animation.LastTile = static_cast<std::uint8_t>(animation.LastTile + delta);
    return animation;
}

TAnimation WithLastTile(TAnimation animation, int last)
{
    // The cast comes before the comparison, so 256 becomes 0 and is then raised to FirstTile.
    const auto value = static_cast<std::uint8_t>(last);
    animation.LastTile = std::max(value, animation.FirstTile);
    return animation;
}

int TilesetPickerTileAt(int x, int y)
{
    // Pixel (40, 20) is column 2 of row 1, tile 22; column 16 of row 12 reaches 256 and wraps to
    // 0.
    return (x / 16 + y / 16 * 20) % 256;
}
