// Opening a fuzzed archive with a fuzzed profile, then loading its levels (the link rebuild
// included), selecting their tilesets and making new maps. The input is the profile, a line
// "--ARCHIVE--", then the archive's bytes; the version list always matches the archive's size.
#include "fuzz_support.h"
#include "game/archive.h"
#include "game/ini_file.h"
#include "game/message_sink.h"
#include "gfx/errors.h"
#include "level/map.h"
#include "tiles/tileset.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

class Quiet : public IMessageSink
{
public:
    void ShowMessage(const std::string&, const std::string&, TMessageIcon) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = AsText(data, size);
    const std::string_view separator = "\n--ARCHIVE--\n";
    const auto split = input.find(separator);
    // Sixteen times a real profile; longer texts are the profile target's, and parsing them
    // here only slowed every run down.
    constexpr std::size_t MaxProfileBytes = 16384;
    const std::string_view profile = input.substr(0, std::min(split, MaxProfileBytes));
    const std::string_view bytes = split == std::string_view::npos
                                       ? std::string_view()
                                       : input.substr(split + separator.size());

    // Made once and reset each run: a tileset image and a level are large to allocate. The
    // archive is the run's own, so every run frees what it allocated (libFuzzer checks).
    static const auto map = std::make_unique<TMap>();
    static TTileset tileset;
    TArchive archive;
    Quiet messages;
    archive.ArchivePath = "ZARBO.DAT";
    archive.HoldInMemory({bytes.begin(), bytes.end()});
    archive.RecogniseVersion({{"Fuzz", std::to_string(bytes.size())}}, bytes.size(), messages);
    try {
        archive.LoadVersionProfile(TIniFile::FromText(profile));
        archive.ReadPalette();
    } catch (const EConvertError&) {
    } catch (const EInOutError&) {
    }
    // No tile information files: the folder does not exist.
    tileset.Init(archive, "/nonexistent/zarbo-fuzz/");
    map->SetTileset(&tileset);
    for (int level = 0; level < std::min(archive.LevelCount(), 3); ++level) {
        try {
            map->LoadFromArchive(level, archive);
            tileset.SelectTileset(archive.Levels[static_cast<std::size_t>(level)].Tileset);
        } catch (const EInOutError&) {
        } catch (const EConvertError&) {
        }
    }
    for (int number = 0; number < std::min(archive.TilesetCount(), 2); ++number) {
        try {
            map->NewMap(number, archive);
        } catch (const EInOutError&) {
        }
    }
    return 0;
}
