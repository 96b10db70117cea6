/*
 * Tests the command-line tool from outside: the built program is run through the shell, and its
 * exit code, its two output streams and the files it leaves are compared with what is expected.
 * One demo game is made for the whole suite; tests that change an archive work on a copy in their
 * own scratch folder, so their order does not matter. Where an answer must be computed, the demo
 * is opened in this process with the program's own classes. Exit code 2 means wrong usage, and for
 * diff and merge a failure too, as their 1 means a difference or a conflict.
 */
#include "cli/level_compare.h"
#include "game/archive.h"
#include "game/settings.h"
#include "gfx/file_io.h"
#include "gfx/image_file.h"
#include "level/map.h"
#include "render/renderer.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"
#include "tiles/tileset.h"
#include "zarbo_version.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace {

// What one run of a program left behind. RunRaw and runEditor fill it by position, so the order of
// the fields matters.
struct Result
{
    int exitCode;
    std::string out, err;
};

// Makes one shell word of any text. Nothing is special to the shell inside single quotes except
// the quote itself, so that one is written by closing the quotes, adding an escaped quote and
// opening them again: it's becomes 'it'\''s'. An empty text becomes '', which still reaches the
// program as an argument.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the built tool as a user would, with the demo game of the suite unless told otherwise.
class CliTest : public ::testing::Test
{
protected:
    // Shared by the tests of the suite and so only to be read. It is a pointer because the folder
    // is made in SetUpTestSuite and released in TearDownTestSuite, not when the program starts and
    // ends; Program and GameFolder need it set.
    static inline std::unique_ptr<TempFolder> demo;
    TempFolder scratch;

    static std::string Program() { return demo->Path() + "program/"; }
    static std::int64_t DemoArchiveSize()
    {
        return static_cast<std::int64_t>(std::filesystem::file_size(GameFolder() + "ZARBO.DAT"));
    }
    static std::string GameFolder() { return demo->Path() + "game/"; }

    static void SetUpTestSuite()
    {
        // The folder must exist before the next line, which asks Program and GameFolder for paths
        // inside it.
        demo = std::make_unique<TempFolder>();
        const Result made = RunRaw({"--program-folder", Program(), "make-demo", GameFolder()});
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    static void TearDownTestSuite() { demo.reset(); }

    // Runs the tool with arguments as they are, in folder when one is given.
    static Result RunRaw(const std::vector<std::string>& arguments, const std::string& folder = {})
    {
        // A capture folder for this run alone, so a run does not read what an earlier one printed.
        TempFolder capture;
        // With a folder given, the shell changes into it before it looks up the program and opens
        // the output files, so those paths have to be absolute. The change of folder ends with
        // that shell and leaves the test's own working folder alone.
        std::string command =
            (folder.empty() ? "" : "cd " + Quoted(folder) + " && ") + Quoted(ZARBO_CLI_PATH);
        for (const std::string& argument : arguments)
            command += " " + Quoted(argument);
        command += " >" + Quoted(capture / "out") + " 2>" + Quoted(capture / "err");
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit code of 2 arrives
        // as 512, and WEXITSTATUS takes the 2 out. The output is read here while the capture
        // folder still exists.
        return {WEXITSTATUS(status), capture.Read("out"), capture.Read("err")};
    }
    static Result Run(std::vector<std::string> arguments)
    {
        // Placed in front, so a test's own arguments come after them and can give the same option
        // once more, as the empty game folder among the wrong usages does.
        arguments.insert(arguments.begin(),
                         {"--program-folder", Program(), "--game-folder", GameFolder()});
        return RunRaw(arguments);
    }
};

// The demo game opened in this process, to say what the tool should have produced.
struct OpenedDemo
{
    TSettings settings;
    TArchive archive;
    TTileset tileset;
    TMap map;

    OpenedDemo(const std::string& program, const std::string& game)
    {
        NoGuiState windows;
        settings.LoadSettings(program, windows);
        // Set after the settings are loaded and before the archive is opened, so that this folder
        // is the one used, whatever the settings name.
        settings.GameFolder = game;
        IgnoredMessages messages;
        archive.OpenArchive(settings, messages);
        tileset.Init(archive, settings.ProgramFolder);
        map.SetTileset(&tileset);
    }
};

} // namespace

TEST_F(CliTest, InfoListsWhatMakeDemoWrote)
{
    const Result info = Run({"info"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    // Number, name and value are looked for in one piece, so a right name under a wrong number
    // fails. The number 0 appears twice because Castle and Castle Gate belong to two separate
    // lists.
    for (const char* line :
         {"Version: Demo", "  0  Castle  offset 2048", "  2  Forest", "  0  Castle Gate  tileset 0",
          "  8  Woodcutters Camp  tileset 2", "  4  Wizard"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << "\n" << info.out;
}

// Puts the two folder options after the command and its arguments, then on both sides of them. In
// the last run an option follows the level number, so it must not be counted as a second argument
// of stats.
TEST_F(CliTest, GlobalOptionsMayFollowTheCommand)
{
    const Result made =
        RunRaw({"make-demo", scratch / "game", "--program-folder", scratch / "program"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const Result info = RunRaw(
        {"info", "--game-folder", scratch / "game", "--program-folder", scratch / "program"});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find(scratch / "game/ZARBO.DAT"), std::string::npos) << info.out;
    const Result stats =
        RunRaw({"--program-folder", Program(), "stats", "1", "--game-folder", GameFolder()});
    EXPECT_EQ(stats.exitCode, 0) << stats.err;
}

TEST_F(CliTest, ExportImportExportGivesTheSameMapFile)
{
    // Work on a copy of the archive, so the suite's demo stays as made.
    std::filesystem::copy(GameFolder(), scratch / "game", std::filesystem::copy_options::recursive);
    // Run would write into the demo the suite shares; this one names the copy as the game folder
    // instead.
    auto run = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(),
                         {"--program-folder", Program(), "--game-folder", scratch / "game"});
        return RunRaw(arguments);
    };
    ASSERT_EQ(run({"export", "1", scratch / "a.zmm"}).exitCode, 0);
    // Level 1 goes into slot 5. The slot keeps its own tileset, so the import succeeds with exit
    // code 0 and says on standard error that the tilesets differ.
    const Result imported = run({"import", scratch / "a.zmm", "5"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_NE(imported.err.find("tileset"), std::string::npos); // slot 5 uses another tileset
    ASSERT_EQ(run({"export", "5", scratch / "b.zmm"}).exitCode, 0);

    std::string first = scratch.Read("a.zmm"), second = scratch.Read("b.zmm");
    // The size is written as a number on purpose: if the layout of a map file changed, export and
    // import could still agree with each other, and this line would be the one to fail.
    ASSERT_EQ(first.size(), 101562u);
    // The byte after the three letters ZMM is the number of the tileset: 0 for the slot the level
    // came from, 1 for the slot it went to.
    EXPECT_EQ(first[3], 0);
    EXPECT_EQ(second[3], 1);
    // The tileset byte is the one place where the files may differ. Once it is made equal,
    // comparing the whole strings checks every other byte.
    second[3] = first[3];
    EXPECT_EQ(first, second);
}

// copy-level and swap-levels move the levels' bytes, keep each slot they replace in history
// (which "history" then lists) and refuse what they cannot do, writing nothing.
TEST_F(CliTest, CopyAndSwapLevelsMoveBytesAndKeepTheSlotsReplaced)
{
    std::filesystem::copy(GameFolder(), scratch / "game", std::filesystem::copy_options::recursive);
    auto run = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(),
                         {"--program-folder", Program(), "--game-folder", scratch / "game"});
        return RunRaw(arguments);
    };
    // Drops the first 4 bytes, the letters ZMM and the tileset number, because a level copied to
    // another slot takes on that slot's tileset. EXPECT is used since an ASSERT may stand only in
    // a function that returns nothing.
    auto exported = [&](const std::string& level) {
        EXPECT_EQ(run({"export", level, scratch / "x.zmm"}).exitCode, 0);
        return scratch.Read("x.zmm").substr(4); // the level without its tileset byte
    };
    const std::string zero = exported("0"), one = exported("1"), two = exported("2");

    const Result copied = run({"copy-level", "0", "2"});
    ASSERT_EQ(copied.exitCode, 0) << copied.err;
    EXPECT_NE(copied.out.find("Copied level 0"), std::string::npos) << copied.out;
    EXPECT_EQ(exported("2"), zero);
    const Result versions = run({"history", "2"});
    EXPECT_EQ(versions.exitCode, 0) << versions.err;
    EXPECT_NE(versions.out.find("2026"), std::string::npos) << versions.out;

    // Going in, slots 0 and 2 hold the old level 0 and slot 1 its own. Afterwards slot 0 must hold
    // the old level 1 and slot 1 the old level 0, so a swap that overwrote one side before reading
    // it would fail one of the two comparisons.
    const Result swapped = run({"swap-levels", "1", "0"});
    ASSERT_EQ(swapped.exitCode, 0) << swapped.err;
    EXPECT_EQ(exported("0"), one);
    EXPECT_EQ(exported("1"), zero);
    // A swap replaces two slots, so both get a history folder.
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "game/ZARBO.history/0"));
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "game/ZARBO.history/1"));

    // Read after the commands that succeed, so the comparison behind the loop is about the refused
    // ones alone.
    const std::string before = scratch.Read("game/ZARBO.DAT");
    struct TRefusal
    {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    // Exit code 1 is for a command that was understood but cannot be done, such as level 99 or a
    // level onto itself. Exit code 2 is for arguments of the wrong number or form: a missing
    // second level, a file name or an empty text in the place of a number.
    const TRefusal refusals[] = {
        {{"copy-level", "1", "1"}, 1, "level 1 cannot be copied onto itself"},
        {{"swap-levels", "3", "3"}, 1, "level 3 cannot be swapped with itself"},
        {{"copy-level", "0", "99"}, 1, "99"},
        {{"swap-levels", "0"}, 2, "swap-levels"},
        {{"copy-level", "0", "x.zmm"}, 2, "a level is a number, not \"x.zmm\""},
        {{"copy-level", "", "1"}, 2, "a level is a number, not \"\""},
    };
    for (const TRefusal& refusal : refusals) {
        SCOPED_TRACE(refusal.arguments[0]);
        const Result result = run(refusal.arguments);
        EXPECT_EQ(result.exitCode, refusal.exitCode) << result.err;
        EXPECT_NE(result.err.find(refusal.message), std::string::npos) << result.err;
    }
    EXPECT_EQ(scratch.Read("game/ZARBO.DAT"), before);
    // Levels 0 and 2 were different at the start; had they been equal, the check after copy-level
    // would have passed without any copying.
    EXPECT_NE(two, zero);
}

