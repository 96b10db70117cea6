#include "gfx/errors.h"
#include "gfx/file_io.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

TEST(FileIo, MissingFileReadsAsNothing)
{
    TempFolder folder;
    EXPECT_FALSE(ReadWholeFile(folder / "absent.ini").has_value());
    EXPECT_FALSE(FileExists(folder / "absent.ini"));
    EXPECT_FALSE(FileSize(folder / "absent.ini").has_value());
}

namespace {

std::vector<std::string> FilesIn(const TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(FileIo, AtomicWriteReplacesWholeFile)
{
    TempFolder folder;
    const std::string path = folder.Write("a.bin", std::string("old contents, longer"));
    WriteFileAtomically(path, std::string("new\0bytes", 9));
    EXPECT_EQ(ReadWholeFile(path).value(), std::string("new\0bytes", 9));
    EXPECT_EQ(FileSize(path).value(), 9);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"a.bin"}) << "no temporary file stays";
}

TEST(FileIo, FailedWriteLeavesTargetUntouchedAndNamesIt)
{
    TempFolder folder;
    const std::string path = folder.Write("a.bin", std::string("keep me"));
    WithFileSizeLimit(4, [&] {
        try {
            WriteFileAtomically(path, "replacement");
            ADD_FAILURE() << "expected EInOutError";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.FileName(), path);
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
        }
    });
    EXPECT_EQ(ReadWholeFile(path).value(), "keep me");
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"a.bin"}) << "no temporary file stays";
}

// Two writers of one file at once each write a temporary file of their own: whichever renames
// last wins, and the file is always one of them whole.
TEST(FileIo, WritersOfOneFileNeverShareATemporaryFile)
{
    TempFolder folder;
    const std::string path = folder / "shared.dat";
    TAtomicFileWriter first(path), second(path);
    first.Write(std::string(5000, 'a'));
    second.Write(std::string(300, 'b'));
    first.Write(std::string(5000, 'a'));
    second.Commit(true);
    EXPECT_EQ(ReadWholeFile(path).value(), std::string(300, 'b'));
    first.Commit(true);
    EXPECT_EQ(ReadWholeFile(path).value(), std::string(10000, 'a'));
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"shared.dat"});
}

// Temporary files that killed writers left go when anybody next writes in that folder, the
// partial files of names never written again included (versions of a history); those of
// running writers and other files stay. A killed writer whose parent has not reaped it yet (a
// zombie) writes nothing any more either.
TEST(FileIo, LeftoversOfKilledWritersAreRemoved)
{
    TempFolder folder;
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const pid_t zombie = ::fork();
    if (zombie == 0)
        ::_exit(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // it ends, unreaped
    const std::string dead = "game.dat." + std::to_string(gone) + ".0badcafe.tmp~";
    const std::string partial =
        "2026-12-16 10-00-00.000000.zmm." + std::to_string(zombie) + ".12ab34cd.tmp~";
    const std::string live = "game.dat." + std::to_string(::getppid()) + ".12345678.tmp~";
    for (const std::string& name : {std::string("game.dat"), dead, partial, live,
                                    std::string("game.dat.orig"), std::string("notes.tmp~")})
        folder.Write(name, std::string("x"));
    WriteFileAtomically(folder / "settings.ini", "written by the next writer");
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"game.dat", live, "game.dat.orig",
                                                         "notes.tmp~", "settings.ini"}));
    ASSERT_EQ(::waitpid(zombie, nullptr, 0), zombie);
}

