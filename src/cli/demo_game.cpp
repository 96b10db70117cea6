#include "cli/demo_game.h"

#include "cli/demo_art.h"
#include "game/archive.h"
#include "game/ini_file.h"
#include "game/paths.h"
#include "gfx/errors.h"
#include "gfx/file_io.h"
#include "level/map.h"
#include "render/renderer.h"
#include "tiles/tileset.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string_view>

// The demo program as assembled, its layout table empty.
extern const std::string_view DemoProgramBytes;

namespace {

using namespace DemoTiles;

constexpr int LevelCount = 9;
constexpr std::size_t PaletteOffset = 1024;

const char* const LevelNames[LevelCount] = {
    "Castle Gate", "Great Hall",  "Tower Top", "Crystal Caves",   "Underground Lake",
    "Deep Mines",  "Forest Edge", "Old Oak",   "Woodcutters Camp"};

const char* const MonsterTypeNames[] = {"Goblin", "Bat",    "Skeleton", "Slime",
                                        "Wizard", "Spider", "Knight"};

std::string Join(std::initializer_list<int> numbers)
{
    std::string text;
    for (int number : numbers)
        text += (text.empty() ? "" : ".") + std::to_string(number);
    return text;
}

std::string Range(int first, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "." : "") + std::to_string(first + i);
    return text;
}

// Item tiles in the order of the tile information file: the twelve items, spike, lava, an
// unused entry, the teleport start and the two keyholes.
std::array<std::uint8_t, 18> DemoItemTiles()
{
    std::array<std::uint8_t, 18> tiles{};
    for (std::size_t i = 0; i < 12; ++i)
        tiles[i] = static_cast<std::uint8_t>(Items + i);
    tiles[12] = Spikes;
    tiles[13] = Lava;
    tiles[15] = Teleport;
    tiles[16] = SilverKeyhole;
    tiles[17] = GoldKeyhole;
    return tiles;
}

std::string TileInfoFile()
{
    std::string items;
    for (std::uint8_t tile : DemoItemTiles())
        items += (items.empty() ? "" : ".") + std::to_string(tile);
    return "; Tiles of a demo tileset: predefined, window-edge and item tiles, and a few presets.\n"
           "[Tiles]\n"
           "Background=" +
           Range(BlankWall, 10) + "." + Range(Sky, 12) + "." + Range(Torch, 7) + "." +
           Range(SecretBricks, 8) + "." + Range(MossyBricks, 20) + "." + Range(Checker, 7) + "\n" +
           "Foreground=" + Range(Bricks, 7) + "." + Range(Planks, 6) + "." + Range(Grass, 4) + "." +
           Range(Water, 8) + "." + Range(Spikes, 2) + "." + Range(Pillar, 7) + "." +
           Range(MetalPlates, 10) + "." + Range(StoneBlocks, 10) + "." + Range(DarkBricks, 10) +
           "\n" + "Window_Edge=" + Range(WindowEdges, 9) + "\n" + "Items=" + items +
           "\n"
           "\n[Patterns_Background]\n"
           "1=" +
           Join({2, 2, Sky, Sky + 1, Sky + 8, Sky + 9}) +
           "\n"
           "2=" +
           Join({3, 1, Torch, BlankWall, BlankWall}) +
           "\n"
           "\n[Patterns_Foreground]\n"
           "1=" +
           Join({2, 2, Bricks, Bricks + 1, Bricks + 2, Bricks + 3}) +
           "\n"
           "2=" +
           Join({4, 1, Planks, Planks + 1, Planks + 2, Planks + 3}) +
           "\n"
           "\n[Blocks_Foreground]\n"
           "1=" +
           Join({1, 3, Pillar, Pillar + 1, Pillar + 2}) +
           "\n"
           "2=" +
           Join({3, 2, Water, Water, Water, Water + 1, Water + 1, Water + 1}) + "\n";
}

