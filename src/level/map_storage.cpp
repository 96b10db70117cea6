/*
 * Moves whole levels between the map's cells and tables, the game's archive, and stand-alone map
 * files. Loading reads a slot's bytes, decodes them into cells and records, rebuilds the links,
 * and then replaces the map's level; saving encodes the same way back and writes under an archive
 * update. The digest of a slot, taken at load and at save, lets a later save notice that the slot
 * has changed in between. Map files hold the records and cells as they lie in memory, so they need
 * no conversion. A level can also be parked while the map works on others.
 */
#include "game/archive.h"
#include "gfx/errors.h"
#include "gfx/file_io.h"
#include "level/map.h"
#include "level/save_history.h"
#include "level/slot_bytes.h"
#include "tiles/tileset.h"

#include <cstring>

namespace {

constexpr std::size_t CellCount = std::size_t{MapWidth} * MapHeight;

// The archive stores each layer row by row (element y * 240 + x); the map holds cells column
// by column. These two are the only places that convert.
template <typename Value, typename Get>
std::vector<Value> RowMajorLayer(const TCellGrid& cells, Get get)
{
    // Element y * 240 + x is also the position encoding of the object tables: the cell at x 5, y 2
    // is element 485.
    std::vector<Value> layer(CellCount);
    for (std::size_t y = 0; y < MapHeight; ++y)
        for (std::size_t x = 0; x < MapWidth; ++x)
            layer[y * MapWidth + x] = get(cells[x][y]);
    return layer;
}

// The layer must hold at least CellCount elements. The setter stores one field of a cell, so
// repeated calls fill the same grid layer by layer without disturbing the fields set earlier.
template <typename Value, typename Set>
void FromRowMajorLayer(TCellGrid& cells, const std::vector<Value>& layer, Set set)
{
    for (std::size_t y = 0; y < MapHeight; ++y)
        for (std::size_t x = 0; x < MapWidth; ++x)
            set(cells[x][y], layer[y * MapWidth + x]);
}

// The level's records, each read or written whole as its section; the archive checks each
// record's size against its section.
template <typename TRecords, typename Each> void ForEachRecordSection(TRecords& records, Each each)
{
    // Each record is passed with its own type, so sizeof in the callback gives that record's
    // length. TRecords may be const, which lets one list serve both decoding and encoding.
    each(records.Header, TLevelSection::Header);
    each(records.Properties, TLevelSection::Properties);
    each(records.Messages, TLevelSection::Messages);
    each(records.Teleports, TLevelSection::Teleports);
    each(records.SwitchGroups, TLevelSection::SwitchGroups);
    each(records.InsertWalls, TLevelSection::InsertWalls);
    each(records.RemoveWalls, TLevelSection::RemoveWalls);
    each(records.MonsterTypes, TLevelSection::MonsterTypes);
    each(records.MonsterTriggers, TLevelSection::MonsterTriggers);
}

// Together 86400 + 15158 = 101558 bytes, which LoadFromArchive keeps on the heap.
struct LevelData
{
    TCellGrid cells;
    TLevelRecords records;
};

// The section of a layer's tiles.
TLevelSection LayerSection(int layer)
{
    // Relies on the three layer sections being numbered consecutively from Background, in the
    // order of TLayer.
    return SectionNumber(static_cast<int>(TLevelSection::Background) + layer);
}

} // namespace

// Replaces the level without an edit step, and the history is reset with it; RestoreLevel is the
// undoable counterpart.
void TMap::ReplaceLevel(const TCellGrid& cells, const TLevelRecords& records, int levelIndex)
{
    cells_ = cells;
    MutableRecords() = records;
    LevelReplaced(levelIndex);
}

// Call this once the new cells and tables are in place, because the statistics are counted from
// them.
void TMap::LevelReplaced(int levelIndex)
{
    slotDigest_.reset(); // what a slot held is known again only after a load or a save
    // The size must be set before UpdateStatistics, which counts only the cells inside width_ x
    // height_.
    width_ = MapWidth;
    height_ = MapHeight;
    loaded_ = true;
    levelIndex_ = levelIndex;
    ResetHistory();
    MarkSaved();
    UpdateStatistics();
    objectsChanged_ = ocAll;
}

