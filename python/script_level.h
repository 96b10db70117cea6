#pragma once

#include "level/level_check.h"
#include "level/map.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TScriptGame;

// A level as a script holds it: a map of its own, read from a slot of a game or from a map
// file. Every change goes through the map's operations, as the editor's do, one undo step
// each; the arguments are checked first, so a cell or number outside the level is a
// std::out_of_range (ValueError) rather than nothing.
class TScriptLevel
{
public:
    static std::shared_ptr<TScriptLevel> FromSlot(std::shared_ptr<TScriptGame> game, int level);
    static std::shared_ptr<TScriptLevel> FromFile(const std::string& path,
                                                  std::shared_ptr<TScriptGame> game);

    TMap& Map() { return *map_; }
    const TMap& Map() const { return *map_; }
    const std::shared_ptr<TScriptGame>& Game() const { return game_; }
    std::optional<int> Slot() const;
    int Tileset() const { return tileset_; }
    const std::string& Path() const { return path_; }

    // The checks every operation makes of what it is given.
    void CheckCell(int x, int y) const;
    static void CheckLayer(int layer);
    static void CheckTile(int tile);
    static void CheckNumber(int number, int count, const char* what);

    // A message's text as the game shows it (its own characters decoded), lines joined by
    // "\n"; and set from such a text, which must fit: 10 lines of 50 of the game's characters.
    std::string MessageText(int message) const;
    void SetMessageText(int message, const std::string& text);

    // Into the slot it came from, refused (ESlotChangedOnDisk) when another program changed
    // the slot since; to a map file (by default the one it came from).
    void Save();
    void Write(const std::optional<std::string>& path);
    void Render(const std::string& path, int scale);
    std::vector<std::string> Diff(const TScriptLevel& other) const;
    std::vector<std::string> StepNames() const;

private:
    explicit TScriptLevel(std::shared_ptr<TScriptGame> game);
    // The game's tiles for this level's tileset, for the operations and the drawing.
    void UseTileset();

    std::shared_ptr<TScriptGame> game_;
    std::unique_ptr<TMap> map_ = std::make_unique<TMap>();
    int tileset_ = 0;
    std::string path_;
};