// Renders a level of the archive and then a map file, for which the tileset is chosen with
// --tileset, and also draws a tileset as a picture. The ending of the output name picks the
// format.
TEST_F(CliTest, RenderWritesTheWholeLevel)
{
    const Result rendered = Run({"render", "0", scratch / "level.bmp", "--layers", "m"});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    const TBitmap32 picture = DecodeBmp(scratch.Read("level.bmp"), "level.bmp");
    // At 32 pixels a cell this is a map of 240 by 60 cells.
    EXPECT_EQ(picture.Width(), 7680);
    EXPECT_EQ(picture.Height(), 1920);
    // The middle of the cell at x 120, y 5, which is pixel 3856, 176: the half cell of 16 keeps
    // the test away from the cell's edges.
    EXPECT_EQ(picture.Pixel(32 * 120 + 16, 32 * 5 + 16), RGBPixel(0xA0, 0xE0, 0xFF));

    ASSERT_EQ(Run({"export", "3", scratch / "c.zmm"}).exitCode, 0);
    const Result fromFile = Run({"render", scratch / "c.zmm", scratch / "c.png", "--tileset", "2"});
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
    // A PNG file starts with one byte that is no letter, followed by the letters PNG, hence the
    // start at 1.
    EXPECT_EQ(scratch.Read("c.png").substr(1, 3), "PNG");
    EXPECT_EQ(Run({"tileset", "1", scratch / "t.bmp"}).exitCode, 0);
    EXPECT_EQ(DecodeBmp(scratch.Read("t.bmp"), "t.bmp").Width(), 320);
}

// Each letter draws its own layer, and no letters means every layer but the grid.
TEST_F(CliTest, EachLayerLetterDrawsItsOwnLayer)
{
    ASSERT_EQ(Run({"export", "2", scratch / "level.zmm"}).exitCode, 0);
    OpenedDemo opened(Program(), GameFolder());
    // The expected pictures are drawn here from the same map file the tool is given, so a
    // difference can come only from how the tool reads the letters or draws and writes the
    // picture, not from the level.
    opened.map.ImportFromFile(scratch / "level.zmm", opened.tileset);
    const TRenderer renderer;
    // The values fill TDrawOptions in the order of its fields. A row with six values leaves the
    // seventh field at its default; the row for c is the one that sets it.
    const struct
    {
        std::string letters;
        TDrawOptions show;
    } cases[] = {
        {"b", {true, false, false, false, false, false}},
        {"f", {false, true, false, false, false, false}},
        {"h", {false, false, true, false, false, false}},
        {"o", {false, false, false, true, false, false}},
        {"m", {false, false, false, false, true, false}},
        {"g", {false, false, false, false, false, true}},
        {"c", {false, false, false, false, false, false, true}},
        {"", {true, true, true, true, true, false}},
    };
    // Keeps the pictures drawn so far. If two layers looked alike in this level, two exchanged
    // letters would go unnoticed, so a picture equal to an earlier one stops the test.
    std::vector<TBitmap32> pictures;
    for (const auto& each : cases) {
        SCOPED_TRACE("--layers " + each.letters);
        std::vector<std::string> arguments{"render", scratch / "level.zmm", scratch / "out.bmp"};
        // Without letters the option is left out altogether, because an empty text after --layers
        // is wrong usage and would fail.
        if (!each.letters.empty())
            arguments.insert(arguments.end(), {"--layers", each.letters});
        const Result rendered = Run(arguments);
        ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
        TBitmap32 picture = DecodeBmp(scratch.Read("out.bmp"), "out.bmp");
        EXPECT_TRUE(picture == renderer.RenderWholeLevel(opened.map, &opened.tileset, each.show));
        for (const TBitmap32& other : pictures)
            ASSERT_FALSE(picture == other) << "the level cannot tell these layers apart";
        pictures.push_back(std::move(picture));
    }
}

