/*
 * Checks how the game archive is recognised, addressed, read and written. A fixture gives each
 * test a temporary folder; its Open method loads the settings, then opens the archive, which picks
 * a version profile by file size and reports trouble through a recording message sink. Tests of
 * plain reading and writing skip that path and set the archive's path, level base offset and level
 * list by hand. File contents follow a known pattern, so a test can compute the bytes it expects
 * and compare the whole file after a write.
 */
#include "game/archive.h"
#include "game/message_sink.h"
#include "game/settings.h"
#include "gfx/errors.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One call of ShowMessage, kept whole so that its text, caption and icon can be compared later.
struct Message
{
    std::string text, caption;
    TMessageIcon icon;
};

// Stores messages in the order they arrive instead of displaying them, so a test can also check
// that none were shown.
class RecordedMessages : public IMessageSink
{
public:
    std::vector<Message> shown;
    void ShowMessage(const std::string& text, const std::string& caption,
                     TMessageIcon icon) override
    {
        shown.push_back({text, caption, icon});
    }
};

// Stands in for the windows while settings are loaded: every value reads as 0 and whatever is set
// is dropped.
class NoWindows : public IGuiState
{
public:
    std::int32_t GuiValue(TGuiValue) const override { return 0; }
    void SetGuiValue(TGuiValue, std::int32_t) override {}
};

// A program folder that is also the game folder, holding an archive of the given size whose
// bytes are their own offset modulo 251, so any read can be checked.
class GameFolder : public ::testing::Test
{
protected:
    // Declared first and so destroyed last, after the archive that works on files inside it.
    TempFolder folder;
    TSettings settings;
    TArchive archive;
    RecordedMessages messages;

    // The period is 251 and not 256 so that a read misplaced by 256 bytes is noticed: offset 256
    // holds 5, where offset 0 holds 0.
    static std::string Bytes(std::size_t size)
    {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i % 251);
        return bytes;
    }
    void WriteArchive(std::size_t size) { folder.Write("ZARBO.DAT", Bytes(size)); }
    // The lines have the form name=size, and the name also selects the profile file
    // config/name.ini.
    void WriteVersions(const std::string& lines)
    {
        folder.Write("config/versions.ini", "[Versions]\n" + lines);
    }
    // The settings must be loaded first, because OpenArchive takes them. Messages add up over
    // repeated calls, and an exception from OpenArchive passes through to the test.
    void Open()
    {
        NoWindows windows;
        settings.LoadSettings(folder.Path(), windows);
        archive.OpenArchive(settings, messages);
    }
};

} // namespace

TEST_F(GameFolder, MissingArchiveIsAFatalErrorAndLeavesAnEmptyProfile)
{
    // A version is listed but no ZARBO.DAT is written, so the missing file is the one thing
    // reported.
    WriteVersions("Demo=1000\n");
    Open();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Fatal Error");
    EXPECT_EQ(messages.shown[0].icon, TMessageIcon::Error);
    EXPECT_EQ(messages.shown[0].text,
              "Could not find game data (ZARBO.DAT) file.\rPlease copy the editor into your "
              "Zarbo Mirel game folder\ror specify the game folder in ZarboEditor.ini file.");
    EXPECT_EQ(archive.TilesetCount(), 0);
    EXPECT_EQ(archive.LevelCount(), 0);
    // Even the default offsets are not applied here, unlike the case of an archive that exists but
    // has no profile.
    EXPECT_EQ(archive.PaletteOffset, 0);
    EXPECT_EQ(archive.LevelBaseOffset, 0);
    EXPECT_EQ(archive.Palette[5], BlackPixel);
}