// The demo game's DOS program with the archive's layout written into its table: where the
// palette, the tilesets and the levels lie, and each level's tileset.
std::string DemoProgram(const TArchive& archive)
{
    std::string program(DemoProgramBytes);
    const std::string_view marker = "ZMLAYOUT";
    std::size_t at = program.find(marker);
    if (at == std::string::npos)
        throw std::logic_error("the demo program has no layout table");
    at += marker.size();
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            program[at++] = static_cast<char>(value >> (8 * i) & 0xFF);
    };
    constexpr std::size_t MaxTilesets = 16, MaxLevels = 64;
    if (archive.Tilesets.size() > MaxTilesets || archive.Levels.size() > MaxLevels)
        throw std::logic_error("the demo program's layout table is too small");
    put(static_cast<std::uint32_t>(archive.PaletteOffset), 4);
    put(static_cast<std::uint32_t>(archive.LevelBaseOffset), 4);
    put(static_cast<std::uint32_t>(archive.Levels.size()), 2);
    for (std::size_t t = 0; t < MaxTilesets; ++t)
        put(t < archive.Tilesets.size() ? static_cast<std::uint32_t>(archive.Tilesets[t].Offset)
                                        : 0,
            4);
    for (std::size_t t = 0; t < MaxTilesets; ++t)
        put(t < archive.Tilesets.size() ? static_cast<std::uint32_t>(archive.Tilesets[t].Size) : 0,
            4);
    for (std::size_t level = 0; level < MaxLevels; ++level)
        put(level < archive.Levels.size()
                ? static_cast<std::uint32_t>(archive.Levels[level].Tileset)
                : 0,
            1);
    return program;
}

void WriteFileIn(const std::string& folder, const std::string& name, const std::string& data)
{
    std::filesystem::create_directories(std::filesystem::path(folder + name).parent_path());
    WriteFileAtomically(folder + name, data);
}

void SetUpProperties(TMap& map, int number)
{
    TLevelProperties properties = map.Records().Properties;
    properties.BlankTile = BlankWall;
    properties.SwitchDownTile = SwitchDown;
    properties.SwitchUpTile = SwitchUp;
    properties.ShootableTile = Shootable;
    properties.Animations[0] = {Water, static_cast<std::uint8_t>(Water + 3), 1};
    properties.Animations[1] = {Lava, static_cast<std::uint8_t>(Lava + 3), 1};
    properties.Animations[2] = {Torch, static_cast<std::uint8_t>(Torch + 1), 2};
    map.SetLevelProperties(properties);
    map.SetMonsterShootDelay(40 + 5 * number);
    for (std::uint16_t type = 0; type < 10; ++type) {
        TMonsterType monster{};
        if (type >= 5) {
            monster.SpriteSet = FreeSlot;
            map.SetMonsterType(type, monster);
            continue;
        }
        monster = TMonsterType{static_cast<std::uint16_t>((type + number) % 7),
                               static_cast<std::uint16_t>(10 + 5 * type),
                               static_cast<std::uint16_t>(2 + type),
                               static_cast<std::uint16_t>(type % 2),
                               4,
                               static_cast<std::uint16_t>(type % 2),
                               0,
                               static_cast<std::uint16_t>(type > 1),
                               0,
                               static_cast<std::uint16_t>(type == 4),
                               0,
                               static_cast<std::uint16_t>(2 * type)};
        map.SetMonsterType(type, monster);
    }
}

