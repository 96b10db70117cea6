#include "gfx/errors.h"
#include "gfx/file_io.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(FileIo, MissingFileReadsAsNothing)
{
    TempFolder folder;
    EXPECT_FALSE(ReadWholeFile(folder / "absent.ini").has_value());
    EXPECT_FALSE(FileExists(folder / "absent.ini"));
    EXPECT_FALSE(FileSize(folder / "absent.ini").has_value());
}

TEST(FileIo, AtomicWriteReplacesWholeFile)
{
    TempFolder folder;
    const std::string path = folder.Write("a.bin", std::string("old contents, longer"));
    WriteFileAtomically(path, std::string("new\0bytes", 9));
    EXPECT_EQ(ReadWholeFile(path).value(), std::string("new\0bytes", 9));
    EXPECT_EQ(FileSize(path).value(), 9);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp~"));
}

TEST(FileIo, FailedWriteLeavesTargetUntouchedAndNamesIt)
{
    TempFolder folder;
    const std::string path = folder.Write("a.bin", std::string("keep me"));
    // A folder where the temporary file would go makes the write fail.
    std::filesystem::create_directory(path + ".tmp~");
    try {
        WriteFileAtomically(path, "replacement");
        FAIL() << "expected EInOutError";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.FileName(), path);
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
    }
    EXPECT_EQ(ReadWholeFile(path).value(), "keep me");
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