TEST_F(GameFolder, VersionIsRecognisedByExactSize)
{
    // If two versions list the same size, the first one wins. If none fits, the last one listed is
    // used: sizes 5 and 6 against 1000 bytes fall back to B.
    const struct
    {
        const char* versions;
        const char* versionName; // empty: no match, so a warning
        const char* profileUsed;
    } cases[] = {
        {"A=999\nB=1000\nC=1001\n", "B", "B"},
        {"First=1000\nSecond=1000\n", "First", "First"},
        {"A=5\nB=6\n", "", "B"},
        {"A=0x3E8\n", "A", "A"}, // 1000 in hexadecimal
        {"", "", ""},
    };
    WriteArchive(1000);
    // Each profile has one level named after itself, which later tells which profile was loaded.
    // Palette offset 0 keeps the 768 palette bytes inside the 1000-byte archive.
    for (const char* name : {"A", "B", "C", "First", "Second"})
        folder.Write(std::string("config/") + name + ".ini",
                     std::string("[Basic]\nPalette_Offset=0\n[Levels]\n") + name + "=1\n");
    for (const auto& each : cases) {
        SCOPED_TRACE(each.versions);
        WriteVersions(each.versions);
        // The cases share one fixture, so messages of the previous case must go before the count
        // is checked.
        messages.shown.clear();
        if (*each.profileUsed)
            Open();
        else // no profile: the default palette offset lies past the end of this small archive
            EXPECT_THROW(Open(), EInOutError);
        // The name stays empty on a fallback, although the tables of the fallback profile are in
        // use.
        EXPECT_EQ(archive.VersionName, each.versionName);
        if (*each.versionName) {
            EXPECT_TRUE(messages.shown.empty());
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].caption, "Error");
            EXPECT_EQ(messages.shown[0].icon, TMessageIcon::Warning);
            // With no profile at all there is no version to name.
            EXPECT_EQ(messages.shown[0].text,
                      *each.profileUsed
                          ? std::string("Could not detect your game version - the ZARBO.DAT "
                                        "file size does not match any known size.\rUsing "
                                        "settings for this version: ") +
                                each.profileUsed + "\rThe levels and graphics may be broken."
                          : std::string("Could not detect your game version - no version "
                                        "profiles were found (config/versions.ini is missing "
                                        "or empty).\rThe levels and graphics cannot be read."));
        }
        if (*each.profileUsed) {
            // The archive object has served the earlier cases too, so a count of 1 also shows that
            // loading replaces the level list and does not add to it.
            ASSERT_EQ(archive.LevelCount(), 1);
            EXPECT_EQ(archive.Levels[0].Name, each.profileUsed);
        } else {
            EXPECT_EQ(archive.LevelCount(), 0);
            EXPECT_EQ(archive.PaletteOffset, 152820); // only the defaults apply
        }
    }
}