// Every count comes from its own field: the level holds a different number of each.
TEST_F(CliTest, StatsPrintEachCountUnderItsOwnName)
{
    ASSERT_EQ(Run({"export", "2", scratch / "level.zmm"}).exitCode, 0);
    OpenedDemo opened(Program(), GameFolder());
    opened.map.ImportFromFile(scratch / "level.zmm", opened.tileset);
    // As exported, the level has one silver key, one gold key, one crystal and one healing potion,
    // which could not be told apart. Different numbers are added so that the counts move away from
    // each other.
    const std::pair<int, int> extra[] = {{ItemRows::SilverKey, 3},
                                         {ItemRows::GoldKey, 6},
                                         {ItemRows::MagicCrystal, 10},
                                         {ItemRows::HealingPotion, 11}};
    // Runs on across the kinds of item: 3 + 6 + 10 + 11 make 30 items, placed in row 1 from x 1 to
    // x 30, so none of them replaces another.
    int x = 1;
    for (const auto& [item, count] : extra)
        for (int i = 0; i < count; ++i)
            opened.map.PlaceItem(x++, 1, item);
    opened.map.ExportToFile(scratch / "counted.zmm", opened.tileset);
    // The counts are worked out on request, so this comes after the last item is placed and before
    // Stats is read.
    opened.map.UpdateStatistics();
    const TStats& stats = opened.map.Stats();
    // A set keeps equal numbers once, so it has 7 members only if no two counts are equal. With
    // two equal counts, printing one under the name of the other would not be seen.
    const std::set<int> distinct{stats.Crystals,   stats.HealingPotions, stats.Treasures,
                                 stats.SilverKeys, stats.GoldKeys,       stats.Monsters,
                                 stats.Points};
    ASSERT_EQ(distinct.size(), 7u) << "the fixture must tell the counts apart";

    const Result printed = Run({"stats", scratch / "counted.zmm"});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    // The whole output is compared, which fixes the order of the lines as well as their names.
    EXPECT_EQ(printed.out, "Crystals: " + std::to_string(stats.Crystals) +
                               "\nHealingPotions: " + std::to_string(stats.HealingPotions) +
                               "\nTreasures: " + std::to_string(stats.Treasures) +
                               "\nSilverKeys: " + std::to_string(stats.SilverKeys) +
                               "\nGoldKeys: " + std::to_string(stats.GoldKeys) +
                               "\nMonsters: " + std::to_string(stats.Monsters) +
                               "\nPoints: " + std::to_string(stats.Points) + "\n");
}

TEST_F(CliTest, CheckPrintsEachFindingOfEachLevelAndFailsOnErrors)
{
    // Over all levels a clean result is a single summary line; for the single map files further
    // down, the findings themselves are the whole output.
    const Result demoLevels = Run({"check", "all"});
    EXPECT_EQ(demoLevels.exitCode, 0) << demoLevels.err;
    EXPECT_EQ(demoLevels.out, "9 levels checked: 0 errors, 0 warnings\n")
        << "every demo level is clean";

    ASSERT_EQ(Run({"export", "4", scratch / "level.zmm"}).exitCode, 0);
    OpenedDemo opened(Program(), GameFolder());
    opened.map.ImportFromFile(scratch / "level.zmm", opened.tileset);
    // A trigger that no monster is linked to gives a warning. The file is exported at once, before
    // the next edits, so it holds the warning without the error.
    opened.map.PlaceObject(3, 3, ckMonsterTrigger, 200, NoLink);
    opened.map.ExportToFile(scratch / "warned.zmm", opened.tileset);
    // Trigger 201 gets a monster linked to it, so it adds no warning of its own and the new
    // finding is the monster's type.
    opened.map.PlaceObject(5, 3, ckMonsterTrigger, 201, NoLink);
    opened.map.PlaceObject(4, 3, ckMonster, 9, 201);
    // The record is changed in a copy and handed back through SetMonsterType. Marking type 9 as
    // free while a monster of that type stands on the map is what makes the error.
    TMonsterType unused = opened.map.Records().MonsterTypes[9];
    unused.SpriteSet = FreeSlot;
    opened.map.SetMonsterType(9, unused);
    opened.map.ExportToFile(scratch / "faulty.zmm", opened.tileset);

    const Result warned = Run({"check", scratch / "warned.zmm"});
    EXPECT_EQ(warned.exitCode, 0) << warned.err;
    EXPECT_EQ(warned.out, scratch / "warned.zmm" +
                              ": warning: Monster trigger 200 at x 3, y 3 lists no monster\n");
    // One error is enough for exit code 1, while the warning alone left it at 0. The error is
    // printed ahead of the warning, though the trigger at x 3 was placed first.
    const Result faulty = Run({"check", scratch / "faulty.zmm"});
    EXPECT_EQ(faulty.exitCode, 1) << faulty.err;
    EXPECT_EQ(faulty.out,
              scratch / "faulty.zmm" +
                  ": error: Monster at x 4, y 3 is of monster type 9, which is not in use\n" +
                  scratch / "faulty.zmm" +
                  ": warning: Monster trigger 200 at x 3, y 3 lists no monster\n");
}

// The four counts known for this demo level are checked as numbers, the other three as digits.
// regex_match has to fit the whole output, so an extra line or another order fails.
TEST_F(CliTest, StatsNameTheSevenCounts)
{
    const Result stats = Run({"stats", "2"});
    ASSERT_EQ(stats.exitCode, 0) << stats.err;
    EXPECT_TRUE(std::regex_match(stats.out, std::regex("Crystals: 1\nHealingPotions: 1\n"
                                                       "Treasures: [0-9]+\nSilverKeys: 1\n"
                                                       "GoldKeys: 1\nMonsters: [0-9]+\n"
                                                       "Points: [0-9]+\n")))
        << stats.out;
}

// --json gives the same facts as the lines, as one document a script can parse.
TEST_F(CliTest, JsonOutputsParseAndSayWhatTheLinesSay)
{
    // The last argument of parse turns exceptions off: output that is not JSON gives a discarded
    // value, and the check can then print that output.
    auto json = [](const Result& result) {
        const nlohmann::json document = nlohmann::json::parse(result.out, nullptr, false);
        EXPECT_FALSE(document.is_discarded()) << result.out;
        return document;
    };
    const auto info = json(Run({"info", "--json"}));
    EXPECT_EQ(info["version"], "Demo");
    EXPECT_EQ(info["levels"][2]["name"], "Tower Top");
    EXPECT_EQ(info["tilesets"].size(), 3u);

    const auto stats = json(Run({"stats", "2", "--json"}));
    EXPECT_EQ(stats["crystals"], 1);
    EXPECT_TRUE(stats["points"].is_number());

    const Result checked = Run({"check", "all", "--json"});
    EXPECT_EQ(checked.exitCode, 0);
    const auto check = json(checked);
    EXPECT_EQ(check["levels"].size(), 9u);
    EXPECT_EQ(check["errors"], 0);

    const auto found = json(Run({"find", "2", "item=0", "--json"}));
    // The test must stop here when nothing was found, since the next lines index the first match
    // and indexing an empty array is undefined.
    ASSERT_FALSE(found["matches"].empty());
    EXPECT_EQ(found["matches"][0]["level"], 2);
    // An item lies on no tile layer; the key is still there, with null as its value, so a script
    // need not test whether it exists.
    EXPECT_TRUE(found["matches"][0]["layer"].is_null());

    // The whole result is kept, not just the parsed document, because the exit code 1 for
    // different levels is part of the answer. The level compared with itself further down reports
    // false.
    const Result differs = Run({"diff", "1", "2", "--json"});
    EXPECT_EQ(differs.exitCode, 1);
    const auto diff = json(differs);
    EXPECT_TRUE(diff["different"].get<bool>());
    EXPECT_EQ(diff["levels"][0]["before"], "level 1 (Great Hall)");
    EXPECT_FALSE(diff["levels"][0]["records"].empty());
    EXPECT_EQ(json(Run({"diff", "1", "1", "--json"}))["different"], false);

    const auto history = json(Run({"history", "2", "--json"}));
    EXPECT_EQ(history["level"], 2);
    // Only the type is checked, as a level of the shared demo that was never replaced has no
    // version to list.
    EXPECT_TRUE(history["versions"].is_array());
}

