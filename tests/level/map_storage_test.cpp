#include "gfx/errors.h"
#include "level/map_fixture.h"
#include "support/file_size_limit.h"
#include "support/game_fixture.h"
#include "tiles/tileset.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <thread>

namespace {

class StorageTest : public MapTest
{
protected:
    FixtureGame game;
    TTileset tileset;

    StorageTest() { tileset.Init(game.archive, game.folder.Path()); }

    std::string Slot(const std::string& archive, int level, int section)
    {
        return archive.substr(
            static_cast<std::size_t>(
                game.archive.LevelSectionOffset(level, SectionNumber(section))),
            static_cast<std::size_t>(SectionSizes[static_cast<std::size_t>(section)]));
    }
};

} // namespace

TEST_F(StorageTest, LoadSaveReloadReproducesEverySectionByteForByte)
{
    const std::string original = game.ArchiveBytes();
    map.LoadFromArchive(1, game.archive);
    EXPECT_EQ(map.LevelIndex(), 1);
    EXPECT_EQ(map.TakeObjectsChanged(), ocAll);
    EXPECT_FALSE(game.archive.IsOpen());
    EXPECT_EQ(game.archive.OpenCount(), 2); // the palette, then one batch for the level

    map.SaveToArchive(1, game.archive);
    EXPECT_EQ(game.ArchiveBytes(), original);

    map.SaveToArchive(2, game.archive); // into another slot: that slot only
    EXPECT_EQ(map.LevelIndex(), 2);
    const std::string after = game.ArchiveBytes();
    ASSERT_EQ(after.size(), original.size());
    for (int section = 0; section < LevelSectionCount; ++section) {
        SCOPED_TRACE(section);
        EXPECT_EQ(Slot(after, 2, section), Slot(original, 1, section));
        EXPECT_EQ(Slot(after, 0, section), Slot(original, 0, section));
    }

    map.LoadFromArchive(2, game.archive);
    map.SaveToArchive(2, game.archive);
    EXPECT_EQ(game.ArchiveBytes(), after);
}

TEST_F(StorageTest, LayersAreRowByRowInTheArchive)
{
    Arrange([](TCellGrid& cells, TLevelRecords&) {
        At(cells, 3, 2) = TMapCell{11, 22, 33, NoLink, 0x1234};
    });
    map.SaveToArchive(0, game.archive);
    const std::string bytes = game.ArchiveBytes();
    const auto at = [&](int section, std::size_t element) {
        return static_cast<std::uint8_t>(
            bytes[static_cast<std::size_t>(
                      game.archive.LevelSectionOffset(0, SectionNumber(section))) +
                  element]);
    };
    const std::size_t element = 2 * 240 + 3;
    EXPECT_EQ(at(9, element), 11);
    EXPECT_EQ(at(10, element), 22);
    EXPECT_EQ(at(11, element), 33);
    EXPECT_EQ(at(12, 2 * element), 0x34);
    EXPECT_EQ(at(12, 2 * element + 1), 0x12);
}