// One level: sky, walls and ground painted with patterns, platforms, pools, windows with traced
// edges, a hidden passage, and every kind of object.
void BuildLevel(TMap& map, int number)
{
    std::mt19937 random(1000u + static_cast<unsigned>(number));
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    map.ClearLevel();
    SetUpProperties(map, number);

    TPattern sky{};
    sky.Width = 4;
    sky.Height = 2;
    for (std::size_t i = 0; i < 8; ++i)
        sky.Tiles[i % 4][i / 4] =
            static_cast<std::uint8_t>(Sky + (i + static_cast<std::size_t>(number)) % 12);
    map.PaintArea(0, 0, MapWidth, MapHeight, TLayer::Background, BlankWall);
    map.SetPattern(sky);
    map.PaintArea(0, 0, MapWidth, 10 + number % 3, TLayer::Background, PatternTile);

    TPattern bricks{};
    bricks.Width = 4;
    bricks.Height = 2;
    for (std::size_t i = 0; i < 8; ++i)
        bricks.Tiles[i % 4][i / 4] = static_cast<std::uint8_t>(Bricks + (i * 3) % 7);
    map.SetPattern(bricks);
    map.PaintArea(0, 52, MapWidth, 8, TLayer::Foreground, PatternTile);
    map.PaintArea(0, 0, 1, MapHeight, TLayer::Foreground, PatternTile);
    map.PaintArea(MapWidth - 1, 0, 1, MapHeight, TLayer::Foreground, PatternTile);
    map.PaintArea(0, 51, MapWidth, 1, TLayer::Foreground, Grass);
    map.PaintArea(40, 52, 30, 1, TLayer::Foreground, Shootable);

    for (int k = 0; k < 14; ++k) { // platforms
        const int x = 8 + 16 * k + pick(5), y = 18 + pick(26);
        map.PaintArea(x, y, 4 + pick(6), 1, TLayer::Foreground,
                      static_cast<std::uint8_t>(Planks + pick(6)));
    }
    for (int k = 0; k < 3; ++k) { // windows in the wall, with their frames traced
        const int x = 20 + 70 * k + pick(10), y = 22 + pick(12);
        map.PaintArea(x, y, 4 + pick(3), 3 + pick(2), TLayer::Background, NoTile);
        map.TraceWindowEdge(x, y - 1);
    }
    for (int x = 12; x < MapWidth - 12; x += 23) // torches
        map.PaintArea(x, 45, 1, 1, TLayer::Background, static_cast<std::uint8_t>(Torch + x % 2));
    for (int x = 30; x < MapWidth; x += 60) { // pillars
        map.PaintArea(x, 40, 1, 1, TLayer::Foreground, Pillar);
        map.PaintArea(x, 41, 1, 9, TLayer::Foreground, Pillar + 1);
        map.PaintArea(x, 50, 1, 1, TLayer::Foreground, static_cast<std::uint8_t>(Pillar + 2));
    }
    map.PaintArea(60, 51, 10, 1, TLayer::Foreground, Water); // a pool
    map.PaintArea(60, 52, 10, 3, TLayer::Foreground, static_cast<std::uint8_t>(Water + 1));
    map.PaintArea(150, 51, 8, 1, TLayer::Foreground, Lava); // lava, with the lava item
    for (int x = 150; x < 158; ++x)
        map.PlaceItem(x, 51, 13);
    map.PaintArea(100, 50, 5, 1, TLayer::Foreground, Spikes); // spikes, with the spike item
    for (int x = 100; x < 105; ++x)
        map.PlaceItem(x, 50, 12);
    map.PaintArea(200, 44, 10, 3, TLayer::Hidden,
                  static_cast<std::uint8_t>(SecretBricks + number % 8)); // a secret passage

    // The twelve items, and more treasure.
    for (int item = 0; item < 12; ++item)
        map.PlaceItem(14 + 17 * item + pick(4), 46 + pick(2), item); // clear of other objects
    for (int k = 0; k < 10 + number; ++k)
        map.PlaceItem(5 + pick(230), 12 + pick(30), pick(4));

    map.SetStartPosition(3, 48);

    const int triggers = 2 + number % 3; // monster triggers with their monsters
    for (int t = 0; t < triggers; ++t) {
        const int x = 27 + 50 * t; // clear of the teleports placed below
        map.PlaceObject(x, 50, ckMonsterTrigger, t, NoLink);
        for (int k = 0; k < 2 + t % 2; ++k)
            map.PlaceObject(x + 4 + 3 * k, 49, ckMonster, pick(5), t);
    }
    for (int n = 0; n < 1 + number % 3; ++n) { // teleports, both ends
        map.PlaceObject(45 + 40 * n, 50, ckTeleport, n, 0);
        map.PlaceObject(80 + 45 * n, 15, ckTeleport, n, 1);
    }
    // Switch group 0 removes a brick wall; group 1 inserts one.
    map.PaintArea(48, 44, 2, 7, TLayer::Foreground, static_cast<std::uint8_t>(Bricks + 3));
    map.PlaceObject(44, 50, ckSwitch, 0, 0);
    map.PlaceObject(46, 50, ckSwitch, 0, 1);
    map.SetSwitchTarget(0, 48, 44, 49, 50, 0);
    map.PlaceObject(120, 50, ckSwitch, 1, 1);
    map.SetSwitchTarget(1, 124, 40, 125, 45, 1);
    // Wall triggers with and without keys.
    map.PlaceObject(84, 50, ckInsertWall, 0, 0);
    map.SetInsertWallTarget(0, 86, 44, 87, 50);
    map.PlaceObject(92, 50, ckInsertWall, 1, 1);
    map.SetInsertWallTarget(1, 94, 40, 95, 45);
    map.PaintArea(174, 44, 2, 7, TLayer::Foreground, static_cast<std::uint8_t>(Bricks + 5));
    map.PlaceObject(170, 50, ckRemoveWall, 0, 2);
    map.SetRemoveWallTarget(0, 174, 44, 175, 50);
    map.PaintArea(184, 46, 2, 5, TLayer::Foreground, static_cast<std::uint8_t>(Bricks + 5));
    map.PlaceObject(180, 50, ckRemoveWall, 1, 0);
    map.SetRemoveWallTarget(1, 184, 46, 185, 50);
    // Messages: an anchor and the cell beside it.
    map.PlaceObject(8, 50, ckItem, MessageCode, 0);
    map.PlaceObject(9, 50, ckItem, MessageCode, 0);
    map.SetMessageText(0, {"Welcome to " + std::string(LevelNames[number]) + "!",
                           "Collect the treasure and find the exit.",
                           "Silver and gold keys open the locked walls."});
    map.PlaceObject(200, 43, ckItem, MessageCode, 1);
    map.SetMessageText(1, {"A secret passage lies behind this wall."});
}

} // namespace

