// The INI reader: any text parses, and what it writes parses back to the same text.
#include "fuzz_support.h"
#include "game/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TIniFile ini = TIniFile::FromText(AsText(data, size));
    for (const char* section : {"Paths", "Tilesets", "Versions", "Preferences"}) {
        for (const auto& [key, value] : ini.ReadSectionValues(section))
            ini.ReadInteger(section, key, 0);
        ini.ReadBool(section, "GameFolder", true);
    }
    const std::string written = ini.ToText();
    if (TIniFile::FromText(written).ToText() != written)
        std::abort();
    ini.WriteString("Paths", "GameFolder", "/games/z/");
    ini.EraseSection("Tilesets");
    ini.WriteInteger("New", "Key", 5);
    if (TIniFile::FromText(ini.ToText()).ReadInteger("new", "key", 0) != 5)
        std::abort();
    return 0;
}
