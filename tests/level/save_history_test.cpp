#include "gfx/errors.h"
#include "gfx/file_io.h"
#include "level/map_fixture.h"
#include "level/save_history.h"
#include "support/file_size_limit.h"
#include "support/game_fixture.h"
#include "support/ordinary_user.h"
#include "tiles/tileset.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <regex>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

class SaveHistoryTest : public MapTest
{
protected:
    FixtureGame game;
    TTileset tileset;
    TSaveHistory history{game.settings};

    SaveHistoryTest()
    {
        tileset.Init(game.archive, game.folder.Path());
        game.settings.SaveHistoryLength = 3;
        map.SetSaveHistory(&history);
    }
    std::string SlotAsMapFile(int level)
    {
        auto cells = std::make_unique<TCellGrid>();
        TLevelRecords records{};
        TMap::ReadLevel(game.archive, level, *cells, records);
        return TMap::MapFileBytes(*cells, records,
                                  game.archive.Levels[static_cast<std::size_t>(level)].Tileset);
    }
    std::vector<TSavedVersion> Versions(int level)
    {
        return history.Versions(game.archive.ArchivePath, level);
    }
    static std::string Bytes(const TSavedVersion& version)
    {
        return ReadFileStart(version.Path, 2 * MapFileSize).value_or("");
    }
    void Change(int value)
    {
        Write(3, 4, TMapCell{static_cast<std::uint8_t>(value), 2, 3, NoLink, NoCode});
    }
};

} // namespace

// Each save keeps what the slot held before it, the newest three of them; saving what is
// already kept adds nothing; other levels keep their own.
TEST_F(SaveHistoryTest, EachSaveKeepsTheSlotItReplacesAndTheNewestFew)
{
    map.LoadFromArchive(1, game.archive);
    std::vector<std::string> replaced;
    for (int save = 0; save < 6; ++save) {
        replaced.push_back(SlotAsMapFile(1));
        Change(save + 1);
        map.SaveToArchive(1, game.archive);
    }
    std::vector<TSavedVersion> versions = Versions(1);
    ASSERT_EQ(versions.size(), 3u);
    for (std::size_t i = 0; i < versions.size(); ++i)
        EXPECT_TRUE(Bytes(versions[i]) == replaced[5 - i]) << i;
    EXPECT_TRUE(std::regex_match(versions[0].Time, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
        << versions[0].Time;
    EXPECT_EQ(std::filesystem::path(versions[0].Path).parent_path(),
              std::filesystem::path(game.folder / "ZARBO.history/1"));

    // A save that changes nothing keeps nothing: the oldest real version stays.
    map.SaveToArchive(1, game.archive);
    map.SaveToArchive(1, game.archive);
    EXPECT_TRUE(Versions(1).front().Path == versions.front().Path);
    EXPECT_TRUE(Versions(1).back().Path == versions.back().Path);
    EXPECT_TRUE(Versions(2).empty());

    // Kept as map files: any map file reader takes them.
    TMap other;
    TTileset otherTiles;
    otherTiles.Init(game.archive, game.folder.Path());
    other.ImportFromFile(versions[0].Path, otherTiles);
    EXPECT_EQ(other.Cell(3, 4).Background, 5); // the fifth change, which the sixth replaced

    game.settings.SaveHistoryLength = 0; // none kept from now on
    Change(9);
    map.SaveToArchive(1, game.archive);
    EXPECT_EQ(Versions(1).size(), 3u);
}

// The save is cut short after every few bytes it writes, the history's file included: the
// newest version kept before is never lost or damaged, and no partial file stays.
TEST_F(SaveHistoryTest, ASaveCutShortNeverLosesTheVersionKeptBefore)
{
    game.settings.SaveHistoryLength = 2;
    map.LoadFromArchive(1, game.archive);
    Change(1);
    map.SaveToArchive(1, game.archive);
    Change(2);
    map.SaveToArchive(1, game.archive);
    const TSavedVersion newest = Versions(1).front();
    const std::string newestBytes = Bytes(newest);
    Change(3);

    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const auto size = static_cast<std::int64_t>(game.ArchiveBytes().size());
    bool saved = false;
    for (std::int64_t limit = 0; !saved && limit <= size + 1;
         limit = std::min(size + 1, limit + static_cast<std::int64_t>(MapFileSize) / 29 + 1)) {
        SCOPED_TRACE(limit);
        rlimit cut = unlimited;
        cut.rlim_cur = static_cast<rlim_t>(limit);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &cut), 0);
        try {
            map.SaveToArchive(1, game.archive);
            saved = true;
        } catch (const EInOutError&) {
        }
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);
        EXPECT_TRUE(Bytes(newest) == newestBytes);
        for (const auto& entry :
             std::filesystem::directory_iterator(game.folder / "ZARBO.history/1")) {
            EXPECT_EQ(entry.path().extension(), ".zmm") << entry.path();
            EXPECT_EQ(std::filesystem::file_size(entry.path()), MapFileSize) << entry.path();
        }
        if (limit == size + 1)
            break;
    }
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(saved) << "the save never got through";
}

