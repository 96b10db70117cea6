// The editor beside another program writing the same game folder.

#include "ui/editor_fixture.h"

#include <QAction>
#include <QTest>
#include <filesystem>

namespace {

// Another program (zarbo-cli, a second editor) loads the level, paints one cell and saves it.
void ChangeFromOutside(const std::string& programFolder, int level, int x, std::uint8_t tile)
{
    ScriptedDialogs quiet;
    TEditor other(quiet, programFolder, {});
    other.Map->LoadFromArchive(level, other.Archive);
    {
        TEditStep step(*other.Map, "Edit");
        other.Map->SetCell(x, 6, TMapCell{tile, NoTile, NoTile, NoLink, NoCode});
    }
    other.Map->SaveToArchive(level, other.Archive);
}

} // namespace

// Saving a level that another program changed since it was opened asks first: reload shows
// the other program's version, overwrite writes this one, cancel writes nothing.
TEST_F(EditorTest, SavingALevelAnotherProgramChangedAsksFirst)
{
    Start();
    OpenLevel(1);
    auto paint = [this](int x, std::uint8_t tile) {
        TEditStep step(Map(), "Edit");
        Map().SetCell(x, 6, TMapCell{tile, NoTile, NoTile, NoLink, NoCode});
    };
    paint(9, 41);
    ChangeFromOutside(folder.Path(), 1, 12, 42);

    dialogs.answers.push_back(TAnswer::Reload);
    Action("Savemap1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Level changed by another program"));
    EXPECT_EQ(Map().Cell(12, 6).Background, 42) << "the other program's version is shown";
    EXPECT_NE(Map().Cell(9, 6).Background, 41) << "the edits were dropped";

    paint(9, 43);
    ChangeFromOutside(folder.Path(), 1, 12, 44);
    const std::string theirs = folder.Read("ZARBO.DAT");
    dialogs.answers.push_back(TAnswer::Cancel);
    Action("Savemap1")->trigger();
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(folder.Read("ZARBO.DAT"), theirs) << "cancelled: nothing written";
    EXPECT_EQ(Map().Cell(9, 6).Background, 43) << "and the edits stay";

    dialogs.answers.push_back(TAnswer::Overwrite);
    Action("Savemap1")->trigger();
    EXPECT_EQ(dialogs.messages.size(), 3u);
    auto saved = std::make_unique<TMap>();
    saved->LoadFromArchive(1, editor->Archive);
    EXPECT_EQ(saved->Cell(9, 6).Background, 43);
    EXPECT_NE(saved->Cell(12, 6).Background, 44);

    Action("Savemap1")->trigger(); // saved by this editor since: no question
    EXPECT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.unexpected, 0);
}

// Changes not saved are never dropped without asking: the title marks them, and opening,
// reopening, importing, a new map and closing ask to save, discard or cancel. Undoing back to
// the saved level is no change.
TEST_F(EditorTest, UnsavedChangesAreAskedAboutBeforeTheyAreDropped)
{
    Start();
    OpenLevel(1);
    const QString title = QStringLiteral("Zarbo Mirel Level Editor - Great Hall");
    EXPECT_EQ(Window().windowTitle(), title);
    QTest::mouseMove(Canvas(), QPoint(40, 40));
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(Window().windowTitle(), title + QStringLiteral("*"));

    const std::size_t asked = dialogs.messages.size();
    PickInSetDialog(2);
    dialogs.answers.push_back(TAnswer::Cancel);
    Action("Openmap1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), asked + 1);
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Save changes to Great Hall?"));
    EXPECT_EQ(Map().LevelIndex(), 1) << "cancelled: the edited level stays";
    dialogs.answers.push_back(TAnswer::Cancel);
    Action("Reopenmap1")->trigger();
    EXPECT_TRUE(Map().Modified());

    // "Save", but the save does not happen (another program changed the slot, and that
    // question is cancelled): the level stays open with its changes.
    {
        auto other = std::make_unique<TMap>();
        other->LoadFromArchive(1, editor->Archive);
        other->PaintArea(200, 5, 1, 1, TLayer::Background, 9);
        other->SaveToArchive(1, editor->Archive);
    }
    PickInSetDialog(2);
    dialogs.answers.push_back(TAnswer::Save);
    dialogs.answers.push_back(TAnswer::Cancel);
    Action("Openmap1")->trigger();
    EXPECT_EQ(dialogs.messages.back().caption, QStringLiteral("Level changed by another program"));
    EXPECT_EQ(Map().LevelIndex(), 1);
    EXPECT_TRUE(Map().Modified());

    Action("Undo1")->trigger();
    EXPECT_EQ(Window().windowTitle(), title) << "undone to the level as loaded";
    Action("Redo1")->trigger();
    dialogs.answers.push_back(TAnswer::Save);
    dialogs.answers.push_back(TAnswer::Overwrite); // the other program's change
    PickInSetDialog(2);
    Action("Openmap1")->trigger();
    EXPECT_EQ(Map().LevelIndex(), 2) << "saved, then opened";
    auto saved = std::make_unique<TMap>();
    saved->LoadFromArchive(1, editor->Archive);
    EXPECT_NE(saved->Cell(View().ViewX() + 1, View().ViewY() + 1), TMapCell{})
        << "the painted level was saved";

    // Closing: cancel keeps the window, discard closes it.
    QTest::mouseMove(Canvas(), QPoint(72, 40));
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, QPoint(72, 40));
    dialogs.answers.push_back(TAnswer::Cancel);
    Window().close();
    EXPECT_TRUE(Window().isVisible());
    dialogs.answers.push_back(TAnswer::Discard);
    Window().close();
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(dialogs.unexpected, 0);
}

// File, Exit ends like closing the window: the settings are written (a difficulty chosen in
// the Test menu is kept), without the quit question.
TEST_F(EditorTest, ExitWritesTheSettings)
{
    Start();
    OpenLevel(0);
    Action("Hard1")->trigger();
    Action("Exit1")->trigger();
    EXPECT_FALSE(Window().isVisible());
    EXPECT_NE(folder.Read("ZarboEditor.ini").find("TestMapDifficulty=2"), std::string::npos);
    EXPECT_EQ(dialogs.unexpected, 0);
}

// A map file named on the command line that is not there is said to be missing; the file
// dialogs start in the game's folder, then where the user went last.
TEST_F(EditorTest, MissingStartFilesAreToldAndFileDialogsStartInTheGameFolder)
{
    Start({QStringLiteral("no-such-map.zmm")});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("no-such-map.zmm")));
    EXPECT_FALSE(Map().Loaded());

    OpenLevel(1);
    const QString elsewhere = QString::fromStdString(folder / "maps/level.zmm");
    std::filesystem::create_directories(folder / "maps");
    ExportTo(elsewhere);
    ExportTo(QString::fromStdString(folder / "maps/again.zmm"));
    ASSERT_EQ(dialogs.fileDialogFolders.size(), 2u);
    EXPECT_EQ(dialogs.fileDialogFolders[0], QString::fromStdString(editor->Settings.GameFolder));
    EXPECT_EQ(dialogs.fileDialogFolders[1], QString::fromStdString(folder / "maps"));
}
