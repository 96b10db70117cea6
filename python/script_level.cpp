/*
 * Gives a script a level with a map of its own, loaded from an archive slot or a map file, and
 * writes it back to the slot or to a file. Both factories fill the map first and call UseTileset()
 * last, as it needs the tileset number they have read. Levels of one game share that game's
 * tileset object and save history, which the map holds by plain pointer; game_ keeps them alive.
 */
#include "script_level.h"

#include "editor/message_text.h"
#include "gfx/errors.h"
#include "gfx/file_io.h"
#include "level/game_text.h"
#include "level/level_diff.h"
#include "script_game.h"

#include <stdexcept>

TScriptLevel::TScriptLevel(std::shared_ptr<TScriptGame> game) : game_(std::move(game)) {}

std::shared_ptr<TScriptLevel> TScriptLevel::FromSlot(std::shared_ptr<TScriptGame> game, int level)
{
    // Checked before anything is built, because the number indexes Levels below.
    game->CheckedLevel(level);
    std::shared_ptr<TScriptLevel> made(new TScriptLevel(game));
    made->map_->LoadFromArchive(level, game->Core.archive);
    made->map_->SetSaveHistory(&game->Core.history);
    made->tileset_ = game->Core.archive.Levels[static_cast<std::size_t>(level)].Tileset;
    made->UseTileset();
    return made;
}

std::shared_ptr<TScriptLevel> TScriptLevel::FromFile(const std::string& path,
                                                     std::shared_ptr<TScriptGame> game)
{
    const std::string bytes = ReadMapFileBytes(path);
    std::shared_ptr<TScriptLevel> made(new TScriptLevel(game));
    auto cells = std::make_unique<TCellGrid>();
    TLevelRecords records{};
    made->tileset_ = TMap::ReadMapFile(bytes, path, *cells, records);
    // The -1 marks a level without a slot: Slot() then gives nullopt and Save() refuses.
    made->map_->ReplaceLevel(*cells, records, -1);
    made->path_ = path;
    if (game)
        made->map_->SetSaveHistory(&game->Core.history);
    made->UseTileset();
    return made;
}

void TScriptLevel::UseTileset()
{
    // A level may have no game, and a map file may name a tileset number the game does not have.
    if (!game_ || tileset_ < 0 || tileset_ >= game_->Core.archive.TilesetCount())
        return; // item tiles 0, as the model has them without a tileset
    map_->UseItemTiles(game_->ItemTiles(tileset_));
    // The tileset object is shared, so it is switched only when another level has left a different
    // tileset selected.
    if (game_->Core.tileset.TilesetIndex != tileset_)
        game_->Core.tileset.SelectTileset(tileset_);
    map_->SetTileset(&game_->Core.tileset);
}

std::optional<int> TScriptLevel::Slot() const
{
    if (map_->LevelIndex() < 0)
        return std::nullopt;
    return map_->LevelIndex();
}

void TScriptLevel::CheckCell(int x, int y) const
{
    if (!map_->InLevel(x, y))
        throw std::out_of_range("cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") is outside the level (x 0 to 239, y 0 to 59)");
}

void TScriptLevel::CheckLayer(int layer)
{
    if (!IsLayer(layer))
        throw std::out_of_range("layer " + std::to_string(layer) +
                                " is not 0 (background), 1 (foreground) or 2 (hidden)");
}

void TScriptLevel::CheckTile(int tile)
{
    if (tile < 0 || tile > 255)
        throw std::out_of_range("tile " + std::to_string(tile) + " is not 0 to 255");
}

void TScriptLevel::CheckNumber(int number, int count, const char* what)
{
    // CheckNumber(10, 10, "message") throws "message 10 is not 0 to 9".
    if (number < 0 || number >= count)
        throw std::out_of_range(std::string(what) + " " + std::to_string(number) + " is not 0 to " +
                                std::to_string(count - 1));
}

std::string TScriptLevel::MessageText(int message) const
{
    CheckNumber(message, static_cast<int>(map_->Records().Messages.size()), "message");
    return MessageTextShown(map_->Records().Messages[static_cast<std::size_t>(message)]);
}

void TScriptLevel::SetMessageText(int message, const std::string& text)
{
    CheckNumber(message, static_cast<int>(map_->Records().Messages.size()), "message");
    const TFittedMessage fitted = FitMessageText(text);
    // A text that fitting would alter is refused whole, so nothing is cut or changed without the
    // script knowing.
    if (fitted.Text != text)
        throw std::invalid_argument(MessageTypingStatus(fitted, 0));
    map_->SetMessageText(message, MessageLinesToStore(fitted.Text));
}

void TScriptLevel::Save()
{
    if (!game_ || map_->LevelIndex() < 0)
        throw std::logic_error("this level was read from a map file: write() it, or open the "
                               "slot with game.level(n)");
    map_->SaveToArchive(map_->LevelIndex(), game_->Core.archive);
}

void TScriptLevel::Write(const std::optional<std::string>& path)
{
    // path_ is empty for a level from a slot, so the first test below asks for a name. A path
    // given here is not remembered for the next call.
    const std::string target = path.value_or(path_);
    if (target.empty())
        throw std::invalid_argument("this level came from a slot: give write() a file name");
    WriteFileAtomically(target, TMap::MapFileBytes(map_->Cells(), map_->Records(), tileset_));
}

void TScriptLevel::Render(const std::string& path, int scale)
{
    if (scale != 1 && scale != 2)
        throw std::out_of_range("scale " + std::to_string(scale) + " is not 1 or 2");
    // Another level of the game may have switched the shared tileset since this one was loaded, so
    // it is selected again before drawing.
    UseTileset();
    const TTileset* tiles = game_ ? &game_->Core.tileset : nullptr;
    const TRenderer renderer;
    TDrawOptions show;
    show.Grid = false;
    renderer.SaveMapImage(path, *map_, tiles, show, scale);
}

std::vector<std::string> TScriptLevel::Diff(const TScriptLevel& other) const
{
    std::vector<std::string> lines;
    // This level is the old side and other the new one.
    for (const TLevelDiff& diff :
         DiffLevels({map_->Cells(), map_->Records()}, {other.map_->Cells(), other.map_->Records()}))
        lines.push_back(diff.Text);
    return lines;
}

std::vector<std::string> TScriptLevel::StepNames() const
{
    std::vector<std::string> names;
    for (const THistoryStep& step : map_->HistorySteps())
        names.push_back(step.Name);
    return names;
}