TEST_F(StorageTest, LinksAreRebuiltFromTheTables)
{
    // Cells and tables as the game stores them; the links written here must not matter.
    Arrange([](TCellGrid& cells, TLevelRecords& records) {
        auto cellAt = [&](int x, int y, std::uint16_t code) { At(cells, x, y) = Object(code, 77); };
        records.Teleports[2].StartPos = EncodePosition(1, 1);
        cellAt(1, 1, 25); // the stored start end
        cellAt(2, 1, 25); // neither end: still a target
        records.SwitchGroups[0].SwitchPos = {EncodePosition(3, 1), EncodePosition(4, 1), FreeSlot,
                                             FreeSlot};
        records.SwitchGroups[0].SwitchState = {SwitchDownTile, SwitchUpTile, 0, 0};
        cellAt(3, 1, 33);
        cellAt(4, 1, 33);
        cellAt(5, 1, 33); // not listed
        records.InsertWalls[4].KeyType = 2;
        cellAt(6, 1, 60);
        records.RemoveWalls[0].KeyType = 0x0103;
        cellAt(7, 1, 81);
        records.MonsterTriggers[5].MonsterType[0] = 1;
        records.MonsterTriggers[5].MonsterPos[0] = EncodePosition(8, 1);
        records.MonsterTriggers[3].MonsterType[0] = 1;
        records.MonsterTriggers[3].MonsterPos[0] = EncodePosition(8, 1);
        records.MonsterTriggers[9].MonsterType[0] = 1;
        records.MonsterTriggers[9].MonsterPos[0] = 20000; // outside the map: skipped
        cellAt(8, 1, 107);
        cellAt(9, 1, 107); // listed by no trigger
        records.Messages[4].X = 11;
        records.Messages[4].Y = 1;
        records.Messages[5].X = 300; // outside the map: skipped
        records.Messages[5].Y = 1;
        records.Messages[6].X = 239;
        records.Messages[6].Y = 3;
        // A damaged anchor one row below the level: column 20's row 60 would be column 21's
        // row 0 in memory, which holds a message no table lists.
        records.Messages[7].X = 20;
        records.Messages[7].Y = 60;
        cellAt(21, 0, 15);
        for (int x = 10; x <= 13; ++x)
            cellAt(x, 1, 15);
        cellAt(239, 3, 15);
        cellAt(238, 3, 15);
        cellAt(0, 4, 15);
    });
    map.SaveToArchive(0, game.archive);

    map.LoadFromArchive(0, game.archive);
    const struct
    {
        int x, y;
        std::uint8_t link;
    } expected[] = {{1, 1, 0},        {2, 1, 1},      {3, 1, 0},   {4, 1, 1},
                    {5, 1, NoLink},   {6, 1, 2},      {7, 1, 3},   {8, 1, 5},
                    {9, 1, NoLink},   {10, 1, 4},     {11, 1, 4},  {12, 1, 4},
                    {13, 1, NoLink},  {239, 3, 6},    {238, 3, 6}, {0, 4, NoLink},
                    {20, 20, NoLink}, {21, 0, NoLink}};
    for (const auto& each : expected) {
        SCOPED_TRACE(testing::Message() << each.x << "," << each.y);
        EXPECT_EQ(map.Cell(each.x, each.y).Link, each.link);
    }
}

TEST_F(StorageTest, NewMapTakesPropertiesFromALevelOfItsTileset)
{
    TMap source;
    source.LoadFromArchive(1, game.archive); // the only level of tileset 1
    map.NewMap(1, game.archive);
    EXPECT_EQ(std::memcmp(&map.Records().Properties, &source.Records().Properties,
                          sizeof map.Records().Properties),
              0);
    EXPECT_EQ(std::memcmp(&map.Records().MonsterTypes, &source.Records().MonsterTypes,
                          sizeof map.Records().MonsterTypes),
              0);
    EXPECT_EQ(map.Cell(100, 30), EmptyCell);
    EXPECT_EQ(map.Records().Header.MonsterShootDelay, 45);
    EXPECT_EQ(map.LevelIndex(), -1);

    map.NewMap(2, game.archive); // no level uses tileset 2
    EXPECT_EQ(map.Records().Properties.BlankTile, 0);
    EXPECT_EQ(map.Records().Properties.Animations[239].AnimType, 0);
    EXPECT_EQ(map.Records().MonsterTypes[9].SpriteSet, 0);
}

