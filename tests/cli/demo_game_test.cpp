#include "cli/demo_art.h"
#include "cli/demo_game.h"
#include "game/archive.h"
#include "gfx/errors.h"
#include "gfx/file_io.h"
#include "level/map.h"
#include "render/renderer.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <thread>

TEST(DemoGame, IsTheSameEveryTime)
{
    TempFolder one, two;
    MakeDemoGame(one / "game", one / "program");
    MakeDemoGame(two / "game", two / "program");
    for (const char* file :
         {"game/ZARBO.DAT", "game/ZARBO.SAV", "game/ZARBO.EXE", "program/config/versions.ini",
          "program/config/Demo.ini", "program/tilesets/Castle.ini"})
        EXPECT_EQ(one.Read(file), two.Read(file)) << file;
    EXPECT_EQ(one.Read("game/ZARBO.SAV").size(), 1024u);
    // The DOS program carries the archive's layout: the palette at 1024, nine levels.
    const std::string program = one.Read("game/ZARBO.EXE");
    const std::size_t table = program.find("ZMLAYOUT");
    ASSERT_NE(table, std::string::npos);
    auto number = [&](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value =
                value << 8 | static_cast<std::uint8_t>(program[at + static_cast<std::size_t>(i)]);
        return value;
    };
    EXPECT_EQ(number(table + 8, 4), 1024u);
    EXPECT_EQ(number(table + 16, 2), 9u);
}

TEST(DemoGame, TilesetsStoreHighIndexesAsRunsOfOne)
{
    const auto stored = EncodeRunLength(DrawDemoTileset(DemoThemes()[0]));
    int runsOfOne = 0;
    for (std::size_t i = 128; i + 1 < stored.size(); ++i)
        if (stored[i] == 193 && stored[i + 1] >= 192)
            ++runsOfOne;
    EXPECT_GT(runsOfOne, 100);
}

// Every kind of object, and the level properties, appear in the demo's levels.
TEST(DemoGame, LevelsUseEveryKindOfObject)
{
    TempFolder folder;
    MakeDemoGame(folder / "game", folder / "program");
    TArchive archive;
    archive.ArchivePath = folder / "game/ZARBO.DAT";
    archive.LoadVersionProfile(folder / "program/config/Demo.ini");
    ASSERT_EQ(archive.LevelCount(), 9);

    std::set<std::uint16_t> itemCodes;
    std::set<TCodeKind> kinds;
    bool teleportBothEnds = false, removalTarget = false, insertionTarget = false;
    bool wallWithKey = false, wallWithoutKey = false, messageText = false, animation = false;
    bool monsterType = false;
    auto map = std::make_unique<TMap>();
    for (int level = 0; level < archive.LevelCount(); ++level) {
        map->LoadFromArchive(level, archive);
        for (int x = 0; x < MapWidth; ++x)
            for (int y = 0; y < MapHeight; ++y) {
                const TCodeClass found = ClassifyCode(map->Cell(x, y).FunctionCode);
                kinds.insert(found.Kind);
                if (found.Kind == ckItem)
                    itemCodes.insert(map->Cell(x, y).FunctionCode);
            }
        for (const TTeleport& teleport : map->Records().Teleports)
            teleportBothEnds |= teleport.StartPos != 0 && teleport.TargetPos != 0;
        for (const TSwitchGroup& group : map->Records().SwitchGroups) {
            const bool target = group.TargetX1 != 0 || group.TargetY1 != 0;
            removalTarget |= target && group.SwitchType == 0 && group.SwitchPos[0] != FreeSlot;
            insertionTarget |= target && group.SwitchType == 1 && group.SwitchPos[0] != FreeSlot;
        }
        for (const TWallTrigger& wall : map->Records().InsertWalls)
            wallWithoutKey |= wall.TargetX1 != FreeSlot && wall.KeyType == 0;
        for (const TWallTrigger& wall : map->Records().RemoveWalls)
            wallWithKey |= wall.TargetX1 != FreeSlot && wall.KeyType == 2;
        messageText |=
            map->Records().Messages[0].X != FreeSlot && map->Records().Messages[0].Text[0][0] != 0;
        animation |= map->Records().Properties.Animations[0].AnimType != 0;
        monsterType |= map->Records().MonsterTypes[0].SpriteSet != FreeSlot;
        EXPECT_NE(map->Records().Properties.SwitchDownTile, map->Records().Properties.SwitchUpTile);
    }
    for (TCodeKind kind : {ckNone, ckItem, ckTeleport, ckSwitch, ckInsertWall, ckRemoveWall,
                           ckMonster, ckMonsterTrigger})
        EXPECT_TRUE(kinds.count(kind)) << kind;
    for (const TItemInfo& item : ItemInfo)
        EXPECT_TRUE(itemCodes.count(item.Code)) << item.Name;
    EXPECT_TRUE(itemCodes.count(MessageCode));
    EXPECT_TRUE(teleportBothEnds && removalTarget && insertionTarget && wallWithKey &&
                wallWithoutKey && messageText && animation && monsterType);
}

