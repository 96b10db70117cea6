#include "gfx/errors.h"
#include "gfx/file_io.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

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
