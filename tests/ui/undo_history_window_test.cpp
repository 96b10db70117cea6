// The history window as a modder uses it: F12 opens it beside the map, it follows every edit,
// and a click or an arrow key on a step brings the level to exactly that step.

#include "ui/editor_fixture.h"
#include "ui/undo_history.h"
#include "ui/undo_history_window.h"

#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <string>
#include <vector>

namespace {

class UndoHistoryTest : public EditorTest
{
protected:
    TUndoHistoryWindow& HistoryWindow()
    {
        TUndoHistoryWindow* window = Part<TUndoHistory>("UndoHistory").Window();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    QListView& Steps() { return *HistoryWindow().lstSteps; }
    QString RowText(int row) { return Steps().model()->index(row, 0).data().toString(); }
    int Rows()
    {
        QApplication::processEvents(); // the window follows once the event is done
        return Steps().model()->rowCount();
    }
    void ClickRow(int row)
    {
        const QRect place = Steps().visualRect(Steps().model()->index(row, 0));
        QTest::mouseClick(Steps().viewport(), Qt::LeftButton, {}, place.center());
    }
    std::string LevelBytes() { return Map().ExportToBytes(editor->Tileset); }
    // A click with the current tile on a cell of the view.
    void PaintCell(int column, int row)
    {
        const QPoint cell(32 * column + 5, 32 * row + 5);
        QTest::mouseMove(Canvas(), cell);
        QTest::mouseClick(Canvas(), Qt::LeftButton, {}, cell);
    }
};

} // namespace

TEST_F(UndoHistoryTest, AClickOnAStepGoesThereExactlyAndTheWindowFollowsEdits)
{
    Start();
    OpenLevel(2);
    Key(Qt::Key_F12);
    ASSERT_TRUE(WaitUntil([&] { return HistoryWindow().isVisible(); }));
    ASSERT_EQ(Rows(), 1);
    EXPECT_TRUE(RowText(0).startsWith(QStringLiteral("Level as opened")));
    EXPECT_TRUE(RowText(0).contains(QStringLiteral("saved"))); // as opened is as saved

    // Three edits of three kinds; the window lists each as it happens.
    std::vector<std::string> states{LevelBytes()};
    Window().activateWindow();
    PaintCell(3, 2);
    states.push_back(LevelBytes());
    Map().SetStartPosition(20, 20);
    states.push_back(LevelBytes());
    Map().ShiftMap(TShiftDirection::Right, 2);
    states.push_back(LevelBytes());
    ASSERT_EQ(Rows(), 4);
    EXPECT_EQ(RowText(1), QStringLiteral("Paint 1 cell (background)"));
    EXPECT_EQ(RowText(2), QStringLiteral("Start position"));
    EXPECT_EQ(RowText(3), QStringLiteral("Shift map right by 2"));
    EXPECT_EQ(Steps().currentIndex().row(), 3);
    EXPECT_EQ(Action("Undo1")->text(), QStringLiteral("Undo Shift map right by 2"));

    // A click on the first step: the level is exactly as it was after it.
    ClickRow(1);
    EXPECT_EQ(LevelBytes(), states[1]);
    EXPECT_EQ(Steps().currentIndex().row(), 1);
    EXPECT_EQ(Action("Undo1")->text(), QStringLiteral("Undo Paint 1 cell (background)"));
    EXPECT_EQ(Action("Redo1")->text(), QStringLiteral("Redo Start position"));
    EXPECT_TRUE(Window().windowTitle().endsWith(u'*'));

    // The arrow keys walk the list, the level with them.
    QTest::keyClick(&Steps(), Qt::Key_Up);
    EXPECT_EQ(LevelBytes(), states[0]);
    EXPECT_FALSE(Window().windowTitle().endsWith(u'*')) << "back where it was opened";
    QTest::keyClick(&Steps(), Qt::Key_Down);
    QTest::keyClick(&Steps(), Qt::Key_Down);
    EXPECT_EQ(LevelBytes(), states[2]);
    ClickRow(3);
    EXPECT_EQ(LevelBytes(), states[3]);
    // The main window's keys work from the list; a letter typed there goes to no step.
    HistoryWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&HistoryWindow()));
    // As a window system moves the activation from the map to the tool window.
    QApplication::setActiveWindow(&Window());
    QApplication::setActiveWindow(&HistoryWindow());
    EXPECT_EQ(Action("Undo1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z))
        << "the main window kept its keys while its tool window is active";
    QTest::keyClick(&Steps(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(LevelBytes(), states[2]);
    QTest::keyClick(&Steps(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(LevelBytes(), states[3]);
    QTest::keyClick(&Steps(), Qt::Key_L);
    EXPECT_EQ(LevelBytes(), states[3]);

    // Saved at step 2: the mark moves there. A new edit there replaces the step undone.
    ClickRow(2);
    Action("Savemap1")->trigger();
    ASSERT_EQ(Rows(), 4);
    EXPECT_TRUE(RowText(2).contains(QStringLiteral("saved")));
    EXPECT_FALSE(RowText(0).contains(QStringLiteral("saved")));
    Window().activateWindow();
    PaintCell(5, 2);
    ASSERT_EQ(Rows(), 4);
    EXPECT_EQ(RowText(3), QStringLiteral("Paint 1 cell (background)"));
    EXPECT_EQ(Steps().currentIndex().row(), 3);
    SaveLook(HistoryWindow(), QStringLiteral("history-window"));
}

TEST_F(UndoHistoryTest, AnotherLevelStartsAnEmptyHistory)
{
    Start();
    OpenLevel(2);
    Map().PaintArea(0, 0, 4, 3, TLayer::Foreground, 5);
    Action("History1")->trigger();
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(RowText(1), QStringLiteral("Paint 12 cells (foreground)"));
    dialogs.answers.push_back(TAnswer::Discard);
    OpenLevel(3);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(HistoryWindow().lbSummary->text(),
              QStringLiteral("No changes since the level was opened."));
}

// Text typed into a message box is kept as a step of its own before any command, the click on a
// step included: that step replaces the undone ones, so the click goes nowhere and says why.
TEST_F(UndoHistoryTest, AClickAfterTypedTextGoesNowhereAndSaysWhy)
{
    Start();
    OpenLevel(2);
    Key(Qt::Key_F12);
    Window().activateWindow();
    PaintCell(3, 2);
    Action("Undo1")->trigger();
    ASSERT_EQ(Rows(), 2);
    const std::string undone = LevelBytes();

    LayerPagesSelect(ObjectPage);
    ObjectPages()->setCurrentIndex(static_cast<int>(TObjectPage::Messages));
    auto* messages = Find<QListWidget>("lstMessageList");
    messages->setCurrentRow(0);
    auto* box = Find<QPlainTextEdit>("mMessageText");
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, QStringLiteral(" XYZ"));
    ClickRow(1); // "Paint 1 cell", undone
    EXPECT_EQ(Map().UndoName(), "Message 0 text");
    EXPECT_FALSE(Map().CanRedo());
    EXPECT_EQ(Map().Cell(View().ViewX() + 3, View().ViewY() + 2).Background,
              static_cast<std::uint8_t>(undone[4 + sizeof(TLevelRecords) +
                                               static_cast<std::size_t>((View().ViewX() + 3) * 60 +
                                                                        View().ViewY() + 2) *
                                                   sizeof(TMapCell)]));
    EXPECT_TRUE(Window().statusBar()->currentMessage().contains(QStringLiteral("history changed")))
        << Window().statusBar()->currentMessage().toStdString();
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(RowText(1), QStringLiteral("Message 0 text"));
}
