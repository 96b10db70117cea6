#include "cli/demo_game.h"
#include "gfx/bitmap_font.h"
#include "gfx/canvas.h"
#include "gfx/errors.h"
#include "gfx/image_file.h"
#include "gfx/png_stream.h"
#include "level/block_payload.h"
#include "render/block_image.h"
#include "support/temp_folder.h"
#include "ui/block_preset_dialog.h"
#include "ui/editor_fixture.h"
#include "ui/image_view.h"
#include "ui/level_props_dialog.h"
#include "ui/scripted_dialogs.h"
#include "ui/startup.h"
#include "ui/status_panel.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

TEST_F(EditorTest, StartsWithNoMapLoaded)
{
    Start();
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Zarbo Mirel Level Editor"));
    EXPECT_EQ(Panel(4), QStringLiteral("No map loaded"));
    EXPECT_EQ(Panel(2), QString()); // no tileset yet, and no placeholder in its place
    EXPECT_EQ(Panel(7), QStringLiteral("v1.0"));
    EXPECT_EQ(View().Columns(), 0);
    EXPECT_EQ(Canvas()->width(), 0);
    EXPECT_FALSE(Find<QScrollBar>("MapScrollH")->isVisible());
    EXPECT_EQ(Window().minimumSize(), QSize(528, 544));
    EXPECT_FALSE(Action("Undo1")->isEnabled());
    EXPECT_TRUE(Action("Copy1")->isEnabled());
    EXPECT_TRUE(Action("Selectnext1")->isEnabled());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(editor->SetDialog->LevelSelection_List->count(), 9);
}

TEST_F(EditorTest, StartsWithTheMapFileNamedOnTheCommandLine)
{
    const std::string path = ExportLevel4("first.zmm");
    Start({QString::fromStdString(path), QStringLiteral("ignored.zmm")});
    EXPECT_TRUE(Map().Loaded());
    EXPECT_EQ(Map().LevelIndex(), -1);
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Zarbo Mirel Level Editor - first.zmm"));
    EXPECT_EQ(Panel(4), QString::fromStdString(path));
    EXPECT_EQ(Panel(2), QStringLiteral("Caverns"));
    EXPECT_GT(View().Columns(), 0);
}

