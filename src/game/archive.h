#pragma once

#include "gfx/bitmap.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class IMessageSink;
class TIniFile;
class TSettings;

struct TTilesetInfo
{
    std::string Name; // key in the profile; also the base name of its tile information file
    std::int32_t Offset = 0;
    std::int32_t Size = 0;
};

struct TLevelInfo
{
    std::string Name;
    std::int32_t Tileset = 0; // 0-based index into TArchive::Tilesets
};

using TPalette = std::array<TPixel, 256>;

inline constexpr int LevelSectionCount = 13;
// A level's sections in the archive, in their order: the records, then the three tile layers
// and the function codes.
enum class TLevelSection {
    Header,
    Properties,
    Messages,
    Teleports,
    SwitchGroups,
    InsertWalls,
    RemoveWalls,
    MonsterTypes,
    MonsterTriggers,
    Background,
    Foreground,
    Hidden,
    FunctionCodes,
};
constexpr TLevelSection SectionNumber(int section)
{
    return static_cast<TLevelSection>(section);
}
inline constexpr std::array<std::int32_t, LevelSectionCount> SectionSizes{
    8, 724, 5040, 40, 506, 300, 300, 240, 8000, 14400, 14400, 14400, 28800};
inline constexpr std::int32_t LevelSizeBytes = 87158;

inline constexpr int TilesetImageWidth = 320;
inline constexpr int TilesetImageHeight = 200;
// A profile can name the monster types (sprite sets) 0 to 39 and no others.
inline constexpr int MonsterTypeNameCount = 40;
inline constexpr std::size_t TilesetHeaderBytes = 128;

enum TArchiveMode { amReadOnly = 0, amReadWrite = 2 };

// The game archive "ZARBO.DAT": which version it is, where its palette, tileset images and level
// sections lie (from the version profile), and exact byte access to it. The file is open only
// for one access or for one batch of reads. Writes are never made in place: they are gathered
// by an update (see TArchiveUpdate) and made all at once.
class TArchive
{
public:
    TArchive() = default;
    TArchive(const TArchive&) = delete;
    TArchive& operator=(const TArchive&) = delete;
    ~TArchive();

    std::string ArchivePath;
    std::string VersionName;
    std::int32_t PaletteOffset = 0;
    TPalette Palette = BlackPalette();
    std::vector<TTilesetInfo> Tilesets;
    std::int32_t LevelBaseOffset = 0;
    std::vector<TLevelInfo> Levels;
    std::array<std::string, MonsterTypeNameCount> MonsterTypeNames;

    int TilesetCount() const { return static_cast<int>(Tilesets.size()); }
    int LevelCount() const { return static_cast<int>(Levels.size()); }

    // Finds the archive in the game folder, recognises the version by its exact size, loads the
    // profile and the palette. A missing archive or an unknown size is reported to messages.
    void OpenArchive(const TSettings& settings, IMessageSink& messages);
    // The same for an archive file of any name (a copy kept elsewhere, one of two compared).
    void OpenArchiveFile(const std::string& path, const TSettings& settings,
                         IMessageSink& messages);

    // The versions the settings' version lists name, as (name, size in bytes): the user's list
    // first, then an installed one.
    static std::vector<std::pair<std::string, std::string>>
    KnownVersions(const TSettings& settings);
    // Sets VersionName to the version of exactly archiveSize bytes in the list (name, size),
    // and returns the name of the profile to load. An unknown size is reported to messages and
    // the list's last version is used.
    std::string RecogniseVersion(const std::vector<std::pair<std::string, std::string>>& versions,
                                 std::int64_t archiveSize, IMessageSink& messages);

    // Fills the profile tables from one profile, all or nothing. A missing file gives empty
    // tables and the default offsets; a malformed value throws EConvertError and leaves the
    // tables as they were.
    void LoadVersionProfile(const std::string& fileName);
    void LoadVersionProfile(const TIniFile& profile);

    // From now on the archive is these bytes, not the file ArchivePath names (which stays its
    // name in messages): reads and updates touch no file.
    void HoldInMemory(std::vector<std::uint8_t> bytes);
    // The archive's size in bytes; nothing when its file cannot be found.
    std::optional<std::int64_t> Size() const;

    // With keepOpen a batch starts: the file stays open until CloseFile(true).
    void OpenFile(TArchiveMode mode, bool keepOpen);
    void CloseFile(bool force);
    bool IsOpen() const { return fd_ >= 0; }
    // How often the file has been opened, so a batch can be seen to open it once.
    int OpenCount() const { return openCount_; }

    // Exactly count bytes at offset, or EInOutError. A write never grows the archive: its size
    // is how the game version is recognised. Outside an update a write is an update of its own.
    void ReadBlock(void* buffer, std::int64_t offset, std::int64_t count);
    void WriteBlock(const void* buffer, std::int64_t offset, std::int64_t count);

