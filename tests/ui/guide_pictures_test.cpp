// The scenes the user guide shows that no other window test leaves on the screen, made through
// the same events a user makes. scripts/guide-pictures runs them with ZARBO_SCREENSHOTS set.
#include "ui/editor_fixture.h"
#include "ui/map_view.h"

#include <QApplication>

// The window as a modder first sees a level: Castle Gate around its start position, the
// markers and the objects on, the background tiles beside.
TEST_F(EditorTest, GuideTheWindowWithALevel)
{
    Start();
    OpenLevel(0);
    View().CenterOn(12, 44);
    QApplication::processEvents();
    EXPECT_EQ(Map().LevelIndex(), 0);
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Zarbo Mirel Level Editor - Castle Gate"));
    SaveLook(Window(), QStringLiteral("guide-window"));

    EXPECT_EQ(dialogs.unexpected, 0);
}