TEST_F(EditorTest, OpenAndScrollALevel)
{
    Start();
    OpenLevel(1);
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Zarbo Mirel Level Editor - Great Hall"));
    EXPECT_EQ(Panel(4), QStringLiteral("Great Hall"));
    EXPECT_EQ(Panel(3), QStringLiteral("240 x 60"));
    EXPECT_EQ(Panel(2), QStringLiteral("Castle"));
    EXPECT_TRUE(Panel(5).startsWith(QStringLiteral("Cry: 1  Heal: 1  Tre: ")));
    EXPECT_TRUE(Panel(6).startsWith(QStringLiteral("Points: ")));
    // 950 x 650: (642 - 308) / 32 columns and about (650 - menu - 50) / 32 rows.
    EXPECT_EQ(View().Columns(), (Window().centralWidget()->width() - 308) / 32);
    EXPECT_GT(View().Rows(), 10);
    EXPECT_EQ(Canvas()->width(), 32 * View().Columns());

    Find<QScrollBar>("MapScrollH")->setValue(10);
    EXPECT_EQ(View().ViewX(), 10);

    // The wheel over the upper part of the view scrolls down by two rows.
    const QPoint inside = Canvas()->mapToGlobal(QPoint(20, 20));
    QWheelEvent wheel(QPointF(20, 20), QPointF(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Canvas(), &wheel);
    EXPECT_EQ(View().ViewY(), 2);
    EXPECT_EQ(View().ViewX(), 10);
    QWheelEvent half(QPointF(20, 20), QPointF(inside), QPoint(), QPoint(0, -60), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Canvas(), &half); // a touchpad: half a notch does nothing
    EXPECT_EQ(View().ViewY(), 2);
    QApplication::sendEvent(Canvas(), &half);
    EXPECT_EQ(View().ViewY(), 4);

    QTest::mouseClick(Find<TImageView>("MiniMap"), Qt::LeftButton, {}, QPoint(120, 30));
    EXPECT_EQ(View().ViewX(), 120 - View().Columns() / 2);
    EXPECT_EQ(View().ViewY(), std::min(30 - View().Rows() / 2, 60 - int{View().Rows()}));

    // The view shows the level as the renderer draws it at that origin.
    TBitmap32 expected(View().Picture().Width(), View().Picture().Height());
    TRenderer().DrawMap(expected, LevelScene(Map(), &editor->Tileset),
                        {View().ViewX(), View().ViewY(), View().Columns(), View().Rows()},
                        View().Display());
    EXPECT_EQ(View().Picture(), expected);
}

TEST_F(EditorTest, SavingIntoASlotOfAnotherTilesetAsksFirst)
{
    Start();
    OpenLevel(0); // a Castle level
    const std::string before = folder.Read("ZARBO.DAT");

    // Another slot holds another level: the user is asked, naming it; No writes nothing.
    PickInSetDialog(4); // a Caverns slot
    dialogs.answers.push_back(TAnswer::No);
    Action("Savemapas1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Save map as"));
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(
        QStringLiteral("Level 4 \"Underground Lake\" is replaced by this level.")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(folder.Read("ZARBO.DAT") == before);

    dialogs.answers.push_back(TAnswer::Yes);
    dialogs.answers.push_back(TAnswer::No);
    PickInSetDialog(4);
    Action("Savemapas1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2].caption, QStringLiteral("Warning"));
    EXPECT_EQ(dialogs.messages[2].text,
              QStringLiteral(
                  "The current tileset (Castle) does not match with the tileset assigned "
                  "to level Underground Lake (Caverns).\rDo you want to save the map anyway?"));
    EXPECT_TRUE(folder.Read("ZARBO.DAT") == before);
    EXPECT_EQ(Map().LevelIndex(), 0);

    dialogs.answers.push_back(TAnswer::Yes);
    dialogs.answers.push_back(TAnswer::Yes);
    PickInSetDialog(4);
    Action("Savemapas1")->trigger();
    EXPECT_FALSE(folder.Read("ZARBO.DAT") == before);
    EXPECT_EQ(Map().LevelIndex(), 4);
    EXPECT_EQ(Window().windowTitle(),
              QStringLiteral("Zarbo Mirel Level Editor - Underground Lake"));
    EXPECT_EQ(Panel(4), QStringLiteral("Underground Lake"));

    // Into its own slot again: the tileset question only, no replace question.
    Action("Savemap1")->trigger();
    EXPECT_EQ(dialogs.messages.size(), 6u);
    EXPECT_EQ(dialogs.messages[5].caption, QStringLiteral("Warning"));
    EXPECT_EQ(dialogs.unexpected, 1);
}

TEST_F(EditorTest, ImportRefusesOtherFileTypesAndRoundTripsExports)
{
    Start();
    const std::string other = folder.Write("level.map", std::string(101562, '\0'));
    dialogs.fileNames.push_back(QString::fromStdString(other));
    Action("Importmap1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The Part's text first, then which file and what a map file is called.
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("Invalid file type: level.map is not a map file. Map files end in "
                             ".zmm."));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Load map error"));
    EXPECT_EQ(dialogs.fileDialogTitles.back(), QStringLiteral("Import map"));
    EXPECT_FALSE(Map().Loaded());

    // A .zmm file is imported whatever its first bytes; the status bar says when they are not
    // a map file's.
    const std::string unsigned_ = folder.Write("odd.zmm", std::string(101562, '\0'));
    dialogs.fileNames.push_back(QString::fromStdString(unsigned_));
    Action("Importmap1")->trigger();
    EXPECT_TRUE(Map().Loaded());
    EXPECT_TRUE(Window().statusBar()->currentMessage().startsWith(
        QStringLiteral("odd.zmm does not start as a map file")))
        << Window().statusBar()->currentMessage().toStdString();

    const QString exported = Export(7);
    EXPECT_EQ(dialogs.fileDialogTitles.back(), QStringLiteral("Export map"));
    EXPECT_EQ(dialogs.fileDialogSuffixes.back(), QStringLiteral("zmm"));
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Zarbo Mirel Level Editor - Old Oak")); // kept
    const TCellGrid cells = Map().Cells();
    OpenLevel(0);
    dialogs.fileNames.push_back(exported);
    Action("Importmap1")->trigger();
    EXPECT_EQ(Map().Cells(), cells);
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Zarbo Mirel Level Editor - export7.zmm"));
    EXPECT_EQ(Panel(2), QStringLiteral("Forest"));
    Action("Reopenmap1")->trigger(); // an imported map has no slot: nothing
    EXPECT_EQ(Map().Cells(), cells);
}

TEST_F(EditorTest, SaveMapImageWritesTheWholeLevel)
{
    Start();
    OpenLevel(2);
    const std::string path = folder / "level.bmp";
    dialogs.fileNames.push_back(QString::fromStdString(path));
    Action("Savemapimage1")->trigger();
    EXPECT_EQ(dialogs.fileDialogTitles.back(), QStringLiteral("Save map image"));
    EXPECT_EQ(dialogs.fileDialogFilters.back(),
              QStringLiteral("Image (*.bmp)|*.bmp|PNG image (*.png)|*.png"));
    const TBitmap32 picture = DecodeBmp(folder.Read("level.bmp"), path);
    EXPECT_EQ(picture.Width(), 7680);
    EXPECT_EQ(picture.Height(), 1920);
    // A name ending in .png gets a PNG of the same picture.
    dialogs.fileNames.push_back(QString::fromStdString(folder / "level.png"));
    Action("Savemapimage1")->trigger();
    EXPECT_TRUE(ReadPngFile(folder / "level.png") == picture);
}

TEST_F(EditorTest, ErrorsShowABoxAndKeepTheLevel)
{
    Start();
    OpenLevel(3);
    const TCellGrid cells = Map().Cells();
    std::filesystem::remove(folder / "ZARBO.DAT");
    PickInSetDialog(5);
    Action("Openmap1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, TMessageIcon::Error);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("ZARBO.DAT")));
    EXPECT_EQ(Map().Cells(), cells);
    EXPECT_EQ(Map().LevelIndex(), 3);
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Zarbo Mirel Level Editor - Crystal Caves"));
}

TEST_F(EditorTest, QuittingWithALevelLoadedAsks)
{
    Start();
    OpenLevel(0);
    dialogs.answers.push_back(TAnswer::No);
    EXPECT_FALSE(Window().close());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Do you really want to quit?"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("ZarboEditor"));
    EXPECT_EQ(dialogs.messages[0].icon, TMessageIcon::Question);
    EXPECT_FALSE(std::filesystem::exists(folder / "ZarboEditor.ini"));

    dialogs.answers.push_back(TAnswer::Yes);
    EXPECT_TRUE(Window().close());
    EXPECT_TRUE(std::filesystem::exists(folder / "ZarboEditor.ini"));
}

TEST_F(EditorTest, SetDialogChecksTheSizeAndShiftsTheMap)
{
    Start();
    OpenLevel(0);
    TSetDialog& set = *editor->SetDialog;

    dialogs.modalRuns.push_back([&](QDialog&) {
        EXPECT_EQ(set.windowTitle(), QStringLiteral("Set map size"));
        EXPECT_FALSE(set.SetMapSize_Width->isEnabled());
        set.SetMapSize_Width->setRange(239, 241); // only an odd size can be refused
        set.SetMapSize_Width->setValue(241);
        set.BtnOKClick();
        EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Map size must be even."));
        EXPECT_EQ(set.result(), 0); // still open
        set.BtnCancelClick();
        return set.result();
    });
    Action("Setmapsize1")->trigger();
    EXPECT_EQ(Map().Width(), 240);

    const TMapCell moved = Map().Cell(10, 20);
    dialogs.modalRuns.push_back([&](QDialog&) {
        EXPECT_EQ(set.windowTitle(), QStringLiteral("Shift map"));
        set.BtnOKClick(); // no direction yet: stays open, says nothing
        EXPECT_EQ(set.result(), 0);
        set.ShiftMap_RbRight->click();
        set.ShiftMap_NumTiles->setValue(3);
        set.BtnOKClick();
        return set.result();
    });
    Action("Shiftmap1")->trigger();
    EXPECT_EQ(set.ShiftDirection, TShiftDirection::Right);
    EXPECT_EQ(Map().Cell(13, 20), moved);
    EXPECT_EQ(Map().Cell(0, 20), EmptyCell);
    Action("Undo1")->trigger(); // a shift is an undo step like any other
    EXPECT_EQ(Map().Cell(10, 20), moved);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(EditorTest, HoverTracksTheCellAndShowsMessagesAndBrushes)
{
    Start();
    OpenLevel(0);
    View().CenterOn(8, 50);
    const int column = 8 - View().ViewX(), row = 50 - View().ViewY();
    const QPoint cellPixel(32 * column + 5, 32 * row + 5);
    QCursor::setPos(Canvas()->mapToGlobal(cellPixel)); // the pointer is over the view

    QTest::mouseMove(Canvas(), cellPixel);
    EXPECT_EQ(Panel(0), QStringLiteral("x: 8 y: 50"));
    EXPECT_EQ(State().HoverX, 8);
    EXPECT_TRUE(Canvas()->toolTip().isEmpty()); // messages show on the Objects page
    // The paint brush: a dotted frame in the background layer's colour.
    EXPECT_EQ(View().Picture().Pixel(32 * column, 32 * row), RGBPixel(0xC0, 0x20, 0xC0));

    LayerPages()->setCurrentIndex(3);
    QCursor::setPos(Window().mapToGlobal(QPoint(Window().width() - 5, 5)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Canvas(), &leave); // the pointer went elsewhere: the hover cell goes
    EXPECT_EQ(State().HoverX, 240);
    EXPECT_TRUE(Panel(0).isEmpty());
    QCursor::setPos(Canvas()->mapToGlobal(cellPixel));
    QTest::mouseMove(Canvas(), cellPixel);
    EXPECT_TRUE(Canvas()->toolTip().startsWith(QStringLiteral("Welcome to Castle Gate!")));
}

TEST_F(EditorTest, RightButtonDragScrollsInBlockMode)
{
    Start();
    OpenLevel(0);
    Find<QScrollBar>("MapScrollH")->setValue(20);
    Find<QRadioButton>("rbBlockMode")->click();
    MoveOverMap(QPoint(32 * 5 + 1, 40), Qt::NoButton);
    MoveOverMap(QPoint(32 * 3 + 1, 40), Qt::RightButton);
    EXPECT_EQ(View().ViewX(), 22); // the grabbed cell stays under the pointer
}

// Real events with the pointer over the view: the scroll re-tracks the hover cell while the
// button is still down, which must not be taken for a drag.
TEST_F(EditorTest, RightButtonDragWithThePointerOverTheView)
{
    Start();
    OpenLevel(0);
    Find<QRadioButton>("rbBlockMode")->click();
    const struct
    {
        const char* what;
        int viewX, viewY;
        QPoint from, to; // view cells
        int expectedX, expectedY;
    } drags[] = {{"three cells left", 85, 20, {6, 3}, {3, 3}, 88, 20},
                 {"two rows up", 100, 20, {6, 5}, {6, 3}, 100, 22}};
    for (const auto& each : drags) {
        SCOPED_TRACE(each.what);
        Find<QScrollBar>("MapScrollH")->setValue(each.viewX);
        Find<QScrollBar>("MapScrollV")->setValue(each.viewY);
        ASSERT_EQ(View().ViewX(), each.viewX);
        ASSERT_EQ(View().ViewY(), each.viewY);
        auto pixel = [](QPoint cell) { return QPoint(32 * cell.x() + 9, 32 * cell.y() + 9); };
        QCursor::setPos(Canvas()->mapToGlobal(pixel(each.from)));
        QTest::mouseMove(Canvas(), pixel(each.from));
        QTest::mousePress(Canvas(), Qt::RightButton, {}, pixel(each.from));
        QCursor::setPos(Canvas()->mapToGlobal(pixel(each.to)));
        QTest::mouseMove(Canvas(), pixel(each.to));
        QTest::mouseRelease(Canvas(), Qt::RightButton, {}, pixel(each.to));
        EXPECT_EQ(View().ViewX(), each.expectedX);
        EXPECT_EQ(View().ViewY(), each.expectedY);
    }
}

TEST_F(EditorTest, DroppedFilesImportTheFirstOnly)
{
    Start();
    const QString first = Export(6);
    const QString second = Export(1);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window(), &enter);
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window(), &drop);
    EXPECT_EQ(Panel(4), first);
    EXPECT_EQ(Map().LevelIndex(), -1);
}

// File and number errors are the user's to fix; anything else is a fault of ours, reported as
// such, and the editor keeps its level.
TEST_F(EditorTest, TheGuardTellsUserErrorsFromInternalOnes)
{
    Start();
    OpenLevel(0);
    const TCommandGuard guard(dialogs, &Window()); // the window's own guard
    guard.Run([] { throw EInOutError("/games/ZARBO.DAT", "Cannot open", "Permission denied"); });
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.back().caption, QStringLiteral("ZarboEditor"));

    guard.Run([] { throw std::out_of_range("no such level section"); });
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages.back().caption, QStringLiteral("Internal error"));
    EXPECT_TRUE(dialogs.messages.back().text.contains(QStringLiteral("no such level section")));
    EXPECT_TRUE(Map().Loaded());
    EXPECT_EQ(Map().LevelIndex(), 0);
}

// Every panel shows its text whole where there is room, and none draws over another even at the
// window's smallest width. A path typed on the command line shows as the full path.
TEST_F(EditorTest, StatusPanelsFitTheirTextsAndNeverOverlap)
{
    const std::string path = ExportLevel4("first.zmm");
    const QString before = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(folder.Path()));
    Start({QStringLiteral("first.zmm")});
    QDir::setCurrent(before);
    EXPECT_EQ(Panel(4), QString::fromStdString(path));

    auto& tilesetPanel = *Find<TStatusPanel>("StatusPanel2");
    EXPECT_LE(tilesetPanel.TextWidth(), tilesetPanel.width()) << tilesetPanel.text().toStdString();
    for (int width : {950, 528}) {
        SCOPED_TRACE(width);
        Window().resize(width, 600);
        QApplication::processEvents();
        SaveLook(Window(), QStringLiteral("window-%1").arg(width));
        int right = 0;
        for (const TStatusPanel* panel : Window().statusBar()->findChildren<TStatusPanel*>()) {
            if (!panel->isVisible())
                continue; // a panel that gave way
            EXPECT_GE(panel->x(), right) << panel->objectName().toStdString();
            right = panel->geometry().right() + 1;
        }
        EXPECT_LE(right, Window().statusBar()->width());
    }
    // At the smallest width, the pointer over the map, every level's name still reads whole;
    // the counts and the rest give way first, and the tileset and the points stay in sight.
    Window().resize(Window().minimumSize());
    auto* cursor = Find<TStatusPanel>(QStringLiteral("StatusPanel%1").arg(StatusPanel::Cursor));
    for (int level = 0; level < editor->Archive.LevelCount(); ++level) {
        OpenLevel(level);
        cursor->setText(QStringLiteral("x: 239 y: 59"));
        Window().statusBar()->showMessage(QStringLiteral("A message"), 1);
        ASSERT_TRUE(WaitUntil([&] { return Window().statusBar()->currentMessage().isEmpty(); }));
        QApplication::processEvents();
        const auto* name =
            Find<TStatusPanel>(QStringLiteral("StatusPanel%1").arg(StatusPanel::Source));
        EXPECT_LE(name->TextWidth(), name->width()) << name->text().toStdString();
        for (const std::size_t panel :
             {StatusPanel::Tileset, StatusPanel::Source, StatusPanel::Points, StatusPanel::Cursor})
            EXPECT_TRUE(Find<TStatusPanel>(QStringLiteral("StatusPanel%1").arg(panel))->isVisible())
                << panel;
        // What gave way stays away after the message.
        EXPECT_FALSE(Find<TStatusPanel>(QStringLiteral("StatusPanel%1").arg(StatusPanel::Version))
                         ->isVisible());
    }
}