// A folder that holds a game is refused, or with replace its game moves aside first; the
// finished demo is written once (no copy of a half-made archive), and a user's tile
// information and the other versions of the version list stay.
TEST(DemoGame, NeverOverwritesAGameOrAUsersFiles)
{
    TempFolder folder;
    const std::string game = folder / "game/", program = folder / "program/";
    folder.Write("game/ZARBO.DAT", std::string("the user's own game"));
    folder.Write("game/ZARBO.SAV", std::string("saved"));
    EXPECT_THROW(MakeDemoGame(game, program), EInOutError);
    EXPECT_EQ(folder.Read("game/ZARBO.DAT"), "the user's own game");

    folder.Write("program/tilesets/Castle.ini", std::string("[Blocks_Background]\n1=1.1.5\n"));
    folder.Write("program/config/versions.ini", std::string("[Versions]\nReal=123456\n"));
    const TDemoReport report = MakeDemoGame(game, program, true);
    EXPECT_EQ(report.MovedAside, game + "before-demo/");
    EXPECT_EQ(folder.Read("game/before-demo/ZARBO.DAT"), "the user's own game");
    EXPECT_EQ(folder.Read("game/before-demo/ZARBO.SAV"), "saved");
    EXPECT_EQ(folder.Read("program/tilesets/Castle.ini"), "[Blocks_Background]\n1=1.1.5\n");
    EXPECT_EQ(report.KeptFiles, std::vector<std::string>{program + "tilesets/Castle.ini"});
    const std::string versions = folder.Read("program/config/versions.ini");
    EXPECT_NE(versions.find("Real=123456"), std::string::npos);
    EXPECT_NE(versions.find("Demo="), std::string::npos);

    TempFolder fresh;
    MakeDemoGame(fresh / "game", fresh / "program");
    EXPECT_EQ(folder.Read("game/ZARBO.DAT"), fresh.Read("game/ZARBO.DAT"));
    EXPECT_FALSE(std::filesystem::exists(folder / "game/ZARBO.DAT.orig"));
    EXPECT_FALSE(std::filesystem::exists(fresh / "game/ZARBO.DAT.orig"));
}

// --force replaces a game as a save replaces the archive: under the archive's lock, so a save
// of the old game lands in the old game before it moves aside, never on the demo. What the
// editor keeps beside the archive (the untouched copy, the save history) moves with it.
TEST(DemoGame, ReplacingAGameWaitsForItsWritersAndMovesAllOfItAside)
{
    TempFolder folder;
    const std::string game = folder / "game/", program = folder / "program/";
    folder.Write("game/ZARBO.DAT", std::string("the user's own game"));
    folder.Write("game/ZARBO.DAT.orig", std::string("as it was before the first save"));
    folder.Write("game/ZARBO.history/3/2026-12-01 10-00-00.000000.zmm", std::string("a version"));
    std::atomic<bool> made{false};
    std::thread maker;
    {
        const TReplaceLock saving(game + "ZARBO.DAT", std::chrono::seconds(1), "busy");
        maker = std::thread([&] {
            MakeDemoGame(game, program, true);
            made = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(made) << "the demo did not wait for the save";
        WriteFileAtomically(game + "ZARBO.DAT", "the user's own game, saved");
    }
    maker.join();
    EXPECT_EQ(folder.Read("game/before-demo/ZARBO.DAT"), "the user's own game, saved");
    EXPECT_EQ(folder.Read("game/before-demo/ZARBO.DAT.orig"), "as it was before the first save");
    EXPECT_EQ(folder.Read("game/before-demo/ZARBO.history/3/2026-12-01 10-00-00.000000.zmm"),
              "a version");
    EXPECT_FALSE(std::filesystem::exists(folder / "game/ZARBO.history"))
        << "the demo would list the old game's versions as its own";
    EXPECT_FALSE(std::filesystem::exists(folder / "game/ZARBO.DAT.orig"));
    TempFolder fresh;
    MakeDemoGame(fresh / "game", fresh / "program");
    EXPECT_EQ(folder.Read("game/ZARBO.DAT"), fresh.Read("game/ZARBO.DAT"));
}

// An archive that is a link with a relative target: the link moved aside still names the
// user's file, which stays as it was; the demo is a file of its own.
TEST(DemoGame, ARelativeLinkMovedAsideStillNamesItsFile)
{
    TempFolder folder;
    const std::string game = folder / "game/";
    folder.Write("real/game.dat", std::string("the user's own game"));
    std::filesystem::create_directories(game);
    std::filesystem::create_symlink("../real/game.dat", game + "ZARBO.DAT");
    MakeDemoGame(game, folder / "program", true);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "game/before-demo/ZARBO.DAT"));
    EXPECT_EQ(folder.Read("game/before-demo/ZARBO.DAT"), "the user's own game");
    EXPECT_EQ(folder.Read("real/game.dat"), "the user's own game");
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "game/ZARBO.DAT"));
    EXPECT_GT(folder.Read("game/ZARBO.DAT").size(), 100000u);
}

// A replacement cut short (here by a full disk) never leaves the folder without its archive.
TEST(DemoGame, AReplacementCutShortLeavesTheFolderItsArchive)
{
    TempFolder folder;
    const std::string game = folder / "game/";
    folder.Write("game/ZARBO.DAT", std::string("the user's own game"));
    TempFolder program; // written before the game: its files are small
    WithFileSizeLimit(50000,
                      [&] { EXPECT_THROW(MakeDemoGame(game, program.Path(), true), EInOutError); });
    EXPECT_EQ(folder.Read("game/ZARBO.DAT"), "the user's own game");
}
