#include "editor/test_launch.h"
#include "gfx/errors.h"
#include "level/map.h"
#include "support/file_size_limit.h"
#include "support/game_fixture.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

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
    const int historyPos = map->HistoryPos();

    TempFolder temporary;
    TTestSandbox sandbox(temporary.Path());
    const std::string folder = sandbox.Prepare(game.settings.GameFolder);
    EXPECT_TRUE(std::filesystem::exists(folder + "ZARBO.DAT"));
    SaveLevelStartingAt(*map, game.archive, 1, 300, 59, folder);

    EXPECT_EQ(game.ArchiveBytes(), userArchive);
    EXPECT_EQ(map->Records().Header.StartX, 4);
    EXPECT_EQ(map->HistoryPos(), historyPos);
    EXPECT_FALSE(map->CanRedo());
    TArchive copy;
    copy.ArchivePath = folder + "ZARBO.DAT";
    copy.LevelBaseOffset = game.archive.LevelBaseOffset;
    copy.Levels = game.archive.Levels;
    auto tested = std::make_unique<TMap>();
    tested->LoadFromArchive(1, copy);
    EXPECT_EQ(tested->Records().Header.StartX, 238) << "the 2 x 2 start marker stays inside";
    EXPECT_EQ(tested->Records().Header.StartY, 58);
    EXPECT_EQ(std::memcmp(&tested->Cells(), &map->Cells(), sizeof(TCellGrid)), 0);

    // No game was started from it: the next launch replaces it.
    sandbox.Prepare(game.settings.GameFolder);
    EXPECT_FALSE(std::filesystem::exists(folder)) << "replaced at the next launch";
}

namespace {

// A process that runs until it is killed, standing in for DOSBox.
class Player
{
public:
    Player() : id_(::fork())
    {
        if (id_ == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    ~Player() { End(); }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    long Id() const { return id_; }
    void End()
    {
        if (id_ <= 0)
            return;
        ::kill(id_, SIGKILL);
        ::waitpid(id_, nullptr, 0);
        id_ = -id_; // remembered, so a test can use the number of a process that is gone
    }

private:
    pid_t id_;
};

} // namespace

// The sandbox lives as long as the game that plays it: closing the editor, or a new start of
// one, leaves it while the game runs and removes it once the game is over.
TEST(TestLaunch, TheSandboxOutlivesTheEditorWhileItsGameRuns)
{
    FixtureGame game;
    TempFolder temporary;
    Player player;
    ASSERT_GT(player.Id(), 0);
    std::string folder;
    {
        TTestSandbox sandbox(temporary.Path());
        folder = sandbox.Prepare(game.settings.GameFolder);
        sandbox.SetPlayer(player.Id());
    } // the editor closes
    EXPECT_TRUE(std::filesystem::exists(folder + "ZARBO.DAT"));

    TTestSandbox nextStart(temporary.Path());
    nextStart.RemoveStale();
    EXPECT_TRUE(std::filesystem::exists(folder)) << "its game still runs";
    player.End();
    nextStart.RemoveStale();
    EXPECT_FALSE(std::filesystem::exists(folder)) << "its game is over";
}

// Sandboxes left by an editor that was killed: removed at the next start when their process is
// gone (or the number now belongs to another process); folders that are not ours stay.
TEST(TestLaunch, StaleSandboxesAreRemovedAtTheNextStart)
{
    TempFolder temporary;
    Player gone;
    const long goneId = gone.Id();
    gone.End();
    Player running;
    const std::string runningMarker =
        std::to_string(running.Id()) + " " + std::to_string(ProcessStartTime(running.Id()));
    const std::string reusedMarker =
        std::to_string(running.Id()) + " " + std::to_string(ProcessStartTime(running.Id()) + 1);
    const struct
    {
        const char* folder;
        std::string marker; // empty: no marker file
        bool stays;
    } cases[] = {
        {"zarbo-test-gone01/", std::to_string(goneId) + " 0\n", false},
        {"zarbo-test-reused/", reusedMarker, false},
        {"zarbo-test-playing/", runningMarker, true},
        {"zarbo-test-nomarker/", "", true},
        {"someone-elses/", std::to_string(goneId), true},
    };
    for (const auto& each : cases) {
        temporary.Write(std::string(each.folder) + "ZARBO.DAT", std::string("data"));
        if (!each.marker.empty())
            temporary.Write(std::string(each.folder) + TTestSandbox::MarkerName, each.marker);
    }
    TTestSandbox(temporary.Path()).RemoveStale();
    for (const auto& each : cases)
        EXPECT_EQ(std::filesystem::exists(temporary / each.folder), each.stays) << each.folder;
}

// A copy that cannot be completed (a full temporary folder) names the copy, not the user's
// file, and leaves no half sandbox behind.
TEST(TestLaunch, AFailedCopyNamesTheSandboxAndLeavesNothing)
{
    FixtureGame game;
    TempFolder temporary;
    TTestSandbox sandbox(temporary.Path());
    std::string failure, failedFile;
    WithFileSizeLimit(1000, [&] { // the archive is larger: its copy fails as on a full disk
        try {
            sandbox.Prepare(game.settings.GameFolder);
        } catch (const EInOutError& error) {
            failure = error.what();
            failedFile = error.FileName();
        }
    });
    ASSERT_FALSE(failure.empty()) << "the copy went through";
    EXPECT_TRUE(failedFile.starts_with(temporary.Path())) << failure;
    EXPECT_TRUE(std::filesystem::is_empty(temporary.Path())) << "no half copy stays";
    EXPECT_EQ(sandbox.Folder(), "");
}
