// The editor beside another program writing the same game folder.

#include "ui/editor_fixture.h"

#include <QAction>

namespace {

// Another program (zarbo-cli, a second editor) loads the level, paints one cell and saves it.
void ChangeFromOutside(const std::string& programFolder, int level, int x, std::uint8_t tile)
{
    ScriptedDialogs quiet;
    TEditor other(quiet, programFolder, {});
    other.Map->LoadFromArchive(level, other.Archive);
    {
        TEditStep step(*other.Map);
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
        TEditStep step(Map());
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
