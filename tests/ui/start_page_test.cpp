// The start page through the window: with no game it says so and leads to one (a folder
// chosen, the demo game created), a level opened lately opens with a click, and the list and
// the folder survive a restart.
#include "cli/demo_game.h"
#include "level/map.h"
#include "render/renderer.h"
#include "ui/editor_fixture.h"
#include "ui/game_chooser.h"
#include "ui/image_view.h"
#include "ui/set_dialog.h"
#include "ui/start_page.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

TEST_F(EditorTest, TheStartPageLeadsFromNoGameToAnOpenLevel)
{
    std::filesystem::remove(folder / "ZARBO.DAT"); // the settings name a folder with no game
    const std::string other = folder / "other/";
    MakeDemoGame(other, folder / "elsewhere/");
    Start();
    auto* page = Find<TStartPage>("StartPage");
    ASSERT_TRUE(page->isVisible());
    EXPECT_TRUE(page->lbGame->text().contains(QStringLiteral("No game was found")));
    EXPECT_TRUE(page->lbGame->text().contains(QStringLiteral("ZarboEditor.ini")));
    EXPECT_FALSE(page->btnOpenLevel->isEnabled());
    EXPECT_TRUE(dialogs.messages.empty()); // no error box: the page says it
    SaveLook(Window(), QStringLiteral("start-page-no-game"));

    // A folder without a game is refused with the reason; the game's folder is taken.
    dialogs.fileNames.push_back(QString::fromStdString(folder / "elsewhere"));
    dialogs.answers.push_back(TAnswer::Ok);
    QTest::mouseClick(page->btnChooseGameFolder, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("holds no game data")));
    dialogs.fileNames.push_back(QString::fromStdString(other));
    QTest::mouseClick(page->btnChooseGameFolder, Qt::LeftButton);
    EXPECT_TRUE(page->btnOpenLevel->isEnabled());
    EXPECT_TRUE(page->lbGame->text().contains(QString::fromStdString(other)));

    OpenLevel(2);
    EXPECT_FALSE(page->isVisible());
    dialogs.answers.push_back(TAnswer::Yes); // "Do you really want to quit?"
    EXPECT_TRUE(Window().close());
    editor.reset();

    // After a restart: the same game, the level opened last offered and opened by a click.
    Start();
    page = Find<TStartPage>("StartPage");
    ASSERT_TRUE(page->isVisible());
    ASSERT_EQ(page->lstRecent->count(), 1);
    SaveLook(Window(), QStringLiteral("start-page-recent"));
    QTest::mouseClick(page->lstRecent->viewport(), Qt::LeftButton, {},
                      page->lstRecent->visualItemRect(page->lstRecent->item(0)).center());
    EXPECT_TRUE(Map().Loaded());
    EXPECT_EQ(Map().LevelIndex(), 2);
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(EditorTest, TheStartPageCreatesTheDemoGameAndUsesIt)
{
    std::filesystem::remove(folder / "ZARBO.DAT");
    Start();
    Part<TGameChooser>("GameChooser").SetZarboCliPath(ZARBO_CLI_PATH);
    auto* page = Find<TStartPage>("StartPage");
    const std::string demo = folder / "demo/";
    dialogs.fileNames.push_back(QString::fromStdString(demo));
    QTest::mouseClick(page->btnCreateDemo, Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(demo + "ZARBO.DAT"));
    EXPECT_TRUE(page->btnOpenLevel->isEnabled());
    EXPECT_TRUE(page->lbGame->text().contains(QString::fromStdString(demo)));
    EXPECT_TRUE(page->lbGame->text().contains(QStringLiteral("(the demo game)")));
    EXPECT_FALSE(page->lbDemo->isVisible());
    // A folder that already holds a game is refused: nothing is overwritten.
    const std::string before = folder.Read("demo/ZARBO.DAT");
    dialogs.fileNames.push_back(QString::fromStdString(demo));
    dialogs.answers.push_back(TAnswer::Ok);
    QTest::mouseClick(page->btnCreateDemo, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QString::fromStdString(demo) +
                                                    QStringLiteral(" already holds a game")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(folder.Read("demo/ZARBO.DAT") == before);
    // A demo that cannot be written says why, as a failed write, not as a fault of ours.
    Part<TGameChooser>("GameChooser").SetZarboCliPath(folder / "no-such-program");
    dialogs.fileNames.push_back(QString::fromStdString(folder / "demo2"));
    dialogs.answers.push_back(TAnswer::Ok);
    QTest::mouseClick(page->btnCreateDemo, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].caption, QStringLiteral("ZarboEditor"));
    EXPECT_TRUE(dialogs.messages[1].text.contains(QStringLiteral("Cannot write the demo game")));
    EXPECT_TRUE(dialogs.messages[1].text.contains(QStringLiteral("not found beside the editor")));
    OpenLevel(0);
    EXPECT_TRUE(Map().Loaded());
    EXPECT_EQ(dialogs.unexpected, 0);
}

