/*
 * Opens the game's archive on demand and loads levels or map files into the one map a command
 * works on. A command calls Level, Tileset or LoadSource, and these go through OpenGame, which
 * finds the archive, has OpenArchiveFile check its size against the known versions, and then ties
 * the tileset and the save history to the map. Level numbers and file names share one argument,
 * told apart by NamesAFile. Problems surface as exceptions: ECliUsage for a malformed argument,
 * ECliFailure or a file error for what cannot be done.
 */
#include "cli/cli_game.h"

#include "cli/cli_arguments.h"
#include "game/convert.h"
#include "game/message_sink.h"
#include "game/paths.h"
#include "gfx/errors.h"
#include "gfx/file_io.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

// Stands in for the editor's window state when the settings are loaded: reads give 0 and writes
// are dropped.
class NoWindows : public IGuiState
{
public:
    std::int32_t GuiValue(TGuiValue) const override { return 0; }
    void SetGuiValue(TGuiValue, std::int32_t) override {}
};

// The archive's messages are failures here: without a known version nothing is trustworthy.
class FailOnMessage : public IMessageSink
{
public:
    void ShowMessage(const std::string& text, const std::string&, TMessageIcon) override
    {
        std::string line = text;
        // A carriage return would send a terminal's cursor back to overwrite the start of the
        // message.
        std::replace(line.begin(), line.end(), '\r', ' ');
        throw ECliFailure(line);
    }
};

// A number of what the game has count of.
int NumberOf(const std::string& text, const std::string& what, int count)
{
    // Text that is no number is wrong usage, while a number the game does not have is a failure.
    // With a count of 5, "x" is refused here, "5" fails with "levels 0 to 4", and digits too long
    // for an int fail as out of range.
    if (!IsPlainNumber(text))
        throw ECliUsage("a " + what + " is a number, not \"" + text + "\"");
    const auto number = TryStrToInt(text);
    const std::string range = count > 0
                                  ? "this game has " + what + "s 0 to " + std::to_string(count - 1)
                                  : "this game has no " + what + "s";
    if (!number)
        throw ECliFailure("there is no " + what + " " + text + ": out of range (" + range + ")");
    // Plain digits carry no sign, so only the upper bound needs a check.
    if (*number >= count)
        throw ECliFailure("there is no " + what + " " + text + " (" + range + ")");
    return *number;
}

} // namespace

TCliGame::TCliGame(const TInstallLayout& layout, const std::optional<std::string>& gameFolder)
{
    NoWindows windows;
    settings.LoadSettings(layout, windows);
    // This must follow LoadSettings, which would otherwise put the stored folder back over the one
    // given on the command line.
    if (gameFolder)
        settings.GameFolder = WithTrailingSeparator(*gameFolder);
}

void TCliGame::OpenArchiveFile(const std::string& path)
{
    const auto size = FileSize(path);
    if (!size)
        ReadRegularFile(path, 0); // says why: missing, a folder, unreadable
    const auto versions = TArchive::KnownVersions(settings);
    if (versions.empty())
        throw ECliFailure("no version profiles were found (" + settings.ProgramFolder +
                          "config/versions.ini is missing or empty), so " + path +
                          " cannot be read");
    // The profiles hold sizes as text; one that is no number becomes -1, which no file size
    // equals.
    const bool known = std::any_of(versions.begin(), versions.end(), [&](const auto& version) {
        return TryStrToInt(version.second).value_or(-1) == *size;
    });
    if (!known) {
        std::string sizes;
        for (const auto& [name, bytes] : versions)
            sizes += (sizes.empty() ? "" : ", ") + name + " " + bytes;
        throw ECliFailure(path + " is " + std::to_string(*size) +
                          " bytes, the size of no known version of the game (" + sizes + ")");
    }
    // Any message the archive shows while opening is thrown as ECliFailure, so it leaves this
    // method instead of being passed over.
    FailOnMessage messages;
    archive.OpenArchiveFile(path, settings, messages);
}

void TCliGame::OpenGame()
{
    if (gameOpen_)
        return;
    const std::string path = settings.GameFolder + "ZARBO.DAT";
    if (!FileExists(path))
        throw ECliFailure("there is no game data (ZARBO.DAT) in " + settings.GameFolder +
                          "; name the game's folder with --game-folder");
    OpenArchiveFile(path);
    tileset.Init(archive, settings.ProgramFolder, settings.SharedDataFolder);
    map->SetTileset(&tileset);
    map->SetSaveHistory(&history);
    // Set last, so that a failure in any step above leaves the game unopened and a later call
    // tries again.
    gameOpen_ = true;
}

int TCliGame::Level(const std::string& text)
{
    OpenGame();
    return NumberOf(text, "level", archive.LevelCount());
}

int TCliGame::Tileset(const std::string& text)
{
    OpenGame();
    return NumberOf(text, "tileset", archive.TilesetCount());
}

std::string TCliGame::LevelLabel(int level) const
{
    return std::to_string(level) + " (" + archive.Levels[static_cast<std::size_t>(level)].Name +
           ")";
}

void TCliGame::LoadSource(const std::string& source, TSignature signature)
{
    if (!NamesAFile(source)) {
        const int level = Level(source);
        map->LoadFromArchive(level, archive);
        // The level's own tileset replaces whatever was selected, so a caller wanting another one
        // must select it after this call.
        tileset.SelectTileset(archive.Levels[static_cast<std::size_t>(level)].Tileset);
        return;
    }
    struct stat info
    {};
    // lstat does not follow links, so a dangling link gets past this check and is left to the read
    // below to report.
    if (::lstat(source.c_str(), &info) != 0)
        throw ECliFailure("\"" + source + "\" is neither a level number nor a file");
    const std::string bytes = ReadMapFileBytes(source, signature);
    // The tiles a map file's level is drawn and changed with are its game's when there is one.
    try {
        // Having no usable game is tolerated here, which lets a map file be read on its own;
        // commands that need the tiles call OpenGame themselves first.
        OpenGame();
    } catch (const ECliFailure&) {
    }
    map->ImportFromBytes(bytes, source, tileset);
}

bool NamesAFile(const std::string& source)
{
    // Digits alone always mean a level, so a file called 12 has to be given as ./12.
    return !IsPlainNumber(source);
}

std::string ReadMapFileBytes(const std::string& path, TCliGame::TSignature signature)
{
    std::string bytes = ReadRegularFile(path, MapFileSize);
    // The signature is tested before the length, so a short file of another kind is reported as no
    // map file and not as a truncated one.
    if (signature == TCliGame::TSignature::Required && !TMap::StartsAsMapFile(bytes))
        throw ECliFailure(path + " is not a map file: it does not start with \"ZMM\"");
    if (bytes.size() < MapFileSize)
        throw EInOutError(path, "Cannot read",
                          "the file is shorter than a map file (101562 bytes)");
    return bytes;
}