// Only a save that lands keeps a version: one refused by a full disk, a read-only archive or a
// read-only game folder adds none, in the history beside the archive or in the fallback under
// the program folder, and the versions kept before stay.
TEST_F(SaveHistoryTest, ASaveThatFailsKeepsNoVersion)
{
    map.LoadFromArchive(1, game.archive);
    Change(1);
    map.SaveToArchive(1, game.archive);
    ASSERT_EQ(Versions(1).size(), 1u);
    Change(2);
    // The program folder elsewhere, open to everybody: the fallback could be written.
    TempFolder program;
    game.settings.ProgramFolder = program.Path();
    namespace fs = std::filesystem;
    fs::permissions(program.Path(), fs::perms::all);
    fs::permissions(game.folder.Path(), fs::perms::all);
    fs::permissions(game.folder / "ZARBO.history", fs::perms::all);
    fs::permissions(game.folder / "ZARBO.history/1", fs::perms::all);
    fs::permissions(game.folder / "ZARBO.DAT", fs::perms::all);
    const auto saveFails = [&] {
        try {
            map.SaveToArchive(1, game.archive);
            return 1;
        } catch (const EInOutError&) {
            return 0;
        }
    };

    // A disk with room for a version but not for the new archive.
    WithFileSizeLimit(MapFileSize + 4096, [&] { EXPECT_EQ(saveFails(), 0); });
    EXPECT_EQ(Versions(1).size(), 1u) << "a full disk";

    fs::permissions(game.folder / "ZARBO.DAT",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(RunAsOrdinaryUser(saveFails), 0);
    EXPECT_EQ(Versions(1).size(), 1u) << "a read-only archive";

    fs::permissions(game.folder / "ZARBO.DAT", fs::perms::all);
    fs::permissions(game.folder.Path(), fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
    EXPECT_EQ(RunAsOrdinaryUser(saveFails), 0);
    fs::permissions(game.folder.Path(), fs::perms::all);
    EXPECT_EQ(Versions(1).size(), 1u) << "a read-only game folder";
}

// Only regular files named as versions are versions: whatever else is in the history folder (a
// FIFO, a folder or a loop of links named like one, a user's own map file) is never listed,
// opened (a FIFO would block for good) or pruned, and a version cut short is not offered.
TEST_F(SaveHistoryTest, OnlyVersionsAreListedOpenedAndPruned)
{
    game.settings.SaveHistoryLength = 2;
    map.LoadFromArchive(1, game.archive);
    Change(1);
    map.SaveToArchive(1, game.archive);
    const std::string folder = game.folder / "ZARBO.history/1/";
    namespace fs = std::filesystem;
    ASSERT_EQ(::mkfifo((folder + "2099-01-01 00-00-00.000000.zmm").c_str(), 0644), 0);
    fs::create_directory(folder + "2098-01-01 00-00-00.000000.zmm");
    fs::create_symlink("loop.zmm", folder + "loop.zmm");
    fs::create_symlink(game.folder / "ZARBO.DAT", folder + "2097-01-01 00-00-00.000000.zmm");
    game.folder.Write("ZARBO.history/1/0000.zmm", SlotAsMapFile(2));
    game.folder.Write("ZARBO.history/1/mine.zmm", SlotAsMapFile(2));
    game.folder.Write("ZARBO.history/1/2000-01-01 00-00-00.000000.zmm", std::string("short"));

    for (int save = 2; save < 6; ++save) { // prunes each time
        Change(save);
        map.SaveToArchive(1, game.archive);
    }
    const std::vector<TSavedVersion> versions = Versions(1);
    ASSERT_EQ(versions.size(), 2u);
    for (const TSavedVersion& version : versions) {
        EXPECT_TRUE(std::regex_match(version.Time, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
            << version.Time;
        EXPECT_TRUE(TSaveHistory::ReadVersion(version.Path).has_value());
    }
    for (const char* kept : {"0000.zmm", "mine.zmm", "loop.zmm", "2099-01-01 00-00-00.000000.zmm",
                             "2098-01-01 00-00-00.000000.zmm"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder + kept))) << kept;
    EXPECT_FALSE(TSaveHistory::ReadVersion(folder + "2000-01-01 00-00-00.000000.zmm"));
    EXPECT_FALSE(TSaveHistory::ReadVersion(folder + "2099-01-01 00-00-00.000000.zmm"));
}

// A restored version is an ordinary edit: undo gives back the level before it, tables too.
TEST_F(SaveHistoryTest, ARestoreIsOneUndoStep)
{
    map.LoadFromArchive(1, game.archive);
    const TCellGrid before = map.Cells();
    const TLevelRecords recordsBefore = map.Records();
    auto cells = std::make_unique<TCellGrid>();
    TLevelRecords records{};
    TMap::ReadLevel(game.archive, 2, *cells, records);
    ASSERT_FALSE(*cells == before);

    map.RestoreLevel(*cells, records, "Restore version");
    EXPECT_TRUE(map.Cells() == *cells);
    EXPECT_EQ(std::memcmp(&map.Records(), &records, sizeof records), 0);
    EXPECT_TRUE(map.Modified());
    map.Undo();
    EXPECT_TRUE(map.Cells() == before);
    EXPECT_EQ(std::memcmp(&map.Records(), &recordsBefore, sizeof records), 0);
    EXPECT_FALSE(map.CanUndo());
    EXPECT_FALSE(map.Modified());
    map.Redo();
    EXPECT_TRUE(map.Cells() == *cells);
    EXPECT_EQ(std::memcmp(&map.Records(), &records, sizeof records), 0);
}

// Versions are kept and listed in the order they were made, even when the clock's time zone
// or summer time changes between saves.
TEST_F(SaveHistoryTest, ATimeZoneChangeKeepsTheNewestVersions)
{
    const char* const zone = std::getenv("TZ");
    const std::string was = zone ? zone : "";
    game.settings.SaveHistoryLength = 2;
    map.LoadFromArchive(1, game.archive);
    std::vector<std::string> replaced;
    for (int save = 0; save < 4; ++save) {
        ::setenv("TZ", save < 2 ? "Etc/GMT-14" : "Etc/GMT+12", 1);
        ::tzset();
        replaced.push_back(SlotAsMapFile(1));
        Change(save + 1);
        map.SaveToArchive(1, game.archive);
    }
    zone ? ::setenv("TZ", was.c_str(), 1) : ::unsetenv("TZ");
    ::tzset();
    const std::vector<TSavedVersion> versions = Versions(1);
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_TRUE(Bytes(versions[0]) == replaced[3]);
    EXPECT_TRUE(Bytes(versions[1]) == replaced[2]);
}

// The time a version is shown with is its file's UTC name read in the local time zone.
TEST_F(SaveHistoryTest, AVersionsTimeIsItsNameInLocalTime)
{
    const char* const zone = std::getenv("TZ");
    const std::string was = zone ? zone : "";
    map.LoadFromArchive(1, game.archive);
    Change(1);
    map.SaveToArchive(1, game.archive);
    const std::vector<TSavedVersion> versions = Versions(1);
    ASSERT_EQ(versions.size(), 1u);
    // "2026-12-16 13-03-52.123456.zmm" holds 13:03:52 UTC.
    const std::string name = std::filesystem::path(versions[0].Path).filename().string();
    std::string utc = name.substr(0, 19);
    utc[13] = utc[16] = ':';
    for (const auto& [tz, hours] : {std::pair("Etc/UTC", 0), std::pair("Etc/GMT-14", 14)}) {
        ::setenv("TZ", tz, 1);
        ::tzset();
        std::tm expected{};
        ASSERT_NE(strptime(utc.c_str(), "%Y-%m-%d %H:%M:%S", &expected), nullptr);
        const std::time_t shifted = timegm(&expected) + hours * 3600;
        gmtime_r(&shifted, &expected);
        char text[40];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &expected);
        EXPECT_EQ(Versions(1)[0].Time, text) << tz;
    }
    zone ? ::setenv("TZ", was.c_str(), 1) : ::unsetenv("TZ");
    ::tzset();
}

// A history folder beside the archive that this user cannot write (another user's, a shared
// install): the save keeps its version under the program folder, and the list offers the
// versions of both places.
TEST_F(SaveHistoryTest, VersionsKeptUnderTheProgramFolderAreListedToo)
{
    map.LoadFromArchive(1, game.archive);
    Change(1);
    map.SaveToArchive(1, game.archive);
    ASSERT_EQ(Versions(1).size(), 1u);
    TempFolder program;
    game.settings.ProgramFolder = program.Path();
    namespace fs = std::filesystem;
    fs::permissions(program.Path(), fs::perms::all);
    fs::permissions(game.folder.Path(), fs::perms::all);
    fs::permissions(game.folder / "ZARBO.DAT", fs::perms::all);
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(game.folder / "ZARBO.history", readOnly);
    const int listed = RunAsOrdinaryUser([&] {
        Change(2);
        map.SaveToArchive(1, game.archive);
        const std::vector<TSavedVersion> versions = Versions(1);
        const bool newestInFallback =
            !versions.empty() && versions[0].Path.starts_with(program.Path());
        return newestInFallback ? static_cast<int>(versions.size()) : 100;
    });
    fs::permissions(game.folder / "ZARBO.history", fs::perms::all);
    EXPECT_EQ(listed, 2);
}
