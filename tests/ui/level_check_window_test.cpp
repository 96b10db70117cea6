#include "level/level_check.h"
#include "ui/editor_fixture.h"
#include "ui/level_check_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

// F9 opens the check window beside the editor: its findings, a finding shown on the map and in
// the object panel, and the list kept current while the level is edited.
TEST_F(EditorTest, CheckLevelListsFindingsShowsThemAndFollowsEdits)
{
    Start();
    OpenLevel(2);
    Map().PlaceObject(200, 5, ckMonsterTrigger, 240, NoLink);
    Map().PlaceObject(150, 10, ckInsertWall, 20, 0);
    View().Refresh({.MapChanged = true});

    QTest::keyClick(&Window(), Qt::Key_F9);
    auto* check = Window().findChild<TLevelCheckDialog*>(QStringLiteral("LevelCheckDialog"));
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(check));
    EXPECT_FALSE(check->isModal());
    EXPECT_GE(check->width(), 560) << "wide enough to read a finding whole";
    ASSERT_EQ(check->lstFindings->count(), 2);
    EXPECT_EQ(check->lstFindings->item(0)->text(),
              QStringLiteral("Insert-wall trigger 20: trigger at x 150, y 10 has no target area"));
    EXPECT_EQ(check->lstFindings->item(1)->text(),
              QStringLiteral("Monster trigger 240 at x 200, y 5 lists no monster"));
    EXPECT_EQ(check->lbSummary->text(), QStringLiteral("1 error, 1 warning"));
    SaveLook(*check, QStringLiteral("level-check"));

    emit check->lstFindings->itemActivated(check->lstFindings->item(0));
    EXPECT_EQ(View().ViewX(), 150 - View().Columns() / 2);
    EXPECT_EQ(View().ViewY(), std::clamp(10 - View().Rows() / 2, 0, 60 - View().Rows()));
    EXPECT_EQ(LayerPages()->currentIndex(), ObjectPage);
    EXPECT_EQ(ObjectPages()->currentIndex(), 3);
    EXPECT_EQ(Find<QListWidget>("lstInsertTriggerList")->currentRow(), 20);
    // Placed over the map's centre, where the finding's cell will be, the window moves aside.
    check->move(Canvas()->mapToGlobal(Canvas()->rect().center()) -
                QPoint(check->width() / 2, check->height() / 2));
    emit check->lstFindings->itemActivated(check->lstFindings->item(1));
    EXPECT_EQ(ObjectPages()->currentIndex(), 0);
    EXPECT_EQ(Find<QListWidget>("lstMonsterTriggerList")->currentRow(), 240);
    EXPECT_FALSE(check->frameGeometry().intersects(View().CellOnScreen(200, 5)))
        << "the finding's cell is in sight";

    // A single click shows a finding too.
    View().ScrollTo(0, 0);
    QTest::mouseClick(check->lstFindings->viewport(), Qt::LeftButton, {},
                      check->lstFindings->visualItemRect(check->lstFindings->item(0)).center());
    EXPECT_EQ(View().ViewX(), 150 - View().Columns() / 2);

    // An edit: the list follows once the edits pause.
    Map().ClearCell(150, 10);
    View().Refresh({.MapChanged = true});
    EXPECT_EQ(check->lstFindings->count(), 2) << "not refreshed while edits go on";
    EXPECT_TRUE(WaitUntil([&] { return check->lstFindings->count() == 1; }));
    EXPECT_EQ(check->lbSummary->text(), QStringLiteral("0 errors, 1 warning"));
}

// The open check window follows every change to the level, the level properties' included:
// a monster type in use cleared there shows as an error without pressing F9 again.
TEST_F(EditorTest, TheCheckWindowFollowsTheLevelProperties)
{
    Start();
    OpenLevel(2);
    QTest::keyClick(&Window(), Qt::Key_F9);
    auto* check = Window().findChild<TLevelCheckDialog*>(QStringLiteral("LevelCheckDialog"));
    ASSERT_NE(check, nullptr);
    const int before = check->lstFindings->count();

    // A type some monster of the level is of.
    int used = -1;
    for (const TMonsterTrigger& trigger : Map().Records().MonsterTriggers)
        for (const std::uint16_t type : trigger.MonsterType)
            if (type != FreeSlot && used < 0)
                used = type;
    ASSERT_GE(used, 0);
    Action("Levelproperties1")->trigger();
    QWidget& properties = *editor->LevelPropertiesDialog;
    properties.findChild<QListWidget*>(QStringLiteral("lstMonsterList"))->setCurrentRow(used);
    QTest::mouseClick(properties.findChild<QPushButton*>(QStringLiteral("btnClearMonster")),
                      Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return check->lstFindings->count() > before; }))
        << "the check window still shows the level before the change";
    EXPECT_TRUE(check->lbSummary->text().startsWith(QStringLiteral("1 error")) ||
                !check->lbSummary->text().startsWith(QStringLiteral("0 errors")))
        << check->lbSummary->text().toStdString();
}
