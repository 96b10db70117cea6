/*
 * Exercises TIniFile mostly on text held in memory, with one pass through a real file at the end.
 * Reads look names up without regard to case and fall back to the caller's default. Writes change
 * the kept lines in place, so ToText can give back comments, unknown lines and line breaks as they
 * came. UpdateFile puts the result on disk.
 */
#include "game/ini_file.h"
#include "gfx/errors.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

TEST(IniFile, NamesMatchWithoutCaseAndValuesAreVerbatim)
{
    // The value starts right after the first equals sign: its outer blanks and the second equals
    // sign stay part of it.
    const TIniFile ini = TIniFile::FromText("[Paths]\n"
                                            "GameFolder= C:\\Games\\Z = odd \n"
                                            "Empty=\n");
    EXPECT_EQ(ini.ReadString("paths", "GAMEFOLDER", "-"), " C:\\Games\\Z = odd ");
    // A key present with an empty value counts as found, so the default is not used.
    EXPECT_EQ(ini.ReadString("Paths", "Empty", "-"), "");
    EXPECT_EQ(ini.ReadString("Paths", "Missing", "-"), "-");
    EXPECT_EQ(ini.ReadString("Other", "GameFolder", "-"), "-");
    EXPECT_TRUE(ini.ValueExists("PATHS", "empty"));
}

TEST(IniFile, IntegersAndBooleansFallBackToTheDefault)
{
    const TIniFile ini = TIniFile::FromText("[S]\nDec=12\nHex=0x10\nText=abc\nEmpty=\n"
                                            "Zero=0\nTwo=2\n");
    // The integer default -1 shows where a text is no number. The boolean default is true, so only
    // Zero can show a boolean that was really read from the file.
    const struct
    {
        const char* key;
        std::int32_t integer;
        bool boolean;
    } cases[] = {{"Dec", 12, true},  {"Hex", 16, true}, {"Text", -1, true},   {"Empty", -1, true},
                 {"Zero", 0, false}, {"Two", 2, true},  {"Missing", -1, true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.key);
        EXPECT_EQ(ini.ReadInteger("S", each.key, -1), each.integer);
        EXPECT_EQ(ini.ReadBool("S", each.key, true), each.boolean);
    }
}

TEST(IniFile, KeysAreListedInFileOrderWithRepeats)
{
    // The comment and the line without an equals sign are not listed, and the next header ends the
    // section.
    const TIniFile ini = TIniFile::FromText("[Tilesets]\nzeta=1.2\n; a comment\nalpha=3.4\n"
                                            "not a key\nzeta=5.6\n[Next]\nx=1\n");
    EXPECT_EQ(ini.ReadSection("TILESETS"), (std::vector<std::string>{"zeta", "alpha", "zeta"}));
    const auto values = ini.ReadSectionValues("Tilesets");
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[2].second, "5.6");
    EXPECT_EQ(ini.ReadString("Tilesets", "zeta", ""), "1.2"); // the first one is read
    EXPECT_TRUE(ini.ReadSection("Missing").empty());
}

TEST(IniFile, RewriteKeepsUnknownLinesInPlace)
{
    const std::string original = "; hand-written\n"
                                 "[Preferences]\n"
                                 "Mine = kept verbatim\n"
                                 "TestMapDifficulty=1\n"
                                 "\n"
                                 "[Unknown]\n"
                                 "a=1\n";
    TIniFile ini = TIniFile::FromText(original);
    // An existing key is found whatever its case and keeps the file's spelling; only the value
    // changes.
    ini.WriteInteger("preferences", "testmapdifficulty", 2);
    // A new key goes after the section's last key, ahead of the blank line that sets off the next
    // section.
    ini.WriteBool("Preferences", "AlwaysAskOnQuit", false);
    ini.WriteString("Paths", "GameFolder", "/games/z/");

    EXPECT_EQ(ini.ToText(), "; hand-written\n"
                            "[Preferences]\n"
                            "Mine = kept verbatim\n"
                            "TestMapDifficulty=2\n"
                            "AlwaysAskOnQuit=0\n"
                            "\n"
                            "[Unknown]\n"
                            "a=1\n"
                            "\n"
                            "[Paths]\n"
                            "GameFolder=/games/z/\n");
}

TEST(IniFile, UntouchedTextRoundTripsWithItsLineEndingsAndMark)
{
    const std::string text = "\xEF\xBB\xBF[A]\r\nk=v\r\n\r\n[B]\r\nx=1\r\n";
    EXPECT_EQ(TIniFile::FromText(text).ToText(), text);
}

TEST(IniFile, EachLineKeepsItsOwnLineBreak)
{
    // Found by fuzzing: a stray carriage return in a file of plain line feeds turned every
    // line into CR LF on the second rewrite.
    const std::string mixed = "[A]\nk=v\r\n[B]\nx=1\r\r";
    // The last line has no line feed; the rewrite ends it with one and keeps both carriage
    // returns, and a second pass must change nothing more.
    TIniFile ini = TIniFile::FromText(mixed);
    const std::string once = ini.ToText();
    EXPECT_EQ(once, "[A]\nk=v\r\n[B]\nx=1\r\r\n");
    EXPECT_EQ(TIniFile::FromText(once).ToText(), once);
    ini.WriteString("C", "n", "1"); // new lines take CR LF, since the file has some
    EXPECT_EQ(ini.ToText(), once + "\r\n[C]\r\nn=1\r\n");
}

TEST(IniFile, EraseSectionRemovesOnlyThatSection)
{
    TIniFile ini = TIniFile::FromText("[A]\nk=1\n[B]\nk=2\n[C]\nk=3\n");
    ini.EraseSection("b");
    EXPECT_EQ(ini.ToText(), "[A]\nk=1\n[C]\nk=3\n");
}

TEST(IniFile, FileRoundTripAndMissingFile)
{
    TempFolder folder;
    TIniFile missing(folder / "none.ini");
    EXPECT_TRUE(missing.ReadSection("A").empty());
    missing.WriteString("A", "k", "v");
    missing.UpdateFile();
    // A second object reads the file afresh, so the value must have come from disk.
    EXPECT_EQ(TIniFile(folder / "none.ini").ReadString("A", "K", ""), "v");
}