void TMap::NewMap(int tileset, TArchive& archive)
{
    // Read first: a failing archive leaves the present level alone.
    TLevelProperties properties{};
    // Both tables start zeroed and stay so when no level uses the tileset (level -1).
    std::array<TMonsterType, 10> monsterTypes{};
    const int level = archive.FindLevelForTileset(tileset);
    if (level != -1) {
        archive.ReadLevelRecord(properties, level, TLevelSection::Properties);
        archive.ReadLevelRecord(monsterTypes, level, TLevelSection::MonsterTypes);
    }
    ClearLevel();
    // Assigned after ClearLevel, so the clearing cannot overwrite what was read.
    Properties = properties;
    MonsterTypes = monsterTypes;
}

// Sets every field of every cell, so the grid may hold an older level on entry. The links are not
// part of a slot; they are derived last because they need both the function codes and the tables.
void TMap::DecodeSlot(const TSlotBytes& slot, TCellGrid& cells, TLevelRecords& records)
{
    for (int layer = 0; layer < LayerCount; ++layer)
        FromRowMajorLayer(cells, slot[LayerSection(layer)],
                          [layer](TMapCell& cell, std::uint8_t tile) {
                              cell.Tile(static_cast<TLayer>(layer)) = tile;
                          });
    std::vector<std::uint16_t> codes(CellCount);
    const auto& codeBytes = slot[TLevelSection::FunctionCodes];
    // The section may be no longer than the vector's 14400 * 2 = 28800 bytes. The bytes can be
    // copied unconverted because the platform is little-endian too.
    std::memcpy(codes.data(), codeBytes.data(), codeBytes.size());
    FromRowMajorLayer(cells, codes,
                      [](TMapCell& cell, std::uint16_t code) { cell.FunctionCode = code; });
    ForEachRecordSection(records, [&](auto& record, TLevelSection section) {
        std::memcpy(&record, slot[section].data(), sizeof record);
    });
    RebuildLinks(cells, records);
}

namespace {

// The slot's level as the map holds it; the slot's digest.
std::uint64_t ReadLevelInto(TArchive& archive, int level, TCellGrid& cells, TLevelRecords& records)
{
    TSlotBytes slot;
    {
        // The batch ends with this scope, before the decoding starts.
        TArchiveBatch batch(archive, amReadOnly);
        slot = ReadSlot(archive, level);
    }
    TMap::DecodeSlot(slot, cells, records);
    return DigestOf(slot);
}

} // namespace

void TMap::ReadLevelFromBytes(const TArchive& layout, std::string_view bytes,
                              const std::string& name, int level, TCellGrid& cells,
                              TLevelRecords& records)
{
    TMap::DecodeSlot(SlotFromBytes(layout, bytes, level, name), cells, records);
}

void TMap::LoadFromArchive(int level, TArchive& archive)
{
    // Decoded into a separate buffer, so a read that throws leaves the present level as it was.
    auto loaded = std::make_unique<LevelData>();
    const std::uint64_t digest = ReadLevelInto(archive, level, loaded->cells, loaded->records);
    ReplaceLevel(loaded->cells, loaded->records, level);
    // Must follow ReplaceLevel, which clears the digest through LevelReplaced.
    slotDigest_ = digest;
}

void TMap::ReadLevel(TArchive& archive, int level, TCellGrid& cells, TLevelRecords& records)
{
    ReadLevelInto(archive, level, cells, records);
}

// Everything of one level the map holds, kept aside while the map serves other levels.
struct TMap::TParkedLevel
{
    // TParking's constructor fills this struct by position, so the order of the fields must match
    // its initialiser list.
    TLevelRecords Records;
    TCellGrid Cells;
    TMapHistory History;
    bool Loaded;
    int LevelIndex, Width, Height;
    std::uint8_t ObjectsChanged;
    TStats Stats;
    std::uint64_t SavedState;
    bool ChangedOutsideHistory;
    std::optional<std::uint64_t> SlotDigest;
    IChangeRecord* Changes;
    IMapListener* Listener;
};