TEST_F(GameFolder, ProfileTablesAndDefaults)
{
    // A tileset entry is offset.size. A level's number is one higher than the index kept, so 3
    // becomes 2, while an empty or unreadable number gives 0. "Keep" has no "=" and is skipped,
    // which leaves three levels.
    const std::string profile = folder.Write("config/v.ini", "[Basic]\n"
                                                             "Palette_Offset=0x100\n"
                                                             "[Tilesets]\n"
                                                             "Castle=1000.30000\n"
                                                             "Caves=31000.28000\n"
                                                             "[Levels]\n"
                                                             "Gate=3\n"
                                                             "Hall=\n"
                                                             "Keep\n"
                                                             "Tower=x\n"
                                                             "[Monster_Types]\n"
                                                             "0=Bat\n"
                                                             "39=Dragon\n"
                                                             "40=Ignored\n"
                                                             "-1=Ignored\n");
    archive.LoadVersionProfile(profile);
    EXPECT_EQ(archive.PaletteOffset, 256);
    // The profile does not set this offset, so the default applies.
    EXPECT_EQ(archive.LevelBaseOffset, 2594316);
    ASSERT_EQ(archive.TilesetCount(), 2);
    EXPECT_EQ(archive.Tilesets[1].Name, "Caves");
    EXPECT_EQ(archive.Tilesets[1].Offset, 31000);
    EXPECT_EQ(archive.Tilesets[1].Size, 28000);
    ASSERT_EQ(archive.LevelCount(), 3);
    EXPECT_EQ(archive.Levels[0].Tileset, 2);
    EXPECT_EQ(archive.Levels[1].Tileset, 0);
    EXPECT_EQ(archive.Levels[2].Name, "Tower");
    EXPECT_EQ(archive.Levels[2].Tileset, 0);
    // Hall and Tower both use tileset 0, and the first of them, level 1, is returned. No level
    // uses tileset 1, hence -1 below.
    EXPECT_EQ(archive.FindLevelForTileset(0), 1);
    EXPECT_EQ(archive.FindLevelForTileset(2), 0);
    EXPECT_EQ(archive.FindLevelForTileset(1), -1);

    EXPECT_EQ(archive.GetSpriteSetName(0), "Bat");
    EXPECT_EQ(archive.GetSpriteSetName(39), "Dragon");
    // Names are kept for numbers 0 to 39; 40 and -1 in the profile are passed over without an
    // error.
    EXPECT_EQ(archive.GetSpriteSetName(40), "Sprite set 40");
    EXPECT_EQ(archive.GetSpriteSetName(5), "Sprite set 5");
    // The number is shown as an unsigned 16-bit value, so -1 reads 65535.
    EXPECT_EQ(archive.GetSpriteSetName(-1), "Sprite set 65535");
}

TEST_F(GameFolder, MalformedProfileThrowsAndChangesNothing)
{
    // A valid profile goes in first, so there is something that a failed load could spoil.
    archive.LoadVersionProfile(folder.Write("config/good.ini", "[Levels]\nOne=1\n"));
    // The faults are a missing dot, a letter within a number, a dot with no digits, and a sprite
    // set key that is not a number. A level with an unreadable number, by contrast, is accepted
    // with tileset 0.
    for (const char* bad : {"[Tilesets]\nCastle=1000\n", "[Tilesets]\nCastle=10x.20\n",
                            "[Tilesets]\nCastle=.\n", "[Monster_Types]\nfirst=Bat\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(archive.LoadVersionProfile(folder.Write("config/bad.ini", bad)),
                     EConvertError);
        ASSERT_EQ(archive.LevelCount(), 1);
        // The second and third profiles fail in the tileset section itself, and no entry from it
        // may remain.
        EXPECT_EQ(archive.TilesetCount(), 0);
    }
}

TEST_F(GameFolder, LevelSectionAddressing)
{
    archive.LevelBaseOffset = 1000;
    archive.Levels.resize(3);
    // The level area is grouped by section: one section for all levels, then the next. An offset
    // is base + level count * sizes of the earlier sections + level * own size. Here that is 3 *
    // 5812 + 2 * 506 = 18448.
    EXPECT_EQ(archive.LevelSectionOffset(2, TLevelSection::SwitchGroups), 1000 + 18448);
    EXPECT_EQ(archive.LevelSectionOffset(0, TLevelSection::Header), 1000);
    // The last section of the last level must end exactly where the level area ends.
    EXPECT_EQ(archive.LevelSectionOffset(2, TLevelSection::FunctionCodes) + SectionSizes[12],
              1000 + 3 * LevelSizeBytes);
    // The earlier sections take 15158 bytes a level, and level 1 lies one 14400-byte background
    // further on.
    EXPECT_EQ(archive.LevelSectionOffset(1, TLevelSection::Background), 1000 + 3 * 15158 + 14400);

    std::int32_t total = 0;
    for (std::int32_t size : SectionSizes)
        total += size;
    EXPECT_EQ(total, LevelSizeBytes);
    EXPECT_THROW(archive.LevelSectionOffset(3, TLevelSection::Header), std::out_of_range);
    // Sections are numbered 0 to 12, so 13 is the first number out of range, as level 3 is with
    // three levels.
    EXPECT_THROW(archive.LevelSectionOffset(0, SectionNumber(13)), std::out_of_range);
}

