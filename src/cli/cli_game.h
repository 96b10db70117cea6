#pragma once

#include "game/archive.h"
#include "game/install_layout.h"
#include "game/settings.h"
#include "level/map.h"
#include "level/save_history.h"
#include "render/renderer.h"
#include "tiles/tileset.h"

#include <memory>
#include <optional>
#include <string>

// The game a command works on: the five shared objects, made in the editor's order, and the
// save history every save keeps. The settings come from the program folder; the archive is
// opened when a command first needs it, so a command given only files never depends on the
// game folder the settings name.
class TCliGame
{
public:
    TCliGame(const TInstallLayout& layout, const std::optional<std::string>& gameFolder);
    TCliGame(const TCliGame&) = delete;
    TCliGame& operator=(const TCliGame&) = delete;

    TRenderer renderer;
    std::unique_ptr<TMap> map = std::make_unique<TMap>();
    TTileset tileset;
    TSettings settings;
    TArchive archive;
    TSaveHistory history{settings};

    // Opens the game folder's archive, once: a missing archive or one of a size no version
    // has fails, naming the file.
    void OpenGame();
    // Opens an archive file of any name for reading: its size must be a known version's.
    void OpenArchiveFile(const std::string& path);

    // A level or tileset number of the game (plain decimal digits).
    int Level(const std::string& text);
    int Tileset(const std::string& text);
    // "3 (Tower Top)".
    std::string LevelLabel(int level) const;

    // Whether a map file must start as one ("ZMM"); import --force takes any file.
    enum class TSignature { Required, Any };
    // A level number of the game, or else a map file, into the map; the level's or the file's
    // tileset is selected. Anything else is refused as neither.
    void LoadSource(const std::string& source, TSignature signature = TSignature::Required);

private:
    bool gameOpen_ = false;
};

// What names a map file rather than a level: anything but a plain number.
bool NamesAFile(const std::string& source);

// A map file's bytes from a regular file, checked to start as one (unless signature says any
// file is taken) and to be whole; the errors name the file and the reason.
std::string ReadMapFileBytes(const std::string& path,
                             TCliGame::TSignature signature = TCliGame::TSignature::Required);