TMap::TParking::TParking(TMap& map) : map_(map)
{
    // An open edit step belongs to the history that is about to be moved away.
    if (map.editDepth_ > 0)
        throw std::logic_error("a level is parked inside an edit step");
    parked_ = std::unique_ptr<TParkedLevel>(new TParkedLevel{
        map.Records(), map.cells_, std::move(map.history_), map.loaded_, map.levelIndex_,
        map.width_, map.height_, map.objectsChanged_, map.stats_, map.savedState_,
        map.changedOutsideHistory_, map.slotDigest_, map.changes_, map.listener_});
    // The moved-from history is replaced by a fresh one, and without a listener the statistics of
    // the levels served meanwhile are not reported.
    map.history_ = TMapHistory();
    map.changes_ = &map.noChanges_;
    map.listener_ = nullptr;
    map.loaded_ = false;
    // slotDigest_ keeps its old value here, but SaveToArchive compares it only when the slot
    // number equals levelIndex_, which -1 rules out for a real slot.
    map.levelIndex_ = -1;
}

// Puts the parked level back, also when an exception ends the scope. The map must outlive the
// parking object.
TMap::TParking::~TParking()
{
    TParkedLevel& parked = *parked_;
    map_.MutableRecords() = parked.Records;
    map_.cells_ = parked.Cells;
    map_.history_ = std::move(parked.History);
    map_.loaded_ = parked.Loaded;
    map_.levelIndex_ = parked.LevelIndex;
    map_.width_ = parked.Width;
    map_.height_ = parked.Height;
    map_.objectsChanged_ = parked.ObjectsChanged;
    map_.stats_ = parked.Stats;
    map_.savedState_ = parked.SavedState;
    map_.changedOutsideHistory_ = parked.ChangedOutsideHistory;
    map_.slotDigest_ = parked.SlotDigest;
    map_.changes_ = parked.Changes;
    map_.listener_ = parked.Listener;
    // The item tiles are not parked, so those left from another level are dropped.
    map_.itemTiles_.reset();
}

std::uint64_t TMap::SlotDigest(TArchive& archive, int level)
{
    TArchiveBatch batch(archive, amReadOnly);
    return DigestOf(ReadSlot(archive, level));
}

// The inverse of DecodeSlot. Link is left out, since decoding derives it again.
TSlotBytes TMap::EncodeSlot(const TCellGrid& cells, const TLevelRecords& records)
{
    TSlotBytes slot;
    for (int layer = 0; layer < LayerCount; ++layer)
        slot[LayerSection(layer)] = RowMajorLayer<std::uint8_t>(
            cells, [layer](const TMapCell& cell) { return cell.Tile(static_cast<TLayer>(layer)); });
    const auto codes =
        RowMajorLayer<std::uint16_t>(cells, [](const TMapCell& cell) { return cell.FunctionCode; });
    const auto* codeBytes = reinterpret_cast<const std::uint8_t*>(codes.data());
    slot[TLevelSection::FunctionCodes].assign(codeBytes, codeBytes + codes.size() * 2);
    ForEachRecordSection(records, [&](const auto& record, TLevelSection section) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
        slot[section].assign(bytes, bytes + sizeof record);
    });
    return slot;
}

