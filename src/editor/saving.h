#pragma once

#include <optional>
#include <string>

class TArchive;

// What the editor asks before a level is written into the archive.

// The question when the tileset shown (currentTileset, -1 for a custom image) is not the one
// the archive gives the slot; none when they match.
std::optional<std::string> TilesetMismatchQuestion(const TArchive& archive, int level,
                                                   int currentTileset);
// The question before a level is saved into another slot than its own (level), which it
// replaces: none for the slot it came from.
std::optional<std::string> ReplaceSlotQuestion(const TArchive& archive, int level, int fromLevel);
// The question when another program changed the slot since the editor loaded or saved it.
std::string SlotChangedQuestion(const TArchive& archive, int level);
