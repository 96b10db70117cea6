#pragma once

#include "gfx/bitmap.h"
#include "tiles/pattern.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TArchive;
class TIniFile;

// What the tileset tells the window: the name for the status bar, and that the image changed.
class ITilesetListener
{
public:
    virtual ~ITilesetListener() = default;
    virtual void TilesetStatusChanged(const std::string& name) = 0;
    virtual void TilesetChanged() = 0;
    // Something the user should know that stops nothing, such as presets that cannot be kept.
    virtual void TilesetWarning(const std::string& text) = 0;
    // A passing remark for the status bar, such as a preset another editor changed too.
    virtual void TilesetNotice(const std::string& text) = 0;
};

// The numbering is the order of the preset sections in the tile information file.
enum class TPresetKind { Pattern = 0, Block = 1 };
enum class TPresetGroup { Background = 0, Foreground = 1 };

// Entries of TTileset::ItemTiles past the 14 item rows (entry 14 is read but not used).
namespace ItemTileSlots {
inline constexpr std::size_t TeleportStart = 15;
inline constexpr std::size_t SilverKeyhole = 16;
inline constexpr std::size_t GoldKeyhole = 17;
} // namespace ItemTileSlots

inline constexpr int PresetSlots = 40;
inline constexpr std::string_view PresetKeys = "1234567890QWERTYUIOPASDFGHJKL:ZXCVBNM<>?";
inline constexpr std::array<std::string_view, 4> PresetSectionNames{
    "Patterns_Background", "Patterns_Foreground", "Blocks_Background", "Blocks_Foreground"};

// The tileset image the editor draws with, which archive tileset it shows, and that tileset's
// metadata: predefined, window-edge and item tiles, and the user's presets. The metadata lives
// in ProgramFolder + "tilesets/" + name + ".ini"; an installed editor reads the installed copy
// until the user's own copy exists, which the first saved preset makes.
class TTileset
{
public:
    TBitmap32 Image;
    std::int32_t TilesetIndex = -1; // -1: none yet, or a custom image is shown
    std::string CustomImagePath;
    std::string InfoPath; // empty when the tileset's name cannot be a file name

    std::array<std::array<std::uint8_t, 64>, 2> PredefinedTiles{};
    std::array<std::uint8_t, 9> WindowEdgeTiles{};
    std::array<std::uint8_t, 18> ItemTiles{};

    using TPresetList = std::array<TPattern, PresetSlots>;
    const TPresetList& Presets(TPresetKind kind, TPresetGroup group) const
    {
        return lists_.presets[Index(kind)][Index(group)];
    }
    std::int32_t PresetCount(TPresetKind kind, TPresetGroup group) const
    {
        return lists_.counts[Index(kind)][Index(group)];
    }
    bool PresetsModified = false;

    void SetListener(ITilesetListener* listener) { listener_ = listener; }

    // After the archive is open: an empty 320 x 200 image and no tileset selected.
    void Init(TArchive& archive, const std::string& programFolder,
              const std::string& sharedDataFolder = {});

    void SelectTileset(std::int32_t index);
    void SelectNextTileset();
    // Shows any BMP picture as the tileset image; the metadata of the last archive tileset stays.
    void LoadCustomImage(const std::string& fileName);
    // Reads the selected tileset's information file, the user's copy or else the installed one.
    void LoadTileInfo();
    // The item tiles of any tileset of the archive, read from its information file as
    // LoadTileInfo reads it (the selected tileset's as they are); all 0 when it has none.
    std::array<std::uint8_t, 18> ItemTilesOf(std::int32_t index) const;
    // The predefined tiles and presets from tile information already read (none when empty).
    void ReadTileInfo(const TIniFile& info);
    // Replaces the preset sections of info with this tileset's presets; the rest stays.
    void WritePresets(TIniFile& info) const;

    std::int32_t AddPreset(const TPattern& pattern, TPresetKind kind, TPresetGroup group);
    void DeletePreset(TPresetKind kind, TPresetGroup group, std::int32_t slot);
    static std::int32_t PresetSlotForKey(char key);
    // Writes the presets into the user's tile information file, merged with what other editors
    // wrote there since it was read: their presets are kept, and a slot both changed takes
    // this editor's (said through TilesetNotice).
    void SavePresets();

    // The tile information file of a tileset name, or empty when the name holds a path
    // separator: a name from a profile must not reach outside the tilesets folder.
    std::string InfoPathFor(const std::string& tilesetName) const;

private:
    template <typename E> static std::size_t Index(E value)
    {
        return static_cast<std::size_t>(value);
    }

    struct TPresetLists
    {
        std::array<std::array<TPresetList, 2>, 2> presets{}; // [kind][group][slot]
        std::array<std::array<std::int32_t, 2>, 2> counts{}; // [kind][group]
    };
    static TPresetLists ReadPresetLists(const TIniFile& info);
    // One list merged: the presets in order, and how many stretches both editors replaced.
    struct TPresetMerge
    {
        std::vector<const TPattern*> Presets;
        int Conflicts = 0;
    };
    static TPresetMerge MergePresetList(const std::vector<const TPattern*>& mine,
                                        const std::vector<const TPattern*>& base,
                                        const std::vector<const TPattern*>& disk);
    struct TPresetMergeCount
    {
        int Conflicts = 0; // both editors replaced the same presets: both versions kept
        int Dropped = 0;   // presets past a full list
    };
    // Takes into lists what other editors changed in onDisk since saved: what either editor
    // removed goes, what either added stays (the other's first, as it saved first).
    static TPresetMergeCount MergePresets(TPresetLists& lists, const TPresetLists& saved,
                                          const TPresetLists& onDisk);

    TPresetLists lists_;
    TPresetLists saved_; // the presets as the file held them when last read or written

    TArchive* archive_ = nullptr;
    // The installed copy of a tile information file, read while the user has none.
    std::string SharedInfoPath() const;

    std::string programFolder_;
    std::string sharedDataFolder_;
    ITilesetListener* listener_ = nullptr;
};