void TMap::SaveToArchive(int level, TArchive& archive, TOverwrite overwrite)
{
    // Encoded once, so the bytes written and the digests taken below describe the same level.
    const TSlotBytes slot = EncodeSlot(cells_, Records());
    // A slot the profile places past the end of the archive fails before any byte is written.
    const std::int64_t archiveSize = archive.Size().value_or(0);
    // A section may end exactly at the end of the file: with 1000 bytes, 8 bytes at 992 pass and 8
    // bytes at 996 throw. An unknown archive size counts as 0, so the save is refused.
    for (int number = 0; number < LevelSectionCount; ++number)
        if (archive.LevelSectionOffset(level, SectionNumber(number)) +
                SectionSizes[static_cast<std::size_t>(number)] >
            archiveSize)
            throw EInOutError(archive.ArchivePath,
                              "Cannot write level " + std::to_string(level) + " into",
                              "its slot lies past the end of the file");

    // All thirteen sections or none: the game must never get half of a level.
    TArchiveUpdate update(archive);
    // The check applies only when the level goes back to the slot it came from and that slot's
    // digest is known; saving to another slot skips it.
    if (overwrite == TOverwrite::IfUnchanged && level == levelIndex_ && slotDigest_) {
        // Checked with the archive locked: nobody can change the slot between this and the
        // write.
        const std::uint64_t expected = *slotDigest_;
        update.Require([&archive, level, expected] {
            if (SlotDigest(archive, level) != expected)
                throw ESlotChangedOnDisk(level);
        });
    }
    if (saveHistory_) // what the slot holds is kept before it is replaced, under the lock
        saveHistory_->KeepAlongWith(update, archive, level, DigestOf(slot));
    WriteSlot(archive, level, slot);
    update.Commit();
    // Reached only if nothing above threw, so a failed save leaves the level number, digest and
    // saved mark alone. The new digest is what the next IfUnchanged save compares with.
    levelIndex_ = level;
    slotDigest_ = DigestOf(slot);
    MarkSaved();
}

void TMap::ImportFromFile(const std::string& path, TTileset& tileset)
{
    // Only the map's own bytes are read: whatever follows them is not part of the map.
    const auto file = ReadFileStart(path, MapFileSize);
    // A file that exists but is too short passes here and is refused by ReadMapFile.
    if (!file)
        throw EInOutError(path, "Cannot open", "No such file or directory");
    ImportFromBytes(*file, path, tileset);
}

void TMap::ImportFromBytes(std::string_view file, const std::string& name, TTileset& tileset)
{
    // Nothing can fail once the file is read: straight into the map.
    const int tilesetNumber = ReadMapFile(file, name, cells_, MutableRecords());
    // An imported level belongs to no archive slot, hence -1.
    LevelReplaced(-1);
    tileset.SelectTileset(tilesetNumber);
}

// Layout: 3 signature bytes, 1 tileset byte, 15158 bytes of records and 86400 of cells, 101562 in
// all. The size is checked before anything is written, so a short file leaves cells and records
// untouched.
int TMap::ReadMapFile(std::string_view file, const std::string& name, TCellGrid& cells,
                      TLevelRecords& records)
{
    if (file.size() < MapFileSize)
        throw EInOutError(name, "Cannot read",
                          "the file is shorter than a map file (101562 bytes)");
    // The signature is not checked: the caller decides the file type by its name.
    std::memcpy(&records, file.data() + 4, sizeof(TLevelRecords));
    // The cells lie column by column with their links included, so RebuildLinks is not needed.
    std::memcpy(&cells, file.data() + 4 + sizeof(TLevelRecords), sizeof(TCellGrid));
    // Without the cast, a tileset byte of 200 would come out as -56 where char is signed.
    return static_cast<std::uint8_t>(file[3]);
}

// Exporting is const: it neither marks the level as saved nor ties it to a slot.
void TMap::ExportToFile(const std::string& path, const TTileset& tileset) const
{
    WriteFileAtomically(path, ExportToBytes(tileset));
}

std::string TMap::ExportToBytes(const TTileset& tileset) const
{
    return MapFileBytes(cells_, Records(), tileset.TilesetIndex);
}

std::string TMap::MapFileBytes(const TCellGrid& cells, const TLevelRecords& records, int tileset)
{
    std::string file(MapFileSize, '\0');
    file[0] = 'Z';
    file[1] = 'M';
    file[2] = 'M';
    // One byte holds the tileset number, so only its low 8 bits are kept: 258 would be stored as
    // 2.
    file[3] = static_cast<char>(static_cast<std::uint8_t>(tileset));
    std::memcpy(file.data() + 4, &records, sizeof(TLevelRecords));
    std::memcpy(file.data() + 4 + sizeof(TLevelRecords), &cells, sizeof(TCellGrid));
    return file;
}

