// Two programs writing one game folder at once: every import that reports success has its
// level in the archive, the archive is always whole, and an import that did not land says so.

#include "game/archive.h"
#include "game/message_sink.h"
#include "game/settings.h"
#include "gfx/file_io.h"
#include "level/map.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What is left of a program that has ended: its exit code and the text it wrote to standard error.
struct Finished
{
    int exitCode = -1;
    std::string err;
};

// Starts zarbo-cli with the arguments; Wait collects it.
class RunningCli
{
public:
    // The word list is built before the fork, so the child gets a ready copy. The parent returns
    // without waiting, which is what lets two programs overlap. Programs running at the same time
    // need different error files, because opening one empties it.
    RunningCli(const std::vector<std::string>& arguments, const std::string& errFile)
        : errFile_(errFile)
    {
        std::vector<std::string> words{ZARBO_CLI_PATH};
        words.insert(words.end(), arguments.begin(), arguments.end());
        id_ = ::fork();
        if (id_ == 0) {
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(err, 2);
            ::dup2(null, 1);
            // execv wants a list of pointers closed by a null pointer. They point into words,
            // which must stay unchanged until the call. execv returns only on failure; _exit then
            // ends the child with 127 without running the test program's exit handlers or flushing
            // its copied buffers.
            std::vector<char*> argv;
            for (std::string& word : words)
                argv.push_back(word.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    Finished Wait()
    {
        // Call this once per program, as an ended child can be collected only once. Its error file
        // is read after that, when the text is complete.
        int status = 0;
        ::waitpid(id_, &status, 0);
        Finished done;
        // A program killed by a signal has no exit code; 128 makes it count as failed.
        done.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        done.err = ReadWholeFile(errFile_).value_or("");
        return done;
    }

private:
    pid_t id_ = -1;
    std::string errFile_;
};

class ConcurrentSaves : public ::testing::Test
{
protected:
    // Declared first because program and game take their paths from it, and members are
    // initialised in order of declaration.
    TempFolder demo;
    std::string program = demo / "program/";
    std::string game = demo / "game/";
    std::string level1; // the demo's level 1 as a map file
    TSettings settings;
    TArchive archive;
    std::int64_t archiveSize = 0;

    void SetUp() override
    {
        RunningCli made({"--program-folder", program, "make-demo", game}, demo / "made.err");
        const Finished result = made.Wait();
        ASSERT_EQ(result.exitCode, 0) << result.err;
        RunningCli exported({"--program-folder", program, "--game-folder", game, "export", "1",
                             demo / "level1.zmm"},
                            demo / "export.err");
        ASSERT_EQ(exported.Wait().exitCode, 0);
        level1 = demo.Read("level1.zmm");
        NoGuiState windows;
        IgnoredMessages messages;
        settings.LoadSettings(program, windows);
        settings.GameFolder = game;
        archive.OpenArchive(settings, messages);
        archiveSize = archive.Size().value_or(0);
        ASSERT_GT(archive.LevelCount(), 5);
    }

    // Level 1 with the tile of cell (5, 5) set to tile: a map file to tell rounds apart.
    std::string MapFile(const std::string& name, std::uint8_t tile)
    {
        std::string bytes = level1;
        // Cells lie column by column, 6 bytes each, after 4 bytes and the level's records. Cell
        // (5, 5) follows 5 whole columns and 5 more cells; its first byte is the tile that
        // TileInSlot reads back.
        const std::size_t cell = 4 + sizeof(TLevelRecords) + (5 * MapHeight + 5) * 6;
        bytes[cell] = static_cast<char>(tile);
        return demo.Write(name, bytes);
    }
    // The tile at (5, 5) of the level in the slot, or -1 when the archive cannot give it.
    int TileInSlot(int level)
    {
        auto map = std::make_unique<TMap>();
        map->LoadFromArchive(level, archive);
        return map->Cell(5, 5).Background;
    }
    RunningCli Import(const std::string& file, int level, const std::string& errName)
    {
        return RunningCli({"--program-folder", program, "--game-folder", game, "import", file,
                           std::to_string(level)},
                          demo / errName);
    }
};

} // namespace

TEST_F(ConcurrentSaves, SimultaneousImportsNeverLoseALevelOrEmptyTheArchive)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int rounds = 0, failures = 0;
    for (int round = 0; round < 120 && std::chrono::steady_clock::now() < deadline; ++round) {
        SCOPED_TRACE(round);
        // Even rounds write slots 3 and 4, where one save could undo its neighbour's; odd rounds
        // send both programs to slot 3.
        const bool sameSlot = round % 2 == 1;
        const int slotA = 3, slotB = sameSlot ? 3 : 4;
        // The tile tells who wrote the level: round 7 gives 7 to a and 107 to b. Values repeat
        // only after 100 rounds, so a level left by the previous round is not taken for a new one.
        const auto tileA = static_cast<std::uint8_t>(round % 100);
        const auto tileB = static_cast<std::uint8_t>(100 + round % 100);
        const std::string fileA = MapFile("a.zmm", tileA), fileB = MapFile("b.zmm", tileB);
        // Read before either program starts: slot 3 must still hold this if no import into it
        // succeeds.
        const int before = TileInSlot(slotA);

        RunningCli a = Import(fileA, slotA, "a.err");
        RunningCli b = Import(fileB, slotB, "b.err");
        const Finished doneA = a.Wait(), doneB = b.Wait();
        ++rounds;

        ASSERT_EQ(archive.Size().value_or(0), archiveSize) << "the archive is whole";
        for (const Finished* done : {&doneA, &doneB}) {
            if (done->exitCode != 0) {
                ++failures;
                // A refusal is allowed, but it must name the cause. A crash (128) or a failed
                // start (127) without that text fails the test.
                EXPECT_NE(done->err.find("another program"), std::string::npos) << done->err;
            }
        }
        if (!sameSlot) {
            EXPECT_EQ(TileInSlot(slotA), doneA.exitCode == 0 ? tileA : before);
            if (doneB.exitCode == 0) {
                EXPECT_EQ(TileInSlot(slotB), tileB);
            }
        } else {
            const int now = TileInSlot(slotA);
            // When both succeed, either may have written last, so both tiles are accepted.
            if (doneA.exitCode == 0 && doneB.exitCode == 0)
                EXPECT_TRUE(now == tileA || now == tileB) << now;
            else if (doneA.exitCode == 0)
                EXPECT_EQ(now, tileA);
            else if (doneB.exitCode == 0)
                EXPECT_EQ(now, tileB);
            else
                EXPECT_EQ(now, before);
        }
        if (HasFailure())
            break;
    }
    std::cout << rounds << " rounds, " << failures << " imports refused\n";
    // Ten rounds mean five of each kind, so a slow machine cannot pass after trying next to
    // nothing.
    EXPECT_GE(rounds, 10);
}