// Runs commands whose form is right but whose work cannot be done. They must end with exit code 1
// and exactly one line on standard error that names the trouble, without the usage text that wrong
// arguments get.
TEST_F(CliTest, BadInputsFailWithOneClearLine)
{
    std::filesystem::copy(GameFolder(), scratch / "odd", std::filesystem::copy_options::recursive);
    {
        // One byte added to the end is enough: the version of a game is recognised by the size of
        // its archive, and this size belongs to none.
        std::FILE* archive = std::fopen((scratch / "odd/ZARBO.DAT").c_str(), "ab");
        std::fputc(0, archive);
        std::fclose(archive);
    }
    // The two bad map files fail for different reasons: this one starts correctly but has 1003
    // bytes, the next one is long enough but does not start with ZMM.
    scratch.Write("short.zmm", "ZMM" + std::string(1000, 'Z'));
    scratch.Write("noise.bin", std::string(MapFileSize + 10, 'x'));
    // Writing a file below it is what makes remap-folder a folder, for the case that hands a
    // folder over as a remap table.
    scratch.Write("remap-folder/x", "");
    // The arguments are written out in full, with the folder options, because in several cases the
    // folder is the very thing that is wrong.
    const struct
    {
        const char* what;
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {"missing archive: the folder searched is named",
         {"--program-folder", Program(), "--game-folder", scratch / "none", "info"},
         "there is no game data (ZARBO.DAT) in " + scratch / "none/"},
        {"no version profile at all",
         {"--program-folder", scratch / "empty-program", "--game-folder", GameFolder(), "info"},
         "no version profiles were found"},
        {"a level number too large for any game",
         {"--program-folder", Program(), "--game-folder", GameFolder(), "check", "99999999999"},
         "out of range"},
        {"a folder that cannot be made",
         {"--program-folder", Program(), "--game-folder", GameFolder(), "render-all",
          "/proc/no-such-folder"},
         "cannot create the folder /proc/no-such-folder"},
        {"unknown version: one sentence naming the file, its size and the sizes known",
         {"--program-folder", Program(), "--game-folder", scratch / "odd", "info"},
         scratch / "odd/ZARBO.DAT is " + std::to_string(DemoArchiveSize() + 1) +
             " bytes, the size of no known version of the game (Demo " +
             std::to_string(DemoArchiveSize()) + ")"},
        {"bad level",
         {"--program-folder", Program(), "--game-folder", GameFolder(), "export", "9",
          scratch / "x.zmm"},
         "no level 9"},
        {"short map file",
         {"--program-folder", Program(), "--game-folder", GameFolder(), "stats",
          scratch / "short.zmm"},
         "shorter"},
        {"unwritable output",
         {"--program-folder", Program(), "--game-folder", GameFolder(), "render", "0",
          scratch / "no/such/dir/x.bmp"},
         "no/such/dir/x.bmp"},
        {"a file that does not start as a map file is not imported",
         {"--program-folder", Program(), "--game-folder", GameFolder(), "import",
          scratch / "noise.bin", "5"},
         scratch / "noise.bin is not a map file: it does not start with \"ZMM\""},
        {"an archive is not a map file to check",
         {"--program-folder", Program(), "--game-folder", GameFolder(), "check",
          GameFolder() + "ZARBO.DAT"},
         "ZARBO.DAT is not a map file"},
        {"nor to draw as a thumbnail",
         {"--program-folder", Program(), "thumbnail", GameFolder() + "ZARBO.DAT",
          scratch / "thumb.png", "64"},
         "ZARBO.DAT is not a map file"},
        {"a thumbnail of a missing file says why",
         {"--program-folder", Program(), "thumbnail", scratch / "nosuch.zmm", scratch / "thumb.png",
          "64"},
         "nosuch.zmm\": No such file or directory"},
        {"a missing remap table says why",
         {"--program-folder", Program(), "--game-folder", GameFolder(), "remap", "0",
          scratch / "nosuch.txt"},
         "nosuch.txt\": No such file or directory"},
        {"a remap table that is a folder says so",
         {"--program-folder", Program(), "--game-folder", GameFolder(), "remap", "0",
          scratch / "remap-folder"},
         "remap-folder\": it is not a regular file"},
        {"1e3 is no level number",
         {"--program-folder", Program(), "--game-folder", GameFolder(), "stats", "1e3"},
         "\"1e3\" is neither a level number nor a file"},
        {"1.9 is no level number",
         {"--program-folder", Program(), "--game-folder", GameFolder(), "stats", "1.9"},
         "\"1.9\" is neither a level number nor a file"},
        {"0x1 is no level number",
         {"--program-folder", Program(), "--game-folder", GameFolder(), "export", "0x1",
          scratch / "x.zmm"},
         "\"0x1\" is neither a level number nor a file"},
        {"+1 is no level number",
         {"--program-folder", Program(), "--game-folder", GameFolder(), "render", "+1",
          scratch / "x.png"},
         "\"+1\" is neither a level number nor a file"},
        {"a blank before a number",
         {"--program-folder", Program(), "--game-folder", GameFolder(), "check", " 1"},
         "\" 1\" is neither a level number nor a file"},
        {"bad tileset",
         {"--program-folder", Program(), "--game-folder", GameFolder(), "tileset", "3",
          scratch / "t.bmp"},
         "no tileset 3"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const Result result = RunRaw(each.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(each.message), std::string::npos) << result.err;
        // Counts line ends: 0 would be a message without its end, 2 or more a message spread over
        // lines or followed by the usage.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    // These are the output names used in the cases above; a command that fails must not leave an
    // empty or half-written file under them.
    EXPECT_FALSE(std::filesystem::exists(scratch / "x.zmm"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "x.png"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "t.bmp"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "thumb.png"));
}

TEST_F(CliTest, WrongUsageShowsTheUsage)
{
    // The first entry names its type because an empty pair of braces alone does not tell the
    // compiler what the list holds. Run adds valid folders in front, so what is refused is the
    // arguments themselves: unknown commands and options, missing or extra arguments, unknown
    // picture formats, layers, and numbers not written in plain digits.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                      {"frobnicate"},
                                                      {"export", "1"},
                                                      {"render", "0", "x.bmp", "--layers", "xyz"},
                                                      {"history", "one"},
                                                      {"--colour", "red", "info"},
                                                      {"info", "extra"},
                                                      {"stats", "2", "3"},
                                                      {"export", "1", "x.zmm", "y.zmm"},
                                                      {"render", "0", "x.bmp", "y.bmp"},
                                                      {"make-demo", "a", "b"},
                                                      {"render", "0", "level.jpg"},
                                                      {"tileset", "0", "tiles.txt"},
                                                      {"render", "0", "x.png", "--layers", ""},
                                                      {"import", "x.zmm", "0x1"},
                                                      {"history", "+1"},
                                                      {"thumbnail", "a.zmm", "b.png", "0x40"},
                                                      {"--game-folder", "", "info"}}) {
        const Result result = Run(arguments);
        // The first entry has no arguments, and reading element 0 of an empty vector is undefined,
        // hence the test.
        SCOPED_TRACE(arguments.empty() ? "" : arguments[0]);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find("Usage: zarbo-cli"), std::string::npos);
    }
}

