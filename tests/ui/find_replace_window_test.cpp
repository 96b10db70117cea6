// The find and replace window through real events: opened by its keys, a tile found and
// marked on the map, stepped through with F3, replaced in the level as one undo step, and
// replaced in every level of the tileset after the user agrees.
#include "level/map.h"
#include "ui/editor_fixture.h"
#include "ui/find_replace_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

TFindReplaceDialog* FindWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("FindReplaceDialog"))
            return static_cast<TFindReplaceDialog*>(widget);
    return nullptr;
}

} // namespace

TEST_F(EditorTest, FindAndReplaceATileThroughTheWindow)
{
    Start();
    OpenLevel(0);
    const std::uint8_t tile = Map().Cell(235, 58).Background;
    std::size_t expected = 0;
    for (int x = 0; x < 240; ++x)
        for (int y = 0; y < 60; ++y)
            expected += Map().Cell(x, y).Background == tile;
    ASSERT_GT(expected, 1u);
    const QString before = QString::fromStdString(folder / "before.zmm");
    ExportTo(before);

    Key(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    TFindReplaceDialog* window = FindWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    window->cbxFindLayer->setCurrentIndex(0); // background
    window->seFindTile->setValue(tile);
    window->seWithTile->setValue(tile == 7 ? 8 : 7);
    QTest::mouseClick(window->btnFind, Qt::LeftButton);
    EXPECT_EQ(View().Marks().size(), expected);
    EXPECT_TRUE(window->lbResult->text().startsWith(QStringLiteral("Match 1 of %1").arg(expected)))
        << window->lbResult->text().toStdString();
    const TCellPoint first = View().Marks()[0];
    EXPECT_LE(View().ViewX(), first.X);
    EXPECT_GT(View().ViewX() + View().Columns(), first.X);
    // The mark is drawn on the map where the cell is, as the match shown now.
    const int column = first.X - View().ViewX(), row = first.Y - View().ViewY();
    EXPECT_EQ(View().Picture().Pixel(32 * column, 32 * row), RenderColours::CurrentMark);
    SaveLook(Window(), QStringLiteral("find-marks"));
    SaveLook(*window, QStringLiteral("find-window"));

    Key(Qt::Key_F3);
    EXPECT_TRUE(window->lbResult->text().startsWith(QStringLiteral("Match 2 of")));
    Key(Qt::Key_F3, Qt::ShiftModifier);
    Key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_TRUE(window->lbResult->text().startsWith(QStringLiteral("Match %1 of").arg(expected)));

    QTest::mouseClick(window->btnReplace, Qt::LeftButton);
    EXPECT_TRUE(View().Marks().empty());
    EXPECT_TRUE(
        window->lbResult->text().startsWith(QStringLiteral("%1 changed, 0 skipped").arg(expected)))
        << window->lbResult->text().toStdString();
    EXPECT_EQ(Map().Cell(235, 58).Background, tile == 7 ? 8 : 7);
    EXPECT_TRUE(Window().windowTitle().contains(u'*'));
    Action("Undo1")->trigger();
    const QString undone = QString::fromStdString(folder / "undone.zmm");
    ExportTo(undone);
    EXPECT_TRUE(folder.Read("before.zmm") == folder.Read("undone.zmm"));
    // Ctrl+F still shows and hides the foreground layer.
    const bool foreground = View().Display().Foreground;
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_NE(View().Display().Foreground, foreground);
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(EditorTest, ReplaceInEveryLevelAsksAndWritesTheOthersAtOnce)
{
    Start();
    OpenLevel(0);
    const std::string archiveBefore = folder.Read("ZARBO.DAT");
    Action("Replace1")->trigger();
    TFindReplaceDialog* window = FindWindow();
    ASSERT_NE(window, nullptr);
    window->rbFindObject->setChecked(true);
    window->cbxFindObject->setCurrentIndex(
        window->cbxFindObject->findText(QStringLiteral("Ruby (100 points)")));
    window->cbxWithObject->setCurrentIndex(
        window->cbxWithObject->findText(QStringLiteral("Diamond (250 points)")));
    window->cbxWhere->setCurrentIndex(2);
    dialogs.answers.push_back(TAnswer::No);
    QTest::mouseClick(window->btnReplace, Qt::LeftButton);
    EXPECT_TRUE(folder.Read("ZARBO.DAT") == archiveBefore) << "the user said no";
    EXPECT_FALSE(Map().CanUndo());

    dialogs.answers.push_back(TAnswer::Yes);
    QTest::mouseClick(window->btnReplace, Qt::LeftButton);
    EXPECT_FALSE(folder.Read("ZARBO.DAT") == archiveBefore);
    EXPECT_TRUE(Map().CanUndo()) << "the open level changed in the editor";
    EXPECT_TRUE(window->mSummary->toPlainText().contains(QStringLiteral("Castle Gate: ")))
        << window->mSummary->toPlainText().toStdString();
    QTest::mouseClick(window->btnFind, Qt::LeftButton);
    EXPECT_TRUE(window->lbResult->text().startsWith(QStringLiteral("0 matches")))
        << window->lbResult->text().toStdString();
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.unexpected, 0);
}

// F3 and Shift+F3 work while the find window has the keys; the match shown now stands out from
// the others; the window opens again where the user left it; a search of "the rectangle last
// drawn" with none drawn says so, and a remap table that moves no tile changes nothing.
TEST_F(EditorTest, TheFindWindowStepsShowsTheCurrentMatchAndKeepsItsPlace)
{
    Start();
    OpenLevel(0);
    Window().activateWindow();
    const std::uint8_t tile = Map().Cell(235, 58).Background;
    Key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    TFindReplaceDialog* window = FindWindow();
    ASSERT_NE(window, nullptr);
    window->cbxFindLayer->setCurrentIndex(0);
    window->seFindTile->setValue(tile);
    QTest::mouseClick(window->btnFind, Qt::LeftButton);
    ASSERT_GT(View().Marks().size(), 2u);
    const auto pixelOf = [&](const TCellPoint& cell) {
        return View().Picture().Pixel(32 * (cell.X - View().ViewX()),
                                      32 * (cell.Y - View().ViewY()));
    };
    EXPECT_EQ(pixelOf(View().Marks()[0]), RenderColours::CurrentMark);
    EXPECT_EQ(pixelOf(View().Marks()[1]), RenderColours::Marked);

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->seFindTile, Qt::Key_F3);
    EXPECT_TRUE(window->lbResult->text().startsWith(QStringLiteral("Match 2 of")))
        << window->lbResult->text().toStdString();
    EXPECT_EQ(pixelOf(View().Marks()[1]), RenderColours::CurrentMark);
    QTest::keyClick(window->seFindTile, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_TRUE(window->lbResult->text().startsWith(QStringLiteral("Match 1 of")));

    // Moved, closed and opened again: where the user left it.
    window->move(window->x() - 60, window->y() + 40);
    const QPoint left = window->pos();
    window->close();
    Action("Find1")->trigger();
    EXPECT_EQ(window->pos(), left);

    window->cbxWhere->setCurrentIndex(0); // the rectangle last drawn: none yet
    QTest::mouseClick(window->btnFind, Qt::LeftButton);
    EXPECT_TRUE(window->lbResult->text().startsWith(QStringLiteral("No rectangle has been drawn")))
        << window->lbResult->text().toStdString();
    window->mRemapTable->setPlainText(QStringLiteral("# nothing moves\n5 5\n"));
    const std::string archive = folder.Read("ZARBO.DAT");
    QTest::mouseClick(window->btnRemap, Qt::LeftButton);
    EXPECT_TRUE(
        window->lbResult->text().startsWith(QStringLiteral("The remap table moves no tile")))
        << window->lbResult->text().toStdString();
    EXPECT_FALSE(Map().CanUndo());
    EXPECT_TRUE(folder.Read("ZARBO.DAT") == archive);
    EXPECT_EQ(dialogs.unexpected, 0) << "no question for a table that moves nothing";
}
