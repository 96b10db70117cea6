#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class TArchive;
class TSaveHistory;

// Whole levels moved between slots of the archive: a level copied into another slot, two
// levels swapped. The slots' bytes move as they are, all thirteen sections; the levels'
// names and tilesets belong to the slots (the version profile gives them) and stay.
//
// Each writes all or nothing in one update under the archive's lock, and keeps a version of
// every slot it replaces in the save history (when one is given), so restoring from history
// takes it back.

// A slot as the caller read it: the operation is refused (ESlotChangedOnDisk, nothing written)
// when the slot no longer holds those bytes.
struct TSlotRead
{
    int Level = 0;
    std::uint64_t Digest = 0;
};

// A copy or swap that cannot be made as asked: a slot the archive does not have, a level onto
// itself. Nothing was written.
class ESlotOperation : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// Level from's bytes into slot to, which is replaced.
void CopyLevel(TArchive& archive, TSaveHistory* history, int from, int to,
               const std::vector<TSlotRead>& expected = {});
// The bytes of slots a and b exchanged.
void SwapLevels(TArchive& archive, TSaveHistory* history, int a, int b,
                const std::vector<TSlotRead>& expected = {});

// Whether the game draws slots a and b with different tilesets: a level moved between them is
// drawn with another tileset than the one it was made for, which "Save map" asks about too.
bool TilesetsDiffer(const TArchive& archive, int a, int b);
