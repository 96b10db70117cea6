/*
 * Reads the game's slots one by one into cards and keeps their pictures and check counts in a
 * cache. Begin lists the cards and rewinds next_; each Step then reads one slot, looks up its
 * digest and tileset in the cache, and decodes, draws and checks it only on a miss. The Step that
 * reads the last slot also clears out cache entries that no card uses.
 */
#include "editor/level_survey.h"

#include "game/archive.h"
#include "level/level_check.h"
#include "level/map.h"
#include "level/slot_bytes.h"
#include "render/level_thumbnail.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lowered(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

bool CardMatches(const TLevelCard& card, const std::string& filter)
{
    if (filter.empty())
        return true;
    const std::string wanted = Lowered(filter);
    // Names match on a part, the number only as a whole: by number, "1" finds level 1 but not
    // level 10.
    return Lowered(card.Name).find(wanted) != std::string::npos ||
           Lowered(card.TilesetName).find(wanted) != std::string::npos ||
           std::to_string(card.Level) == wanted;
}

void TLevelSurvey::Begin(const TArchive& archive)
{
    std::vector<TLevelCard> cards;
    for (int level = 0; level < archive.LevelCount(); ++level) {
        const TLevelInfo& info = archive.Levels[static_cast<std::size_t>(level)];
        TLevelCard card;
        if (static_cast<std::size_t>(level) < cards_.size())
            card = cards_[static_cast<std::size_t>(level)]; // shown until read again
        card.Level = level;
        card.Name = info.Name;
        card.Tileset = info.Tileset;
        // A tileset number outside the archive still gets a readable name, and TilesetImage
        // returns null for it.
        card.TilesetName = info.Tileset >= 0 && info.Tileset < archive.TilesetCount()
                               ? archive.Tilesets[static_cast<std::size_t>(info.Tileset)].Name
                               : "Tileset " + std::to_string(info.Tileset);
        card.Read = false;
        cards.push_back(std::move(card));
    }
    cards_ = std::move(cards);
    next_ = 0;
}

const TBitmap32* TLevelSurvey::TilesetImage(TArchive& archive, int tileset)
{
    if (tileset < 0 || tileset >= archive.TilesetCount())
        return nullptr; // drawn in the minimap's colours
    auto found = tilesets_.find(tileset);
    if (found == tilesets_.end()) {
        TBitmap32 image;
        archive.DecodeTileset(image, tileset);
        // Map nodes do not move on later insertions, so the returned pointer holds until Forget
        // clears tilesets_.
        found = tilesets_.emplace(tileset, std::move(image)).first;
    }
    return &found->second;
}

bool TLevelSurvey::Step(TArchive& archive, const TRenderer& renderer)
{
    if (Done())
        return false;
    TLevelCard& card = cards_[next_++];
    TSlotBytes slot;
    {
        TArchiveBatch batch(archive, amReadOnly);
        slot = ReadSlot(archive, card.Level);
    }
    card.Digest = DigestOf(slot);
    card.Read = true;
    // The tileset is part of the key because the same slot bytes look different when drawn with
    // other tiles.
    const auto key = std::make_pair(card.Digest, card.Tileset);
    auto cached = cache_.find(key);
    if (cached == cache_.end()) {
        auto cells = std::make_unique<TCellGrid>();
        TLevelRecords records{};
        TMap::DecodeSlot(slot, *cells, records);
        TCached made;
        made.Picture = std::make_shared<const TBitmap32>(
            LevelThumbnail(renderer, *cells, TilesetImage(archive, card.Tileset), PictureWidth));
        for (const TLevelFinding& finding : CheckLevel(*cells, records))
            ++(finding.Grade == TFindingGrade::Error ? made.Errors : made.Warnings);
        ++drawn_;
        cached = cache_.emplace(key, std::move(made)).first;
    }
    card.Picture = cached->second.Picture;
    card.Errors = cached->second.Errors;
    card.Warnings = cached->second.Warnings;
    // Dropping waits for the last slot because a later one may still need an old entry. If slots 2
    // and 5 are swapped, reading slot 2 leaves its former digest on no card until slot 5 is read
    // and finds it in the cache.
    if (Done())
        DropUnused();
    return true;
}

void TLevelSurvey::DropUnused()
{
    std::erase_if(cache_, [this](const auto& entry) {
        return std::none_of(cards_.begin(), cards_.end(), [&](const TLevelCard& card) {
            return card.Digest == entry.first.first && card.Tileset == entry.first.second;
        });
    });
}

void TLevelSurvey::Forget()
{
    cards_.clear();
    next_ = 0;
    cache_.clear();
    tilesets_.clear();
}
