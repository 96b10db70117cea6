#pragma once

#include "game/archive.h"
#include "game/settings.h"
#include "game/message_sink.h"
#include "support/temp_folder.h"

#include <cstdint>
#include <string>
#include <vector>

// A small game in a temporary folder that is both the program folder and the game folder:
// ZARBO.DAT with a palette, 320 x 200 tilesets and a level area of pseudo-random bytes, the
// version list and the profile. Tile information files are left to each test.
struct FixtureGameLayout
{
    std::vector<std::string> tilesets{"Castle", "Caves", "Forest"};
    std::vector<int> levelTilesets{0, 1, 0}; // 0-based tileset of each level slot
    std::uint32_t seed = 1;
};

class FixtureGame
{
public:
    explicit FixtureGame(const FixtureGameLayout& layout = {});

    TempFolder folder;
    TSettings settings;
    TArchive archive;
    std::int64_t archiveSize = 0;

    std::string ArchiveBytes() const { return folder.Read("ZARBO.DAT"); }
    // Palette index of tileset image pixel (x, y) as the fixture draws it.
    static std::uint8_t PixelIndex(int tileset, int x, int y);
};

class IgnoredMessages : public IMessageSink
{
public:
    std::vector<std::string> texts;
    void ShowMessage(const std::string& text, const std::string&, TMessageIcon) override
    {
        texts.push_back(text);
    }
};

class NoGuiState : public IGuiState
{
public:
    std::int32_t GuiValue(TGuiValue) const override { return 0; }
    void SetGuiValue(TGuiValue, std::int32_t) override {}
};
