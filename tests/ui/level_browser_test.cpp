// The level browser as a modder uses it: every level at a glance, filtered, walked with the
// keys and opened; levels copied and swapped with their questions; the open level offered for
// reload when its slot was replaced; a slot another program changed is never overwritten.

#include "game/message_sink.h"
#include "level/level_slots.h"
#include "level/slot_bytes.h"
#include "ui/editor_fixture.h"
#include "ui/level_browser.h"
#include "ui/level_browser_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPushButton>

namespace {

class NoMessages : public IMessageSink
{
public:
    void ShowMessage(const std::string&, const std::string&, TMessageIcon) override {}
};

class LevelBrowserTest : public EditorTest
{
protected:
    TLevelBrowser& Browser() { return Part<TLevelBrowser>("LevelBrowser"); }
    TLevelBrowserWindow& BrowserWindow() { return *Browser().Window(); }
    QListView& Cards() { return *BrowserWindow().lstLevels; }
    void OpenBrowser()
    {
        Action("Alllevels1")->trigger();
        ASSERT_NE(Browser().Window(), nullptr);
        ASSERT_TRUE(WaitUntil([&] { return !Browser().Reading(); }));
    }
    void ClickCard(int row)
    {
        QTest::mouseClick(Cards().viewport(), Qt::LeftButton, {},
                          Cards().visualRect(Cards().model()->index(row, 0)).center());
    }
    TSlotBytes Slot(int level)
    {
        TArchiveBatch batch(editor->Archive, amReadOnly);
        return ReadSlot(editor->Archive, level);
    }
    bool TilesetsDiffer(int a, int b) { return ::TilesetsDiffer(editor->Archive, a, b); }
    // A card dragged onto another, as the drag's events reach the cards' area.
    void DragCard(int from, int to)
    {
        auto* model = Cards().model();
        std::unique_ptr<QMimeData> dragged(model->mimeData({model->index(from, 0)}));
        const QPoint target = Cards().visualRect(model->index(to, 0)).center();
        QDragEnterEvent enter(target, Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
        QApplication::sendEvent(Cards().viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(target, Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
        QApplication::sendEvent(Cards().viewport(), &move);
        ASSERT_TRUE(move.isAccepted());
        QDropEvent drop(QPointF(target), Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
        QApplication::sendEvent(Cards().viewport(), &drop);
        QApplication::processEvents(); // the question comes once the drop is over
    }
};

} // namespace

TEST_F(LevelBrowserTest, EveryLevelIsShownFilteredWalkedAndOpened)
{
    Start();
    OpenLevel(2);
    OpenBrowser();
    const int levels = editor->Archive.LevelCount();
    EXPECT_EQ(BrowserWindow().VisibleCards(), levels);
    for (const TLevelCard& card : Browser().Survey().Cards()) {
        EXPECT_TRUE(card.Read);
        EXPECT_NE(card.Picture, nullptr);
    }
    EXPECT_EQ(BrowserWindow().MarkedOpenLevel(), 2);
    QApplication::processEvents();
    SaveLook(BrowserWindow(), QStringLiteral("level-browser"));

    // A second opening reads nothing again and draws nothing.
    const int drawn = Browser().Survey().PicturesDrawn();
    BrowserWindow().close();
    OpenBrowser();
    EXPECT_EQ(Browser().Survey().PicturesDrawn(), drawn);

    // The filter narrows by name and by tileset, and lets all through again.
    QTest::keyClicks(BrowserWindow().edFilter, QStringLiteral("tower"));
    EXPECT_EQ(BrowserWindow().VisibleCards(), 1);
    EXPECT_EQ(BrowserWindow().CurrentLevel(), 2);
    BrowserWindow().edFilter->clear();
    QTest::keyClicks(BrowserWindow().edFilter, QStringLiteral("castle"));
    EXPECT_GE(BrowserWindow().VisibleCards(), 2);
    EXPECT_LT(BrowserWindow().VisibleCards(), levels);
    BrowserWindow().edFilter->clear();
    EXPECT_EQ(BrowserWindow().VisibleCards(), levels);

    // The arrow keys walk the cards; Enter opens the level (no question: nothing unsaved).
    ClickCard(0);
    EXPECT_EQ(BrowserWindow().CurrentLevel(), 0);
    QTest::keyClick(&Cards(), Qt::Key_Right);
    EXPECT_EQ(BrowserWindow().CurrentLevel(), 1);
    QTest::keyClick(&Cards(), Qt::Key_Return);
    EXPECT_EQ(Map().LevelIndex(), 1);
    EXPECT_EQ(BrowserWindow().MarkedOpenLevel(), 1);
    EXPECT_TRUE(dialogs.messages.empty());

    // An edit marks the open card modified.
    Map().PaintArea(0, 0, 1, 1, TLayer::Background, 3);
    EXPECT_TRUE(BrowserWindow().MarkedModified());
}

TEST_F(LevelBrowserTest, CopyAndSwapAskFirstKeepHistoryAndOfferTheOpenLevelForReload)
{
    Start();
    OpenLevel(3);
    OpenBrowser();

    // Copy level 0 into slot 3, the open one: the slot to replace is chosen, the question
    // names the level replaced, the tileset question follows where the tilesets differ.
    const TSlotBytes zero = Slot(0), three = Slot(3);
    ClickCard(0);
    dialogs.choices.push_back(3);
    dialogs.answers.push_back(TAnswer::Yes); // copy
    if (TilesetsDiffer(0, 3))
        dialogs.answers.push_back(TAnswer::Yes); // the tileset question
    dialogs.answers.push_back(TAnswer::Yes);     // reload the open level
    QTest::mouseClick(BrowserWindow().btnCopy, Qt::LeftButton);
    ASSERT_GE(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("replacing \"Crystal Caves\"")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.messages.back().text.contains(QStringLiteral("Reload")));
    EXPECT_EQ(dialogs.unexpected, 0);
    EXPECT_EQ(Slot(3).Sections, zero.Sections);
    EXPECT_EQ(editor->History.Versions(editor->Archive.ArchivePath, 3).size(), 1u);
    // Reloaded: the map holds what the slot now holds.
    auto cells = std::make_unique<TCellGrid>();
    TLevelRecords records{};
    TMap::ReadLevel(editor->Archive, 3, *cells, records);
    EXPECT_EQ(Map().Cells(), *cells);
    EXPECT_FALSE(Map().Modified());

    // Dragged onto another card: copy or swap is asked; swapped, both slots are kept.
    ASSERT_TRUE(WaitUntil([&] { return !Browser().Reading(); }));
    const TSlotBytes five = Slot(5), six = Slot(6);
    dialogs.answers.push_back(TAnswer::Swap);
    if (TilesetsDiffer(5, 6)) {
        dialogs.answers.push_back(TAnswer::Yes);
        dialogs.answers.push_back(TAnswer::Yes);
    }
    DragCard(5, 6);
    EXPECT_EQ(Slot(5).Sections, six.Sections);
    EXPECT_EQ(Slot(6).Sections, five.Sections);
    EXPECT_EQ(editor->History.Versions(editor->Archive.ArchivePath, 5).size(), 1u);
    EXPECT_EQ(editor->History.Versions(editor->Archive.ArchivePath, 6).size(), 1u);
    EXPECT_EQ(dialogs.unexpected, 0);
    (void)three;
}

TEST_F(LevelBrowserTest, ASlotAnotherProgramChangedIsNotOverwritten)
{
    Start();
    OpenLevel(0);
    OpenBrowser();
    // Another program saves slot 2 after the browser read it.
    TArchive other;
    NoMessages messages;
    other.OpenArchiveFile(editor->Archive.ArchivePath, editor->Settings, messages);
    TMap otherMap;
    otherMap.LoadFromArchive(2, other);
    otherMap.PaintArea(0, 0, 5, 5, TLayer::Background, 7);
    otherMap.SaveToArchive(2, other);
    const TSlotBytes changed = Slot(2);

    BrowserWindow().SelectLevel(1);
    dialogs.choices.push_back(2);
    dialogs.answers.push_back(TAnswer::Yes);
    BrowserWindow().btnCopy->click(); // before the browser sees the change
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[1].text.contains(QStringLiteral("changed by another program")))
        << dialogs.messages[1].text.toStdString();
    EXPECT_EQ(Slot(2).Sections, changed.Sections);
    EXPECT_TRUE(editor->History.Versions(editor->Archive.ArchivePath, 2).empty());
    // The browser reads the game again and shows the change.
    ASSERT_TRUE(WaitUntil([&] { return !Browser().Reading(); }));
    EXPECT_EQ(Browser().Survey().Cards()[2].Digest, DigestOf(changed));
}

TEST_F(LevelBrowserTest, TheStartPageOpensIt)
{
    Start();
    auto* button = Find<QPushButton>("btnAllLevels");
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_NE(Browser().Window(), nullptr);
    EXPECT_TRUE(BrowserWindow().isVisible());
    EXPECT_EQ(BrowserWindow().MarkedOpenLevel(), -1);
    EXPECT_EQ(BrowserWindow().VisibleCards(), editor->Archive.LevelCount());
}

// The open level copied while it has unsaved changes: saved first when the user says so, so
// the copy has them.
TEST_F(LevelBrowserTest, TheOpenLevelsUnsavedChangesAreSavedBeforeItIsCopied)
{
    Start();
    OpenLevel(1);
    OpenBrowser();
    Map().PaintArea(3, 3, 2, 2, TLayer::Background, 9);
    BrowserWindow().SelectLevel(1);
    dialogs.choices.push_back(2);
    dialogs.answers.push_back(TAnswer::Yes);  // copy level 1 into slot 2
    dialogs.answers.push_back(TAnswer::Save); // its unsaved changes first
    QTest::mouseClick(BrowserWindow().btnCopy, Qt::LeftButton);
    EXPECT_EQ(dialogs.choiceItems.size(), 1u);
    ASSERT_GE(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[1].text.contains(QStringLiteral("not saved yet")))
        << dialogs.messages[1].text.toStdString();
    EXPECT_EQ(dialogs.unexpected, 0);
    EXPECT_FALSE(Map().Modified());
    EXPECT_EQ(Slot(2).Sections, Slot(1).Sections);
    auto cells = std::make_unique<TCellGrid>();
    TLevelRecords records{};
    TMap::ReadLevel(editor->Archive, 2, *cells, records);
    EXPECT_EQ((*cells)[3][3].Background, 9);
}
