// Every page can be reached with the mouse and the keyboard, and keys typed into a text box
// are the box's.

#include "ui/block_preset_dialog.h"
#include "ui/editor_fixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

// At the smallest window every object page has its button in view, and Ctrl+PageDown and
// Ctrl+PageUp step through the pages.
TEST_F(EditorTest, EveryObjectPageIsReachableAtTheSmallestWindow)
{
    Start();
    OpenLevel(2);
    Window().resize(Window().minimumSize());
    QApplication::processEvents();
    LayerPagesSelect(ObjectPage);
    SaveLook(Window(), QStringLiteral("objects-smallest"));
    QWidget* panel = Find<QWidget>("LrPageObject");
    const char* const choosers[] = {"tabMonsters",   "tabTeleports",  "tabSwitches",
                                    "tabInsertWall", "tabRemoveWall", "tabMessages"};
    for (int page = ObjectPageCount - 1; page >= 0; --page) {
        QToolButton* chooser = Find<QToolButton>(choosers[page]);
        ASSERT_TRUE(chooser->isVisible()) << choosers[page];
        EXPECT_TRUE(panel->rect().contains(chooser->geometry())) << choosers[page];
        QTest::mouseClick(chooser, Qt::LeftButton);
        EXPECT_EQ(ObjectPages()->currentIndex(), page);
    }
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    ObjectPages()->setCurrentIndex(4);
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(ObjectPages()->currentIndex(), 5) << "the Messages page";
    EXPECT_TRUE(Find<QToolButton>("tabMessages")->isChecked());
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(ObjectPages()->currentIndex(), 0);
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(ObjectPages()->currentIndex(), 5);
}

// A message typed into its box arrives whole: letters that are commands elsewhere (Shift+A,
// C, D, E) and Ctrl+A are the box's while it has the focus.
TEST_F(EditorTest, KeysTypedIntoATextBoxAreTheBoxs)
{
    Start();
    OpenLevel(2);
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    LayerPagesSelect(ObjectPage);
    ObjectPages()->setCurrentIndex(5);
    auto* text = Find<QPlainTextEdit>("mMessageText");
    text->clear();
    text->setFocus();
    const TDrawOptions display = View().Display();
    QTest::keyClicks(text, QStringLiteral("A Cat Ate Dinner!"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("A Cat Ate Dinner!"));
    EXPECT_EQ(QApplication::focusWidget(), text);
    EXPECT_EQ(State().EditMode, TEditMode::Tile);
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("A Cat Ate Dinner!"));
    EXPECT_EQ(View().Display().Foreground, display.Foreground);
    EXPECT_EQ(View().Display().Hidden, display.Hidden);

    // A click on the map takes the keys back from the box.
    QTest::mouseClick(Canvas(), Qt::MiddleButton, {}, QPoint(40, 40));
    EXPECT_NE(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ShiftModifier);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("A Cat Ate Dinner!"));
}

// Space opens the preset window with the focus in it, so its keys work at once: Escape
// closes it.
TEST_F(EditorTest, ThePresetWindowTakesTheFocus)
{
    Start();
    OpenLevel(0);
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    Find<QRadioButton>("rbPatternMode")->click();
    Key(Qt::Key_Space);
    TBlockPresetDialog& presets = *editor->PresetDialog;
    ASSERT_TRUE(WaitUntil([&] {
        return QApplication::focusWidget() && QApplication::focusWidget()->window() == &presets;
    })) << "the keys go to the preset window";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(presets.isVisible());
}

// At the default window size every text shows whole: the statistics, the preset button, the
// longest target area; where a list is narrower than its entries, an entry's whole text is
// its hint.
TEST_F(EditorTest, TextsShowWholeAtTheDefaultSize)
{
    Start();
    OpenLevel(2);
    QApplication::processEvents();
    auto* statistics = Find<TStatusPanel>("StatusPanel5");
    EXPECT_TRUE(statistics->text().contains(QStringLiteral("Mon:")));
    EXPECT_LE(statistics->TextWidth(), statistics->width()) << statistics->text().toStdString();

    auto* save = Find<QPushButton>("btnSavePreset");
    for (const QString& caption :
         {QStringLiteral("Save pattern as preset"), QStringLiteral("Save block as preset")}) {
        save->setText(caption);
        EXPECT_LE(save->sizeHint().width(), save->width()) << caption.toStdString();
    }
    LayerPagesSelect(ObjectPage);
    const QString widest = QStringLiteral("Target area: 174 : 175 , 44 : 45");
    for (const char* name : {"lbSwitchTarget", "lbInsertTarget", "lbRemoveTarget"}) {
        auto* label = Find<QLabel>(name);
        EXPECT_LE(label->fontMetrics().horizontalAdvance(widest), label->width()) << name;
        EXPECT_LE(label->geometry().right(), label->parentWidget()->width()) << name;
    }
    auto* triggers = Find<QListWidget>("lstMonsterTriggerList");
    ASSERT_GT(triggers->count(), 0);
    EXPECT_EQ(triggers->item(0)->toolTip(), triggers->item(0)->text());
}

// After a mode change the focus sits on the layer tabs, which turn pages with the arrow keys
// themselves. Shift+arrows are the editor's whatever has the focus: they step the tile, the
// pattern or the block cursor, the page stays, and the next click paints the layer shown.
TEST_F(EditorTest, ShiftArrowsStepTheChoiceAndNeverTurnTheLayerPage)
{
    Start();
    OpenLevel(2);
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    LayerPagesSelect(0);
    for (const char* mode : {"rbPatternMode", "rbBlockMode", "rbTileMode"}) {
        SCOPED_TRACE(mode);
        QTest::mouseClick(Find<QRadioButton>(mode), Qt::LeftButton);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        const int tile = State().CurrentTile;
        QTest::keyClick(focus, Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_EQ(LayerPages()->currentIndex(), 0) << "the page turned";
        if (State().EditMode == TEditMode::Tile) {
            EXPECT_NE(State().CurrentTile, tile) << "the tile did not step";
        }
        QTest::keyClick(focus, Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_EQ(LayerPages()->currentIndex(), 0);
        EXPECT_EQ(State().CurrentTile, tile);
    }
    // The next click paints the background and nothing else.
    const QPoint pixel(48, 48);
    const QPoint cell = View().CellAt(pixel);
    const TMapCell before = Map().Cell(cell.x(), cell.y());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
    MoveOverMap(pixel, Qt::NoButton);
    QTest::mousePress(Canvas(), Qt::LeftButton, {}, pixel);
    QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, pixel);
    const TMapCell after = Map().Cell(cell.x(), cell.y());
    EXPECT_EQ(after.Background, State().CurrentTile);
    EXPECT_EQ(after.Foreground, before.Foreground);
    EXPECT_EQ(after.Hidden, before.Hidden);
}

// Ctrl+Q quits as File > Exit does: unsaved changes are asked about first.
TEST_F(EditorTest, CtrlQQuitsAfterTheQuestion)
{
    Start();
    OpenLevel(2);
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    Map().PaintArea(3, 3, 1, 1, TLayer::Background, 7);
    dialogs.answers.push_back(TAnswer::Cancel);
    Key(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("Save changes to")));
    EXPECT_TRUE(Window().isVisible());
    dialogs.answers.push_back(TAnswer::Discard);
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(Window().isVisible());
}