// In the smallest window every control of every object page can be brought into view whole.
TEST_F(EditorTest, EveryObjectPageControlIsReachableInTheSmallestWindow)
{
    Start();
    OpenLevel(2);
    Window().resize(Window().minimumSize());
    QApplication::processEvents();
    LayerPagesSelect(ObjectPage);
    for (int page = 0; page < ObjectPageCount; ++page) {
        ObjectPages()->setCurrentIndex(page);
        QApplication::processEvents();
        QWidget* shown = ObjectPages()->currentWidget();
        for (QWidget* control : shown->findChildren<QWidget*>()) {
            const bool operable = qobject_cast<QAbstractButton*>(control) ||
                                  qobject_cast<QAbstractItemView*>(control) ||
                                  qobject_cast<QComboBox*>(control) ||
                                  qobject_cast<QPlainTextEdit*>(control);
            if (!operable || !control->isVisibleTo(shown))
                continue;
            // Scrolled to it as far as it goes: a main list taller than the page shows a page of
            // rows.
            auto* scroller = qobject_cast<QScrollArea*>(shown);
            QSize seen = control->size();
            if (scroller) {
                const QPoint centre = control->mapTo(scroller->widget(), control->rect().center());
                scroller->ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1,
                                        control->height() / 2 + 1);
                seen = seen.boundedTo(scroller->viewport()->size());
            }
            QApplication::processEvents();
            EXPECT_EQ(control->visibleRegion().boundingRect().size(), seen)
                << page << " " << control->objectName().toStdString();
        }
        SaveLook(Window(), QStringLiteral("object-page-small-%1").arg(page));
    }
}

// The set dialog shows every name whole, in the main window's face, and no label runs under a
// control.
TEST_F(EditorTest, SetDialogNamesAndLabelsAreReadable)
{
    Start();
    OpenLevel(0);
    TSetDialog& set = *editor->SetDialog;
    EXPECT_EQ(set.font(), Window().font());
    for (QListWidget* list : {set.LevelSelection_List, set.TilesetSelection_List})
        for (int i = 0; i < list->count(); ++i) {
            const QString name = list->item(i)->text();
            EXPECT_LE(list->fontMetrics().horizontalAdvance(name), list->gridSize().width())
                << name.toStdString();
            EXPECT_EQ(list->item(i)->toolTip(), name);
        }

    auto noLabelUnderAControl = [&](QWidget& panel) {
        for (const QLabel* label : panel.findChildren<QLabel*>()) {
            const QRect text(label->pos(),
                             QSize(label->fontMetrics().horizontalAdvance(label->text()),
                                   label->fontMetrics().height()));
            for (const QWidget* control : panel.findChildren<QWidget*>()) {
                if (control == label || qobject_cast<const QLabel*>(control) ||
                    control->parentWidget() != &panel)
                    continue;
                EXPECT_FALSE(text.intersects(control->geometry()))
                    << label->text().toStdString() << " under "
                    << control->objectName().toStdString();
            }
        }
    };
    for (TSetDialog::TMode mode : {TSetDialog::TMode::MapSize, TSetDialog::TMode::Shift,
                                   TSetDialog::TMode::Level, TSetDialog::TMode::Tileset}) {
        dialogs.modalRuns.push_back([&, mode](QDialog&) {
            set.show();
            QApplication::processEvents();
            SaveLook(set, QStringLiteral("set-dialog-%1").arg(static_cast<int>(mode)));
            noLabelUnderAControl(*set.SetMapSize_Menu);
            noLabelUnderAControl(*set.ShiftMap_Menu);
            set.BtnCancelClick();
            return set.result();
        });
        set.Execute(mode);
    }
}

// Size and shift need a level: with none loaded they open nothing and change nothing.
TEST_F(EditorTest, MapCommandsWithNoLevelDoNothing)
{
    Start();
    Action("Setmapsize1")->trigger();
    Action("Shiftmap1")->trigger();
    EXPECT_EQ(dialogs.unexpected, 0);
    EXPECT_EQ(Panel(3), QString());
    EXPECT_EQ(Panel(4), QStringLiteral("No map loaded"));
    EXPECT_FALSE(Map().Loaded());
}

// A pressed display toggle looks pressed: its face differs clearly from a released one.
TEST_F(EditorTest, DisplayTogglesShowTheirStateAtAGlance)
{
    Start();
    SaveLook(*Find<QWidget>("EditorMenu"), QStringLiteral("toggles"));
    const QImage down = Find<QToolButton>("sbBackgroundLayer")->grab().toImage();
    const QImage up = Find<QToolButton>("sbShowGrid")->grab().toImage();
    const QColor downFace = down.pixelColor(4, down.height() / 2);
    const QColor upFace = up.pixelColor(4, up.height() / 2);
    const int difference = std::abs(downFace.lightness() - upFace.lightness()) +
                           std::abs(downFace.hue() - upFace.hue()) / 4;
    EXPECT_GT(difference, 40) << downFace.name().toStdString() << " against "
                              << upFace.name().toStdString();
}

// --- what the user paints with ------------------------------------------------------------------

TEST_F(EditorTest, PickingATileFromThePaletteMakesItCurrentAndFramesIt)
{
    Start();
    OpenLevel(0);
    Action("Usepredefinedtiles1")->trigger(); // the whole tileset
    QTest::mouseClick(Find<TImageView>("BlockImage"), Qt::LeftButton, {},
                      QPoint(16 * 3 + 5, 16 * 2 + 5));
    EXPECT_EQ(State().CurrentTile, 35);
    const TBitmap32& palette = (*Find<TImageView>("BlockImage")->Bitmap());
    EXPECT_EQ(palette.Pixel(48, 32), PaletteFrame);
    EXPECT_EQ(palette.Pixel(48 + 15, 32 + 8), PaletteFrame);
    EXPECT_EQ(palette.Pixel(50, 34), editor->Tileset.Image.Pixel(15 * 16 + 2, 16 + 2)); // tile 35
    EXPECT_NE(palette.Pixel(16, 16), PaletteFrame);
    SaveLook(*Find<TImageView>("BlockImage"), QStringLiteral("palette"));

    // The last, empty row of the palette still names tiles 240 to 255.
    QTest::mouseClick(Find<TImageView>("BlockImage"), Qt::LeftButton, {},
                      QPoint(16 * 15 + 1, 16 * 15 + 1));
    EXPECT_EQ(State().CurrentTile, 255);
    Key(Qt::Key_Right, Qt::ShiftModifier); // one tile on, wrapping to 0
    EXPECT_EQ(State().CurrentTile, 0);
}