TEST_F(StorageTest, ExportImportKeepsCellsWithTheirLinks)
{
    map.LoadFromArchive(2, game.archive);
    Arrange([](TCellGrid& cells, TLevelRecords&) {
        At(cells, 5, 5) = Object(109, 4); // links that a rebuild would not give
        At(cells, 6, 5) = Object(15, 3);
    });
    Write(7, 5, Tiles(3));
    tileset.SelectTileset(2);
    const std::string path = game.folder / "level.zmm";
    map.ExportToFile(path, tileset);
    EXPECT_EQ(map.LevelIndex(), 2);
    EXPECT_TRUE(map.CanUndo()); // exporting does not touch the history

    const std::string file = game.folder.Read("level.zmm");
    ASSERT_EQ(file.size(), MapFileSize);
    EXPECT_EQ(map.ExportToBytes(tileset), file);
    EXPECT_EQ(file.substr(0, 4), std::string("ZMM\x02", 4));

    const TCellGrid cells = map.Cells();
    const TLevelRecords records = map.Records();
    tileset.SelectTileset(0);
    map.ClearLevel();
    map.ImportFromFile(path, tileset);
    EXPECT_EQ(map.Cells(), cells);
    EXPECT_EQ(std::memcmp(&map.Records(), &records, sizeof records), 0);
    EXPECT_EQ(map.Cell(5, 5).Link, 4);
    EXPECT_EQ(map.LevelIndex(), -1);
    EXPECT_FALSE(map.CanUndo());
    EXPECT_EQ(tileset.TilesetIndex, 2);

    // Whatever follows the map's bytes is never read: a map with 1 GiB behind it (a sparse
    // file, so it costs the disk nothing) imports without the process growing.
    std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    map.ClearLevel();
    map.ImportFromFile(path, tileset);
    ::getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(map.Cells(), cells);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes more at the peak";
}

TEST_F(StorageTest, ACustomImageExportsTileset255AndAnySignatureImports)
{
    tileset.TilesetIndex = -1;
    map.ExportToFile(game.folder / "a.zmm", tileset);
    std::string file = game.folder.Read("a.zmm");
    EXPECT_EQ(static_cast<std::uint8_t>(file[3]), 255);
    file.replace(0, 3, "XYZ");
    game.folder.Write("b.zmm", file);
    map.ImportFromFile(game.folder / "b.zmm", tileset); // 255 is no tileset: nothing selected
    EXPECT_TRUE(map.Loaded());
    EXPECT_EQ(tileset.TilesetIndex, -1);
}

TEST_F(StorageTest, FailedLoadsAndImportsKeepTheLevelInMemory)
{
    map.LoadFromArchive(0, game.archive);
    Write(1, 1, Tiles(99));
    const TCellGrid cells = map.Cells();

    std::string shortFile(MapFileSize - 1, '\0');
    const std::string truncated = game.folder.Write("short.zmm", shortFile);
    // A profile listing a fourth level that the archive does not hold.
    game.archive.Levels.push_back({"Beyond", 0});

    const struct
    {
        const char* what;
        std::function<void()> fill;
    } failures[] = {
        {"a file one byte short", [&] { map.ImportFromFile(truncated, tileset); }},
        {"a missing file", [&] { map.ImportFromFile(game.folder / "none.zmm", tileset); }},
        {"a level past the end of the archive", [&] { map.LoadFromArchive(3, game.archive); }},
    };
    for (const auto& each : failures) {
        SCOPED_TRACE(each.what);
        EXPECT_THROW(each.fill(), EInOutError);
        EXPECT_EQ(map.Cells(), cells);
        EXPECT_EQ(map.LevelIndex(), 0);
        EXPECT_TRUE(map.CanUndo());
        EXPECT_FALSE(game.archive.IsOpen());
    }
}

TEST_F(StorageTest, SavesAndExportsThatCannotCompleteWriteNothing)
{
    const std::string original = game.ArchiveBytes();
    game.archive.Levels.push_back({"Beyond", 0});
    EXPECT_THROW(map.SaveToArchive(3, game.archive), EInOutError);
    EXPECT_EQ(game.ArchiveBytes(), original);
    EXPECT_FALSE(game.archive.IsOpen());

    const std::string target = game.folder.Write("kept.zmm", std::string("old"));
    WithFileSizeLimit(MapFileSize / 2,
                      [&] { EXPECT_THROW(map.ExportToFile(target, tileset), EInOutError); });
    EXPECT_EQ(game.folder.Read("kept.zmm"), "old");
}

