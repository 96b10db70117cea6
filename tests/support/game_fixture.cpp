/*
 * Assembles a small archive in memory, noting the offset of each part for the profile while the
 * bytes grow. Only when all files are written are the settings loaded and the archive opened from
 * them. The same layout gives the same bytes, so tests can predict the contents.
 */
#include "support/game_fixture.h"

#include <random>

// One index per 16 x 16 block, 20 blocks to a row, moved by 7 per tileset: pixel (16, 16) of
// tileset 1 gives 1 + 20 + 7 = 28.
std::uint8_t FixtureGame::PixelIndex(int tileset, int x, int y)
{
    return static_cast<std::uint8_t>((x / 16 + (y / 16) * 20 + tileset * 7) % 192);
}

FixtureGame::FixtureGame(const FixtureGameLayout& layout)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i) // 6-bit palette
        bytes += {static_cast<char>(i % 64), static_cast<char>((i * 3) % 64),
                  static_cast<char>((i * 7) % 64)};

    std::string profile = "[Basic]\nPalette_Offset=0\n";
    std::string tilesetKeys = "[Tilesets]\n";
    for (std::size_t t = 0; t < layout.tilesets.size(); ++t) {
        // Taken before the header is appended, so that both the offset and the size in the profile
        // include it.
        const std::size_t offset = bytes.size();
        bytes.append(TilesetHeaderBytes, '\0');
        for (int y = 0; y < TilesetImageHeight; ++y)
            for (int x = 0; x < TilesetImageWidth; ++x)
                bytes += static_cast<char>(PixelIndex(static_cast<int>(t), x, y));
        tilesetKeys += layout.tilesets[t] + "=" + std::to_string(offset) + "." +
                       std::to_string(bytes.size() - offset) + "\n";
    }

    // The 16 bytes appended next lie before the level area, hence the addition.
    const std::size_t levelBase = bytes.size() + 16;
    bytes.append(16, '\0');
    std::mt19937 random(layout.seed);
    for (std::size_t i = 0; i < layout.levelTilesets.size() * LevelSizeBytes; ++i)
        bytes += static_cast<char>(random());
    bytes.append(32, '\x7F'); // data after the level area must survive saves

    std::string levelKeys = "[Levels]\n";
    for (std::size_t l = 0; l < layout.levelTilesets.size(); ++l)
        levelKeys += "Level " + std::to_string(l + 1) + "=" +
                     std::to_string(layout.levelTilesets[l] + 1) + "\n";
    profile += "Level_Base_Offset=" + std::to_string(levelBase) + "\n" + tilesetKeys + levelKeys;

    folder.Write("ZARBO.DAT", bytes);
    // The version list identifies the archive by this size, so nothing may be appended to bytes
    // after this.
    archiveSize = static_cast<std::int64_t>(bytes.size());
    folder.Write("config/versions.ini",
                 "[Versions]\nFixture=" + std::to_string(archiveSize) + "\n");
    folder.Write("config/Fixture.ini", profile);

    NoGuiState windows;
    IgnoredMessages messages;
    settings.LoadSettings(folder.Path(), windows);
    archive.OpenArchive(settings, messages);
}