// Unchecked, the palette keeps the predefined tile picked last; checked again, the group's
// selected predefined tile is current once more.
TEST_F(EditorTest, UsePredefinedTilesSwitchesThePaletteAndKeepsTheTile)
{
    Start();
    OpenLevel(0);
    ASSERT_TRUE(Action("Usepredefinedtiles1")->isChecked());
    QTest::mouseClick(Find<TImageView>("BlockImage"), Qt::LeftButton, {}, QPoint(32 * 5 + 3, 3));
    const std::uint8_t predefined = editor->Tileset.PredefinedTiles[0][5];
    EXPECT_EQ(State().PredefinedIndex[0], 5);
    EXPECT_EQ(State().CurrentTile, predefined);
    EXPECT_EQ((*Find<TImageView>("BlockImage")->Bitmap()).Pixel(32 * 5, 0), PaletteFrame);

    Action("Usepredefinedtiles1")->trigger();
    EXPECT_EQ(State().CurrentTile, predefined);
    QTest::mouseClick(Find<TImageView>("BlockImage"), Qt::LeftButton, {}, QPoint(16 * 7 + 1, 1));
    EXPECT_EQ(State().CurrentTile, 7);

    Action("Usepredefinedtiles1")->trigger();
    EXPECT_EQ(State().CurrentTile, predefined);
    Key(Qt::Key_Up, Qt::ShiftModifier); // 5 - 8, taken modulo 64
    EXPECT_EQ(State().PredefinedIndex[0], 61);
}

// A preset is saved from the current pattern into the tileset's file and shown in its square;
// a key picks it; a right click deletes it after asking.
TEST_F(EditorTest, PatternPresetsAreSavedPickedByKeyAndDeleted)
{
    Start();
    OpenLevel(0);
    Find<QRadioButton>("rbPatternMode")->click();
    const auto& presets = editor->Tileset.Presets(TPresetKind::Pattern, TPresetGroup::Background);
    const int count = editor->Tileset.PresetCount(TPresetKind::Pattern, TPresetGroup::Background);
    ASSERT_EQ(count, 2);                                // the demo tileset's own
    EXPECT_EQ(Map().Pattern().Width, presets[0].Width); // slot 0 selected at start

    TPattern mine{};
    mine.Width = 3;
    mine.Height = 1;
    mine.Tiles[0][0] = 1;
    mine.Tiles[1][0] = 2;
    mine.Tiles[2][0] = 3;
    Map().SetPattern(mine);
    Find<QPushButton>("btnSavePreset")->click();
    EXPECT_EQ(State().PresetIndex[0][0], count);
    EXPECT_EQ(presets[static_cast<std::size_t>(count)].Width, 3);

    TBlockPresetDialog& window = *editor->PresetDialog;
    Key(Qt::Key_Space);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Preset selection - Patterns_Background"));
    // The 3 x 1 preset in square 2: 32-pixel tiles centred, so tile 2 at 16 + 32 from the left.
    const TBitmap32& squares = window.PresetBitmap;
    EXPECT_EQ(squares.Pixel(128 * count + 16 + 32 + 4, 48 + 4),
              editor->Tileset.Image.Pixel(2 * 16 + 2, 2));
    EXPECT_EQ(squares.Pixel(128 * (count + 1) + 64, 64), RenderColours::ButtonFace);
    SaveLook(window, QStringLiteral("preset-window"));

    Map().SetPattern(TPattern{});
    Key(Qt::Key_3);
    EXPECT_EQ(Map().Pattern().Width, 3);
    EXPECT_EQ(Map().Pattern().Tiles[2][0], 3);

    editor->Tileset.SavePresets();
    EXPECT_NE(folder.Read("tilesets/Castle.ini").find("3=3.1.1.2.3"), std::string::npos);

    dialogs.answers.push_back(TAnswer::Yes);
    window.show();
    window.BlockPresetImageMouseDown(QPoint(128 * count + 5, 5), Qt::RightButton);
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Do you want to delete this preset?"));
    EXPECT_EQ(editor->Tileset.PresetCount(TPresetKind::Pattern, TPresetGroup::Background), count);
    EXPECT_EQ(squares.Pixel(128 * count + 64, 64), RenderColours::ButtonFace);
}

TEST_F(EditorTest, BlockPreviewAndItsTexts)
{
    Start();
    OpenLevel(0);
    LayerPagesSelect(1);
    Find<QRadioButton>("rbBlockMode")->click();
    // Foreground block preset 2 is 3 x 2 water: drawn centred by the renderer.
    Key(Qt::Key_2);
    ASSERT_EQ(State().Block->Width, 3);
    EXPECT_EQ(State().Block->Cells[0][0].Hidden, State().Block->Cells[0][0].Foreground);
    SaveLook(*Find<TImageView>("BlockImage"), QStringLiteral("block-preview"));
    const TBitmap32& preview = (*Find<TImageView>("BlockImage")->Bitmap());
    EXPECT_NE(preview.Pixel(128 - 48 + 4, 128 - 32 + 4), RenderColours::ButtonFace);
    EXPECT_EQ(preview.Pixel(128 - 48 - 4, 128), RenderColours::ButtonFace);

    Key(Qt::Key_9); // no preset there: an empty block
    EXPECT_EQ(State().Block->Width, 0);
    TBitmap32 expected(256, 256, RenderColours::ButtonFace);
    TCanvas(expected).TextOut((256 - BitmapFont::TextWidth(EmptyBlockText)) / 2, 122,
                              EmptyBlockText, BlackPixel);
    EXPECT_EQ(preview, expected);
}