// Writers holding the lock take turns; one that waits too long is told why and gets nothing.
// The lock follows the file: a writer that waited while another replaced the file locks the
// new one, so a third writer cannot slip in beside it.
TEST(FileIo, TheReplaceLockMakesWritersTakeTurns)
{
    TempFolder folder;
    const std::string path = folder.Write("game.dat", std::string("one"));
    const auto busy = [&] {
        try {
            TReplaceLock third(path, std::chrono::milliseconds(30), "busy elsewhere");
            return false;
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.FileName(), path);
            EXPECT_NE(std::string(error.what()).find("busy elsewhere"), std::string::npos);
            return true;
        }
    };
    std::atomic<bool> secondHolds{false};
    std::thread second;
    {
        TReplaceLock first(path, std::chrono::milliseconds(30), "busy");
        EXPECT_TRUE(busy());
        second = std::thread([&] {
            TReplaceLock lock(path, std::chrono::seconds(10), "busy");
            secondHolds = true;
            while (secondHolds)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(secondHolds);
        WriteFileAtomically(path, "two"); // the first writer replaces the file
    }
    while (!secondHolds)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(busy()) << "the second writer holds the lock of the new file";
    secondHolds = false;
    second.join();
    EXPECT_FALSE(busy());

    // A file that does not exist yet: its folder is locked, so its first writers take turns.
    const std::string fresh = folder / "fresh.ini";
    TReplaceLock first(fresh, std::chrono::milliseconds(30), "busy");
    try {
        TReplaceLock other(fresh, std::chrono::milliseconds(30), "busy elsewhere");
        ADD_FAILURE() << "two writers of a new file at once";
    } catch (const EInOutError&) {
    }
}

// The moment between a waiting writer's open and its lock: the writer before it replaces the
// file and lets go right then. The waiting writer must end up holding the new file, or it and
// the next writer would change the file at once.
TEST(FileIo, AWriterThatOpenedTheFileJustReplacedLocksTheNewOne)
{
    TempFolder folder;
    const std::string path = folder.Write("game.dat", std::string("one"));
    auto first = std::make_unique<TReplaceLock>(path, std::chrono::milliseconds(30), "busy");
    bool replaced = false;
    const TReplaceLock second(path, std::chrono::seconds(5), "busy", [&] {
        if (replaced)
            return;
        replaced = true;
        WriteFileAtomically(path, "two");
        first.reset();
    });
    ASSERT_TRUE(replaced);
    EXPECT_THROW(TReplaceLock(path, std::chrono::milliseconds(30), "busy elsewhere"), EInOutError)
        << "a third writer got the lock while the second holds it";
}

TEST(FileIo, WriteIntoMissingFolderThrows)
{
    TempFolder folder;
    EXPECT_THROW(WriteFileAtomically(folder / "no/such/folder/file", "x"), EInOutError);
}

// A replaced file stays what the user made it: its permissions, and a link stays a link.
TEST(FileIo, ReplacingKeepsPermissionsAndLinks)
{
    TempFolder folder;
    const std::string secret = folder.Write("secret.ini", "old");
    std::filesystem::permissions(secret, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_write);
    WriteFileAtomically(secret, "new");
    EXPECT_EQ(std::filesystem::status(secret).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    std::filesystem::create_directory(folder / "real");
    const std::string target = folder.Write("real/game.dat", "old");
    std::filesystem::create_symlink("real/game.dat", folder / "link.dat");
    std::filesystem::create_symlink(folder / "nowhere.dat", folder / "dangling.dat");
    WriteFileAtomically(folder / "link.dat", "through the link");
    WriteFileAtomically(folder / "dangling.dat", "made at the link's target");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.dat"));
    EXPECT_EQ(ReadWholeFile(target).value(), "through the link");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling.dat"));
    EXPECT_EQ(ReadWholeFile(folder / "nowhere.dat").value(), "made at the link's target");
}

namespace {

// Runs body with the working folder set to folder, as a command started there runs.
void InFolder(const std::string& folder, const std::function<void()>& body)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    try {
        body();
    } catch (...) {
        std::filesystem::current_path(before);
        throw;
    }
    std::filesystem::current_path(before);
}

} // namespace

// A link's relative target is relative to the link's own folder, whatever the working folder
// and however the link itself is named; the bytes reach the file the link names and nothing
// else is touched.
TEST(FileIo, WritesThroughALinkReachTheFileItNames)
{
    const struct
    {
        const char* target; // as the link holds it
        const char* file;   // where that is, below the test's folder
    } forms[] = {
        {"name.zmm", "links/name.zmm"},
        {"./name.zmm", "links/name.zmm"},
        {"sub/name.zmm", "links/sub/name.zmm"},
        {"../name.zmm", "name.zmm"},
        {"", "absolute/name.zmm"}, // the link holds the absolute path
    };
    for (const auto& form : forms) {
        for (const bool relativeName : {true, false}) {
            SCOPED_TRACE(std::string(form.target) +
                         (relativeName ? ", link named relatively" : ", link named absolutely"));
            TempFolder folder;
            const std::string file = folder.Write(form.file, std::string("old"));
            folder.Write("links/.name.zmm", std::string("a hidden file of the user's"));
            const std::string target = *form.target ? form.target : file;
            std::filesystem::create_symlink(target, folder / "links/current.zmm");
            InFolder(folder / "links", [&] {
                WriteFileAtomically(relativeName ? "current.zmm" : folder / "links/current.zmm",
                                    "new");
            });
            EXPECT_EQ(ReadWholeFile(file).value(), "new");
            EXPECT_TRUE(std::filesystem::is_symlink(folder / "links/current.zmm"));
            EXPECT_EQ(std::filesystem::read_symlink(folder / "links/current.zmm").string(), target);
            EXPECT_EQ(ReadWholeFile(folder / "links/.name.zmm").value(),
                      "a hidden file of the user's");
        }
    }
}

// A link to a link: the bytes reach the last file, and both links stay links.
TEST(FileIo, WritesThroughAChainOfLinksReachTheLastFile)
{
    TempFolder folder;
    const std::string file = folder.Write("real/level.zmm", std::string("old"));
    std::filesystem::create_directory(folder / "middle");
    std::filesystem::create_symlink("../real/level.zmm", folder / "middle/level.zmm");
    std::filesystem::create_symlink("middle/level.zmm", folder / "first.zmm");
    InFolder(folder.Path(), [] { WriteFileAtomically("first.zmm", "new"); });
    EXPECT_EQ(ReadWholeFile(file).value(), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "first.zmm"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "middle/level.zmm"));
}

// A file the user may not write is refused, as writing it directly would be. Run as an
// ordinary user even when the tests run as root, for whom every file is writable.
TEST(FileIo, AReadOnlyFileIsRefused)
{
    TempFolder folder;
    const std::string path = folder.Write("locked.ini", "keep me");
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && ::setuid(65534) != 0)
            ::_exit(3);
        try {
            WriteFileAtomically(folder / "free.ini", "the folder itself is open to this user");
        } catch (const EInOutError&) {
            ::_exit(4);
        }
        try {
            WriteFileAtomically(path, "replacement");
            ::_exit(1);
        } catch (const EInOutError& error) {
            ::_exit(std::string(error.what()).find("Permission denied") != std::string::npos ? 0
                                                                                             : 2);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: written, 2: another error, 3: no ordinary user, 4: folder closed";
    EXPECT_EQ(ReadWholeFile(path).value(), "keep me");
}

TEST(FileIo, AReaderWithALimitRefusesALargerFile)
{
    TempFolder folder;
    const std::string path = folder.Write("big.ini", std::string(101, 'x'));
    EXPECT_EQ(ReadFileWithin(path, 101).value().size(), 101u);
    try {
        ReadFileWithin(path, 100);
        FAIL() << "expected EInOutError";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.FileName(), path);
        EXPECT_NE(std::string(error.what()).find("larger than 100 bytes"), std::string::npos);
    }
    EXPECT_FALSE(ReadFileWithin(folder / "absent.ini", 100).has_value());
}
