#include "editor/test_launch.h"
#include "level/map.h"
#include "support/game_fixture.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

// Words as a shell splits them, with nothing expanded: what DOSBox gets from its parameters.
TEST(TestLaunch, ParametersSplitLikeShellWordsWithoutExpansion)
{
    using Words = std::vector<std::string>;
    const struct
    {
        const char* text;
        Words words;
    } cases[] = {
        {"", {}},
        {"-noconsole", {"-noconsole"}},
        {"  -c  'mount d /x y'\t-exit ", {"-c", "mount d /x y", "-exit"}},
        {"-conf \"my dos.conf\"", {"-conf", "my dos.conf"}},
        {R"(a\ b "say \"hi\" \\ \n" 'don''t')", {"a b", R"(say "hi" \ \n)", "dont"}},
        {"''", {""}},
        {"$(rm -rf ~) `x` *", {"$(rm", "-rf", "~)", "`x`", "*"}},
        {"'open", {"open"}},
        {"end\\", {"end\\"}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(SplitShellWords(each.text), each.words) << each.text;

    const std::string game = "/games/my \"zarbo\";rm -rf/ZARBO.EXE";
    EXPECT_EQ(DosboxArguments(game, "-exit -c 'cycles max'"),
              (Words{game, "-exit", "-c", "cycles max"}));
}

TEST(TestLaunch, ProgramsAreFoundOnThePathOrByTheirFullName)
{
    const std::string shell = FindProgram("sh");
    ASSERT_FALSE(shell.empty());
    EXPECT_TRUE(shell.ends_with("/sh"));
    EXPECT_EQ(FindProgram(shell), shell);
    EXPECT_EQ(FindProgram("/no/such/folder/dosbox"), "");
    EXPECT_EQ(FindProgram("no-such-program-of-ours"), "");
    EXPECT_EQ(FindProgram(""), "");
}

// "Test from here" plays a copy: the level with its start moved is saved into the copy's
// archive, and the user's archive, the level in memory and its history stay as they were.
TEST(TestLaunch, TheSandboxGetsTheMovedLevelAndNothingElseChanges)
{
    FixtureGame game;
    auto map = std::make_unique<TMap>();
    map->LoadFromArchive(1, game.archive);
    map->SetStartPosition(4, 5);
    const std::string userArchive = game.ArchiveBytes();

    TTestSandbox sandbox;
    const std::string folder = sandbox.Prepare(game.settings.GameFolder);
    EXPECT_TRUE(std::filesystem::exists(folder + "ZARBO.DAT"));
    SaveLevelStartingAt(*map, game.archive, 1, 300, 59, folder);

    EXPECT_EQ(game.ArchiveBytes(), userArchive);
    EXPECT_EQ(map->Records().Header.StartX, 4);
    EXPECT_FALSE(map->CanUndo());
    TArchive copy;
    copy.ArchivePath = folder + "ZARBO.DAT";
    copy.LevelBaseOffset = game.archive.LevelBaseOffset;
    copy.Levels = game.archive.Levels;
    auto tested = std::make_unique<TMap>();
    tested->LoadFromArchive(1, copy);
    EXPECT_EQ(tested->Records().Header.StartX, 238) << "the 2 x 2 start marker stays inside";
    EXPECT_EQ(tested->Records().Header.StartY, 58);
    EXPECT_EQ(std::memcmp(&tested->Cells(), &map->Cells(), sizeof(TCellGrid)), 0);

    const std::string second = sandbox.Prepare(game.settings.GameFolder);
    EXPECT_FALSE(std::filesystem::exists(folder)) << "replaced at the next launch";
    sandbox.Remove();
    EXPECT_FALSE(std::filesystem::exists(second));
}