TEST_F(EditorTest, TilesetMenuChangesTheDrawingNotTheLevel)
{
    Start();
    OpenLevel(0);
    const TCellGrid cells = Map().Cells();
    const std::string image = folder / "custom.bmp";
    SaveImageFile(editor->Tileset.Image, image);

    dialogs.fileNames.push_back(QString()); // cancelled
    Action("Loadcustomimage1")->trigger();
    EXPECT_EQ(editor->Tileset.TilesetIndex, 0);
    EXPECT_EQ(Panel(2), QStringLiteral("Castle"));

    dialogs.fileNames.push_back(QString::fromStdString(image));
    Action("Loadcustomimage1")->trigger();
    EXPECT_EQ(dialogs.fileDialogTitles.back(), QStringLiteral("Load Tileset image"));
    EXPECT_EQ(editor->Tileset.TilesetIndex, -1);
    EXPECT_EQ(Panel(2), QStringLiteral("Custom image"));
    Action("Selectnext1")->trigger();
    EXPECT_EQ(editor->Tileset.TilesetIndex, 0);

    PickInSetDialog(1);
    Action("Selecttileset1")->trigger();
    EXPECT_EQ(editor->Tileset.TilesetIndex, 1);
    EXPECT_EQ(Map().Cells(), cells);
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(EditorTest, UndoAndRedoItemsFollowTheModel)
{
    Start();
    OpenLevel(0);
    EXPECT_FALSE(Action("Undo1")->isEnabled());
    Map().PaintArea(3, 3, 1, 1, TLayer::Background, 7);
    EXPECT_TRUE(Action("Undo1")->isEnabled());
    EXPECT_FALSE(Action("Redo1")->isEnabled());
    Action("Undo1")->trigger();
    EXPECT_FALSE(Action("Undo1")->isEnabled());
    EXPECT_TRUE(Action("Redo1")->isEnabled());
    Action("Redo1")->trigger();
    EXPECT_EQ(Map().Cell(3, 3).Background, 7);
    EXPECT_TRUE(Action("Undo1")->isEnabled());
}

// Copy puts the whole block on the clipboard in our format; paste takes it from there into
// block mode on the block's own page; anything of another size is refused without harm.
TEST_F(EditorTest, BlocksTravelThroughTheClipboard)
{
    Start();
    OpenLevel(2);
    Find<QRadioButton>("rbBlockMode")->click();
    auto block = std::make_unique<TBlock>();
    Map().CopyBlock(10, 20, 6, 4, TLayer::Foreground, false, *block);
    *State().Block = *block;
    Action("Copy1")->trigger();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    const QString format =
        QStringLiteral("application/x-qt-windows-mime;value=\"ZarboEditorBlock\"");
    ASSERT_TRUE(mime && mime->hasFormat(format));
    const QByteArray payload = mime->data(format);
    ASSERT_EQ(payload.size(), 86408);

    // Another level model takes the decoded block byte for byte.
    auto decoded = std::make_unique<TBlock>();
    ASSERT_TRUE(DecodeBlockPayload(payload.constData(), 86408, *decoded));
    EXPECT_EQ(std::memcmp(decoded.get(), block.get(), sizeof(TBlock)), 0);
    TMap other;
    other.ClearLevel();
    other.PasteBlock(100, 30, TLayer::Foreground, false, *decoded);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(other.Cell(100 + x, 30 + y).Foreground,
                      Map().Cell(10 + x, 20 + y).Foreground);

    // Pasted from tile mode on the background page: block mode on the foreground page.
    Find<QRadioButton>("rbTileMode")->click();
    LayerPagesSelect(0);
    *State().Block = TBlock{};
    Action("Paste1")->trigger();
    EXPECT_TRUE(Find<QRadioButton>("rbBlockMode")->isChecked());
    EXPECT_EQ(LayerPages()->currentIndex(), 1);
    EXPECT_EQ(std::memcmp(State().Block.get(), block.get(), sizeof(TBlock)), 0);

    for (const QByteArray& foreign : {payload.left(100), QByteArray()}) {
        auto* shortData = new QMimeData;
        shortData->setData(format, foreign);
        QGuiApplication::clipboard()->setMimeData(shortData);
        State().Block->Width = 2;
        Action("Paste1")->trigger();
        EXPECT_EQ(State().Block->Width, 2);
    }
}

// --- level properties and help -------------------------------------------------------------------

// F7 shows the dialog without blocking the window; every change is in the level at once and an
// export carries it; loading another level refreshes every control and writes nothing back.
TEST_F(EditorTest, LevelPropertiesChangeTheLevelAtOnce)
{
    Start();
    OpenLevel(1);
    TLevelPropertiesDialog& props = *editor->LevelPropertiesDialog;
    Action("Levelproperties1")->trigger();
    EXPECT_TRUE(props.isVisible());
    EXPECT_FALSE(props.isModal());
    EXPECT_EQ(props.windowTitle(), QStringLiteral("Level properties - Great Hall"));
    SaveLook(props, QStringLiteral("level-properties"));

    props.seLevelMonsterShootDelay->setValue(1234);
    EXPECT_EQ(Map().Records().Header.MonsterShootDelay, 1234);
    props.seLevelMonsterShootDelay->setValue(70000); // beyond the range: clamped, never wrapped
    EXPECT_EQ(Map().Records().Header.MonsterShootDelay, 65535);

    props.imgTileClick(2);
    EXPECT_TRUE(props.pnTilesetImage->isVisible());
    props.imgTilesetImageMouseDown(QPoint(16 * 3 + 2, 16 * 2 + 2)); // tile 43
    EXPECT_EQ(Map().Records().Properties.SwitchUpTile, 43);
    EXPECT_FALSE(props.pnTilesetImage->isVisible());

    props.lstAnimationList->setCurrentRow(12);
    props.seAnimFirstIndex->setValue(10);
    props.seAnimLastIndex->setValue(13);
    props.rbAnimTypeRandom->click();
    EXPECT_EQ(props.lstAnimationList->item(12)->text(), QStringLiteral("Entry 12 (4 R)"));
    props.seAnimFirstIndex->setValue(20); // the range moves and keeps its length
    const TAnimation& entry = Map().Records().Properties.Animations[12];
    EXPECT_EQ(entry.FirstTile, 20);
    EXPECT_EQ(entry.LastTile, 23);
    EXPECT_EQ(entry.AnimType, 2);
    props.seAnimLastIndex->setValue(5); // below the first: one tile long
    EXPECT_EQ(Map().Records().Properties.Animations[12].LastTile, 20);
    EXPECT_EQ(props.lstAnimationList->item(12)->text(), QStringLiteral("Entry 12"));

    props.lstMonsterList->setCurrentRow(5);
    props.btnClearMonsterClick();
    EXPECT_EQ(props.lstMonsterList->item(5)->text(), QStringLiteral("5 - (unused)"));
    props.seMonsterHealth->setValue(33); // a type not in use keeps its text and its sprite set
    EXPECT_EQ(Map().Records().MonsterTypes[5].SpriteSet, 65535);
    EXPECT_EQ(Map().Records().MonsterTypes[5].Health, 33);
    EXPECT_EQ(props.lstMonsterList->item(5)->text(), QStringLiteral("5 - (unused)"));
    props.cbxMonsterSpriteSet->setCurrentIndex(2);
    props.cbMonsterWobblyProjectiles->click();
    EXPECT_EQ(Map().Records().MonsterTypes[5].SpriteSet, 2);
    EXPECT_EQ(Map().Records().MonsterTypes[5].WobblyProjectiles, 1);
    EXPECT_EQ(props.lstMonsterList->item(5)->text().left(4), QStringLiteral("5 - "));

    // The export carries every change, byte for byte where the records lie in the file.
    const QString path = QString::fromStdString(folder / "props.zmm");
    ExportTo(path);
    const std::string file = folder.Read("props.zmm");
    TLevelRecords records{};
    std::memcpy(&records, file.data() + 4, sizeof records);
    EXPECT_EQ(std::memcmp(&records, &Map().Records(), sizeof records), 0);
    EXPECT_EQ(records.Header.MonsterShootDelay, 65535);
    EXPECT_EQ(records.Properties.SwitchUpTile, 43);

    // Another level: every control shows it, and showing it wrote nothing.
    const TLevelRecords before = [&] {
        TMap probe;
        probe.LoadFromArchive(3, editor->Archive);
        return probe.Records();
    }();
    dialogs.answers.push_back(TAnswer::Discard); // the changes above are not saved
    OpenLevel(3);
    EXPECT_EQ(std::memcmp(&Map().Records(), &before, sizeof before), 0);
    EXPECT_EQ(props.seLevelMonsterShootDelay->value(), before.Header.MonsterShootDelay);
    EXPECT_EQ(props.lstAnimationList->currentRow(), 0);
    EXPECT_EQ(props.lstMonsterList->count(), 10);
    EXPECT_EQ(props.windowTitle(), QStringLiteral("Level properties - ") +
                                       QString::fromStdString(editor->Archive.Levels[3].Name));

    // The caption follows a save into another slot.
    PickInSetDialog(5);
    dialogs.answers.push_back(TAnswer::Yes);
    Action("Savemapas1")->trigger();
    EXPECT_EQ(props.windowTitle(), QStringLiteral("Level properties - ") +
                                       QString::fromStdString(editor->Archive.Levels[5].Name));
}

TEST_F(EditorTest, HelpTextsAreTheEditorsOwnDocumentation)
{
    Start();
    Action("KeyShortcuts1")->trigger();
    Action("Mouseactions1")->trigger();
    Action("About1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 3u);
    const QStringList keys = dialogs.messages[0].text.split(u'\r');
    ASSERT_EQ(keys.size(), 42);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Key Shortcuts"));
    EXPECT_EQ(keys[0], QStringLiteral("Space = Open preset window"));
    EXPECT_EQ(keys[7], QString());
    // The keys of the menus and the pages the editor added are listed too.
    for (const char* added :
         {"Ctrl + L = Show connections", "F9 = Check level",
          "F12 = History of changes (any step one click away)",
          "Shift + F8 = Test from the cell under the pointer", "Ctrl + 9 = Fit the whole level",
          "N / Shift + N = Next/previous change while comparing; Escape ends it"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(added))) << added;
    EXPECT_EQ(keys.back(), QStringLiteral("0 - 9, A - Z = Select block/pattern preset"));
    EXPECT_EQ(dialogs.messages[1].caption, QStringLiteral("Mouse Actions"));
    const QStringList mouse = dialogs.messages[1].text.split(u'\r');
    ASSERT_EQ(mouse.size(), 35);
    EXPECT_EQ(mouse[4], QStringLiteral("Double click = Fill area (\"Bucket\")"));
    EXPECT_EQ(mouse[33], QStringLiteral("Hold right button while selecting to scroll map."));
    EXPECT_EQ(mouse[34], QStringLiteral("Ctrl + Wheel = Zoom about the cell under the pointer"));
    // The About box as its Part gives it: the application's title, no icon.
    EXPECT_EQ(dialogs.messages[2].caption, QStringLiteral("ZarboEditor"));
    EXPECT_EQ(dialogs.messages[2].icon, TMessageIcon::None);
    const QStringList about = dialogs.messages[2].text.split(u'\r');
    ASSERT_EQ(about.size(), 14);
    EXPECT_EQ(about[0], QStringLiteral("Zarbo Mirel Level Editor"));
    EXPECT_EQ(about[3], QStringLiteral("Version 1.0"));
    EXPECT_EQ(about[5], QStringLiteral("Game version: ") +
                            QString::fromStdString(editor->Archive.VersionName));
    EXPECT_FALSE(editor->Archive.VersionName.empty());
    // Where the editor keeps its files: this test's folder, beside the program.
    EXPECT_EQ(about[13], QStringLiteral("Portable: settings and data beside the program in ") +
                             QString::fromStdString(folder.Path()));
}

// --- the Objects page ----------------------------------------------------------------------------

TEST_F(EditorTest, ObjectButtonsSetTheModeOneAtATime)
{
    Start();
    OpenLevel(2);
    EXPECT_EQ(State().ObjectMode, 0);
    EXPECT_EQ(Find<QLabel>("lbActiveObjectMode")->text(), QStringLiteral("Ruby (100 points)"));
    LayerPagesSelect(ObjectPage);
    SaveLook(*LayerPages(), QStringLiteral("objects-page"));
    const struct
    {
        QToolButton* button;
        int mode;
        const char* label;
    } cases[] = {
        {ItemButton(11), 11, "Gold Key"},
        {Find<QToolButton>("sbStartPosition"), ObjectModes::StartPosition, "Start Position"},
        {Find<QToolButton>("sbMonsterMonster"), ObjectModes::Monster, "Monster"},
        {Find<QToolButton>("sbMonsterTrigger"), ObjectModes::MonsterTrigger, "Monster trigger"},
        {Find<QToolButton>("sbTeleportStart"), ObjectModes::TeleportStart, "Teleport start"},
        {Find<QToolButton>("sbTeleportTarget"), ObjectModes::TeleportTarget, "Teleport target"},
        {Find<QToolButton>("sbSwitchDown"), ObjectModes::SwitchDown, "Switch (down)"},
        {Find<QToolButton>("sbSwitchUp"), ObjectModes::SwitchUp, "Switch (up)"},
        {Find<QToolButton>("sbSwitchTarget"), ObjectModes::SwitchTargetArea, "Switch target area"},
        {Find<QToolButton>("sbInsertTrigger"), ObjectModes::InsertWallTrigger,
         "Insert wall trigger"},
        {Find<QToolButton>("sbInsertTarget"), ObjectModes::InsertWallTargetArea,
         "Insert wall target"},
        {Find<QToolButton>("sbRemoveTrigger"), ObjectModes::RemoveWallTrigger,
         "Remove wall trigger"},
        {Find<QToolButton>("sbRemoveTarget"), ObjectModes::RemoveWallTargetArea,
         "Remove wall target"},
        {Find<QToolButton>("sbMessagePosition"), ObjectModes::Message, "Place message"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.label);
        each.button->click();
        EXPECT_EQ(State().ObjectMode, each.mode);
        EXPECT_EQ(Find<QLabel>("lbActiveObjectMode")->text(), QString::fromLatin1(each.label));
        int down = 0;
        for (const QToolButton* button :
             Find<QWidget>("LrPageObject")->findChildren<QToolButton*>())
            down += button->isChecked() && !button->objectName().startsWith(u"tab"); // not pages
        EXPECT_EQ(down, 1);
        each.button->click(); // clicking the pressed button keeps it pressed
        EXPECT_TRUE(each.button->isChecked());
    }
    ObjectPages()->setCurrentIndex(1); // a page change presses its default button
    EXPECT_EQ(State().ObjectMode, ObjectModes::TeleportStart);
}

// The lists show the demo level's objects; a double click centres the view on one; the switch
// state, the message text and clearing a target area change the level.
TEST_F(EditorTest, ObjectListsShowAndEditTheLevelsTables)
{
    Start();
    OpenLevel(2);
    LayerPagesSelect(ObjectPage);
    const TLevelRecords& records = Map().Records();

    ObjectPages()->setCurrentIndex(1);
    int teleport = -1;
    for (int t = 0; t < 10 && teleport < 0; ++t)
        if (records.Teleports[static_cast<std::size_t>(t)].StartPos != 0)
            teleport = t;
    ASSERT_GE(teleport, 0) << "the demo level has a teleport";
    EXPECT_EQ(Find<QListWidget>("lstTeleportList")->count(), 10);
    EXPECT_EQ(Find<QListWidget>("lstTeleportList")->item(teleport)->text(),
              QStringLiteral("Teleport %1 (*)").arg(teleport));
    Find<QListWidget>("lstTeleportList")->setCurrentRow(teleport);
    const int start = records.Teleports[static_cast<std::size_t>(teleport)].StartPos;
    QTest::mouseDClick(Find<QLabel>("lbTeleportStartPos"), Qt::LeftButton);
    EXPECT_EQ(View().ViewX(),
              std::clamp(start % 240 - View().Columns() / 2, 0, 240 - int{View().Columns()}));

    ObjectPages()->setCurrentIndex(2);
    int group = -1;
    for (int g = 0; g < 23 && group < 0; ++g)
        if (records.SwitchGroups[static_cast<std::size_t>(g)].SwitchPos[0] != 65535)
            group = g;
    ASSERT_GE(group, 0) << "the demo level has a switch";
    Find<QListWidget>("lstSwitchGroupList")->setCurrentRow(group);
    ASSERT_GE(Find<QListWidget>("clbSwitchList")->count(), 1);
    EXPECT_TRUE(
        Find<QListWidget>("clbSwitchList")->item(0)->text().startsWith(QStringLiteral("S 0 (")));
    const bool ticked = Find<QListWidget>("clbSwitchList")->item(0)->checkState() == Qt::Checked;
    Find<QListWidget>("clbSwitchList")
        ->item(0)
        ->setCheckState(ticked ? Qt::Unchecked : Qt::Checked);
    EXPECT_EQ(records.SwitchGroups[static_cast<std::size_t>(group)].SwitchState[0],
              ticked ? records.Properties.SwitchDownTile : records.Properties.SwitchUpTile);

    const TSwitchGroup before = records.SwitchGroups[static_cast<std::size_t>(group)];
    ASSERT_TRUE(before.TargetX1 != 0 || before.TargetY1 != 0) << "a demo switch has a target";
    const TBitmap32 drawnBefore = View().Picture();
    View().CenterOn((before.TargetX1 + before.TargetX2) / 2,
                    (before.TargetY1 + before.TargetY2) / 2);
    const TBitmap32 framed = View().Picture();
    Find<QPushButton>("btnSwitchTargetClear")->click();
    EXPECT_EQ(records.SwitchGroups[static_cast<std::size_t>(group)].TargetX2, 0);
    EXPECT_EQ(Find<QLabel>("lbSwitchTarget")->text(), QStringLiteral("Target area: 0 : 0 , 0 : 0"));
    EXPECT_FALSE(View().Picture() == framed) << "the target frame is no longer drawn";
    (void)drawnBefore;

    auto centredOn = [&](int x, int y) {
        return View().ViewX() ==
                   std::clamp(x - View().Columns() / 2, 0, 240 - int{View().Columns()}) &&
               View().ViewY() == std::clamp(y - View().Rows() / 2, 0, 60 - int{View().Rows()});
    };
    QTest::mouseDClick(Find<QLabel>("lbSwitchTarget"), Qt::LeftButton);
    EXPECT_TRUE(centredOn(0, 0)); // the cleared area is all zeros

    ObjectPages()->setCurrentIndex(3);
    EXPECT_EQ(Find<QListWidget>("lstInsertTriggerList")->count(), 25);
    bool wallSeen = false;
    for (int t = 0; t < 25 && !wallSeen; ++t) {
        const TWallTrigger& wall = records.InsertWalls[static_cast<std::size_t>(t)];
        if (wall.TargetX1 == 65535 || wall.TargetX1 == 0)
            continue;
        wallSeen = true;
        EXPECT_TRUE(Find<QListWidget>("lstInsertTriggerList")->item(t)->text().endsWith(u')'));
        Find<QListWidget>("lstInsertTriggerList")->setCurrentRow(t);
        emit Find<QListWidget>("lstInsertTriggerList")
            ->itemDoubleClicked(Find<QListWidget>("lstInsertTriggerList")->item(t));
        EXPECT_TRUE(
            centredOn((wall.TargetX1 + wall.TargetX2) / 2, (wall.TargetY1 + wall.TargetY2) / 2))
            << "insert-wall trigger " << t;
    }
    EXPECT_TRUE(wallSeen) << "the demo level has an insert-wall trigger with a target";
    ObjectPages()->setCurrentIndex(4);
    EXPECT_EQ(Find<QListWidget>("lstRemoveTriggerList")->count(), 25);

    ObjectPages()->setCurrentIndex(5);
    Find<QListWidget>("lstMessageList")->setCurrentRow(3);
    Find<QPlainTextEdit>("mMessageText")
        ->setPlainText(QStringLiteral("Beware\nof the %1").arg(QString(60, u'x')));
    Find<QPushButton>("btnMessageTextSave")->click();
    const TMessage& message = records.Messages[3];
    EXPECT_EQ(std::string(message.Text[0].data(), 6), "Beware");
    EXPECT_EQ(std::string(message.Text[1].data(), 50), "of the " + std::string(43, 'x'));
    EXPECT_EQ(Find<QPlainTextEdit>("mMessageText")->toPlainText(),
              QStringLiteral("Beware\nof the ") + QString(43, u'x'));
}

// "Show connections" draws how the level is wired over the view, and is kept in the settings.
TEST_F(EditorTest, ShowConnectionsDrawsTheWiringAndIsRemembered)
{
    Start();
    OpenLevel(2);
    // No hover frame: the pointer an earlier test left over the view goes elsewhere.
    QCursor::setPos(Window().mapToGlobal(QPoint(-200, -200)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Canvas(), &leave);
    for (const TTeleport& teleport : Map().Records().Teleports)
        if (teleport.StartPos != 0 && teleport.TargetPos != 0) {
            View().CenterOn(teleport.StartPos % 240, teleport.StartPos / 240);
            break;
        }
    const TBitmap32 plain = View().Picture();
    Action("Showconnections1")->trigger();
    EXPECT_TRUE(View().Display().Connections);
    TBitmap32 expected(View().Picture().Width(), View().Picture().Height());
    TRenderer().DrawMap(expected, LevelScene(Map(), &editor->Tileset),
                        {View().ViewX(), View().ViewY(), View().Columns(), View().Rows()},
                        View().Display());
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x)
            if (View().Picture().Pixel(x, y) != expected.Pixel(x, y) && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
    EXPECT_EQ(differing, 0) << firstX << "," << firstY << " view " << View().ViewX() << ","
                            << View().ViewY();
    EXPECT_FALSE(View().Picture() == plain) << "a teleport's line is in view";
    SaveLook(Window(), QStringLiteral("connections"));

    dialogs.answers.push_back(TAnswer::Yes);
    Window().close();
    EXPECT_NE(folder.Read("ZarboEditor.ini").find("MainWindow.Showconnections1.Checked=1"),
              std::string::npos);
}

// --- the mouse on the map ------------------------------------------------------------------------

// Real mouse events on the view: a click paints the current tile and counts as an edit; a
// middle click on a teleport on the Objects page shows that teleport.
TEST_F(EditorTest, TheMouseEditsTheMap)
{
    Start();
    OpenLevel(2);
    Action("Usepredefinedtiles1")->trigger(); // the whole tileset
    QTest::mouseClick(Find<TImageView>("BlockImage"), Qt::LeftButton, {}, QPoint(16 * 2 + 3, 3));
    ASSERT_EQ(State().CurrentTile, 2);
    const QPoint cell(32 * 3 + 5, 32 * 2 + 5);
    QTest::mouseMove(Canvas(), cell);
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, cell);
    const int x = View().ViewX() + 3, y = View().ViewY() + 2;
    EXPECT_EQ(Map().Cell(x, y).Background, 2);
    EXPECT_TRUE(Action("Undo1")->isEnabled());
    QTest::mouseClick(Canvas(), Qt::RightButton, {}, cell);
    EXPECT_EQ(Map().Cell(x, y).Background, NoTile);

    LayerPagesSelect(ObjectPage);
    for (int t = 0; t < 10; ++t) {
        const TTeleport& teleport = Map().Records().Teleports[static_cast<std::size_t>(t)];
        if (teleport.TargetPos == 0)
            continue;
        View().CenterOn(teleport.TargetPos % 240, teleport.TargetPos / 240);
        const QPoint target(32 * (teleport.TargetPos % 240 - View().ViewX()) + 5,
                            32 * (teleport.TargetPos / 240 - View().ViewY()) + 5);
        QTest::mouseMove(Canvas(), target);
        QTest::mouseClick(Canvas(), Qt::MiddleButton, {}, target);
        EXPECT_EQ(ObjectPages()->currentIndex(), 1);
        EXPECT_EQ(Find<QListWidget>("lstTeleportList")->currentRow(), t);
        EXPECT_EQ(State().ObjectMode, ObjectModes::TeleportTarget);
        return;
    }
    FAIL() << "the demo level has a teleport with a target";
}

// Keys reach the window before the control with the focus.
TEST_F(EditorTest, KeysDriveTheEditor)
{
    Start();
    OpenLevel(2);
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    LayerPages()->setFocus();
    // Keys go where a user's keys go: to the control with the focus.
    auto press = [](int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    };

    press(Qt::Key_8, Qt::ShiftModifier);
    EXPECT_EQ(Find<QSlider>("tbBrushWidth")->value(), 8);
    EXPECT_EQ(Find<QLabel>("lbBrushHeightVal")->text(), QStringLiteral("8"));

    const bool grid = Find<QToolButton>("sbShowGrid")->isChecked();
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_NE(Find<QToolButton>("sbShowGrid")->isChecked(), grid);

    const int viewX = View().ViewX();
    press(Qt::Key_Right);
    EXPECT_EQ(View().ViewX(), viewX + 1);

    LayerPages()->setCurrentIndex(2);
    press(Qt::Key_Tab);
    EXPECT_EQ(LayerPages()->currentIndex(), 1); // Hidden to Foreground

    press(Qt::Key_Space);
    EXPECT_TRUE(Find<QRadioButton>("rbBlockMode")->isChecked());
    EXPECT_TRUE(editor->PresetDialog->isVisible());
    editor->PresetDialog->hide();
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    LayerPages()->setFocus();

    press(Qt::Key_F4);
    EXPECT_EQ(LayerPages()->currentIndex(), ObjectPage);
    ObjectPages()->setCurrentIndex(1); // teleport start
    press(Qt::Key_Tab);
    EXPECT_EQ(State().ObjectMode, ObjectModes::TeleportTarget);
}

// A session of mixed mouse and key edits through real events: undoing all of it gives back the
// level byte for byte, and redoing all of it gives back the edited level.
TEST_F(EditorTest, AnEditingSessionUndoesAndRedoesWhole)
{
    Start();
    OpenLevel(1);
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    Action("Usepredefinedtiles1")->trigger(); // the whole tileset in the palette
    const QString before = QString::fromStdString(folder / "before.zmm");
    const QString after = QString::fromStdString(folder / "after.zmm");
    const QString undone = QString::fromStdString(folder / "undone.zmm");
    const QString redone = QString::fromStdString(folder / "redone.zmm");
    ExportTo(before);

    QWidget* canvas = Canvas();
    auto at = [](int column, int row) { return QPoint(32 * column + 7, 32 * row + 7); };
    auto key = [this](int code, Qt::KeyboardModifiers modifiers = {}) {
        LayerPages()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(code), modifiers);
    };
    std::uint32_t seed = 12345;
    auto next = [&](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(range));
    };
    int edits = 0;
    for (int i = 0; i < 60; ++i) {
        const QPoint cell = at(next(12), next(10));
        QTest::mouseMove(canvas, cell);
        switch (next(6)) {
        case 0: // paint
            QTest::mouseClick(canvas, Qt::LeftButton, {}, cell);
            ++edits;
            break;
        case 1: // erase
            QTest::mouseClick(canvas, Qt::RightButton, {}, cell);
            ++edits;
            break;
        case 2: // another tile from the palette by key
            key(Qt::Key_Right, Qt::ShiftModifier);
            break;
        case 3: { // a Ctrl-drag fill
            const QPoint corner = at(next(12), next(10));
            QTest::mousePress(canvas, Qt::LeftButton, Qt::ControlModifier, cell);
            QTest::mouseMove(canvas, corner);
            QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ControlModifier, corner);
            ++edits;
            break;
        }
        case 4: // another layer
            key(next(2) == 0 ? Qt::Key_F1 : Qt::Key_F2);
            break;
        default: // a brush of another size, then paint
            key(Qt::Key_1 + next(3), Qt::ShiftModifier);
            QTest::mouseClick(canvas, Qt::LeftButton, {}, cell);
            ++edits;
            break;
        }
    }
    ASSERT_GE(edits, 30);
    ExportTo(after);
    ASSERT_NE(folder.Read("after.zmm"), folder.Read("before.zmm"));
    while (Action("Undo1")->isEnabled())
        Action("Undo1")->trigger();
    ExportTo(undone);
    EXPECT_EQ(folder.Read("undone.zmm"), folder.Read("before.zmm"));
    while (Action("Redo1")->isEnabled())
        Action("Redo1")->trigger();
    ExportTo(redone);
    EXPECT_EQ(folder.Read("redone.zmm"), folder.Read("after.zmm"));
}

