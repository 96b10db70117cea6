/*
 * Words the questions put to the user before a level overwrites a slot of the archive. Two of them
 * return nothing when there is no need to ask; the slot-changed question always returns text, so
 * its caller must find out first whether it applies. Slots are looked up with at(), so a level
 * number outside the archive throws instead of reading past the table.
 */
#include "editor/saving.h"

#include "game/archive.h"

namespace {

// An index outside the archive's tilesets, -1 included, is named as a custom image, so callers
// need no check.
std::string TilesetName(const TArchive& archive, int tileset)
{
    return tileset >= 0 && tileset < archive.TilesetCount()
               ? archive.Tilesets[static_cast<std::size_t>(tileset)].Name
               : "Custom image";
}

} // namespace

std::optional<std::string> TilesetMismatchQuestion(const TArchive& archive, int level,
                                                   int currentTileset)
{
    const TLevelInfo& slot = archive.Levels.at(static_cast<std::size_t>(level));
    if (slot.Tileset == currentTileset)
        return std::nullopt;
    return "The current tileset (" + TilesetName(archive, currentTileset) +
           ") does not match with the tileset assigned to level " + slot.Name + " (" +
           TilesetName(archive, slot.Tileset) + ").\rDo you want to save the map anyway?";
}

std::string SlotChangedQuestion(const TArchive& archive, int level)
{
    return "Level " + archive.Levels.at(static_cast<std::size_t>(level)).Name +
           " was changed in the game data since you opened it (by another program, or by a copy "
           "or swap of levels).\r"
           "Overwrite it with this version, reload it from the game data (your edits are "
           "lost), or cancel?";
}

std::optional<std::string> ReplaceSlotQuestion(const TArchive& archive, int level, int fromLevel)
{
    // Compared before the lookup, so saving a level into its own slot never touches the archive.
    if (level == fromLevel)
        return std::nullopt;
    return "Level " + std::to_string(level) + " \"" +
           archive.Levels.at(static_cast<std::size_t>(level)).Name +
           "\" is replaced by this level.\rIts present content is kept in the save history, "
           "where Restore from history takes it back.\rReplace it?";
}
