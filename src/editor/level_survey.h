#pragma once

#include "gfx/bitmap.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TArchive;
class TRenderer;

// One slot of the game as the level browser shows it: its number, name and tileset (from the
// version profile), and once the slot is read, a picture of the whole level and its check.
struct TLevelCard
{
    int Level = 0;
    std::string Name;
    int Tileset = 0;
    std::string TilesetName;
    bool Read = false; // the slot was read since the survey began
    std::uint64_t Digest = 0;
    int Errors = 0, Warnings = 0;
    std::shared_ptr<const TBitmap32> Picture; // none until first drawn
};

// Whether a card is among those a filter names: its name, tileset or number holds the text,
// whatever the case. An empty filter names all.
bool CardMatches(const TLevelCard& card, const std::string& filter);

// What the level browser knows of the game's slots, read one slot at a time so that the window
// answers between them. A slot's picture and check counts are kept by its bytes (their digest)
// and its tileset: a slot is drawn again only when one of them changed, and a survey over an
// unchanged game draws nothing.
class TLevelSurvey
{
public:
    // A picture is this wide and a quarter as high: a pixel a cell.
    static constexpr int PictureWidth = 240;

    // Lists the archive's slots and starts reading them anew; what a card showed stays until
    // its slot is read again.
    void Begin(const TArchive& archive);
    // Reads the next slot, drawing its picture and checking it unless the cache has them;
    // false once every slot is read.
    bool Step(TArchive& archive, const TRenderer& renderer);
    bool Done() const { return next_ >= cards_.size(); }
    // The card Step read last; -1 before the first.
    int LastRead() const { return static_cast<int>(next_) - 1; }
    const std::vector<TLevelCard>& Cards() const { return cards_; }
    // Another game: nothing cached is of any use.
    void Forget();
    // How many pictures were drawn since the start: what the cache saved shows here.
    int PicturesDrawn() const { return drawn_; }

private:
    struct TCached
    {
        std::shared_ptr<const TBitmap32> Picture;
        int Errors = 0, Warnings = 0;
    };
    const TBitmap32* TilesetImage(TArchive& archive, int tileset);
    // Once every slot is read: what no card shows any more goes.
    void DropUnused();

    std::vector<TLevelCard> cards_;
    std::size_t next_ = 0;
    std::map<std::pair<std::uint64_t, int>, TCached> cache_; // by digest and tileset
    std::map<int, TBitmap32> tilesets_;                      // decoded once
    int drawn_ = 0;
};
