#pragma once

#include "level/map_records.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Levels read whole to be compared or printed: one level of an archive, a map file, or every
// level of an archive; then written as the diff's text or as the text git shows for a file.
class TArchive;

struct TLevelCopy
{
    std::string Label; // "level 3 (Tower Top)", or the map file's name
    int Tileset = 0;
    std::unique_ptr<TCellGrid> Cells = std::make_unique<TCellGrid>();
    TLevelRecords Records{};
};
using TLevelCopies = std::vector<TLevelCopy>;

TLevelCopy CopyOfLevel(TArchive& archive, int level);
TLevelCopies CopiesOfArchive(TArchive& archive);
// A map file's bytes.
TLevelCopy CopyOfMapFile(std::string_view bytes, const std::string& name);

// What changed from each level of before to the one in the same place of after, a level's
// records indented under its label, or with stat one line a level; the levels only one side
// has are named. Returns whether anything differs.
bool WriteDiff(const TLevelCopies& before, const TLevelCopies& after, bool stat, std::ostream& out);
// The same as one JSON document: for each level that differs its label, summary and records
// (kind and text, and the cells a record covers), then the levels only one side has.
bool WriteDiffJson(const TLevelCopies& before, const TLevelCopies& after, std::ostream& out);

// Every level as the lines of DescribeLevel under a line with its label and tileset; with
// several levels each line starts with its level's number, so a change shows where it is.
void WriteDescription(const TLevelCopies& levels, std::ostream& out);