void TMap::RestoreLevel(const TCellGrid& cells, const TLevelRecords& records,
                        const std::string& stepName)
{
    // The step stays open until the function returns, so cells and tables are undone together.
    TEditStep step(*this, stepName);
    for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y) {
            const TMapCell& cell = cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            // Only cells that differ are written, which keeps equal ones out of the step.
            if (!(Cell(x, y) == cell))
                WriteCell(x, y, cell);
        }
    MutableRecords() = records; // the step keeps the table bytes that changed
    objectsChanged_ = ocAll;
    MarkWholeLevelChanged(); // target frames and the start marker may lie anywhere
    UpdateStatistics();
}

// Link means something different for each kind: 0 or 1 for a teleport's start or target and for a
// switch that is down or up, the key type for a wall, the trigger number for a monster, the
// message number for a message. Monsters and messages are found from their tables, so they follow
// in separate passes after this loop has reset every link.
void TMap::RebuildLinks(TCellGrid& cells, const TLevelRecords& records)
{
    const std::uint8_t switchDownTile = records.Properties.SwitchDownTile;
    for (std::size_t x = 0; x < MapWidth; ++x) {
        for (std::size_t y = 0; y < MapHeight; ++y) {
            TMapCell& cell = cells[x][y];
            cell.Link = NoLink;
            const auto [kind, index] = ClassifyCode(cell.FunctionCode);
            // For kind 0 the index is the code itself, such as 30000, so it may be used only
            // inside the cases below. There the code ranges keep it within the table: switch code
            // 40 gives group 40 - 33 = 7.
            const auto slot = static_cast<std::size_t>(index);
            const std::uint16_t position = EncodePosition(static_cast<int>(x), static_cast<int>(y));
            switch (kind) {
            case ckTeleport:
                // Any cell that is not the recorded start counts as the target.
                cell.Link = records.Teleports[slot].StartPos == position ? 0 : 1;
                break;
            case ckSwitch: {
                const TSwitchGroup& group = records.SwitchGroups[slot];
                // A free slot's 65535 never matches, as the highest position is 14399. A switch
                // its group does not list keeps NoLink.
                for (std::size_t k = 0; k < group.SwitchPos.size(); ++k) {
                    if (group.SwitchPos[k] == position) {
                        cell.Link = group.SwitchState[k] == switchDownTile ? 0 : 1;
                        break;
                    }
                }
                break;
            }
            case ckInsertWall:
                cell.Link = static_cast<std::uint8_t>(records.InsertWalls[slot].KeyType);
                break;
            case ckRemoveWall:
                cell.Link = static_cast<std::uint8_t>(records.RemoveWalls[slot].KeyType);
                break;
            default:
                break;
            }
        }
    }

    for (std::size_t trigger = 0; trigger < records.MonsterTriggers.size(); ++trigger) {
        const TMonsterTrigger& monsters = records.MonsterTriggers[trigger];
        for (std::size_t s = 0; s < monsters.MonsterType.size(); ++s) {
            const std::uint16_t position = monsters.MonsterPos[s];
            // The bound is tested before the position is split into indices; 500, for example,
            // becomes x 20, y 2.
            if (monsters.MonsterType[s] == FreeSlot || position >= CellCount)
                continue;
            // The cell's function code is not consulted. If two triggers name the same cell, the
            // later one wins; trigger numbers end at 249, below NoLink.
            cells[static_cast<std::size_t>(PositionX(position))]
                 [static_cast<std::size_t>(PositionY(position))]
                     .Link = static_cast<std::uint8_t>(trigger);
        }
    }

    for (std::size_t i = 0; i < records.Messages.size(); ++i) {
        const TMessage& message = records.Messages[i];
        if (message.X == FreeSlot || message.X >= MapWidth || message.Y >= MapHeight)
            continue;
        // A message also claims message cells directly right and left of its position. With
        // messages at x 10 and x 12 in one row, the cell at x 11 gets the one later in the table.
        for (int dx : {0, 1, -1}) {
            const int x = message.X + dx;
            if (x < 0 || x >= MapWidth)
                continue;
            TMapCell& cell = cells[static_cast<std::size_t>(x)][message.Y];
            if (cell.FunctionCode == MessageCode)
                cell.Link = static_cast<std::uint8_t>(i);
        }
    }
}