// The save is cut short after every few bytes it writes (the system refuses a file larger than
// the limit, as a full disk would): the archive is always byte for byte the old one or the new
// one, never a mixture. The untouched archive is kept once, before the first change ever.
TEST_F(StorageTest, ASaveCutShortAnywhereLeavesTheOldOrTheNewArchive)
{
    const std::string original = game.ArchiveBytes();
    const std::string archive = game.archive.ArchivePath;
    map.LoadFromArchive(1, game.archive);
    Write(3, 4, TMapCell{1, 2, 3, NoLink, 30000}); // a level different from slot 2's
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);

    std::string saved;
    const std::int64_t size = static_cast<std::int64_t>(original.size());
    for (std::int64_t limit = 0; saved.empty() && limit <= size;
         limit = limit == size ? size + 1 : std::min(size, limit + size / 37 + 1)) {
        SCOPED_TRACE(limit);
        rlimit cut = unlimited;
        cut.rlim_cur = static_cast<rlim_t>(limit);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &cut), 0);
        bool failed = false;
        try {
            map.SaveToArchive(2, game.archive);
        } catch (const EInOutError&) {
            failed = true;
        }
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);
        const std::string now = game.ArchiveBytes();
        EXPECT_TRUE(failed ? now == original : now != original);
        for (const auto& entry : std::filesystem::directory_iterator(game.folder.Path()))
            EXPECT_FALSE(entry.path().string().ends_with(".tmp~")) << entry.path();
        if (!failed)
            saved = now;
    }
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_FALSE(saved.empty()) << "the save never got through";
    map.SaveToArchive(2, game.archive);
    EXPECT_EQ(game.ArchiveBytes(), saved);

    EXPECT_EQ(game.folder.Read("ZARBO.DAT.orig"), original);
    EXPECT_EQ(game.archive.PristineCopyMade, archive + ".orig");
    game.archive.PristineCopyMade.clear();
    map.SaveToArchive(1, game.archive);
    EXPECT_EQ(game.folder.Read("ZARBO.DAT.orig"), original); // never overwritten
    EXPECT_EQ(game.archive.PristineCopyMade, "");
}

namespace {

// A second program on the same game folder: its own archive object and level.
struct OtherProgram
{
    TArchive archive;
    std::unique_ptr<TMap> map = std::make_unique<TMap>();

    explicit OtherProgram(const FixtureGame& game)
    {
        archive.ArchivePath = game.archive.ArchivePath;
        archive.LevelBaseOffset = game.archive.LevelBaseOffset;
        archive.Levels = game.archive.Levels;
    }
    // Loads the level, paints one cell and saves it back.
    void Change(int level, int x, std::uint8_t tile)
    {
        map->LoadFromArchive(level, archive);
        TEditStep step(*map, "Edit");
        map->SetCell(x, 6, TMapCell{tile, NoTile, NoTile, NoLink, NoCode});
        map->SaveToArchive(level, archive);
    }
};

} // namespace

// Two editors on one level: the one that saves second is told that the slot changed since it
// loaded it, and nothing is written until it says to overwrite. Other slots never ask.
TEST_F(StorageTest, ASlotChangedByAnotherProgramIsNotOverwrittenSilently)
{
    OtherProgram other(game);
    map.LoadFromArchive(1, game.archive);
    Step([&] { Write(9, 6, Tiles(11)); });

    other.Change(2, 12, 12); // another slot: saving level 1 does not ask
    map.SaveToArchive(1, game.archive);
    map.SaveToArchive(1, game.archive); // its own save is no change by another program

    other.Change(1, 12, 13);
    const std::string theirs = game.ArchiveBytes();
    Step([&] { Write(9, 7, Tiles(14)); });
    EXPECT_THROW(map.SaveToArchive(1, game.archive), ESlotChangedOnDisk);
    EXPECT_EQ(game.ArchiveBytes(), theirs) << "nothing written";
    map.SaveToArchive(1, game.archive, TOverwrite::Always);

    auto reloaded = std::make_unique<TMap>();
    reloaded->LoadFromArchive(1, game.archive);
    EXPECT_EQ(reloaded->Cell(9, 6).Background, 11);
    EXPECT_EQ(reloaded->Cell(9, 7).Background, 14);
    EXPECT_NE(reloaded->Cell(12, 6).Background, 13) << "overwritten as asked";

    other.Change(1, 12, 16);
    EXPECT_NO_THROW(map.SaveToArchive(0, game.archive)) << "saved as another level";

    // An imported map has no slot it came from: it saves anywhere without asking.
    other.Change(2, 12, 15);
    map.ImportFromBytes(map.ExportToBytes(tileset), "import.zmm", tileset);
    EXPECT_NO_THROW(map.SaveToArchive(2, game.archive));
}

