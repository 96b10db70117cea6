#include "game/ini_file.h"
#include "ui/editor_fixture.h"
#include "ui/screen_fit.h"

#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>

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

// A window larger than a screen's free area shrinks to fit it, never below its minimum, and
// moves in from the right and the bottom; its frame counts.
TEST(ScreenFitTest, AWindowFitsTheAreaWithItsFrame)
{
    const QRect area(0, 0, 1067, 667);
    const QMargins frame(1, 30, 1, 1);
    const struct
    {
        QRect window;
        QRect expected;
    } cases[] = {
        {QRect(10, 90, 950, 650), QRect(10, 30, 950, 636)},   // too tall: shrinks, moves up
        {QRect(300, 60, 950, 560), QRect(116, 60, 950, 560)}, // moves in from the right
        {QRect(5, 40, 400, 300), QRect(5, 40, 528, 544)},     // never below the minimum
        {QRect(0, 0, 2000, 2000), QRect(1, 30, 1065, 636)},
    };
    for (const auto& each : cases)
        EXPECT_EQ(FittingGeometry(each.window, frame, QSize(528, 544), area), each.expected)
            << each.window.x() << "," << each.window.y();
}

// At any scale of the screen (the suite runs this at 1.25, 1.5 and 2 on a 1600 x 1000 screen)
// the main window lies wholly on it, status bar and scroll bar in sight; the minimap and the
// palette fill their frames; and the size saved is the size asked for, not a unit less at each
// start.
TEST_F(EditorTest, TheWindowFitsTheScreenAtAnyScale)
{
    Start();
    OpenLevel(2);
    const QRect screen = Window().screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(Window().frameGeometry()))
        << Window().frameGeometry().width() << "x" << Window().frameGeometry().height() << " at "
        << Window().y() << " on " << screen.width() << "x" << screen.height();
    const QWidget* statusBar = Window().statusBar();
    EXPECT_TRUE(screen.contains(QRect(statusBar->mapToGlobal(QPoint(0, 0)), statusBar->size())));
    EXPECT_EQ(Find<TImageView>("MiniMap")->size(), QSize(240, 60));
    LayerPagesSelect(0);
    Find<QRadioButton>("rbTileMode")->click();
    EXPECT_EQ(Find<TImageView>("BlockImage")->size(), QSize(256, 256));
    // Every control of the tile page can be scrolled into view whole, however short the page.
    auto* page = qobject_cast<QScrollArea*>(Find<QWidget>("LrPageBackground"));
    ASSERT_NE(page, nullptr);
    for (const char* name : {"rbTileMode", "rbPatternMode", "rbBlockMode", "cbAllLayers",
                             "tbBrushWidth", "tbBrushHeight"}) {
        QWidget* control = Find<QWidget>(name);
        const QPoint centre = control->mapTo(page->widget(), control->rect().center());
        page->ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1,
                            control->height() / 2 + 1);
        QApplication::processEvents();
        EXPECT_EQ(control->visibleRegion().boundingRect().size(), control->size()) << name;
    }

    // The size saved stays the size saved, start after start: 950 wide, and as tall as the
    // screen lets a 650 high window be.
    editor->Settings.SaveSettings(Window());
    editor.reset();
    const auto savedSize = [&] {
        const TIniFile saved(folder / "ZarboEditor.ini");
        return QSize(saved.ReadInteger("GUI", "MainWindow.Width", 0),
                     saved.ReadInteger("GUI", "MainWindow.Height", 0));
    };
    const QSize first = savedSize();
    EXPECT_EQ(first.width(), std::min(950, screen.width() - 2));
    EXPECT_LE(first.height(), 650);
    for (int start = 0; start < 3; ++start) {
        Start();
        editor->Settings.SaveSettings(Window());
        editor.reset();
        EXPECT_EQ(savedSize(), first) << "start " << start;
    }
}