// Both programs answer --help and --version on standard output; an unknown option of the
// editor gets the usage on standard error, before any window is made.
TEST_F(CliTest, HelpAndVersionFollowTheCommandLineConventions)
{
    const Result help = RunRaw({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: zarbo-cli")) << help.out;
    for (const char* told :
         {"--program-folder DIR  ", "--game-folder DIR  ", "~/.local/share/zarbo-editor"})
        EXPECT_NE(help.out.find(told), std::string::npos) << told;
    EXPECT_EQ(help.err, "");
    const Result version = RunRaw({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("zarbo-cli ") + ZarboVersion + "\n");
    // Both options stand alone: with one more argument they become wrong usage, and the message
    // names the option before anything else.
    for (const char* option : {"--help", "--version"}) {
        const Result extra = RunRaw({option, "extra"});
        EXPECT_EQ(extra.exitCode, 2);
        EXPECT_TRUE(
            extra.err.starts_with(std::string("zarbo-cli: ") + option + " takes no arguments\n"))
            << extra.err;
    }
    // "--" ends the options: a folder named like one is written into, not taken for --force.
    const Result made = RunRaw(
        {"--program-folder", scratch / "program", "make-demo", "--", "--force"}, scratch.Path());
    // The tool was run inside the scratch folder because the name must start with dashes to look
    // like an option; a full path to the same folder would prove nothing.
    EXPECT_EQ(made.exitCode, 0) << made.err;
    EXPECT_TRUE(std::filesystem::exists(scratch / "--force/ZARBO.DAT"));
    // And before the command: the command and all it is given are no options.
    const Result before = RunRaw(
        {"--program-folder", scratch / "program", "--", "make-demo", "--force2"}, scratch.Path());
    EXPECT_EQ(before.exitCode, 0) << before.err;
    EXPECT_TRUE(std::filesystem::exists(scratch / "--force2/ZARBO.DAT"));

    // The editor is looked for beside the command-line tool, in the folder both are built into.
    const std::string editor = std::filesystem::path(ZARBO_CLI_PATH).parent_path() / "ZarboEditor";
    // Ends the test at this point and reports it as skipped, so what concerns the command-line
    // tool alone has to stay above this line.
    if (!std::filesystem::exists(editor))
        GTEST_SKIP() << "the editor is not built here (ZARBO_BUILD_UI is off)";
    auto runEditor = [&](const std::string& argument) {
        TempFolder capture;
        const std::string command = Quoted(editor) + " " + argument + " >" +
                                    Quoted(capture / "out") + " 2>" + Quoted(capture / "err");
        // Both display variables are taken out of the environment. The editor then has no screen
        // to open a window on, so it can answer properly only if it handles these options before
        // it starts its user interface. The argument is passed unquoted, which is enough for the
        // plain options used here.
        const int status = std::system(("env -u DISPLAY -u WAYLAND_DISPLAY " + command).c_str());
        return Result{WEXITSTATUS(status), capture.Read("out"), capture.Read("err")};
    };
    const Result editorHelp = runEditor("--help");
    EXPECT_EQ(editorHelp.exitCode, 0);
    EXPECT_TRUE(editorHelp.out.starts_with("Usage: ZarboEditor")) << editorHelp.out;
    const Result editorVersion = runEditor("--version");
    EXPECT_EQ(editorVersion.out, std::string("ZarboEditor ") + ZarboVersion + "\n");
    const Result unknown = runEditor("--colour");
    EXPECT_EQ(unknown.exitCode, 2);
    // The usage belongs on standard error when it was not asked for, so a script reading standard
    // output gets nothing; with --help it went to standard output.
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("Usage: ZarboEditor"), std::string::npos);
}

// One picture per level, named by number and name; a level that cannot be read is reported and
// the others are still written.
TEST_F(CliTest, RenderAllWritesEveryLevelAndReportsTheOnesThatFail)
{
    const Result all = Run({"render-all", scratch / "pictures", "--format", "bmp", "--scale", "1"});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch / "pictures"))
        names.push_back(entry.path().filename().string());
    // A folder is listed in no particular order. The numbers in the names have two digits, so
    // sorting by name gives the order of the levels and entry 2 is level 2.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names[2], "02 Tower Top.bmp");
    // Half the 7680 pixels the render command gave above, as scale 1 draws a cell 16 pixels wide
    // instead of 32.
    EXPECT_EQ(DecodeBmp(scratch.Read("pictures/02 Tower Top.bmp"), "").Width(), 3840);
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 9);

    // A profile with a tenth level moves every level's sections: the last ones lie past the
    // end of the archive.
    TempFolder program;
    // Copies the settings into a program folder of this test's own, because the profile is about
    // to be changed and the suite's must stay as it is.
    for (const char* file : {"config/versions.ini", "config/Demo.ini", "tilesets/Castle.ini"})
        program.Write(file, std::string(demo->Read(std::string("program/") + file)));
    std::string profile = program.Read("config/Demo.ini");
    // The heading with its line end is 9 characters long, so the new level goes in right behind it
    // as the first. Great Hall thereby moves from number 1 to 2, and there are ten levels,
    // numbered 0 to 9.
    profile.insert(profile.find("[Levels]\n") + 9, "Extra Level=1\n");
    // The name is 6 + 120 + 2 = 128 bytes long. It holds a slash and a colon, which a file name
    // should not get, and ends in a letter of two bytes.
    const std::string oddName = "../up:" + std::string(120, 'x') + "\xC3\xA9";
    // Replaces the 10 characters of the name and leaves the equals sign and the value behind it
    // alone.
    profile.replace(profile.find("Great Hall="), 10, oddName);
    program.Write("config/Demo.ini", profile);
    const Result broken = RunRaw({"--program-folder", program.Path(), "--game-folder", GameFolder(),
                                  "render-all", scratch / "broken"});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("zarbo-cli: level 9: "), std::string::npos) << broken.err;
    const auto written = std::distance(std::filesystem::directory_iterator(scratch / "broken"),
                                       std::filesystem::directory_iterator());
    // Needed beside the sum below, which would also come out at 10 if no picture were written and
    // all ten levels were reported.
    EXPECT_GT(written, 0);
    // Every level must be accounted for once, either as a picture or as a line on standard error.
    EXPECT_EQ(written + std::count(broken.err.begin(), broken.err.end(), '\n'), 10);
    // An odd name: no folder, at most 100 bytes of it, no character cut in two.
    EXPECT_TRUE(
        std::filesystem::exists(scratch / ("broken/02 .._up_" + std::string(94, 'x') + ".png")))
        << broken.out;
}