    // How long a commit waits while another program writes the archive before it gives up
    // with "the archive is being written by another program", changing nothing.
    std::chrono::milliseconds WriterWait{5000};
    // Called during a commit once the new archive is written and before it replaces the old
    // one, with the archive locked: where tests make a second writer arrive.
    std::function<void()> BeforeReplace;

    // Set when a commit has just kept the untouched archive as ArchivePath + ".orig" (before
    // the first change ever); the window says so once and clears it.
    std::string PristineCopyMade;
    std::vector<std::uint8_t> ReadBytes(std::int64_t offset, std::int64_t count);

    std::int64_t LevelSectionOffset(int level, TLevelSection section) const;
    // The buffer must be exactly the section's size: a record of the wrong type is refused
    // before any byte moves.
    void ReadLevelSection(std::span<std::uint8_t> buffer, int level, TLevelSection section);
    void WriteLevelSection(std::span<const std::uint8_t> buffer, int level, TLevelSection section);
    // A record or an array of records read or written whole as one section.
    template <typename TRecord>
    void ReadLevelRecord(TRecord& record, int level, TLevelSection section)
    {
        static_assert(std::is_trivially_copyable_v<TRecord>);
        ReadLevelSection({reinterpret_cast<std::uint8_t*>(&record), sizeof record}, level, section);
    }
    template <typename TRecord>
    void WriteLevelRecord(const TRecord& record, int level, TLevelSection section)
    {
        static_assert(std::is_trivially_copyable_v<TRecord>);
        WriteLevelSection({reinterpret_cast<const std::uint8_t*>(&record), sizeof record}, level,
                          section);
    }

    int FindLevelForTileset(int tileset) const;
    std::string GetSpriteSetName(int number) const;

    void ReadPalette();
    // Makes bitmap 320 x 200 and decodes size stored bytes at offset into it.
    void DecodeImage(TBitmap32& bitmap, std::int32_t offset, std::int32_t size);
    void DecodeTileset(TBitmap32& bitmap, int tileset);

    static TPalette BlackPalette();

private:
    friend class TArchiveUpdate;
    struct TPatch
    {
        std::int64_t Offset;
        std::vector<std::uint8_t> Bytes;
    };

    void CheckRange(const char* operation, std::int64_t offset, std::int64_t count) const;
    void CommitPatches();
    void KeepPristineCopy();

    std::vector<TPatch> patches_;
    std::vector<std::function<void()>> requirements_;
    struct TCompanion
    {
        std::function<void()> Before;
        std::function<void(bool landed)> After;
    };
    std::vector<TCompanion> companions_;
    std::optional<std::vector<std::uint8_t>> memory_; // the bytes, when held in memory
    // The size the version was recognised by: a file of another size in its place later is
    // another game, which a write with this profile's offsets would damage.
    std::optional<std::int64_t> openedSize_;
    int updateDepth_ = 0;
    int fd_ = -1;
    TArchiveMode OpenMode = amReadOnly;
    bool KeepOpen = false;
    int openCount_ = 0;
};

// Gathers the archive writes of one operation and makes them all at once: Commit copies the
// archive with the changes into a new file beside it, flushes it to disk and renames it over the
// archive, keeping its permissions. A failure at any point, or a power cut, leaves either the
// old archive or the whole new one. Destroyed without Commit, the writes are dropped.
class TArchiveUpdate
{
public:
    explicit TArchiveUpdate(TArchive& archive);
    TArchiveUpdate(const TArchiveUpdate&) = delete;
    TArchiveUpdate& operator=(const TArchiveUpdate&) = delete;
    ~TArchiveUpdate();
    // Runs check at commit, with the archive locked and before any byte is written: it throws
    // to refuse the update (the archive stays as it is), so what it read stays true until the
    // new archive is in place.
    void Require(std::function<void()> check);
    // Something kept along with the update (a version of what it replaces): before runs at
    // commit, with the archive locked, once the new archive is written whole and just before it
    // replaces the old one (it may throw to refuse the update); after runs once the update has
    // landed, or with false when it failed after before ran, to take back what before made.
    void AlongWith(std::function<void()> before, std::function<void(bool landed)> after);
    void Commit();

private:
    TArchive& archive_;
    bool done_ = false;
};

// The run-length decoding of a stored tileset image: data holds the whole stored entry, the
// 128-byte header included. bitmap must be 320 x 200; pixels the data does not reach keep their
// colour.
void DecodeRunLengthImage(const std::uint8_t* data, std::size_t size, const TPalette& palette,
                          TBitmap32& bitmap);
