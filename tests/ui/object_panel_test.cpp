// The Objects page as a modder uses it: what is typed reaches the level, what a control shows
// it changes, and what a list says can be read.

#include "ui/editor_fixture.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

// Key events that carry their characters, as a keyboard with é, ü and € sends them (QTest's
// own typing knows only ASCII).
void TypeCharacters(QWidget* widget, const QString& text)
{
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &release);
    }
}

class ObjectPanelTest : public EditorTest
{
protected:
    QPlainTextEdit* Box() { return Find<QPlainTextEdit>("mMessageText"); }
    QListWidget* Messages() { return Find<QListWidget>("lstMessageList"); }
    // The message page of level 2, its first message chosen, the keys in the box.
    void TypeIntoMessage(int message, const QString& text)
    {
        QTest::mouseClick(Messages()->viewport(), Qt::LeftButton, {},
                          Messages()->visualItemRect(Messages()->item(message)).center());
        ASSERT_EQ(Messages()->currentRow(), message);
        QTest::mouseClick(Box()->viewport(), Qt::LeftButton);
        QTest::keyClick(Box(), Qt::Key_End, Qt::ControlModifier);
        TypeCharacters(Box(), text);
    }
    void OpenMessages()
    {
        Start();
        OpenLevel(2);
        Window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
        LayerPagesSelect(ObjectPage);
        ObjectPages()->setCurrentIndex(static_cast<int>(TObjectPage::Messages));
        QApplication::processEvents();
    }
    // A message's stored text as the archive holds it now.
    std::string StoredLine(int level, int message, int line)
    {
        auto cells = std::make_unique<TCellGrid>();
        TLevelRecords records{};
        TMap::ReadLevel(editor->Archive, level, *cells, records);
        const auto& text = records.Messages[static_cast<std::size_t>(message)]
                               .Text[static_cast<std::size_t>(line)];
        return std::string(text.data(), strnlen(text.data(), text.size()));
    }
};

} // namespace

// Text typed into the box is never dropped without a word: the title shows it as a change,
// Ctrl+S saves it, choosing another message keeps it, and closing asks about it.
TEST_F(ObjectPanelTest, TypedMessageTextIsAChangeAndIsSaved)
{
    OpenMessages();
    TypeIntoMessage(3, QStringLiteral("Mind the gap"));
    EXPECT_TRUE(Window().windowTitle().endsWith(u'*')) << Window().windowTitle().toStdString();
    QTest::keyClick(Box(), Qt::Key_S, Qt::ControlModifier); // the focus stays in the box
    EXPECT_FALSE(Window().windowTitle().endsWith(u'*'));
    EXPECT_EQ(QString::fromStdString(StoredLine(2, 3, 0)) + QString(),
              Box()->toPlainText().split(u'\n').first());
    EXPECT_TRUE(Box()->toPlainText().endsWith(QStringLiteral("Mind the gap")));

    // Typed, then another message chosen: the first keeps its text, as one undo step.
    TypeIntoMessage(4, QStringLiteral("Second"));
    QTest::mouseClick(Messages()->viewport(), Qt::LeftButton, {},
                      Messages()->visualItemRect(Messages()->item(5)).center());
    const auto& kept = Map().Records().Messages[4].Text;
    EXPECT_NE(std::string(kept[0].data(), 50).find("Second"), std::string::npos);
    QTest::keyClick(Messages(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(std::string(kept[0].data(), 50).find("Second"), std::string::npos)
        << "undo takes the text back";

    // Typed and the window closed: the unsaved change is asked about.
    TypeIntoMessage(5, QStringLiteral("Third"));
    dialogs.answers.push_back(TAnswer::Cancel);
    Window().close();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("Save changes to")));
    EXPECT_TRUE(Window().isVisible());
}

// Text typed, kept by choosing another message and then undone while another page shows is
// gone: it is no change of the level, and never reaches the next level opened.
TEST_F(ObjectPanelTest, UndoneTextStaysOutOfTheNextLevel)
{
    OpenMessages();
    TypeIntoMessage(4, QStringLiteral("LEAK5"));
    QTest::mouseClick(Messages()->viewport(), Qt::LeftButton, {},
                      Messages()->visualItemRect(Messages()->item(5)).center());
    QTest::mouseClick(Messages()->viewport(), Qt::LeftButton, {},
                      Messages()->visualItemRect(Messages()->item(4)).center());
    ObjectPages()->setCurrentIndex(static_cast<int>(TObjectPage::Monsters));
    Action("Undo1")->trigger();
    EXPECT_FALSE(Window().windowTitle().endsWith(u'*')) << Window().windowTitle().toStdString();

    const std::string before = StoredLine(3, 4, 0);
    OpenLevel(3);
    EXPECT_FALSE(Map().Modified());
    EXPECT_FALSE(Window().windowTitle().endsWith(u'*')) << Window().windowTitle().toStdString();
    const auto& text = Map().Records().Messages[4].Text[0];
    EXPECT_EQ(std::string(text.data(), strnlen(text.data(), text.size())), before);
}

