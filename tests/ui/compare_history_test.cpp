// The compare view and the save history through the window: what changed marked on the map
// and listed, stepped through with N and ended with Escape, changing nothing; a version the
// saves kept restored as an edit that undo takes back.
#include "level/map.h"
#include "ui/compare_dialog.h"
#include "ui/editor_fixture.h"
#include "ui/history_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

namespace {

TCompareDialog* CompareWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("CompareDialog"))
            return static_cast<TCompareDialog*>(widget);
    return nullptr;
}

} // namespace

TEST_F(EditorTest, CompareMarksWhatChangedAndStepsThroughIt)
{
    Start();
    OpenLevel(0);
    const std::uint8_t was = Map().Cell(20, 40).Background;
    const std::uint8_t now = was == 7 ? 8 : 7;
    Map().PaintArea(20, 40, 3, 1, TLayer::Background, now);
    Map().PaintArea(100, 10, 1, 1, TLayer::Background, now);
    const QString before = QString::fromStdString(folder / "before.zmm");
    ExportTo(before);

    dialogs.answers.push_back(TAnswer::Ok);
    Action("Comparewithoriginal1")->trigger(); // no save yet: no original copy
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages.back().text.contains(QStringLiteral("no original copy")));

    Action("Comparewithsaved1")->trigger();
    TCompareDialog* window = CompareWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(window->lbSummary->text().contains(QStringLiteral("4 cells changed")))
        << window->lbSummary->text().toStdString();
    ASSERT_GE(window->lstChanges->count(), 2);
    // From the top row down.
    EXPECT_EQ(window->lstChanges->item(0)->text(),
              QStringLiteral("background x 100, y 10: %1 -> %2")
                  .arg(Map().Cell(100, 10).Background == now ? was : 0)
                  .arg(now));
    EXPECT_EQ(window->lstChanges->item(1)->text(),
              QStringLiteral("background x 20-22, y 40: %1 -> %2").arg(was).arg(now));
    EXPECT_EQ(View().Marks().size(), 4u);

    Key(Qt::Key_N);
    EXPECT_EQ(window->lstChanges->currentRow(), 0);
    EXPECT_LE(View().ViewX(), 100);
    EXPECT_GT(View().ViewX() + View().Columns(), 100);
    Key(Qt::Key_N);
    EXPECT_EQ(window->lstChanges->currentRow(), 1);
    const int column = 21 - View().ViewX(), row = 40 - View().ViewY();
    ASSERT_TRUE(column >= 0 && column < View().Columns() && row >= 0 && row < View().Rows());
    EXPECT_EQ(View().Picture().Pixel(32 * column, 32 * row), RenderColours::Changed);
    SaveLook(Window(), QStringLiteral("compare-marks"));
    SaveLook(*window, QStringLiteral("compare-window"));
    Key(Qt::Key_N, Qt::ShiftModifier);
    EXPECT_EQ(window->lstChanges->currentRow(), 0);
    // In the compare window's list too, N steps (the list would look for a row starting "n").
    QTest::keyClick(window->lstChanges, Qt::Key_N);
    EXPECT_EQ(window->lstChanges->currentRow(), 1);

    Key(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(View().Marks().empty());
    // A view: the level is as it was, still to be saved.
    const QString after = QString::fromStdString(folder / "after.zmm");
    ExportTo(after);
    EXPECT_TRUE(folder.Read("before.zmm") == folder.Read("after.zmm"));
    EXPECT_TRUE(Map().Modified());

    // Saved: the saved level has no changes, the original copy has them.
    Action("Savemap1")->trigger();
    ASSERT_FALSE(Map().Modified());
    Action("Comparewithsaved1")->trigger();
    EXPECT_EQ(window->lstChanges->count(), 0);
    EXPECT_TRUE(window->lbSummary->text().contains(QStringLiteral("no changes")));
    // An edit while comparing shows at once; its undo goes again.
    Map().PaintArea(50, 20, 1, 1, TLayer::Foreground, 5);
    QApplication::processEvents();
    EXPECT_GE(window->lstChanges->count(), 1); // the foreground, and the hidden layer it copies
    EXPECT_EQ(View().Marks().size(), 1u);
    Action("Undo1")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(window->lstChanges->count(), 0);
    EXPECT_TRUE(View().Marks().empty());
    Action("Comparewithoriginal1")->trigger();
    EXPECT_TRUE(window->lbSummary->text().contains(QStringLiteral("4 cells changed")));
    OpenLevel(1); // another level ends the view
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(EditorTest, AVersionFromTheHistoryIsRestoredAsAnEditThatUndoes)
{
    Start();
    OpenLevel(0);
    const QString original = QString::fromStdString(folder / "original.zmm");
    ExportTo(original);
    dialogs.answers.push_back(TAnswer::Ok);
    Action("Restorefromhistory1")->trigger(); // nothing kept yet
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages.back().text.contains(QStringLiteral("No earlier version")));

    Map().PaintArea(5, 5, 2, 2, TLayer::Foreground, 9);
    Action("Savemap1")->trigger();
    Map().PaintArea(30, 30, 1, 1, TLayer::Background, 9);
    Action("Savemap1")->trigger();
    const QString saved = QString::fromStdString(folder / "saved.zmm");
    ExportTo(saved);

    dialogs.modalRuns.push_back([](QDialog& dialog) {
        auto& history = static_cast<THistoryDialog&>(dialog);
        EXPECT_EQ(history.lstVersions->count(), 2);
        // Newest first: the first save's level, then the level as it was loaded.
        EXPECT_TRUE(history.lstVersions->item(0)->text().contains(QStringLiteral("1 cell changed")))
            << history.lstVersions->item(0)->text().toStdString();
        EXPECT_TRUE(
            history.lstVersions->item(1)->text().contains(QStringLiteral("5 cells changed")))
            << history.lstVersions->item(1)->text().toStdString();
        EXPECT_FALSE(history.lstVersions->item(1)->icon().isNull());
        history.show();
        SaveLook(history, QStringLiteral("restore-history"));
        history.lstVersions->setCurrentRow(1);
        QTest::mouseClick(history.btnRestore, Qt::LeftButton);
        return history.result();
    });
    Action("Restorefromhistory1")->trigger();
    const QString restored = QString::fromStdString(folder / "restored.zmm");
    ExportTo(restored);
    EXPECT_TRUE(folder.Read("restored.zmm") == folder.Read("original.zmm"));
    EXPECT_TRUE(Map().Modified());
    EXPECT_TRUE(Window().windowTitle().contains(u'*'));

    Action("Undo1")->trigger();
    const QString undone = QString::fromStdString(folder / "undone.zmm");
    ExportTo(undone);
    EXPECT_TRUE(folder.Read("undone.zmm") == folder.Read("saved.zmm"));
    EXPECT_FALSE(Map().Modified());
    EXPECT_EQ(dialogs.unexpected, 0);
}