TEST_F(GameFolder, SectionsAreReadAndWrittenInPlace)
{
    // The 64 bytes ahead of the level area make the base offset count: an access that left it out
    // would meet other bytes.
    const std::size_t size = 64 + 2 * LevelSizeBytes;
    WriteArchive(size);
    archive.ArchivePath = folder / "ZARBO.DAT";
    archive.LevelBaseOffset = 64;
    archive.Levels.resize(2);

    std::vector<std::uint8_t> section(SectionSizes[4]);
    archive.ReadLevelSection(section, 1, TLevelSection::SwitchGroups);
    const std::int64_t offset = archive.LevelSectionOffset(1, TLevelSection::SwitchGroups);
    // The expected byte follows from the computed offset, so this checks the read and the
    // addressing together.
    EXPECT_EQ(section[0], offset % 251);
    EXPECT_EQ(section[505], (offset + 505) % 251);

    std::fill(section.begin(), section.end(), 0xAB);
    archive.WriteLevelSection(section, 1, TLevelSection::SwitchGroups);
    const std::string after = folder.Read("ZARBO.DAT");
    // The buffer must match the section's size: 505 bytes for a section of 506 are refused.
    std::vector<std::uint8_t> tooShort(SectionSizes[4] - 1);
    EXPECT_THROW(archive.WriteLevelSection(tooShort, 1, TLevelSection::SwitchGroups),
                 std::invalid_argument);
    ASSERT_EQ(after.size(), size);
    // Comparing the whole file, not just the section, shows that the neighbouring bytes were left
    // as they were.
    std::string expected = Bytes(size);
    expected.replace(static_cast<std::size_t>(offset), 506, 506, '\xAB');
    EXPECT_EQ(after, expected);
}

