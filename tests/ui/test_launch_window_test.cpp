#include "editor/test_launch.h"
#include "game/archive.h"
#include "ui/editor_fixture.h"
#include "ui/test_launcher.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

// What a test launch may touch, to be compared before and after.
struct GameFiles
{
    std::string archive, save;
    bool operator==(const GameFiles&) const = default;
};

std::uint32_t Adler32(std::string_view bytes)
{
    std::uint32_t a = 1, b = 0;
    for (const char byte : bytes) {
        a = (a + static_cast<std::uint8_t>(byte)) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

class TestLaunchTest : public EditorTest
{
protected:
    TSettings& Settings() { return editor->Settings; }
    GameFiles Files() { return {folder.Read("ZARBO.DAT"), folder.Read("ZARBO.SAV")}; }

    // A stand-in for DOSBox that writes its working folder and arguments, one per line.
    std::string FakeDosbox()
    {
        const std::string path =
            folder.Write("fake dosbox.sh",
                         "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } "
                         ">\"$0.args\"\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }
    std::string LaunchedWith() { return folder.Read("fake dosbox.sh.args"); }
    bool Launched() { return std::filesystem::exists(folder / "fake dosbox.sh.args"); }
    // The level's four cell sections (three layers and the codes) as the archive holds them.
    std::string CellSections(const std::string& archivePath, int level)
    {
        std::ifstream file(archivePath, std::ios::binary);
        std::string bytes;
        for (int section = 9; section <= 12; ++section) {
            std::string part(static_cast<std::size_t>(SectionSizes[section]), '\0');
            file.seekg(editor->Archive.LevelSectionOffset(level, SectionNumber(section)));
            file.read(part.data(), static_cast<std::streamsize>(part.size()));
            bytes += part;
        }
        return bytes;
    }
};

} // namespace

// Each failing precondition shows its own message, in order, and nothing is saved or started.
TEST_F(TestLaunchTest, EachFailingPreconditionStopsTheTestWithItsMessage)
{
    Start();
    Settings().DosboxPath = FakeDosbox();
    const GameFiles before = Files();
    auto refusal = [&]() {
        dialogs.messages.clear();
        Action("LaunchGame1")->trigger();
        EXPECT_EQ(Files(), before);
        EXPECT_FALSE(Launched());
        return dialogs.messages.size() == 1
                   ? dialogs.messages[0].caption + u'|' + dialogs.messages[0].text
                   : QStringLiteral("(%1 messages)").arg(dialogs.messages.size());
    };
    EXPECT_EQ(refusal(), QStringLiteral("Cannot test map|No map to test."));

    editor = nullptr;
    Start({QString::fromStdString(ExportLevel4("imported.zmm"))});
    Settings().DosboxPath = FakeDosbox();
    EXPECT_EQ(refusal(), QStringLiteral("Cannot test map|Map is not saved in the game archive."));

    OpenLevel(2);
    const std::string executable = Settings().GameExecutable;
    Settings().GameExecutable = folder / "GAME.EXE";
    EXPECT_EQ(refusal(), QStringLiteral("Cannot test map|Cannot find game executable (") +
                             QString::fromStdString(folder / "GAME.EXE") + u')');
    Settings().GameExecutable = executable;
    Settings().DosboxPath = folder / "dosbox";
    EXPECT_EQ(refusal(), QStringLiteral("Cannot test map|Cannot find Dosbox. Please specify full "
                                        "path to Dosbox in ZarboEditor.ini file."));

    Settings().DosboxPath = FakeDosbox();
    Settings().CheckMapErrorsOnTest = true;
    Map().PlaceObject(150, 10, ckInsertWall, 20, 0);
    EXPECT_EQ(refusal(), QStringLiteral("Map error|Insert-wall trigger 20: trigger at x 150, y 10 "
                                        "has no target area"));
    EXPECT_EQ(dialogs.messages[0].icon, TMessageIcon::Warning);
}

// Slot 2 on "Hard": the level is saved into its slot, the save file names it, and DOSBox gets
// the game program as one argument and the parameters as shell words, in the game folder.
TEST_F(TestLaunchTest, LaunchSavesPatchesAndStartsDosboxWithAnArgumentList)
{
    Start();
    Settings().DosboxPath = FakeDosbox();
    Settings().DosboxParameters = "-conf \"my dos.conf\" -exit";
    Action("Hard1")->trigger();
    OpenLevel(2);
    Map().PaintArea(10, 10, 1, 1, TLayer::Background, 77);
    const std::string saveBefore = folder.Read("ZARBO.SAV");

    Action("LaunchGame1")->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    const std::string expected = std::filesystem::canonical(folder.Path()).string() + "\n" +
                                 folder / "ZARBO.EXE" + "\n-conf\nmy dos.conf\n-exit\n";
    EXPECT_TRUE(WaitUntil([&] { return Launched() && LaunchedWith() == expected; }));
    EXPECT_EQ(LaunchedWith(), expected);
    auto reopened = std::make_unique<TMap>();
    reopened->LoadFromArchive(2, editor->Archive);
    EXPECT_EQ(reopened->Cell(10, 10).Background, 77);
    const std::string save = folder.Read("ZARBO.SAV");
    EXPECT_EQ(save[30], 0);
    EXPECT_EQ(save[48], 2);
    EXPECT_EQ(save[66], 2);
    EXPECT_EQ(save.substr(84, 7), "TESTMAP");
    EXPECT_EQ(save.substr(990), saveBefore.substr(990));

    // Paths given relative to the editor's folder reach DOSBox as full paths.
    std::filesystem::remove(folder / "fake dosbox.sh.args");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    Settings().GameExecutable = "ZARBO.EXE";
    Settings().GameFolder = "./";
    Action("LaunchGame1")->trigger();
    EXPECT_TRUE(WaitUntil([&] { return Launched() && LaunchedWith() == expected; }));
    std::filesystem::current_path(before);
    EXPECT_EQ(LaunchedWith(), expected);
}

// No to the tileset question skips the save, not the test; a DOSBox that cannot start is said.
TEST_F(TestLaunchTest, NoToTheTilesetQuestionStillTestsAndAFailedStartIsReported)
{
    Start();
    Settings().DosboxPath = FakeDosbox();
    OpenLevel(2);
    Action("Selectnext1")->trigger();
    Map().PaintArea(10, 10, 1, 1, TLayer::Background, 77);
    const std::string archiveBefore = folder.Read("ZARBO.DAT");
    dialogs.answers.push_back(TAnswer::No);
    Action("LaunchGame1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Warning"));
    EXPECT_EQ(folder.Read("ZARBO.DAT"), archiveBefore);
    EXPECT_EQ(folder.Read("ZARBO.SAV").substr(84, 7), "TESTMAP");
    EXPECT_TRUE(WaitUntil([&] { return Launched(); }));

    // A file that may be run but is no program: the start fails, and the user is told.
    const std::string broken = folder.Write("broken-dosbox", std::string("\x7F"
                                                                         "ELF junk",
                                                                         8));
    ::chmod(broken.c_str(), 0755);
    Settings().DosboxPath = broken;
    dialogs.messages.clear();
    dialogs.answers.push_back(TAnswer::No);
    Action("LaunchGame1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("Cannot start Dosbox (") +
                                            QString::fromStdString(broken) + u')' + u'.');
}

// The whole chain with the real DOSBox: the demo game's program reads the save file and the
// archive and writes what it was given. Test from here does the same on a copy.
TEST_F(TestLaunchTest, DosboxPlaysTheSavedLevelAndTheCopyFromHere)
{
    if (FindProgram("dosbox").empty())
        GTEST_SKIP() << "DOSBox is not installed (Debian package dosbox): the end-to-end test "
                        "launch cannot run here";
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8()); // DOSBox writes its configuration there
    qputenv("SDL_VIDEODRIVER", "dummy");
    qputenv("SDL_AUDIODRIVER", "dummy");
    struct Restore
    {
        QByteArray home;
        ~Restore() { qputenv("HOME", home); }
    } restore{oldHome};
    QProcess probe;
    probe.start(QStringLiteral("dosbox"), {QStringLiteral("-c"), QStringLiteral("exit")});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        GTEST_SKIP() << "DOSBox does not run here: "
                     << probe.readAllStandardOutput().right(300).toStdString();

    Start();
    Settings().DosboxPath = "dosbox";
    Settings().DosboxParameters = "-exit";
    Action("Hard1")->trigger();
    OpenLevel(5);
    Map().PaintArea(20, 30, 1, 1, TLayer::Foreground, 9);
    Map().PaintArea(20, 30, 1, 1, TLayer::Background, 9);
    Action("LaunchGame1")->trigger();
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
    auto report = [](const std::string& path) {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    };
    const std::string saved = CellSections(folder / "ZARBO.DAT", 5);
    const QString expected = QStringLiteral("LEVEL=5\r\nDIFFICULTY=2\r\nSAVE=TESTMAP\r\nSTART=%1,%2"
                                            "\r\nCHECKSUM=%3\r\n")
                                 .arg(Map().Records().Header.StartX)
                                 .arg(Map().Records().Header.StartY)
                                 .arg(Adler32(saved), 8, 16, QLatin1Char('0'))
                                 .toUpper();
    WaitUntil([&] { return report(folder / "TESTRUN.TXT") == expected; }, 60000);
    EXPECT_EQ(report(folder / "TESTRUN.TXT").toStdString(), expected.toStdString());

    // From here: the view's centre when the pointer is elsewhere; the user's files stay as
    // they are, the copy gets the moved start.
    QCursor::setPos(Window().mapToGlobal(QPoint(-300, -300)));
    View().CenterOn(100, 20);
    const GameFiles before = Files();
    const TLevelHeader header = Map().Records().Header;
    const bool couldUndo = Map().CanUndo(), couldRedo = Map().CanRedo();
    const int x = View().ViewX() + View().Columns() / 2, y = View().ViewY() + View().Rows() / 2;
    Action("TestFromHere1")->trigger();
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
    const std::string sandbox = Part<TTestLauncher>("TestLauncher").SandboxFolder();
    ASSERT_FALSE(sandbox.empty());
    const QString fromHere =
        QStringLiteral("LEVEL=5\r\nDIFFICULTY=2\r\nSAVE=TESTMAP\r\nSTART=%1,%2\r\nCHECKSUM=%3\r\n")
            .arg(x)
            .arg(y)
            .arg(Adler32(CellSections(sandbox + "ZARBO.DAT", 5)), 8, 16, QLatin1Char('0'))
            .toUpper();
    WaitUntil([&] { return report(sandbox + "TESTRUN.TXT") == fromHere; }, 60000);
    EXPECT_EQ(report(sandbox + "TESTRUN.TXT").toStdString(), fromHere.toStdString());
    EXPECT_EQ(CellSections(sandbox + "ZARBO.DAT", 5), saved);
    EXPECT_TRUE(Files() == before) << "the user's archive and save file are untouched";
    EXPECT_EQ(std::memcmp(&Map().Records().Header, &header, sizeof header), 0);
    EXPECT_EQ(Map().CanUndo(), couldUndo);
    EXPECT_EQ(Map().CanRedo(), couldRedo);
}