// Writers of one archive take turns from reading it to the rename: a second writer that
// arrives while the first is about to replace the archive waits for it and then writes into
// the archive the first made, so both levels are in; one that cannot wait long enough is told
// so and changes nothing.
TEST_F(StorageTest, TwoWritersOfOneArchiveTakeTurns)
{
    OtherProgram other(game);
    const std::string original = game.ArchiveBytes();
    map.LoadFromArchive(0, game.archive);
    Step([&] { Write(1, 1, Tiles(21)); });
    other.map->LoadFromArchive(2, other.archive);
    {
        TEditStep step(*other.map, "Edit");
        other.map->SetCell(2, 2, Tiles(22));
    }

    other.archive.WriterWait = std::chrono::milliseconds(20);
    std::string secondFailure;
    game.archive.BeforeReplace = [&] {
        try {
            other.map->SaveToArchive(2, other.archive);
        } catch (const EInOutError& error) {
            secondFailure = error.what();
        }
        EXPECT_EQ(game.ArchiveBytes(), original) << "the second writer changed nothing";
    };
    map.SaveToArchive(0, game.archive);
    EXPECT_NE(secondFailure.find("the archive is being written by another program"),
              std::string::npos)
        << secondFailure;

    // Now the second writer waits: it must start from the archive the first one made.
    Step([&] { Write(1, 2, Tiles(23)); });
    other.archive.WriterWait = std::chrono::seconds(10);
    std::thread second;
    game.archive.BeforeReplace = [&] {
        second = std::thread([&] { other.map->SaveToArchive(2, other.archive); });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    };
    map.SaveToArchive(0, game.archive);
    second.join();
    auto check = std::make_unique<TMap>();
    check->LoadFromArchive(0, game.archive);
    EXPECT_EQ(check->Cell(1, 2).Background, 23);
    check->LoadFromArchive(2, game.archive);
    EXPECT_EQ(check->Cell(2, 2).Background, 22);
    EXPECT_EQ(game.ArchiveBytes().size(), original.size());
}

// Modified: set by every change, cleared by a save or a load and by undoing back to the state
// last saved; a change the history does not hold (the level properties) stays until a save.
TEST_F(StorageTest, ModifiedFollowsTheHistoryAndTheSaves)
{
    map.LoadFromArchive(1, game.archive);
    EXPECT_FALSE(map.Modified());
    map.PaintArea(3, 3, 1, 1, TLayer::Background, 9);
    EXPECT_TRUE(map.Modified());
    map.Undo();
    EXPECT_FALSE(map.Modified());
    map.Redo();
    EXPECT_TRUE(map.Modified());

    map.SaveToArchive(1, game.archive);
    EXPECT_FALSE(map.Modified());
    map.Undo();
    EXPECT_TRUE(map.Modified()) << "the saved level had the paint";
    map.Redo();
    EXPECT_FALSE(map.Modified());
    map.SetStartPosition(10, 10);
    EXPECT_TRUE(map.Modified());
    map.Undo();
    EXPECT_FALSE(map.Modified());

    TLevelProperties properties = map.Records().Properties;
    map.SetLevelProperties(properties); // the same values: no change
    EXPECT_FALSE(map.Modified());
    ++properties.BlankTile;
    map.SetLevelProperties(properties);
    EXPECT_TRUE(map.Modified());
    map.SaveToArchive(1, game.archive);
    EXPECT_FALSE(map.Modified());

    map.PaintArea(3, 3, 1, 1, TLayer::Background, 10);
    map.LoadFromArchive(2, game.archive);
    EXPECT_FALSE(map.Modified());
    map.ClearLevel();
    EXPECT_FALSE(map.Modified()) << "a new level is not yet changed";
}