// Find, replace and remap on a copy of the demo game: matches as lines with a count, a dry run
// that writes nothing, a replace of every level and of a map file in place, skipped cells that
// fail the command, and a remap that, done twice with a swap, gives the archive back.
TEST_F(CliTest, FindReplaceAndRemap)
{
    std::filesystem::copy(GameFolder(), scratch / "game", std::filesystem::copy_options::recursive);
    auto run = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(),
                         {"--program-folder", Program(), "--game-folder", scratch / "game"});
        return RunRaw(arguments);
    };
    // The last line of find is the count, not a match, so one line is taken off; for no matches
    // that gives 1 - 1 = 0.
    auto matches = [](const Result& result) {
        return std::count(result.out.begin(), result.out.end(), '\n') - 1;
    };
    const Result rubies = run({"find", "all", "item=0"});
    ASSERT_EQ(rubies.exitCode, 0) << rubies.err;
    const auto rubyCount = matches(rubies);
    // Without a ruby in the demo the replacements below would have nothing to do and would pass
    // without proving anything.
    ASSERT_GT(rubyCount, 0);
    EXPECT_NE(rubies.out.find(std::to_string(rubyCount) + " matches in "), std::string::npos);
    EXPECT_NE(rubies.out.find("0: x "), std::string::npos) << rubies.out;
    // Counted before the replacement, so that afterwards the diamonds can be expected to be these
    // and the former rubies together.
    const auto diamondCount = matches(run({"find", "all", "item=1"}));
    const std::string before = scratch.Read("game/ZARBO.DAT");

    // A dry run reports the same number a real run would, here the number of rubies just found,
    // and the bytes of the archive show that it wrote nothing.
    const Result dry = run({"replace", "all", "item=0", "item=1", "--dry-run"});
    EXPECT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_NE(dry.out.find(std::to_string(rubyCount) + " changed, 0 skipped"), std::string::npos)
        << dry.out;
    EXPECT_NE(dry.out.find("nothing was written"), std::string::npos);
    EXPECT_EQ(scratch.Read("game/ZARBO.DAT"), before);

    EXPECT_EQ(run({"replace", "all", "item=0", "item=1"}).exitCode, 0);
    EXPECT_NE(run({"find", "all", "item=0"}).out.find("0 matches in 0 levels"), std::string::npos);
    EXPECT_EQ(matches(run({"find", "all", "item=1"})), diamondCount + rubyCount);
    // The levels must still pass the check after every ruby in them was replaced.
    EXPECT_EQ(run({"check", "all"}).exitCode, 0);

    // Takes all items away, which is not possible for a message. Such cells are left and named
    // with the reason, and the exit code becomes 1 so that a script notices the work is
    // incomplete.
    const Result skipped = run({"replace", "0", "kind=item", "none"});
    EXPECT_EQ(skipped.exitCode, 1);
    EXPECT_NE(skipped.out.find("skipped (a message keeps its place and its text)"),
              std::string::npos)
        << skipped.out;

    // A map file is changed where it is.
    ASSERT_EQ(run({"export", "3", scratch / "level.zmm"}).exitCode, 0);
    const std::string level = scratch.Read("level.zmm");
    const Result inFile = run({"replace", scratch / "level.zmm", "tile=1", "tile=2"});
    EXPECT_EQ(inFile.exitCode, 0) << inFile.err;
    EXPECT_NE(scratch.Read("level.zmm"), level);
    EXPECT_NE(run({"find", scratch / "level.zmm", "tile=1"}).out.find("0 matches"),
              std::string::npos);

    // A swap of two tiles, twice, is no change at all.
    scratch.Write("swap.txt", "# two tiles trade places\n1 2\n2 1\n");
    // Read again, because the replacements above have changed the archive since the first copy was
    // taken.
    const std::string beforeRemap = scratch.Read("game/ZARBO.DAT");
    EXPECT_EQ(run({"remap", "0", scratch / "swap.txt", "--dry-run"}).exitCode, 0);
    EXPECT_EQ(scratch.Read("game/ZARBO.DAT"), beforeRemap);
    EXPECT_EQ(run({"remap", "0", scratch / "swap.txt"}).exitCode, 0);
    // Shows that the first swap did something; otherwise a remap that did nothing would pass the
    // comparison after the second.
    EXPECT_NE(scratch.Read("game/ZARBO.DAT"), beforeRemap);
    // This brings the old bytes back only if a cell is mapped once, by what it held at the start.
    // With the rows applied one after the other, 1 would become 2 and then 1 again, both tiles
    // would end as 1, and the difference between them would be lost.
    EXPECT_EQ(run({"remap", "0", scratch / "swap.txt"}).exitCode, 0);
    EXPECT_EQ(scratch.Read("game/ZARBO.DAT"), beforeRemap);

    scratch.Write("bad.txt", "1 2\n3\n");
    const Result bad = run({"remap", "0", scratch / "bad.txt"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("line 2"), std::string::npos) << bad.err;
    // Mistakes in how the command is written, so exit code 2: an item turned into a tile, a dry
    // run of a command that writes nothing, an unknown word before the equals sign and a
    // background number out of range. The message prints entry 2, so a list needs at least three
    // entries.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"replace", "0", "item=0", "tile=3"},
          {"find", "0", "item=0", "--dry-run"},
          {"find", "0", "colour=3"},
          {"replace", "0", "bg=300", "tile=3"}})
        EXPECT_EQ(run(wrong).exitCode, 2) << wrong[2];
}

// diff says what changed between levels, map files and archives, and exits as diff programs
// do; textconv gives git a text of the whole archive.
TEST_F(CliTest, DiffAndTextconv)
{
    std::filesystem::copy(GameFolder(), scratch / "game", std::filesystem::copy_options::recursive);
    auto run = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(),
                         {"--program-folder", Program(), "--game-folder", scratch / "game"});
        return RunRaw(arguments);
    };
    const std::string before = scratch / "before.DAT";
    // The archive as it was, kept as a single file. It is later compared with a game folder, which
    // diff accepts in place of the archive inside it.
    std::filesystem::copy_file(scratch / "game/ZARBO.DAT", before);
    ASSERT_EQ(run({"export", "3", scratch / "level3.zmm"}).exitCode, 0);
    const Result same = run({"diff", "3", scratch / "level3.zmm"});
    // Equal levels give exit code 0 and no output, also when one side is a level number and the
    // other a map file.
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(same.out, "");
    EXPECT_EQ(run({"diff", before, scratch / "game"}).exitCode, 0);

    // The exported file still holds level 3 from before this command, so from here on it serves as
    // the older side of the comparison.
    ASSERT_EQ(run({"replace", "3", "item=0", "item=1"}).exitCode, 0);
    const Result changed = run({"diff", before, scratch / "game"});
    EXPECT_EQ(changed.exitCode, 1) << changed.err;
    EXPECT_TRUE(changed.out.starts_with("level 3 (")) << changed.out;
    EXPECT_TRUE(std::regex_search(changed.out, std::regex("\n  x \\d+, y \\d+: Ruby -> Diamond\n")))
        << changed.out;
    // Levels without a change are not mentioned, so level 2 must not appear.
    EXPECT_EQ(changed.out.find("level 2 ("), std::string::npos);
    const Result stat = run({"diff", "--stat", scratch / "level3.zmm", "3"});
    EXPECT_EQ(stat.exitCode, 1);
    EXPECT_TRUE(std::regex_match(
        stat.out, std::regex(".*level3.zmm -> level 3 \\(.*\\): \\d+ cells and \\d+ objects "
                             "changed\n")))
        << stat.out;

    // The replace kept the level as it was; export takes that version like any map file.
    const Result history = run({"history", "3"});
    EXPECT_EQ(history.exitCode, 0) << history.err;
    // The match refers into the text of history.out instead of copying it, so that result has to
    // live as long as kept is used.
    std::smatch kept;
    // A version is a line with its time, the path of its map file and what changed, followed by
    // the count of versions. The part in the first parentheses is the path, which contains a blank
    // and so reaches the next command in one piece only because arguments are quoted.
    ASSERT_TRUE(std::regex_search(
        history.out, kept,
        std::regex("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  (.*ZARBO\\.history/3/"
                   "[^ ]* [^ ]*\\.zmm)  \\(\\d+ cells and \\d+ objects "
                   "changed\\)\n1 version of level 3 \\(")))
        << history.out;
    ASSERT_EQ(run({"export", kept[1].str(), scratch / "kept.zmm"}).exitCode, 0);
    // The version kept by the replacement must be level 3 as exported before it, not the state
    // after.
    EXPECT_EQ(run({"diff", scratch / "kept.zmm", scratch / "level3.zmm"}).exitCode, 0);

    // Errors are 2, apart from "different".
    EXPECT_EQ(run({"diff", before, scratch / "missing.DAT"}).exitCode, 2);
    // An archive cannot be compared with a single level, and that is told apart from a difference
    // by the 2.
    EXPECT_EQ(run({"diff", before, "3"}).exitCode, 2);
    EXPECT_EQ(run({"diff", "3"}).exitCode, 2);
    scratch.Write("empty.zmm", "");
    const Result empty = run({"diff", "3", scratch / "empty.zmm"});
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_NE(empty.err.find("empty.zmm is not a map file"), std::string::npos) << empty.err;
    // A folder is taken for a game folder whatever its name ends in, so the message is about the
    // ZARBO.DAT missing inside it.
    std::filesystem::create_directory(scratch / "adir.zmm");
    const Result folder = run({"diff", before, scratch / "adir.zmm"});
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_NE(folder.err.find("adir.zmm/ZARBO.DAT\": No such file or directory"), std::string::npos)
        << folder.err;

    const Result text = run({"textconv", before});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_TRUE(text.out.starts_with("0: level 0 (")) << text.out.substr(0, 200);
    EXPECT_NE(text.out.find("\n8: level 8 ("), std::string::npos);
    // Given files, diff, textconv and thumbnail never depend on the game the settings name
    // (here one of an unknown size).
    std::filesystem::copy(scratch / "game", scratch / "odd",
                          std::filesystem::copy_options::recursive);
    {
        std::FILE* archive = std::fopen((scratch / "odd/ZARBO.DAT").c_str(), "ab");
        std::fputc(0, archive);
        std::fclose(archive);
    }
    const auto inOdd = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(),
                         {"--program-folder", Program(), "--game-folder", scratch / "odd"});
        return RunRaw(arguments);
    };
    EXPECT_EQ(inOdd({"textconv", before}).exitCode, 0);
    // The 1 says that the two archives differ, as level 3 was changed in one of them. Had the
    // command stumbled over the odd game of the settings, it would be 2.
    EXPECT_EQ(inOdd({"diff", before, scratch / "game/ZARBO.DAT"}).exitCode, 1);
    EXPECT_EQ(inOdd({"thumbnail", scratch / "level3.zmm", scratch / "t.png", "64"}).exitCode, 0);
    // Nor do they wait on what is not a regular file, as a file manager may hand over.
    ASSERT_EQ(::mkfifo((scratch / "pipe.zmm").c_str(), 0644), 0);
    // Opening a pipe for reading waits until someone writes to it, and here nobody does: if the
    // tool opened it before looking at what it is, the test would hang instead of failing.
    const Result pipe = run({"textconv", scratch / "pipe.zmm"});
    EXPECT_EQ(pipe.exitCode, 1);
    EXPECT_NE(pipe.err.find("it is not a regular file"), std::string::npos) << pipe.err;
    EXPECT_EQ(run({"thumbnail", scratch / "pipe.zmm", scratch / "p.png", "64"}).exitCode, 1);

    // Lines of an archive start with the number of the level; a map file holds one level, so its
    // lines come without it.
    const Result map = run({"textconv", scratch / "level3.zmm"});
    EXPECT_TRUE(map.out.find("\nbackground x 0, y 0: ") != std::string::npos)
        << map.out.substr(0, 200);
}