// The box holds what the game stores: its own characters (here é, ü and ß), not the € it
// cannot show, and 50 characters a line; it says so while typing, and the bytes saved are
// the game's.
TEST_F(ObjectPanelTest, TheMessageBoxShowsWhatTheGameCanShow)
{
    OpenMessages();
    Box()->clear();
    TypeIntoMessage(6, QString::fromUtf8("\xC3\xA9 \xC3\xBC \xC3\x9F \xE2\x82\xAC"));
    EXPECT_EQ(Box()->toPlainText(), QString::fromUtf8("\xC3\xA9 \xC3\xBC \xC3\x9F "));
    EXPECT_TRUE(Find<QLabel>("lbMessageLimits")->text().contains(QString::fromUtf8("\xE2\x82\xAC")))
        << Find<QLabel>("lbMessageLimits")->text().toStdString();
    TypeCharacters(Box(), QString(60, u'x'));
    EXPECT_EQ(Box()->toPlainText().size(), 50);
    EXPECT_TRUE(Find<QLabel>("lbMessageLimits")->text().contains(QStringLiteral("50 characters")));
    QTest::keyClick(Box(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(StoredLine(2, 6, 0).substr(0, 7), "\x82 \x81 \xE1 x");
    EXPECT_EQ(StoredLine(2, 6, 0).size(), 50u);
}

// The required key and the switch type show the selected trigger's and group's: choosing
// another changes it, as one undo step.
TEST_F(ObjectPanelTest, KeyAndSwitchTypeChangeTheSelectedOne)
{
    Start();
    OpenLevel(2);
    LayerPagesSelect(ObjectPage);
    ObjectPages()->setCurrentIndex(static_cast<int>(TObjectPage::InsertWalls));
    Find<QListWidget>("lstInsertTriggerList")->setCurrentRow(1);
    const std::string before = Map().ExportToBytes(editor->Tileset);
    auto* keys = Find<QComboBox>("cbxInsertKeyType");
    const int key = keys->currentIndex();
    keys->setFocus();
    QTest::keyClick(keys, key == 2 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_NE(Map().Records().InsertWalls[1].KeyType, key);
    EXPECT_EQ(Map().Records().InsertWalls[1].KeyType, keys->currentIndex());
    Action("Undo1")->trigger();
    EXPECT_TRUE(Map().ExportToBytes(editor->Tileset) == before);

    ObjectPages()->setCurrentIndex(static_cast<int>(TObjectPage::Switches));
    Find<QListWidget>("lstSwitchGroupList")->setCurrentRow(0);
    auto* types = Find<QComboBox>("cbxSwitchType");
    const int type = types->currentIndex();
    types->setFocus();
    QTest::keyClick(types, type == 1 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_EQ(Map().Records().SwitchGroups[0].SwitchType, types->currentIndex());
    Action("Undo1")->trigger();
    EXPECT_TRUE(Map().ExportToBytes(editor->Tileset) == before);
}

// Every entry of every object list reads whole, its number and marks included, at the
// smallest window as at the default one.
TEST_F(ObjectPanelTest, ObjectListEntriesReadWhole)
{
    Start();
    OpenLevel(2);
    for (const QSize size : {Window().size(), Window().minimumSize()}) {
        Window().resize(size);
        LayerPagesSelect(ObjectPage);
        for (int page = 0; page < ObjectPageCount; ++page) {
            ObjectPages()->setCurrentIndex(page);
            QApplication::processEvents();
            const char* names[] = {"lstMonsterTriggerList", "lstTeleportList",
                                   "lstSwitchGroupList",    "lstInsertTriggerList",
                                   "lstRemoveTriggerList",  "lstMessageList"};
            auto* list = Find<QListWidget>(names[page]);
            // The widest entries each list can have.
            const QString widest[] = {
                QStringLiteral("Group 249 (8)"),    QStringLiteral("Teleport 9 (*)"),
                QStringLiteral("Group 22 (4) (R)"), QStringLiteral("Trigger 24 (G)"),
                QStringLiteral("Trigger 24 (G)"),   QStringLiteral("Message 9 (*)")};
            const int room = list->viewport()->width() - 2 * list->spacing() - 6;
            EXPECT_LE(list->fontMetrics().horizontalAdvance(widest[page]), room)
                << names[page] << " at " << size.width() << " x " << size.height();
        }
    }
}
