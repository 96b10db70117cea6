// Opening a fuzzed archive with a fuzzed profile, then loading its levels (the link rebuild
// included), selecting their tilesets and making new maps. The input is the profile, a line
// "--ARCHIVE--", then the archive's bytes; the version list always matches the archive's size.
#include "fuzz_support.h"
#include "game/archive.h"
#include "game/message_sink.h"
#include "game/settings.h"
#include "gfx/errors.h"
#include "level/map.h"
#include "render/renderer.h"
#include "tiles/tileset.h"

#include <memory>

namespace {

class Quiet : public IMessageSink
{
public:
    void ShowMessage(const std::string&, const std::string&, TMessageIcon) override {}
};

class NoWindows : public IGuiState
{
public:
    std::int32_t GuiValue(TGuiValue) const override { return 0; }
    void SetGuiValue(TGuiValue, std::int32_t) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = AsText(data, size);
    const std::string_view separator = "\n--ARCHIVE--\n";
    const auto split = input.find(separator);
    const std::string_view profile = input.substr(0, split);
    const std::string_view bytes = split == std::string_view::npos
                                       ? std::string_view()
                                       : input.substr(split + separator.size());

    const std::string folder = ScratchFolder() + "game/";
    WriteScratch("game/ZARBO.DAT", bytes);
    WriteScratch("game/config/versions.ini",
                 "[Versions]\nFuzz=" + std::to_string(bytes.size()) + "\n");
    WriteScratch("game/config/Fuzz.ini", profile);

    auto map = std::make_unique<TMap>();
    TTileset tileset;
    TSettings settings;
    TArchive archive;
    NoWindows windows;
    Quiet messages;
    settings.LoadSettings(folder, windows);
    try {
        archive.OpenArchive(settings, messages);
    } catch (const EConvertError&) {
    } catch (const EInOutError&) {
    }
    tileset.Init(archive, settings.ProgramFolder);
    map->SetTileset(&tileset);
    for (int level = 0; level < std::min(archive.LevelCount(), 3); ++level) {
        try {
            map->LoadFromArchive(level, archive);
            tileset.SelectTileset(archive.Levels[static_cast<std::size_t>(level)].Tileset);
        } catch (const EInOutError&) {
        } catch (const EConvertError&) {
        }
        if (archive.IsOpen())
            std::abort();
    }
    for (int number = 0; number < std::min(archive.TilesetCount(), 2); ++number) {
        try {
            map->NewMap(number, archive);
        } catch (const EInOutError&) {
        }
    }
    return 0;
}
