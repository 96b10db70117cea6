#pragma once

#include "level/map_records.h"

#include <cstdint>
#include <string>

// The words the level's diffs, messages and undo steps name its parts with, so that the editor,
// the command line and scripts say the same.

// A function code's name: "Gold key", "Teleport 3", "(none)".
std::string CodeName(std::uint16_t code);

// "background", "foreground", "hidden".
std::string LayerName(TLayer layer);

// An object as placing it names it: "ruby", "teleport 3 start", "switch group 2 switch (up)",
// "monster of type 4 on trigger 1", "message 2".
std::string PlacedObjectName(TCodeKind kind, int index, int link);

// A kind of object in the singular: "item", "teleport", "insert-wall trigger".
std::string ObjectKindName(TCodeKind kind);