// All or nothing: the writes of an update abandoned by an exception never reach the archive,
// not even when a later update commits.
TEST_F(GameFolder, AnAbandonedUpdateLeavesNoWritesForTheNextOne)
{
    const std::size_t size = 64 + 2 * LevelSizeBytes;
    WriteArchive(size);
    archive.ArchivePath = folder / "ZARBO.DAT";
    archive.LevelBaseOffset = 64;
    archive.Levels.resize(2);

    const std::vector<std::uint8_t> abandoned(SectionSizes[4], 0x11);
    try {
        // The exception destroys this object before Commit is reached, which discards the write
        // made while it was alive.
        TArchiveUpdate update(archive);
        archive.WriteLevelSection(abandoned, 0, TLevelSection::SwitchGroups);
        throw std::runtime_error("cut short before the commit");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(folder.Read("ZARBO.DAT"), Bytes(size));

    // A different value in a different level: had the first write survived, 0x11 would show up in
    // level 0 after this commit.
    const std::vector<std::uint8_t> committed(SectionSizes[4], 0x22);
    {
        TArchiveUpdate update(archive);
        archive.WriteLevelSection(committed, 1, TLevelSection::SwitchGroups);
        // The commit has to come before the closing brace, since an update that ends without one
        // is dropped.
        update.Commit();
    }
    std::string expected = Bytes(size);
    expected.replace(
        static_cast<std::size_t>(archive.LevelSectionOffset(1, TLevelSection::SwitchGroups)),
        committed.size(), committed.size(), '\x22');
    EXPECT_EQ(folder.Read("ZARBO.DAT"), expected);
}

TEST_F(GameFolder, ABatchOpensTheFileOnceAndSingleAccessesEachTime)
{
    WriteArchive(100);
    archive.ArchivePath = folder / "ZARBO.DAT";
    std::uint8_t byte = 0;

    // The second argument starts a batch: the file stays open between reads until the matching
    // CloseFile(true).
    archive.OpenFile(amReadOnly, true);
    for (int i = 0; i < 5; ++i)
        archive.ReadBlock(&byte, i, 1);
    EXPECT_TRUE(archive.IsOpen());
    archive.CloseFile(true);
    EXPECT_FALSE(archive.IsOpen());
    EXPECT_EQ(archive.OpenCount(), 1);

    archive.ReadBlock(&byte, 7, 1);
    archive.ReadBlock(&byte, 8, 1);
    EXPECT_EQ(byte, 8);
    // The counter runs on from the batch: 1 opening for five reads, then 1 for each of the two
    // single reads.
    EXPECT_EQ(archive.OpenCount(), 3);
    EXPECT_FALSE(archive.IsOpen());

    // A write inside a read batch replaces the file: the reads after it see the new bytes.
    archive.OpenFile(amReadOnly, true);
    const std::uint8_t written = 0xEE;
    // The batch was opened for reading, yet the write is accepted. Byte 0 held 0 before, so
    // reading 0xEE proves that the new contents are seen.
    archive.WriteBlock(&written, 0, 1);
    archive.ReadBlock(&byte, 0, 1);
    EXPECT_EQ(byte, 0xEE);
    archive.CloseFile(true);
}

TEST_F(GameFolder, AccessErrorsNameTheArchiveAndNeverGrowIt)
{
    WriteArchive(100);
    archive.ArchivePath = folder / "ZARBO.DAT";
    std::uint8_t buffer[10] = {};

    // The archive has 100 bytes. Ten bytes from offset 95 would end at 105, and the huge read asks
    // for 2^40 bytes, which must fail as a range error.
    const struct
    {
        const char* what;
        std::function<void()> access;
    } cases[] = {
        {"read past the end", [&] { archive.ReadBlock(buffer, 95, 10); }},
        {"write past the end", [&] { archive.WriteBlock(buffer, 95, 10); }},
        {"negative offset", [&] { archive.ReadBlock(buffer, -1, 1); }},
        {"huge read", [&] { archive.ReadBytes(0, std::int64_t{1} << 40); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        try {
            each.access();
            FAIL() << "expected EInOutError";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.FileName(), archive.ArchivePath);
        }
        // A failed access must not leave the file open, or the next single access would start from
        // the wrong state.
        EXPECT_FALSE(archive.IsOpen());
    }
    // The write at 95 may not be carried out in part: the five bytes that would have fitted are
    // unchanged too.
    EXPECT_EQ(folder.Read("ZARBO.DAT"), Bytes(100));

    std::filesystem::remove(archive.ArchivePath);
    EXPECT_THROW(archive.ReadBlock(buffer, 0, 1), EInOutError);
}

// Comments inside the listed sections are not entries, even when they hold "=": a level more
// or less would move every section of the level area. Section and key names ignore case.
TEST_F(GameFolder, CommentsInTheListedSectionsAreNotEntries)
{
    WriteArchive(2000);
    // Both lines give the archive's size and the first match wins, so a commented line taken as an
    // entry would select the wrong version.
    WriteVersions("; Old=2000\nZarbo=2000\n");
    folder.Write("config/Zarbo.ini", "[basic]\n"
                                     "palette_offset=0x100\n"
                                     "[TILESETS]\n"
                                     "; Unused=5.6\n"
                                     "Castle=1000.30000\n"
                                     "[levels]\n"
                                     ";Secret=1\n"
                                     "Gate=0\n"
                                     "; Hall=0\n"
                                     "Keep=0\n"
                                     "[Monster_types]\n"
                                     "; 1=Ghost\n"
                                     "0=Bat\n");
    Open();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(archive.PaletteOffset, 256);
    // Counting "; Unused=5.6" would give 2 here and move Castle to index 1.
    ASSERT_EQ(archive.TilesetCount(), 1);
    ASSERT_EQ(archive.LevelCount(), 2);
    EXPECT_EQ(archive.Levels[1].Name, "Keep");
    // The level count multiplies the sizes of the earlier sections. With the two commented levels
    // it would be 4 instead of 2, and the background would be sought 2 * 15158 bytes too far on,
    // even before the shift of Keep's own index.
    EXPECT_EQ(archive.LevelSectionOffset(1, TLevelSection::Background),
              archive.LevelBaseOffset + 2 * 15158 + 14400);
    EXPECT_EQ(archive.GetSpriteSetName(1), "Sprite set 1");
}

// Held in memory, the archive reads and updates its bytes as it would the file, with the same
// range errors, and touches no file at all: ArchivePath only names it.
TEST_F(GameFolder, AnArchiveHeldInMemoryTouchesNoFile)
{
    const std::string bytes = Bytes(64 + LevelSizeBytes);
    archive.ArchivePath = folder / "ZARBO.DAT";
    // The bytes are handed over as a vector, and the same pattern as in the file tests lets the
    // reads be checked.
    archive.HoldInMemory({bytes.begin(), bytes.end()});
    archive.LevelBaseOffset = 64;
    archive.Levels.resize(1);
    EXPECT_EQ(archive.Size(), 64 + LevelSizeBytes);

    std::vector<std::uint8_t> section(SectionSizes[4]);
    archive.ReadLevelSection(section, 0, TLevelSection::SwitchGroups);
    const std::int64_t offset = archive.LevelSectionOffset(0, TLevelSection::SwitchGroups);
    EXPECT_EQ(section[3], (offset + 3) % 251);
    std::fill(section.begin(), section.end(), 0xAB);
    archive.WriteLevelSection(section, 0, TLevelSection::SwitchGroups);
    // A fresh buffer, filled with zeros, so the 0xAB bytes compared below must come from the
    // archive.
    std::vector<std::uint8_t> reread(SectionSizes[4]);
    archive.ReadLevelSection(reread, 0, TLevelSection::SwitchGroups);
    EXPECT_EQ(reread, section);

    std::uint8_t buffer[10] = {};
    // Five bytes remain at this offset and ten are asked for, so the read is refused as it would
    // be on a file.
    EXPECT_THROW(archive.ReadBlock(buffer, 64 + LevelSizeBytes - 5, 10), EInOutError);
    EXPECT_THROW(archive.WriteBlock(buffer, -1, 1), EInOutError);
    // Reads and writes in memory do not count as openings.
    EXPECT_EQ(archive.OpenCount(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

// A file of another size put in the archive's place after it was opened is another game
// (make-demo --force, a copy by hand): a write with this version's offsets would damage it.
TEST_F(GameFolder, AnArchiveReplacedByAnotherGameIsNotWritten)
{
    WriteArchive(64 + 2 * LevelSizeBytes);
    // The listed size fits the file exactly, so it opens without a warning and any later refusal
    // comes from the replacement.
    WriteVersions("Small=" + std::to_string(64 + 2 * LevelSizeBytes) + "\n");
    Open();
    ASSERT_TRUE(messages.shown.empty());
    // Set after Open, which fills in offsets itself; the level area of this small file starts at
    // byte 64.
    archive.LevelBaseOffset = 64;
    archive.Levels.resize(2);
    // The new file is one level longer, so the section's offset still lies inside it. A range
    // check alone would let the write through; the changed size has to be noticed.
    folder.Write("ZARBO.DAT", Bytes(64 + 3 * LevelSizeBytes));
    std::vector<std::uint8_t> section(SectionSizes[4], 0xAB);
    try {
        archive.WriteLevelSection(section, 1, TLevelSection::SwitchGroups);
        FAIL() << "written into another game";
    } catch (const EInOutError& error) {
        EXPECT_NE(std::string(error.what()).find("different file in its place"), std::string::npos)
            << error.what();
    }
    // The refusal has to come before any byte is written, so the new file keeps its full pattern.
    EXPECT_EQ(folder.Read("ZARBO.DAT"), Bytes(64 + 3 * LevelSizeBytes));
}