// The edge cases of editing by hand, through real mouse and key events on the view.
TEST_F(EditorTest, EditingByHandThroughRealEvents)
{
    Start();
    OpenLevel(1);
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    Action("Usepredefinedtiles1")->trigger();
    QWidget* canvas = Canvas();
    auto at = [](int column, int row) { return QPoint(32 * column + 7, 32 * row + 7); };
    auto cell = [this](int column, int row) -> const TMapCell& {
        return Map().Cell(View().ViewX() + column, View().ViewY() + row);
    };
    auto drag = [&](Qt::MouseButton button, Qt::KeyboardModifiers press, QPoint from, QPoint to,
                    Qt::KeyboardModifiers release) {
        QTest::mouseMove(canvas, from);
        QTest::mousePress(canvas, button, press, from);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, button, release, to);
    };
    auto key = [this](int code, Qt::KeyboardModifiers modifiers = {}) {
        LayerPages()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(code), modifiers);
    };
    QTest::mouseClick(Find<TImageView>("BlockImage"), Qt::LeftButton, {}, QPoint(16 * 5 + 2, 2));
    ASSERT_EQ(State().CurrentTile, 5);

    // The latch: a second click on the same cell paints nothing until the pointer moved on.
    QTest::mouseMove(canvas, at(1, 1));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(1, 1));
    State().CurrentTile = 6;
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(1, 1));
    EXPECT_EQ(cell(1, 1).Background, 5);

    // Ctrl-drag fills with the left button and erases with the right one.
    drag(Qt::LeftButton, Qt::ControlModifier, at(2, 2), at(4, 3), Qt::ControlModifier);
    EXPECT_EQ(cell(4, 3).Background, 6);
    drag(Qt::RightButton, Qt::ControlModifier, at(3, 2), at(4, 2), Qt::ControlModifier);
    EXPECT_EQ(cell(4, 2).Background, NoTile);
    EXPECT_EQ(cell(2, 2).Background, 6);

    // Shift-drag in pattern mode over 12 x 3 cells keeps an 8 x 3 pattern and offers it.
    Find<QRadioButton>("rbPatternMode")->click();
    drag(Qt::LeftButton, Qt::ShiftModifier, at(0, 4), at(11, 6), Qt::ShiftModifier);
    EXPECT_EQ(Map().Pattern().Width, 8);
    EXPECT_EQ(Map().Pattern().Height, 3);
    EXPECT_TRUE(Find<QPushButton>("btnSavePreset")->isVisible());
    key(Qt::Key_Q); // Q in pattern mode: pattern preset 10 (empty in the demo)
    EXPECT_EQ(State().PresetIndex[0][0], 10);

    // Block copies: offered as a preset only within 8 x 8; Shift+Ctrl cuts.
    Find<QRadioButton>("rbBlockMode")->click();
    drag(Qt::LeftButton, Qt::ShiftModifier, at(0, 0), at(8, 1), Qt::ShiftModifier);
    EXPECT_EQ(State().Block->Width, 9);
    EXPECT_FALSE(Find<QPushButton>("btnSavePreset")->isVisible());
    drag(Qt::LeftButton, Qt::ShiftModifier, at(1, 1), at(2, 2), Qt::ShiftModifier);
    EXPECT_TRUE(Find<QPushButton>("btnSavePreset")->isVisible());
    drag(Qt::LeftButton, Qt::ShiftModifier, at(2, 2), at(3, 3),
         Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(cell(3, 3).Background, NoTile);
    EXPECT_EQ(State().Block->Cells[1][1].Background, 6);

    // Shift+Left moves the block cursor a cell; the right button scrolls, never edits.
    QTest::mouseMove(canvas, at(5, 5));
    const QPoint cursor = Find<TImageView>("CursorImage")->pos();
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Find<TImageView>("CursorImage")->pos(), cursor - QPoint(32, 0));
    const TCellGrid cells = Map().Cells();
    QTest::mouseClick(canvas, Qt::RightButton, {}, at(5, 5));
    EXPECT_EQ(Map().Cells(), cells);

    // Ctrl+A hides the foreground and the hidden layer together, and shows them again.
    ASSERT_TRUE(Find<QToolButton>("sbForegroundLayer")->isChecked());
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(Find<QToolButton>("sbForegroundLayer")->isChecked());
    EXPECT_FALSE(Find<QToolButton>("sbHiddenLayer")->isChecked());
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(Find<QToolButton>("sbForegroundLayer")->isChecked());
    EXPECT_TRUE(Find<QToolButton>("sbHiddenLayer")->isChecked());

    // A double-click fills, and one undo takes the whole fill back.
    Find<QRadioButton>("rbTileMode")->click();
    const TCellGrid beforeFill = Map().Cells();
    QTest::mouseMove(canvas, at(8, 8));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(8, 8));
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, at(8, 8));
    EXPECT_NE(Map().Cells(), beforeFill);
    Action("Undo1")->trigger();
    EXPECT_EQ(Map().Cells(), beforeFill);

    // The Objects page: an item along a left drag, objects erased along a right drag, and a
    // switch target area set by a left drag.
    key(Qt::Key_F4);
    ItemButton(0)->click();
    QTest::mouseMove(canvas, at(1, 7));
    QTest::mousePress(canvas, Qt::LeftButton, {}, at(1, 7));
    for (int column = 2; column <= 4; ++column)
        QTest::mouseMove(canvas, at(column, 7));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(4, 7));
    for (int column = 1; column <= 4; ++column)
        EXPECT_EQ(cell(column, 7).FunctionCode, ItemInfo[0].Code) << column;
    QTest::mousePress(canvas, Qt::RightButton, {}, at(4, 7));
    for (int column = 3; column >= 2; --column)
        QTest::mouseMove(canvas, at(column, 7));
    QTest::mouseRelease(canvas, Qt::RightButton, {}, at(2, 7));
    EXPECT_EQ(cell(3, 7).FunctionCode, NoCode);
    EXPECT_EQ(cell(1, 7).FunctionCode, ItemInfo[0].Code);

    ObjectPages()->setCurrentIndex(2);
    Find<QListWidget>("lstSwitchGroupList")->setCurrentRow(7);
    Find<QToolButton>("sbSwitchTarget")->click();
    drag(Qt::LeftButton, {}, at(2, 1), at(5, 3), {});
    const TSwitchGroup& group = Map().Records().SwitchGroups[7];
    EXPECT_EQ(group.TargetX1, View().ViewX() + 2);
    EXPECT_EQ(group.TargetY2, View().ViewY() + 3);
}