// With the two lines the README gives, git shows what changed in an archive, level by level.
TEST_F(CliTest, GitDiffShowsLevelChanges)
{
    const std::string repo = scratch / "repo";
    std::filesystem::copy(GameFolder(), repo, std::filesystem::copy_options::recursive);
    // The name for the commits is given with each command, so they work on a machine where git has
    // not been set up.
    const std::string git =
        "git -C " + Quoted(repo) + " -c user.name=Modder -c user.email=modder@example.org";
    scratch.Write("repo/.gitattributes", "*.DAT diff=zarbo\n");
    // Only the program folder is named. Git adds the path of the file to convert at the end of
    // this command, and textconv needs no game folder for it.
    const std::string textconv =
        Quoted(ZARBO_CLI_PATH) + " --program-folder " + Quoted(Program()) + " textconv";
    // The converter's command is itself shell text with quotes in it, so it is quoted once more to
    // be stored as one setting; git later hands it to a shell, which reads the inner quotes.
    ASSERT_EQ(
        std::system((git + " init -q && " + git + " config diff.zarbo.textconv " +
                     Quoted(textconv) + " && " + git + " add -A && " + git + " commit -qm first")
                        .c_str()),
        0);
    ASSERT_EQ(RunRaw({"--program-folder", Program(), "--game-folder", repo, "replace", "3",
                      "item=0", "item=1"})
                  .exitCode,
              0);
    // With -a git commits changes to files it already knows. The history folder the replacement
    // makes is new, so it stays out of the commit.
    ASSERT_EQ(std::system((git + " commit -qam second").c_str()), 0);
    ASSERT_EQ(std::system((git + " diff HEAD~1 HEAD >" + Quoted(scratch / "diff.txt")).c_str()), 0);
    const std::string diff = scratch.Read("diff.txt");
    // The minus is git's mark for a removed line, and the 3 behind it is the level number textconv
    // writes. The matching added line follows with a plus.
    EXPECT_TRUE(std::regex_search(diff, std::regex("\n-3: x \\d+, y \\d+: Ruby\n")))
        << diff.substr(0, 2000);
    EXPECT_TRUE(std::regex_search(diff, std::regex("\n\\+3: x \\d+, y \\d+: Diamond\n")));
    // This is what git prints for a binary file when no converter is in use, so it would show that
    // the setting had no effect.
    EXPECT_EQ(diff.find("Binary files"), std::string::npos);
}

namespace {

// A map file with one cell's background changed, as a modder's edit of that corner.
void PaintInMapFile(const std::string& path, int x, int y, std::uint8_t tile)
{
    std::string bytes = ReadWholeFile(path).value();
    // A map file has 4 bytes of heading, the records and then the cells, column by column: the
    // cell at x 2, y 2 is number 2 * MapHeight + 2, and the one below it comes next. The
    // background is the first byte of a cell. Nothing checks x and y, so they must lie within the
    // map.
    bytes[4 + sizeof(TLevelRecords) +
          (static_cast<std::size_t>(x) * MapHeight + static_cast<std::size_t>(y)) *
              sizeof(TMapCell)] = static_cast<char>(tile);
    WriteFileAtomically(path, bytes);
}

} // namespace