namespace {

// What a game folder holds of the game and of the editor's keeping beside it (the untouched
// copy, the save history), moved aside together; the archive itself comes last.
constexpr const char* GameFiles[] = {"ZARBO.SAV", "ZARBO.EXE", "ZARBO.DAT.orig", "ZARBO.history"};

// Moves from into the folder below it that to names, as rename does; a link whose target is
// relative is made again in its new place so that it still names the same file.
void MoveDown(const std::string& from, const std::string& to)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(from, error);
    if (fs::is_symlink(status)) {
        const fs::path target = fs::read_symlink(from, error);
        if (!error && target.is_relative()) {
            fs::create_symlink("../" / target, to, error);
            if (!error)
                fs::remove(from, error);
            if (error)
                throw EInOutError(from, "Cannot move", error.message());
            return;
        }
    }
    if (::rename(from.c_str(), to.c_str()) != 0)
        throw EInOutError(from, "Cannot move", SystemErrorText(errno));
}

// Keeps the game of a folder in a new folder below it ("before-demo", then "before-demo-2",
// ...) and returns that folder. The archive stays where it is as well (a second name, or a
// copy), so the folder never lacks one: the new archive is renamed over it afterwards.
std::string MoveGameAside(const std::string& gameFolder)
{
    namespace fs = std::filesystem;
    std::string aside;
    for (int n = 1; aside.empty() || fs::exists(aside); ++n)
        aside = gameFolder + "before-demo" + (n == 1 ? "" : "-" + std::to_string(n)) + "/";
    std::error_code error;
    fs::create_directories(aside, error);
    if (error)
        throw EInOutError(aside, "Cannot make the folder", error.message());
    for (const char* name : GameFiles)
        if (fs::exists(fs::symlink_status(gameFolder + name, error)))
            MoveDown(gameFolder + name, aside + name);
    const std::string archive = gameFolder + "ZARBO.DAT";
    if (fs::is_symlink(fs::symlink_status(archive, error))) {
        const fs::path target = fs::read_symlink(archive, error);
        fs::create_symlink(target.is_relative() ? "../" / target : target, aside + "ZARBO.DAT",
                           error);
        if (error)
            throw EInOutError(archive, "Cannot keep", error.message());
    } else if (::link(archive.c_str(), (aside + "ZARBO.DAT").c_str()) != 0) {
        CopyFileContents(archive, aside + "ZARBO.DAT");
    }
    return aside;
}

// A file the user may have made their own (a profile, tile information with presets) is
// written only where it is missing.
void WriteIfMissing(const std::string& folder, const std::string& name, const std::string& data,
                    TDemoReport& report)
{
    if (FileExists(folder + name))
        report.KeptFiles.push_back(folder + name);
    else
        WriteFileIn(folder, name, data);
}

} // namespace