// A version's whole description shows, however long: it wraps under its time instead of
// ending in "...".
TEST(HistoryWindow, LongDescriptionsShowWhole)
{
    THistoryDialog history(nullptr);
    QImage picture(240, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString summary = QStringLiteral(
        "14,400 cells, 26 objects and 131 table fields changed, and the tileset besides");
    history.AddVersion(QStringLiteral("2026-12-16 10:02:00"), summary, picture);
    history.show();
    QApplication::processEvents();
    const QRect item = history.lstVersions->visualItemRect(history.lstVersions->item(0));
    const int textWidth = item.width() - 240 - 16;
    const QRect needed = history.lstVersions->fontMetrics().boundingRect(
        QRect(0, 0, textWidth, 1000), Qt::TextWordWrap,
        QStringLiteral("2026-12-16 10:02:00\n") + summary);
    EXPECT_LE(needed.height(), item.height());
    EXPECT_EQ(history.lstVersions->textElideMode(), Qt::ElideNone);
}

// The other side of a merge, a map file or another copy of the archive, compared with the open
// level where it lies; a new level compares with a map file too.
TEST_F(EditorTest, CompareWithFileShowsAMapFileOrAnotherArchivesLevel)
{
    Start();
    OpenLevel(0);
    std::filesystem::copy_file(folder / "ZARBO.DAT", folder / "theirs.DAT");
    const std::uint8_t was = Map().Cell(30, 20).Background;
    Map().PaintArea(30, 20, 1, 1, TLayer::Background, was == 7 ? 8 : 7);
    const QString painted = QString::fromStdString(folder / "painted.zmm");
    ExportTo(painted);
    Action("Undo1")->trigger();

    dialogs.fileNames.push_back(painted);
    Action("Comparewithfile1")->trigger();
    TCompareDialog* window = CompareWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->lbSummary->text(),
              QStringLiteral("%1 compared with painted.zmm: 1 cell changed.")
                  .arg(QString::fromStdString(editor->Archive.Levels[0].Name)));
    EXPECT_EQ(View().Marks().size(), 1u);

    Map().PaintArea(31, 20, 2, 1, TLayer::Background, was == 7 ? 8 : 7);
    dialogs.fileNames.push_back(QString::fromStdString(folder / "theirs.DAT"));
    Action("Comparewithfile1")->trigger();
    EXPECT_TRUE(window->lbSummary->text().endsWith(QStringLiteral("theirs.DAT: 2 cells changed.")))
        << window->lbSummary->text().toStdString();

    folder.Write("other.DAT", "not an archive of this game");
    dialogs.fileNames.push_back(QString::fromStdString(folder / "other.DAT"));
    dialogs.answers.push_back(TAnswer::Ok);
    Action("Comparewithfile1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages.back().text.contains(QStringLiteral("neither a map file")));

    PickInSetDialog(0);
    dialogs.answers.push_back(TAnswer::Discard); // the open level's changes
    Action("Newmap1")->trigger();
    ASSERT_EQ(Map().LevelIndex(), -1);
    dialogs.fileNames.push_back(painted);
    Action("Comparewithfile1")->trigger();
    EXPECT_TRUE(
        window->lbSummary->text().startsWith(QStringLiteral("The open level compared with")))
        << window->lbSummary->text().toStdString();
    EXPECT_EQ(dialogs.unexpected, 0);
}