// File > Game folder... with a level open: changes not saved are asked about first, the level
// of the game being left closes (a later save can never reach the other game), and the new
// game's levels are offered.
TEST_F(EditorTest, AnotherGameFolderClosesTheLevelOfTheGameLeft)
{
    const std::string other = folder / "other/";
    MakeDemoGame(other, folder / "elsewhere/");
    Start();
    OpenLevel(1);
    Map().PaintArea(3, 3, 1, 1, TLayer::Background, 7);
    auto* page = Find<TStartPage>("StartPage");

    // A folder without a game is refused before any question; cancelled at the question,
    // nothing changes.
    dialogs.fileNames.push_back(QString::fromStdString(folder / "elsewhere"));
    dialogs.answers.push_back(TAnswer::Ok);
    Action("GameFolder1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(Map().Loaded());
    dialogs.fileNames.push_back(QString::fromStdString(other));
    dialogs.answers.push_back(TAnswer::Cancel); // "Save changes to ...?"
    Action("GameFolder1")->trigger();
    EXPECT_TRUE(Map().Loaded());
    EXPECT_TRUE(Map().Modified());
    EXPECT_FALSE(page->isVisible());

    // Discarded: the level closes and the other game is in use.
    const std::string archiveBefore = folder.Read("ZARBO.DAT");
    dialogs.fileNames.push_back(QString::fromStdString(other));
    dialogs.answers.push_back(TAnswer::Discard);
    Action("GameFolder1")->trigger();
    EXPECT_FALSE(Map().Loaded());
    EXPECT_FALSE(Action("Undo1")->isEnabled());
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(page->lbGame->text().contains(QString::fromStdString(other)));
    EXPECT_EQ(Panel(StatusPanel::Source), QStringLiteral("No map loaded"));
    // Nothing of the level that went stays on show: its counts, the minimap.
    EXPECT_EQ(Panel(StatusPanel::Statistics), QString());
    EXPECT_EQ(Panel(StatusPanel::MapSize), QString());
    EXPECT_EQ(Panel(StatusPanel::Tileset), QString()); // no placeholder with no level
    // The set dialog offers the new game's levels, each once.
    EXPECT_EQ(editor->SetDialog->LevelSelection_List->count(), editor->Archive.LevelCount());
    EXPECT_TRUE(*Find<TImageView>("MiniMap")->Bitmap() ==
                TBitmap32(MapWidth, MapHeight, RenderColours::ButtonFace));
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Zarbo Mirel Level Editor"));
    Action("Savemap1")->trigger(); // nothing open: nothing written anywhere
    EXPECT_TRUE(folder.Read("ZARBO.DAT") == archiveBefore);
    EXPECT_EQ(editor->Settings.GameFolder, other);
    // Where the demo game is stays on the page while another game is in use.
    editor->Settings.DemoGameFolder = folder.Path();
    dialogs.fileNames.push_back(QString::fromStdString(other)); // the same game, drawn afresh
    Action("GameFolder1")->trigger();
    EXPECT_TRUE(page->lbDemo->isVisible());
    EXPECT_TRUE(page->lbDemo->text().contains(QString::fromStdString(folder.Path())));
    // No level of the game left is offered under this game's names.
    EXPECT_EQ(page->lstRecent->count(), 0);
    OpenLevel(3);
    EXPECT_EQ(Map().LevelIndex(), 3);

    // Back in the first game, its own levels are offered again, the other's not.
    dialogs.fileNames.push_back(QString::fromStdString(folder.Path()));
    Action("GameFolder1")->trigger();
    ASSERT_EQ(page->lstRecent->count(), 1);
    EXPECT_TRUE(page->lstRecent->item(0)->text().endsWith(
        QString::fromStdString(editor->Archive.Levels[1].Name)))
        << page->lstRecent->item(0)->text().toStdString();
    EXPECT_EQ(dialogs.unexpected, 0);
}