TDemoReport MakeDemoGame(const std::string& gameFolderPath, const std::string& programFolderPath,
                         bool replace)
{
    const std::string gameFolder = WithTrailingSeparator(gameFolderPath);
    const std::string programFolder = WithTrailingSeparator(programFolderPath);
    TDemoReport report;
    const auto refuseAGame = [&] {
        if (FileExists(gameFolder + "ZARBO.DAT") && !replace)
            throw EInOutError(gameFolder, "Cannot write the demo game into",
                              "the folder already holds a game (ZARBO.DAT); --force moves it "
                              "aside and writes the demo");
    };
    refuseAGame();

    // The archive: a header, the palette, the tilesets, the level area and some data after it.
    std::string archive = "ZARBO.DAT - Zarbo Mirel demo archive, made by zarbo-cli make-demo.";
    archive.resize(PaletteOffset, '\0');
    for (std::uint8_t level : DemoPalette())
        archive += static_cast<char>(level);
    archive.resize(2048, '\0');
    std::string tilesetKeys;
    for (const TDemoTheme& theme : DemoThemes()) {
        const std::vector<std::uint8_t> stored = EncodeRunLength(DrawDemoTileset(theme));
        tilesetKeys += theme.Name + "=" + std::to_string(archive.size()) + "." +
                       std::to_string(stored.size()) + "\n";
        archive.append(stored.begin(), stored.end());
        archive.resize((archive.size() + 15) / 16 * 16, '\0');
    }
    archive.resize((archive.size() + 4095) / 4096 * 4096, '\0');
    const std::size_t levelBase = archive.size();
    archive.resize(levelBase + std::size_t{LevelCount} * LevelSizeBytes, '\0');
    archive.append(2048, '\x55');

    std::string levelKeys;
    for (int level = 0; level < LevelCount; ++level)
        levelKeys += std::string(LevelNames[level]) + "=" + std::to_string(level / 3 + 1) + "\n";
    std::string monsterKeys;
    for (std::size_t type = 0; type < std::size(MonsterTypeNames); ++type)
        monsterKeys += std::to_string(type) + "=" + MonsterTypeNames[type] + "\n";
    const std::string profile = "[Basic]\nPalette_Offset=" + std::to_string(PaletteOffset) +
                                "\nLevel_Base_Offset=" + std::to_string(levelBase) +
                                "\n\n[Tilesets]\n" + tilesetKeys + "\n[Levels]\n" + levelKeys +
                                "\n[Monster_Types]\n" + monsterKeys;

    // The levels, built with the editor's own operations and saved into their slots of the
    // archive held in memory: the file is written once, finished, with no copy of a half one.
    TArchive demo;
    demo.ArchivePath = gameFolder + "ZARBO.DAT";
    demo.LoadVersionProfile(TIniFile::FromText(profile));
    demo.HoldInMemory(std::vector<std::uint8_t>(archive.begin(), archive.end()));
    TTileset tiles;
    tiles.ItemTiles = DemoItemTiles();
    for (std::size_t i = 0; i < tiles.WindowEdgeTiles.size(); ++i)
        tiles.WindowEdgeTiles[i] = static_cast<std::uint8_t>(WindowEdges + i);
    auto map = std::make_unique<TMap>();
    map->SetTileset(&tiles);
    for (int level = 0; level < LevelCount; ++level) {
        BuildLevel(*map, level);
        map->SaveToArchive(level, demo);
    }
    const std::vector<std::uint8_t> finished =
        demo.ReadBytes(0, static_cast<std::int64_t>(archive.size()));

    // The version list keeps every other version it names.
    const std::string listPath = programFolder + "config/versions.ini";
    TIniFile versions(listPath);
    versions.WriteString("Versions", DemoVersionName, std::to_string(archive.size()));
    std::filesystem::create_directories(std::filesystem::path(listPath).parent_path());
    versions.UpdateFile();
    WriteIfMissing(programFolder, std::string("config/") + DemoVersionName + ".ini", profile,
                   report);
    for (const TDemoTheme& theme : DemoThemes())
        WriteIfMissing(programFolder, "tilesets/" + theme.Name + ".ini", TileInfoFile(), report);

    std::string save(1024, '\0');
    save.replace(84, 6, "PLAYER");
    const std::string program = DemoProgram(demo);

    // The game is replaced as a save replaces it, under the archive's lock: a save of the old
    // game lands in the old game before it moves aside, never on top of the demo.
    std::filesystem::create_directories(gameFolder);
    const TReplaceLock lock(gameFolder + "ZARBO.DAT", std::chrono::seconds(10),
                            "the archive is being written by another program");
    refuseAGame(); // again: another program may have put a game there meanwhile
    if (FileExists(gameFolder + "ZARBO.DAT"))
        report.MovedAside = MoveGameAside(gameFolder);
    // The new archive replaces the name, not a file a link names: that is the old game's.
    WriteFileAtomically(gameFolder + "ZARBO.DAT", std::string(finished.begin(), finished.end()),
                        true, TLinkWrite::ReplaceLink);
    WriteFileIn(gameFolder, "ZARBO.SAV", save);
    WriteFileIn(gameFolder, "ZARBO.EXE", program);
    return report;
}