// Two modders' branches merged by git through the merge driver: different levels and
// different corners of one level merge with nothing lost; the same cell changed both ways is a
// conflict git reports, named in words, with ours kept.
TEST_F(CliTest, GitMergesArchivesLevelByLevelAndCellByCell)
{
    const std::string repo = scratch / "repo";
    std::filesystem::copy(GameFolder(), repo, std::filesystem::copy_options::recursive);
    const std::string git =
        "git -C " + Quoted(repo) + " -c user.name=Modder -c user.email=modder@example.org";
    scratch.Write("repo/.gitattributes", "*.DAT merge=zarbo\n");
    // Git puts the common ancestor, our file and their file in the places of %O, %A and %B, and
    // takes the result from %A. That fits merge, which writes over the second file when no output
    // is named; its exit code tells git whether a conflict is left.
    const std::string driver =
        Quoted(ZARBO_CLI_PATH) + " --program-folder " + Quoted(Program()) + " merge %O %A %B";
    auto sh = [](const std::string& command) { return std::system(command.c_str()); };
    ASSERT_EQ(sh(git + " init -q -b main && " + git + " config merge.zarbo.driver " +
                 Quoted(driver) + " && " + git + " add -A && " + git + " commit -qm first"),
              0);
    // Changes one cell of the archive on the branch checked out at the moment, by way of a map
    // file: export, paint, import. A failed ASSERT in here leaves only this function, and the test
    // goes on.
    auto paint = [&](int level, int x, int y, std::uint8_t tile) {
        const std::string file = scratch / "level.zmm";
        ASSERT_EQ(RunRaw({"--program-folder", Program(), "--game-folder", repo, "export",
                          std::to_string(level), file})
                      .exitCode,
                  0);
        PaintInMapFile(file, x, y, tile);
        ASSERT_EQ(RunRaw({"--program-folder", Program(), "--game-folder", repo, "import", file,
                          std::to_string(level)})
                      .exitCode,
                  0);
    };
    const std::string first = scratch / "first.DAT";
    // The common starting point, kept outside the repository, where changing branches cannot touch
    // it.
    std::filesystem::copy_file(repo + "/ZARBO.DAT", first);

    ASSERT_EQ(sh(git + " checkout -qb ours"), 0);
    // Our side: one cell near the corner of level 1, and level 3 further on. The other two
    // branches start from main again, so they know nothing of this.
    paint(1, 2, 2, 7);
    ASSERT_EQ(RunRaw({"--program-folder", Program(), "--game-folder", repo, "replace", "3",
                      "item=0", "item=1"})
                  .exitCode,
              0);
    ASSERT_EQ(sh(git + " commit -qam ours"), 0);
    ASSERT_EQ(sh(git + " checkout -qb theirs main"), 0);
    // The same level as ours but a cell far from it, so merging whole levels would lose one of the
    // two changes; level 2 is changed on this side alone.
    paint(1, 230, 55, 9);
    paint(2, 100, 30, 5);
    ASSERT_EQ(sh(git + " commit -qam theirs"), 0);
    ASSERT_EQ(sh(git + " checkout -qb conflicting main"), 0);
    // The same cell that ours set to 7, now with 11, which no merge can settle by itself.
    paint(1, 2, 2, 11);
    ASSERT_EQ(sh(git + " commit -qam conflicting"), 0);

    ASSERT_EQ(
        sh(git + " checkout -q ours && " + git + " merge -q --no-edit theirs >/dev/null 2>&1"), 0);
    const Result merged =
        RunRaw({"--program-folder", Program(), "diff", "--stat", first, repo + "/ZARBO.DAT"});
    // Compared with the start, level 1 has both painted cells, level 2 the one from theirs and
    // level 3 the replacement from ours.
    EXPECT_EQ(merged.out, "level 1 (Great Hall): 2 cells changed\n"
                          "level 2 (Tower Top): 1 cell changed\n"
                          "level 3 (Crystal Caves): 6 cells and 6 objects changed\n")
        << merged.err;

    const std::string log = scratch / "merge.txt";
    // The error stream is sent after the output into the same file, so the log holds what git says
    // as well as what the merge driver says.
    EXPECT_NE(sh(git + " merge --no-edit conflicting >" + Quoted(log) + " 2>&1"), 0);
    const std::string said = ReadWholeFile(log).value();
    EXPECT_TRUE(std::regex_search(
        said, std::regex("level 1 \"Great Hall\": cell x 2, y 2 background: base \\d+, ours 7, "
                         "theirs 11\n")))
        << said;
    EXPECT_NE(said.find("CONFLICT"), std::string::npos) << said;
    // After the conflict the file must still be an archive that diff can read, with our 7 in the
    // disputed cell and not the 11.
    const Result kept = RunRaw({"--program-folder", Program(), "diff", first, repo + "/ZARBO.DAT"});
    EXPECT_TRUE(std::regex_search(kept.out, std::regex("background x 2, y 2: \\d+ -> 7\n")))
        << kept.out;
}

// Map files merge as levels do; a merge that cannot be done writes nothing.
TEST_F(CliTest, MergeTakesMapFilesAndWritesNothingOnAFailure)
{
    const std::string base = scratch / "base.zmm", ours = scratch / "ours.zmm",
                      theirs = scratch / "theirs.zmm", out = scratch / "out.zmm";
    ASSERT_EQ(Run({"export", "1", base}).exitCode, 0);
    std::filesystem::copy_file(base, ours);
    std::filesystem::copy_file(base, theirs);
    PaintInMapFile(ours, 2, 2, 7);
    PaintInMapFile(theirs, 3, 2, 8);
    // The two sides changed neighbouring cells, x 2 and x 3 in row 2, so both changes are taken
    // and the result differs from the base in 2 cells.
    const Result merged = Run({"merge", base, ours, theirs, "-o", out});
    EXPECT_EQ(merged.exitCode, 0) << merged.out << merged.err;
    EXPECT_EQ(Run({"diff", "--stat", base, out}).out, base + " -> " + out + ": 2 cells changed\n");

    // Now both sides have changed the cell at x 2, y 2, to 7 and to 9. The change at x 3 is still
    // on one side alone and is no conflict, so the count must be 1.
    PaintInMapFile(theirs, 2, 2, 9);
    const std::string before = ReadWholeFile(ours).value();
    // Choosing a side settles what is written, not the exit code: the conflict is still listed and
    // still gives 1. No output is named here, so the result goes into the second file.
    const Result conflict = Run({"merge", base, ours, theirs, "--theirs"});
    EXPECT_EQ(conflict.exitCode, 1);
    EXPECT_TRUE(std::regex_search(
        conflict.out, std::regex("^cell x 2, y 2 background: base \\d+, ours 7, theirs 9\n"
                                 "1 conflict, theirs kept for each\n$")))
        << conflict.out;
    EXPECT_NE(ReadWholeFile(ours).value(), before) << "the result replaces OURS by default";

    scratch.Write("short.zmm", "ZMM");
    // The result of the first merge, which has to survive the failed one that names the same
    // output file.
    const std::string kept = ReadWholeFile(out).value();
    const Result failed = Run({"merge", base, scratch / "short.zmm", theirs, "-o", out});
    // Failures give 2, because 1 already means that the merge was done with conflicts.
    EXPECT_EQ(failed.exitCode, 2);
    EXPECT_NE(failed.err.find("short.zmm"), std::string::npos) << failed.err;
    EXPECT_EQ(ReadWholeFile(out).value(), kept);
    const Result mixed = Run({"merge", base, GameFolder() + "ZARBO.DAT", theirs});
    EXPECT_EQ(mixed.exitCode, 2);
    EXPECT_EQ(mixed.err, "zarbo-cli: map files merge with map files, archives with archives\n");
}

// Archives with a level more on one side differ, even when the levels both have are equal: the
// diff names the extra level and says "different", as text and as JSON.
TEST(LevelCompare, ALevelOnlyOneArchiveHasIsADifference)
{
    // Makes levels that differ in their label alone, so the levels two lists have in common are
    // equal and their number is the one thing left to find. The functions are called directly,
    // with no program run.
    auto copies = [](std::size_t count) {
        TLevelCopies levels(count);
        for (std::size_t i = 0; i < count; ++i)
            levels[i].Label = "level " + std::to_string(i);
        return levels;
    };
    const TLevelCopies two = copies(2), three = copies(3);
    std::ostringstream text, json;
    // True means different, the answer the command turns into its exit code.
    EXPECT_TRUE(WriteDiff(two, three, false, text));
    EXPECT_EQ(text.str(), "level 2: only in the second\n");
    // The longer list comes first this time, so a level missing from the second side has to count
    // as well.
    EXPECT_TRUE(WriteDiffJson(three, two, json));
    // The opposite case: with two equal lists the answer must be false, or the checks above would
    // also pass for a function that always says true.
    EXPECT_FALSE(WriteDiff(two, two, false, text));
}