// The dialogs open over their own main window, wherever it is, not at fixed places of the
// screen where another editor's window may stand; the settings get where they opened.
TEST_F(EditorTest, DialogsOpenOverTheirOwnWindow)
{
    Start();
    // Within the offscreen screen (800 x 600), away from its middle.
    Window().setGeometry(150, 80, 640, 500);
    QApplication::processEvents();
    const IGuiState& positions = Window();
    EXPECT_TRUE(Window().frameGeometry().contains(QPoint(
        positions.GuiValue(TGuiValue::SetDialogLeft), positions.GuiValue(TGuiValue::SetDialogTop))))
        << "a dialog not shown yet is reported where it will open: "
        << positions.GuiValue(TGuiValue::SetDialogLeft) << ", "
        << positions.GuiValue(TGuiValue::SetDialogTop);
    // Places saved by another editor's window, far from this one: the dialogs open over this
    // window all the same.
    IGuiState& saved = Window();
    for (const TGuiValue far : {TGuiValue::SetDialogLeft, TGuiValue::LevelPropertiesDialogLeft})
        saved.SetGuiValue(far, 1300);
    for (const TGuiValue far : {TGuiValue::SetDialogTop, TGuiValue::LevelPropertiesDialogTop})
        saved.SetGuiValue(far, 850);
    OpenLevel(2);
    EXPECT_TRUE(Window().frameGeometry().contains(editor->SetDialog->frameGeometry().center()))
        << editor->SetDialog->x() << ", " << editor->SetDialog->y();
    Action("Levelproperties1")->trigger();
    QWidget& properties = *editor->LevelPropertiesDialog;
    ASSERT_TRUE(WaitUntil([&] { return properties.isVisible(); }));
    EXPECT_TRUE(Window().frameGeometry().contains(properties.frameGeometry().center()))
        << properties.x() << ", " << properties.y() << " window " << Window().x() << ", "
        << Window().y() << " " << Window().width() << "x" << Window().height();
}
