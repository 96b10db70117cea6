/*
 * Checks that patching a save file sets five fixed fields from a level index and a difficulty and
 * leaves the rest alone. PatchSaveFile is tried on files on disk, PatchSaveFields on a head held
 * in memory; Field decodes the numbers from either.
 */
#include "game/save_file.h"
#include "gfx/errors.h"
#include "support/temp_folder.h"

#include <array>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Reads a little-endian number, going from the highest byte down; size may be at most 4, and at +
// size must stay inside the text.
std::uint32_t Field(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

} // namespace

// Slot 13 on "Hard": exactly the five fields change, the longer old name is fully overwritten,
// and the bytes after the 990th are never touched.
TEST(SaveFile, ATestWritesOnlyItsFiveFields)
{
    TempFolder folder;
    std::string before(1200, '\0');
    // Neighbouring bytes differ in this pattern, so a shifted or stray write shows up, and the
    // number fields start with values other than the expected ones.
    for (std::size_t i = 0; i < before.size(); ++i)
        before[i] = static_cast<char>(i * 7 + 3);
    before.replace(84, 26, "A SAVE NAME LONGER THAN 7!");
    const std::string path = folder.Write("ZARBO.SAV", before);

    // Index 13 is 1 * 9 + 4, hence episode 1 and level 4 below.
    PatchSaveFile(path, 13, 2);
    const std::string after = folder.Read("ZARBO.SAV");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(Field(after, 30, 2), 1u);
    EXPECT_EQ(Field(after, 48, 2), 4u);
    EXPECT_EQ(Field(after, 66, 2), 2u);
    std::string name = "TESTMAP";
    // The rest of the 26 bytes must be zero, or the tail of the old name would remain.
    name.resize(26, '\0');
    EXPECT_EQ(after.substr(84, 26), name);
    EXPECT_EQ(Field(after, 328, 4), 0u);
    const std::pair<std::size_t, std::size_t> fields[] = {
        {30, 2}, {48, 2}, {66, 2}, {84, 26}, {328, 4}};
    for (std::size_t i = 0; i < before.size(); ++i) {
        bool inField = false;
        for (const auto& [at, size] : fields)
            inField = inField || (i >= at && i < at + size);
        if (!inField) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
}

// Nine levels to an episode: the fields split a level index at the episode boundaries.
TEST(SaveFile, EpisodeAndLevelSplitAtNineLevels)
{
    const struct
    {
        int levelIndex;
        std::uint32_t episode, level;
    } cases[] = {{8, 0, 8}, {9, 1, 0}, {17, 1, 8}, {18, 2, 0}};
    for (const auto& each : cases) {
        std::array<char, SaveHeadBytes> head{};
        PatchSaveFields(head, each.levelIndex, 0);
        const std::string bytes(head.begin(), head.end());
        EXPECT_EQ(Field(bytes, 30, 2), each.episode) << "level index " << each.levelIndex;
        EXPECT_EQ(Field(bytes, 48, 2), each.level) << "level index " << each.levelIndex;
    }
}

TEST(SaveFile, AMissingOrShortFileIsAnErrorAndNothingIsWritten)
{
    TempFolder folder;
    EXPECT_THROW(PatchSaveFile(folder / "ZARBO.SAV", 0, 0), EInOutError);
    EXPECT_FALSE(std::ifstream(folder / "ZARBO.SAV").good()) << "the file is not created";
    // One byte short of 990, the longest file that must still be refused.
    const std::string shortFile(989, 'x');
    folder.Write("SHORT.SAV", shortFile);
    EXPECT_THROW(PatchSaveFile(folder / "SHORT.SAV", 5, 1), EInOutError);
    EXPECT_EQ(folder.Read("SHORT.SAV"), shortFile);
}
