#include "ui/editor_fixture.h"
#include "ui/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>

// A window stays where it is while its top edge shows on a screen; otherwise it comes onto
// the nearest screen, as much of it as fits.
TEST(ScreenFit, AWindowNoScreenShowsIsBroughtOntoTheNearestOne)
{
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const struct
    {
        QRect window;
        QPoint expected;
    } cases[] = {
        {QRect(100, 60, 950, 650), QPoint(100, 60)},     // on the first screen
        {QRect(2000, 100, 950, 650), QPoint(2000, 100)}, // on the second
        {QRect(1800, 10, 950, 650), QPoint(1800, 10)},   // across both
        {QRect(-850, 10, 950, 650), QPoint(-850, 10)},   // its right end still shows
        {QRect(-900, 10, 950, 650), QPoint(0, 10)},      // too little of it shows
        {QRect(5000, -3000, 950, 650), QPoint(2250, 0)}, // far off: onto the second
        {QRect(-4000, 500, 950, 650), QPoint(0, 430)},   // far left: onto the first
        {QRect(100, 1070, 950, 650), QPoint(100, 430)},  // title bar below the screen
        {QRect(100, -20, 950, 650), QPoint(100, 0)},     // title bar above the screen
        {QRect(300, 300, 4000, 3000), QPoint(300, 300)}, // larger, but its top shows
        {QRect(300, 2000, 4000, 3000), QPoint(0, 0)},    // larger: top-left corner first
    };
    for (const auto& each : cases)
        EXPECT_EQ(ReachablePosition(each.window, screens), each.expected)
            << each.window.x() << "," << each.window.y();
}

// Settings written on another desk place the windows where this one has no screen: they open
// where the user can reach them.
TEST_F(EditorTest, WindowsFromTheSettingsOpenOnAScreen)
{
    folder.Write("ZarboEditor.ini",
                 std::string("[Preferences]\nPreserveGUISettings=1\n"
                             "[GUI]\nMainWindow.Left=5000\nMainWindow.Top=-3000\n"
                             "SetDialog.Left=-8000\nSetDialog.Top=9000\n"));
    Start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (QWidget* window :
         {static_cast<QWidget*>(&Window()), static_cast<QWidget*>(editor->SetDialog.get())}) {
        EXPECT_TRUE(screen.contains(window->pos())) << window->objectName().toStdString();
    }
}
