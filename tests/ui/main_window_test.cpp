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
    EXPECT_EQ(Panel(2), QStringLiteral("Tileset name"));
    EXPECT_EQ(Panel(7), QStringLiteral("v1.0"));
    EXPECT_EQ(Window().ViewCols, 0);
    EXPECT_EQ(Window().MapCanvas->width(), 0);
    EXPECT_FALSE(Window().MapScrollH->isVisible());
    EXPECT_EQ(Window().minimumSize(), QSize(528, 544));
    EXPECT_FALSE(Window().Undo1->isEnabled());
    EXPECT_TRUE(Window().Copy1->isEnabled());
    EXPECT_TRUE(Window().Selectnext1->isEnabled());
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
    EXPECT_GT(Window().ViewCols, 0);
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
    EXPECT_EQ(Window().ViewCols, (Window().centralWidget()->width() - 308) / 32);
    EXPECT_GT(Window().ViewRows, 10);
    EXPECT_EQ(Window().MapCanvas->width(), 32 * Window().ViewCols);

    Window().MapScrollH->setValue(10);
    EXPECT_EQ(Window().ViewX, 10);

    // The wheel over the upper part of the view scrolls down by two rows.
    const QPoint inside = Window().MapCanvas->mapToGlobal(QPoint(20, 20));
    QWheelEvent wheel(QPointF(20, 20), QPointF(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Window().MapCanvas, &wheel);
    EXPECT_EQ(Window().ViewY, 2);
    EXPECT_EQ(Window().ViewX, 10);
    QWheelEvent half(QPointF(20, 20), QPointF(inside), QPoint(), QPoint(0, -60), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Window().MapCanvas, &half); // a touchpad: half a notch does nothing
    EXPECT_EQ(Window().ViewY, 2);
    QApplication::sendEvent(Window().MapCanvas, &half);
    EXPECT_EQ(Window().ViewY, 4);

    QTest::mouseClick(Window().MiniMap, Qt::LeftButton, {}, QPoint(120, 30));
    EXPECT_EQ(Window().ViewX, 120 - Window().ViewCols / 2);
    EXPECT_EQ(Window().ViewY, std::min(30 - Window().ViewRows / 2, 60 - int{Window().ViewRows}));

    // The view shows the level as the renderer draws it at that origin.
    TBitmap32 expected(Window().MapBitmap.Width(), Window().MapBitmap.Height());
    TRenderer().DrawMap(expected, LevelScene(Map(), &editor->Tileset),
                        {Window().ViewX, Window().ViewY, Window().ViewCols, Window().ViewRows},
                        Window().DisplayToggles());
    EXPECT_EQ(Window().MapBitmap, expected);
}

TEST_F(EditorTest, SavingIntoASlotOfAnotherTilesetAsksFirst)
{
    Start();
    OpenLevel(0); // a Castle level
    const std::string before = folder.Read("ZARBO.DAT");

    dialogs.answers.push_back(TAnswer::No);
    PickInSetDialog(4); // a Caverns slot
    Window().Savemapas1Click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Warning"));
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral(
                  "The current tileset (Castle) does not match with the tileset assigned "
                  "to level Underground Lake (Caverns).\rDo you want to save the map anyway?"));
    EXPECT_EQ(folder.Read("ZARBO.DAT"), before);
    EXPECT_EQ(Map().LevelIndex(), 0);

    dialogs.answers.push_back(TAnswer::Yes);
    PickInSetDialog(4);
    Window().Savemapas1Click();
    EXPECT_NE(folder.Read("ZARBO.DAT"), before);
    EXPECT_EQ(Map().LevelIndex(), 4);
    EXPECT_EQ(Window().windowTitle(),
              QStringLiteral("Zarbo Mirel Level Editor - Underground Lake"));
    EXPECT_EQ(Panel(4), QStringLiteral("Underground Lake"));

    Window().Savemap1Click(); // into slot 4 directly, after the same question
    EXPECT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.unexpected, 1);
}

TEST_F(EditorTest, ImportRefusesOtherFileTypesAndRoundTripsExports)
{
    Start();
    const std::string other = folder.Write("level.map", std::string(101562, '\0'));
    dialogs.fileNames.push_back(QString::fromStdString(other));
    Window().Importmap1Click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Invalid file type"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Load map error"));
    EXPECT_EQ(dialogs.fileDialogTitles.back(), QStringLiteral("Import map"));
    EXPECT_FALSE(Map().Loaded());

    const QString exported = Export(7);
    EXPECT_EQ(dialogs.fileDialogTitles.back(), QStringLiteral("Export map"));
    EXPECT_EQ(dialogs.fileDialogSuffixes.back(), QStringLiteral("zmm"));
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Zarbo Mirel Level Editor - Old Oak")); // kept
    const TCellGrid cells = Map().Cells();
    OpenLevel(0);
    Window().ImportMapFile(exported);
    EXPECT_EQ(Map().Cells(), cells);
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Zarbo Mirel Level Editor - export7.zmm"));
    EXPECT_EQ(Panel(2), QStringLiteral("Forest"));
    Window().Reopenmap1Click(); // an imported map has no slot: nothing
    EXPECT_EQ(Map().Cells(), cells);
}

TEST_F(EditorTest, SaveMapImageWritesTheWholeLevel)
{
    Start();
    OpenLevel(2);
    const std::string path = folder / "level.bmp";
    dialogs.fileNames.push_back(QString::fromStdString(path));
    Window().Savemapimage1Click();
    EXPECT_EQ(dialogs.fileDialogTitles.back(), QStringLiteral("Save map image"));
    EXPECT_EQ(dialogs.fileDialogFilters.back(),
              QStringLiteral("Image (*.bmp)|*.bmp|PNG image (*.png)|*.png"));
    const TBitmap32 picture = DecodeBmp(folder.Read("level.bmp"), path);
    EXPECT_EQ(picture.Width(), 7680);
    EXPECT_EQ(picture.Height(), 1920);
    // A name ending in .png gets a PNG of the same picture.
    dialogs.fileNames.push_back(QString::fromStdString(folder / "level.png"));
    Window().Savemapimage1Click();
    EXPECT_TRUE(ReadPngFile(folder / "level.png") == picture);
}

TEST_F(EditorTest, ErrorsShowABoxAndKeepTheLevel)
{
    Start();
    OpenLevel(3);
    const TCellGrid cells = Map().Cells();
    std::filesystem::remove(folder / "ZARBO.DAT");
    PickInSetDialog(5);
    Window().Guard([this] { Window().Openmap1Click(); });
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
    Window().Setmapsize1Click();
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
    Window().Shiftmap1Click();
    EXPECT_EQ(set.ShiftDirection, TShiftDirection::Right);
    EXPECT_EQ(Map().Cell(13, 20), moved);
    EXPECT_EQ(Map().Cell(0, 20), EmptyCell);
    EXPECT_FALSE(Map().CanUndo());
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(EditorTest, HoverTracksTheCellAndShowsMessagesAndBrushes)
{
    Start();
    OpenLevel(0);
    Window().CenterViewOn(8, 50);
    const int column = 8 - Window().ViewX, row = 50 - Window().ViewY;
    const QPoint cellPixel(32 * column + 5, 32 * row + 5);
    QCursor::setPos(Window().MapCanvas->mapToGlobal(cellPixel)); // the pointer is over the view

    QTest::mouseMove(Window().MapCanvas, cellPixel);
    EXPECT_EQ(Panel(0), QStringLiteral("x: 8 y: 50"));
    EXPECT_EQ(Window().HoverX, 8);
    EXPECT_TRUE(Window().MapCanvas->toolTip().isEmpty()); // messages show on the Objects page
    // The paint brush: a dotted frame in the background layer's colour.
    EXPECT_EQ(Window().MapBitmap.Pixel(32 * column, 32 * row), RGBPixel(0xC0, 0x20, 0xC0));

    Window().LayerPages->setCurrentIndex(3);
    QCursor::setPos(Window().mapToGlobal(QPoint(Window().width() - 5, 5)));
    Window().ImageMouseLeave(); // the pointer went elsewhere: the hover cell is forgotten
    EXPECT_EQ(Window().HoverX, 240);
    EXPECT_TRUE(Panel(0).isEmpty());
    QCursor::setPos(Window().MapCanvas->mapToGlobal(cellPixel));
    Window().TrackHover(cellPixel, Qt::NoButton, Qt::NoModifier);
    EXPECT_TRUE(
        Window().MapCanvas->toolTip().startsWith(QStringLiteral("Welcome to Castle Gate!")));
}

TEST_F(EditorTest, RightButtonDragScrollsInBlockMode)
{
    Start();
    OpenLevel(0);
    Window().MapScrollH->setValue(20);
    Window().rbBlockMode->click();
    Window().TrackHover(QPoint(32 * 5 + 1, 40), Qt::NoButton, Qt::NoModifier);
    Window().TrackHover(QPoint(32 * 3 + 1, 40), Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(Window().ViewX, 22); // the grabbed cell stays under the pointer
}

// Real events with the pointer over the view: the scroll re-tracks the hover cell while the
// button is still down, which must not be taken for a drag.
TEST_F(EditorTest, RightButtonDragWithThePointerOverTheView)
{
    Start();
    OpenLevel(0);
    Window().rbBlockMode->click();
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
        Window().MapScrollH->setValue(each.viewX);
        Window().MapScrollV->setValue(each.viewY);
        ASSERT_EQ(Window().ViewX, each.viewX);
        ASSERT_EQ(Window().ViewY, each.viewY);
        auto pixel = [](QPoint cell) { return QPoint(32 * cell.x() + 9, 32 * cell.y() + 9); };
        QCursor::setPos(Window().MapCanvas->mapToGlobal(pixel(each.from)));
        QTest::mouseMove(Window().MapCanvas, pixel(each.from));
        QTest::mousePress(Window().MapCanvas, Qt::RightButton, {}, pixel(each.from));
        QCursor::setPos(Window().MapCanvas->mapToGlobal(pixel(each.to)));
        QTest::mouseMove(Window().MapCanvas, pixel(each.to));
        QTest::mouseRelease(Window().MapCanvas, Qt::RightButton, {}, pixel(each.to));
        EXPECT_EQ(Window().ViewX, each.expectedX);
        EXPECT_EQ(Window().ViewY, each.expectedY);
    }
}

TEST_F(EditorTest, DroppedFilesImportTheFirstOnly)
{
    Start();
    const QString first = Export(6);
    const QString second = Export(1);
    Window().WMDropFiles({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    EXPECT_EQ(Panel(4), first);
    EXPECT_EQ(Map().LevelIndex(), -1);
}

// File and number errors are the user's to fix; anything else is a fault of ours, reported as
// such, and the editor keeps its level.
TEST_F(EditorTest, TheGuardTellsUserErrorsFromInternalOnes)
{
    Start();
    OpenLevel(0);
    Window().Guard(
        [] { throw EInOutError("/games/ZARBO.DAT", "Cannot open", "Permission denied"); });
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.back().caption, QStringLiteral("ZarboEditor"));

    Window().Guard([] { throw std::out_of_range("no such level section"); });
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

    auto& tilesetPanel = *Window().StatusPanels[StatusPanel::Tileset];
    EXPECT_LE(tilesetPanel.TextWidth(), tilesetPanel.width()) << tilesetPanel.text().toStdString();
    for (int width : {950, 528}) {
        SCOPED_TRACE(width);
        Window().resize(width, 600);
        QApplication::processEvents();
        SaveLook(Window(), QStringLiteral("window-%1").arg(width));
        int right = 0;
        for (const TStatusPanel* panel : Window().StatusPanels) {
            EXPECT_GE(panel->x(), right) << panel->objectName().toStdString();
            right = panel->geometry().right() + 1;
        }
        EXPECT_LE(right, Window().statusBar()->width());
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
    for (int mode :
         {TSetDialog::smMapSize, TSetDialog::smShift, TSetDialog::smLevel, TSetDialog::smTileset}) {
        dialogs.modalRuns.push_back([&, mode](QDialog&) {
            set.show();
            QApplication::processEvents();
            SaveLook(set, QStringLiteral("set-dialog-%1").arg(mode));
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
    Window().Setmapsize1Click();
    Window().Shiftmap1Click();
    Window().ApplyMapSize(200, 50);
    Window().ApplyShift(TShiftDirection::Left, 3);
    EXPECT_EQ(dialogs.unexpected, 0);
    EXPECT_EQ(Panel(3), QString());
    EXPECT_EQ(Panel(4), QStringLiteral("No map loaded"));
    EXPECT_FALSE(Map().Loaded());
}

// A pressed display toggle looks pressed: its face differs clearly from a released one.
TEST_F(EditorTest, DisplayTogglesShowTheirStateAtAGlance)
{
    Start();
    SaveLook(*Window().EditorMenu, QStringLiteral("toggles"));
    const QImage down = Window().sbBackgroundLayer->grab().toImage();
    const QImage up = Window().sbShowGrid->grab().toImage();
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
    Window().Usepredefinedtiles1->trigger(); // the whole tileset
    QTest::mouseClick(Window().BlockImage, Qt::LeftButton, {}, QPoint(16 * 3 + 5, 16 * 2 + 5));
    EXPECT_EQ(Window().CurrentTile, 35);
    const TBitmap32& palette = Window().BlockImageBitmap;
    EXPECT_EQ(palette.Pixel(48, 32), PaletteFrame);
    EXPECT_EQ(palette.Pixel(48 + 15, 32 + 8), PaletteFrame);
    EXPECT_EQ(palette.Pixel(50, 34), editor->Tileset.Image.Pixel(15 * 16 + 2, 16 + 2)); // tile 35
    EXPECT_NE(palette.Pixel(16, 16), PaletteFrame);
    SaveLook(*Window().BlockImage, QStringLiteral("palette"));

    // The last, empty row of the palette still names tiles 240 to 255.
    QTest::mouseClick(Window().BlockImage, Qt::LeftButton, {}, QPoint(16 * 15 + 1, 16 * 15 + 1));
    EXPECT_EQ(Window().CurrentTile, 255);
    Window().StepTile(TShiftDirection::Right); // wraps to 0
    EXPECT_EQ(Window().CurrentTile, 0);
}

// Unchecked, the palette keeps the predefined tile picked last; checked again, the group's
// selected predefined tile is current once more.
TEST_F(EditorTest, UsePredefinedTilesSwitchesThePaletteAndKeepsTheTile)
{
    Start();
    OpenLevel(0);
    ASSERT_TRUE(Window().Usepredefinedtiles1->isChecked());
    QTest::mouseClick(Window().BlockImage, Qt::LeftButton, {}, QPoint(32 * 5 + 3, 3));
    const std::uint8_t predefined = editor->Tileset.PredefinedTiles[0][5];
    EXPECT_EQ(Window().PredefinedIndex[0], 5);
    EXPECT_EQ(Window().CurrentTile, predefined);
    EXPECT_EQ(Window().BlockImageBitmap.Pixel(32 * 5, 0), PaletteFrame);

    Window().Usepredefinedtiles1->trigger();
    EXPECT_EQ(Window().CurrentTile, predefined);
    QTest::mouseClick(Window().BlockImage, Qt::LeftButton, {}, QPoint(16 * 7 + 1, 1));
    EXPECT_EQ(Window().CurrentTile, 7);

    Window().Usepredefinedtiles1->trigger();
    EXPECT_EQ(Window().CurrentTile, predefined);
    Window().StepTile(TShiftDirection::Up); // 5 - 8, taken modulo 64
    EXPECT_EQ(Window().PredefinedIndex[0], 61);
}

// A preset is saved from the current pattern into the tileset's file and shown in its square;
// a key picks it; a right click deletes it after asking.
TEST_F(EditorTest, PatternPresetsAreSavedPickedByKeyAndDeleted)
{
    Start();
    OpenLevel(0);
    Window().rbPatternMode->click();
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
    Window().btnSavePresetClick();
    EXPECT_EQ(Window().PresetIndex[0][0], count);
    EXPECT_EQ(presets[static_cast<std::size_t>(count)].Width, 3);

    TBlockPresetDialog& window = *editor->PresetDialog;
    Window().ShowPresetWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Preset selection - Patterns_Background"));
    // The 3 x 1 preset in square 2: 32-pixel tiles centred, so tile 2 at 16 + 32 from the left.
    const TBitmap32& squares = window.PresetBitmap;
    EXPECT_EQ(squares.Pixel(128 * count + 16 + 32 + 4, 48 + 4),
              editor->Tileset.Image.Pixel(2 * 16 + 2, 2));
    EXPECT_EQ(squares.Pixel(128 * (count + 1) + 64, 64), RenderColours::ButtonFace);
    SaveLook(window, QStringLiteral("preset-window"));

    Map().SetPattern(TPattern{});
    Window().SelectPresetByKey('3');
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
    Window().rbBlockMode->click();
    // Foreground block preset 2 is 3 x 2 water: drawn centred by the renderer.
    Window().SelectPresetByKey('2');
    ASSERT_EQ(Window().Block->Width, 3);
    EXPECT_EQ(Window().Block->Cells[0][0].Hidden, Window().Block->Cells[0][0].Foreground);
    SaveLook(*Window().BlockImage, QStringLiteral("block-preview"));
    const TBitmap32& preview = Window().BlockImageBitmap;
    EXPECT_NE(preview.Pixel(128 - 48 + 4, 128 - 32 + 4), RenderColours::ButtonFace);
    EXPECT_EQ(preview.Pixel(128 - 48 - 4, 128), RenderColours::ButtonFace);

    Window().SelectPresetByKey('9'); // no preset there: an empty block
    EXPECT_EQ(Window().Block->Width, 0);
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
    Window().Loadcustomimage1Click();
    EXPECT_EQ(editor->Tileset.TilesetIndex, 0);
    EXPECT_EQ(Panel(2), QStringLiteral("Castle"));

    dialogs.fileNames.push_back(QString::fromStdString(image));
    Window().Loadcustomimage1Click();
    EXPECT_EQ(dialogs.fileDialogTitles.back(), QStringLiteral("Load Tileset image"));
    EXPECT_EQ(editor->Tileset.TilesetIndex, -1);
    EXPECT_EQ(Panel(2), QStringLiteral("Custom image"));
    Window().Selectnext1Click();
    EXPECT_EQ(editor->Tileset.TilesetIndex, 0);

    PickInSetDialog(1);
    Window().Selecttileset1Click();
    EXPECT_EQ(editor->Tileset.TilesetIndex, 1);
    EXPECT_EQ(Map().Cells(), cells);
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(EditorTest, UndoAndRedoItemsFollowTheModel)
{
    Start();
    OpenLevel(0);
    EXPECT_FALSE(Window().Undo1->isEnabled());
    Map().PaintArea(3, 3, 1, 1, TLayer::Background, 7);
    EXPECT_TRUE(Window().Undo1->isEnabled());
    EXPECT_FALSE(Window().Redo1->isEnabled());
    Window().Undo1->trigger();
    EXPECT_FALSE(Window().Undo1->isEnabled());
    EXPECT_TRUE(Window().Redo1->isEnabled());
    Window().Redo1->trigger();
    EXPECT_EQ(Map().Cell(3, 3).Background, 7);
    EXPECT_TRUE(Window().Undo1->isEnabled());
}

// Copy puts the whole block on the clipboard in our format; paste takes it from there into
// block mode on the block's own page; anything of another size is refused without harm.
TEST_F(EditorTest, BlocksTravelThroughTheClipboard)
{
    Start();
    OpenLevel(2);
    Window().rbBlockMode->click();
    auto block = std::make_unique<TBlock>();
    Map().CopyBlock(10, 20, 6, 4, TLayer::Foreground, false, *block);
    *Window().Block = *block;
    Window().Copy1Click();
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
    Window().rbTileMode->click();
    LayerPagesSelect(0);
    *Window().Block = TBlock{};
    Window().Paste1Click();
    EXPECT_TRUE(Window().rbBlockMode->isChecked());
    EXPECT_EQ(Window().LayerPages->currentIndex(), 1);
    EXPECT_EQ(std::memcmp(Window().Block.get(), block.get(), sizeof(TBlock)), 0);

    for (const QByteArray& foreign : {payload.left(100), QByteArray()}) {
        auto* shortData = new QMimeData;
        shortData->setData(format, foreign);
        QGuiApplication::clipboard()->setMimeData(shortData);
        Window().Block->Width = 2;
        Window().Paste1Click();
        EXPECT_EQ(Window().Block->Width, 2);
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
    Window().Levelproperties1->trigger();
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
    Window().ExportMapFile(path);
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
    Window().Savemapas1Click();
    EXPECT_EQ(props.windowTitle(), QStringLiteral("Level properties - ") +
                                       QString::fromStdString(editor->Archive.Levels[5].Name));
}

TEST_F(EditorTest, HelpTextsAreTheEditorsOwnDocumentation)
{
    Start();
    Window().KeyShortcuts1->trigger();
    Window().Mouseactions1->trigger();
    Window().About1->trigger();
    ASSERT_EQ(dialogs.messages.size(), 3u);
    const QStringList keys = dialogs.messages[0].text.split(u'\r');
    ASSERT_EQ(keys.size(), 26);
    EXPECT_EQ(keys[0], QStringLiteral("Space = Open preset window"));
    EXPECT_EQ(keys[7], QString());
    EXPECT_EQ(keys[25], QStringLiteral("0 - 9, A - Z = Select block/pattern preset"));
    const QStringList mouse = dialogs.messages[1].text.split(u'\r');
    ASSERT_EQ(mouse.size(), 34);
    EXPECT_EQ(mouse[4], QStringLiteral("Double click = Fill area (\"Bucket\")"));
    EXPECT_EQ(mouse[33], QStringLiteral("Hold right button while selecting to scroll map."));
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
    EXPECT_EQ(Window().ObjectMode, 0);
    EXPECT_EQ(Window().lbActiveObjectMode->text(), QStringLiteral("Ruby (100 points)"));
    LayerPagesSelect(ObjectPage);
    SaveLook(*Window().LayerPages, QStringLiteral("objects-page"));
    const struct
    {
        QToolButton* button;
        int mode;
        const char* label;
    } cases[] = {
        {Window().ItemButtons[11], 11, "Gold Key"},
        {Window().sbStartPosition, ObjectModes::StartPosition, "Start Position"},
        {Window().sbMonsterMonster, ObjectModes::Monster, "Monster"},
        {Window().sbMonsterTrigger, ObjectModes::MonsterTrigger, "Monster trigger"},
        {Window().sbTeleportStart, ObjectModes::TeleportStart, "Teleport start"},
        {Window().sbTeleportTarget, ObjectModes::TeleportTarget, "Teleport target"},
        {Window().sbSwitchDown, ObjectModes::SwitchDown, "Switch (down)"},
        {Window().sbSwitchUp, ObjectModes::SwitchUp, "Switch (up)"},
        {Window().sbSwitchTarget, ObjectModes::SwitchTargetArea, "Switch target area"},
        {Window().InsertWall.Place, ObjectModes::InsertWallTrigger, "Insert wall trigger"},
        {Window().InsertWall.Area, ObjectModes::InsertWallTargetArea, "Insert wall target"},
        {Window().RemoveWall.Place, ObjectModes::RemoveWallTrigger, "Remove wall trigger"},
        {Window().RemoveWall.Area, ObjectModes::RemoveWallTargetArea, "Remove wall target"},
        {Window().sbMessagePosition, ObjectModes::Message, "Place message"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.label);
        each.button->click();
        EXPECT_EQ(Window().ObjectMode, each.mode);
        EXPECT_EQ(Window().lbActiveObjectMode->text(), QString::fromLatin1(each.label));
        int down = 0;
        for (const QToolButton* button : Window().ObjectButtons)
            down += button->isChecked();
        EXPECT_EQ(down, 1);
        each.button->click(); // clicking the pressed button keeps it pressed
        EXPECT_TRUE(each.button->isChecked());
    }
    Window().ObjectTypePages->setCurrentIndex(1); // a page change presses its default button
    EXPECT_EQ(Window().ObjectMode, ObjectModes::TeleportStart);
}

// The lists show the demo level's objects; a double click centres the view on one; the switch
// state, the message text and clearing a target area change the level.
TEST_F(EditorTest, ObjectListsShowAndEditTheLevelsTables)
{
    Start();
    OpenLevel(2);
    LayerPagesSelect(ObjectPage);
    const TLevelRecords& records = Map().Records();

    Window().ObjectTypePages->setCurrentIndex(1);
    int teleport = -1;
    for (int t = 0; t < 10 && teleport < 0; ++t)
        if (records.Teleports[static_cast<std::size_t>(t)].StartPos != 0)
            teleport = t;
    ASSERT_GE(teleport, 0) << "the demo level has a teleport";
    EXPECT_EQ(Window().lstTeleportList->count(), 10);
    EXPECT_EQ(Window().lstTeleportList->item(teleport)->text(),
              QStringLiteral("Teleport %1 (*)").arg(teleport));
    Window().lstTeleportList->setCurrentRow(teleport);
    const int start = records.Teleports[static_cast<std::size_t>(teleport)].StartPos;
    Window().lbTeleportStartPosDblClick();
    EXPECT_EQ(Window().ViewX,
              std::clamp(start % 240 - Window().ViewCols / 2, 0, 240 - int{Window().ViewCols}));

    Window().ObjectTypePages->setCurrentIndex(2);
    int group = -1;
    for (int g = 0; g < 23 && group < 0; ++g)
        if (records.SwitchGroups[static_cast<std::size_t>(g)].SwitchPos[0] != 65535)
            group = g;
    ASSERT_GE(group, 0) << "the demo level has a switch";
    Window().lstSwitchGroupList->setCurrentRow(group);
    ASSERT_GE(Window().clbSwitchList->count(), 1);
    EXPECT_TRUE(Window().clbSwitchList->item(0)->text().startsWith(QStringLiteral("S 0 (")));
    const bool ticked = Window().clbSwitchList->item(0)->checkState() == Qt::Checked;
    Window().clbSwitchList->item(0)->setCheckState(ticked ? Qt::Unchecked : Qt::Checked);
    EXPECT_EQ(records.SwitchGroups[static_cast<std::size_t>(group)].SwitchState[0],
              ticked ? records.Properties.SwitchDownTile : records.Properties.SwitchUpTile);

    const TSwitchGroup before = records.SwitchGroups[static_cast<std::size_t>(group)];
    ASSERT_TRUE(before.TargetX1 != 0 || before.TargetY1 != 0) << "a demo switch has a target";
    const TBitmap32 drawnBefore = Window().MapBitmap;
    Window().CenterViewOn((before.TargetX1 + before.TargetX2) / 2,
                          (before.TargetY1 + before.TargetY2) / 2);
    const TBitmap32 framed = Window().MapBitmap;
    Window().btnSwitchTargetClearClick();
    EXPECT_EQ(records.SwitchGroups[static_cast<std::size_t>(group)].TargetX2, 0);
    EXPECT_EQ(Window().lbSwitchTarget->text(), QStringLiteral("Target area: 0 : 0 , 0 : 0"));
    EXPECT_FALSE(Window().MapBitmap == framed) << "the target frame is no longer drawn";
    (void)drawnBefore;

    auto centredOn = [&](int x, int y) {
        return Window().ViewX ==
                   std::clamp(x - Window().ViewCols / 2, 0, 240 - int{Window().ViewCols}) &&
               Window().ViewY ==
                   std::clamp(y - Window().ViewRows / 2, 0, 60 - int{Window().ViewRows});
    };
    Window().lbSwitchTargetDblClick();
    EXPECT_TRUE(centredOn(0, 0)); // the cleared area is all zeros

    Window().ObjectTypePages->setCurrentIndex(3);
    EXPECT_EQ(Window().InsertWall.List->count(), 25);
    bool wallSeen = false;
    for (int t = 0; t < 25 && !wallSeen; ++t) {
        const TWallTrigger& wall = records.InsertWalls[static_cast<std::size_t>(t)];
        if (wall.TargetX1 == 65535 || wall.TargetX1 == 0)
            continue;
        wallSeen = true;
        EXPECT_TRUE(Window().InsertWall.List->item(t)->text().endsWith(u')'));
        Window().InsertWall.List->setCurrentRow(t);
        emit Window().InsertWall.List->itemDoubleClicked(Window().InsertWall.List->item(t));
        EXPECT_TRUE(
            centredOn((wall.TargetX1 + wall.TargetX2) / 2, (wall.TargetY1 + wall.TargetY2) / 2))
            << "insert-wall trigger " << t;
    }
    EXPECT_TRUE(wallSeen) << "the demo level has an insert-wall trigger with a target";
    Window().ObjectTypePages->setCurrentIndex(4);
    EXPECT_EQ(Window().RemoveWall.List->count(), 25);

    Window().ObjectTypePages->setCurrentIndex(5);
    Window().lstMessageList->setCurrentRow(3);
    Window().mMessageText->setPlainText(QStringLiteral("Beware\nof the %1").arg(QString(60, u'x')));
    Window().btnMessageTextSaveClick();
    const TMessage& message = records.Messages[3];
    EXPECT_EQ(std::string(message.Text[0].data(), 6), "Beware");
    EXPECT_EQ(std::string(message.Text[1].data(), 50), "of the " + std::string(43, 'x'));
    EXPECT_EQ(Window().mMessageText->toPlainText(),
              QStringLiteral("Beware\nof the ") + QString(43, u'x'));
}

// "Show connections" draws how the level is wired over the view, and is kept in the settings.
TEST_F(EditorTest, ShowConnectionsDrawsTheWiringAndIsRemembered)
{
    Start();
    OpenLevel(2);
    // No hover frame: the pointer an earlier test left over the view goes elsewhere.
    QCursor::setPos(Window().mapToGlobal(QPoint(-200, -200)));
    Window().ImageMouseLeave();
    for (const TTeleport& teleport : Map().Records().Teleports)
        if (teleport.StartPos != 0 && teleport.TargetPos != 0) {
            Window().CenterViewOn(teleport.StartPos % 240, teleport.StartPos / 240);
            break;
        }
    const TBitmap32 plain = Window().MapBitmap;
    Window().Showconnections1->trigger();
    EXPECT_TRUE(Window().DisplayToggles().Connections);
    TBitmap32 expected(Window().MapBitmap.Width(), Window().MapBitmap.Height());
    TRenderer().DrawMap(expected, LevelScene(Map(), &editor->Tileset),
                        {Window().ViewX, Window().ViewY, Window().ViewCols, Window().ViewRows},
                        Window().DisplayToggles());
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x)
            if (Window().MapBitmap.Pixel(x, y) != expected.Pixel(x, y) && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
    EXPECT_EQ(differing, 0) << firstX << "," << firstY << " view " << Window().ViewX << ","
                            << Window().ViewY;
    EXPECT_FALSE(Window().MapBitmap == plain) << "a teleport's line is in view";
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
    Window().Usepredefinedtiles1->trigger(); // the whole tileset
    QTest::mouseClick(Window().BlockImage, Qt::LeftButton, {}, QPoint(16 * 2 + 3, 3));
    ASSERT_EQ(Window().CurrentTile, 2);
    const QPoint cell(32 * 3 + 5, 32 * 2 + 5);
    QTest::mouseMove(Window().MapCanvas, cell);
    QTest::mouseClick(Window().MapCanvas, Qt::LeftButton, {}, cell);
    const int x = Window().ViewX + 3, y = Window().ViewY + 2;
    EXPECT_EQ(Map().Cell(x, y).Background, 2);
    EXPECT_TRUE(Window().Undo1->isEnabled());
    QTest::mouseClick(Window().MapCanvas, Qt::RightButton, {}, cell);
    EXPECT_EQ(Map().Cell(x, y).Background, NoTile);

    LayerPagesSelect(ObjectPage);
    for (int t = 0; t < 10; ++t) {
        const TTeleport& teleport = Map().Records().Teleports[static_cast<std::size_t>(t)];
        if (teleport.TargetPos == 0)
            continue;
        Window().CenterViewOn(teleport.TargetPos % 240, teleport.TargetPos / 240);
        const QPoint target(32 * (teleport.TargetPos % 240 - Window().ViewX) + 5,
                            32 * (teleport.TargetPos / 240 - Window().ViewY) + 5);
        QTest::mouseMove(Window().MapCanvas, target);
        QTest::mouseClick(Window().MapCanvas, Qt::MiddleButton, {}, target);
        EXPECT_EQ(Window().ObjectTypePages->currentIndex(), 1);
        EXPECT_EQ(Window().lstTeleportList->currentRow(), t);
        EXPECT_EQ(Window().ObjectMode, ObjectModes::TeleportTarget);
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
    Window().LayerPages->setFocus();
    // Keys go where a user's keys go: to the control with the focus.
    auto press = [](int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    };

    press(Qt::Key_8, Qt::ShiftModifier);
    EXPECT_EQ(Window().tbBrushWidth->value(), 8);
    EXPECT_EQ(Window().lbBrushHeightVal->text(), QStringLiteral("8"));

    const bool grid = Window().sbShowGrid->isChecked();
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_NE(Window().sbShowGrid->isChecked(), grid);

    const int viewX = Window().ViewX;
    press(Qt::Key_Right);
    EXPECT_EQ(Window().ViewX, viewX + 1);

    Window().LayerPages->setCurrentIndex(2);
    press(Qt::Key_Tab);
    EXPECT_EQ(Window().LayerPages->currentIndex(), 1); // Hidden to Foreground

    press(Qt::Key_Space);
    EXPECT_TRUE(Window().rbBlockMode->isChecked());
    EXPECT_TRUE(editor->PresetDialog->isVisible());
    editor->PresetDialog->hide();
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    Window().LayerPages->setFocus();

    press(Qt::Key_F4);
    EXPECT_EQ(Window().LayerPages->currentIndex(), ObjectPage);
    Window().ObjectTypePages->setCurrentIndex(1); // teleport start
    press(Qt::Key_Tab);
    EXPECT_EQ(Window().ObjectMode, ObjectModes::TeleportTarget);
}

// A session of mixed mouse and key edits through real events: undoing all of it gives back the
// level byte for byte, and redoing all of it gives back the edited level.
TEST_F(EditorTest, AnEditingSessionUndoesAndRedoesWhole)
{
    Start();
    OpenLevel(1);
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    Window().Usepredefinedtiles1->trigger(); // the whole tileset in the palette
    const QString before = QString::fromStdString(folder / "before.zmm");
    const QString after = QString::fromStdString(folder / "after.zmm");
    const QString undone = QString::fromStdString(folder / "undone.zmm");
    const QString redone = QString::fromStdString(folder / "redone.zmm");
    Window().ExportMapFile(before);

    QWidget* canvas = Window().MapCanvas;
    auto at = [](int column, int row) { return QPoint(32 * column + 7, 32 * row + 7); };
    auto key = [this](int code, Qt::KeyboardModifiers modifiers = {}) {
        Window().LayerPages->setFocus();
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
    Window().ExportMapFile(after);
    ASSERT_NE(folder.Read("after.zmm"), folder.Read("before.zmm"));
    while (Window().Undo1->isEnabled())
        Window().Undo1->trigger();
    Window().ExportMapFile(undone);
    EXPECT_EQ(folder.Read("undone.zmm"), folder.Read("before.zmm"));
    while (Window().Redo1->isEnabled())
        Window().Redo1->trigger();
    Window().ExportMapFile(redone);
    EXPECT_EQ(folder.Read("redone.zmm"), folder.Read("after.zmm"));
}

// The edge cases of editing by hand, through real mouse and key events on the view.
TEST_F(EditorTest, EditingByHandThroughRealEvents)
{
    Start();
    OpenLevel(1);
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    Window().Usepredefinedtiles1->trigger();
    QWidget* canvas = Window().MapCanvas;
    auto at = [](int column, int row) { return QPoint(32 * column + 7, 32 * row + 7); };
    auto cell = [this](int column, int row) -> const TMapCell& {
        return Map().Cell(Window().ViewX + column, Window().ViewY + row);
    };
    auto drag = [&](Qt::MouseButton button, Qt::KeyboardModifiers press, QPoint from, QPoint to,
                    Qt::KeyboardModifiers release) {
        QTest::mouseMove(canvas, from);
        QTest::mousePress(canvas, button, press, from);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, button, release, to);
    };
    auto key = [this](int code, Qt::KeyboardModifiers modifiers = {}) {
        Window().LayerPages->setFocus();
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(code), modifiers);
    };
    QTest::mouseClick(Window().BlockImage, Qt::LeftButton, {}, QPoint(16 * 5 + 2, 2));
    ASSERT_EQ(Window().CurrentTile, 5);

    // The latch: a second click on the same cell paints nothing until the pointer moved on.
    QTest::mouseMove(canvas, at(1, 1));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(1, 1));
    Window().CurrentTile = 6;
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(1, 1));
    EXPECT_EQ(cell(1, 1).Background, 5);

    // Ctrl-drag fills with the left button and erases with the right one.
    drag(Qt::LeftButton, Qt::ControlModifier, at(2, 2), at(4, 3), Qt::ControlModifier);
    EXPECT_EQ(cell(4, 3).Background, 6);
    drag(Qt::RightButton, Qt::ControlModifier, at(3, 2), at(4, 2), Qt::ControlModifier);
    EXPECT_EQ(cell(4, 2).Background, NoTile);
    EXPECT_EQ(cell(2, 2).Background, 6);

    // Shift-drag in pattern mode over 12 x 3 cells keeps an 8 x 3 pattern and offers it.
    Window().rbPatternMode->click();
    drag(Qt::LeftButton, Qt::ShiftModifier, at(0, 4), at(11, 6), Qt::ShiftModifier);
    EXPECT_EQ(Map().Pattern().Width, 8);
    EXPECT_EQ(Map().Pattern().Height, 3);
    EXPECT_TRUE(Window().btnSavePreset->isVisible());
    key(Qt::Key_Q); // Q in pattern mode: pattern preset 10 (empty in the demo)
    EXPECT_EQ(Window().PresetIndex[0][0], 10);

    // Block copies: offered as a preset only within 8 x 8; Shift+Ctrl cuts.
    Window().rbBlockMode->click();
    drag(Qt::LeftButton, Qt::ShiftModifier, at(0, 0), at(8, 1), Qt::ShiftModifier);
    EXPECT_EQ(Window().Block->Width, 9);
    EXPECT_FALSE(Window().btnSavePreset->isVisible());
    drag(Qt::LeftButton, Qt::ShiftModifier, at(1, 1), at(2, 2), Qt::ShiftModifier);
    EXPECT_TRUE(Window().btnSavePreset->isVisible());
    drag(Qt::LeftButton, Qt::ShiftModifier, at(2, 2), at(3, 3),
         Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(cell(3, 3).Background, NoTile);
    EXPECT_EQ(Window().Block->Cells[1][1].Background, 6);

    // Shift+Left moves the block cursor a cell; the right button scrolls, never edits.
    QTest::mouseMove(canvas, at(5, 5));
    const QPoint cursor = Window().CursorImage->pos();
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Window().CursorImage->pos(), cursor - QPoint(32, 0));
    const TCellGrid cells = Map().Cells();
    QTest::mouseClick(canvas, Qt::RightButton, {}, at(5, 5));
    EXPECT_EQ(Map().Cells(), cells);

    // Ctrl+A hides the foreground and the hidden layer together, and shows them again.
    ASSERT_TRUE(Window().sbForegroundLayer->isChecked());
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(Window().sbForegroundLayer->isChecked());
    EXPECT_FALSE(Window().sbHiddenLayer->isChecked());
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(Window().sbForegroundLayer->isChecked());
    EXPECT_TRUE(Window().sbHiddenLayer->isChecked());

    // A double-click fills, and one undo takes the whole fill back.
    Window().rbTileMode->click();
    const TCellGrid beforeFill = Map().Cells();
    QTest::mouseMove(canvas, at(8, 8));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(8, 8));
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, at(8, 8));
    EXPECT_NE(Map().Cells(), beforeFill);
    Window().Undo1->trigger();
    EXPECT_EQ(Map().Cells(), beforeFill);

    // The Objects page: an item along a left drag, objects erased along a right drag, and a
    // switch target area set by a left drag.
    key(Qt::Key_F4);
    Window().ItemButtons[0]->click();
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

    Window().ObjectTypePages->setCurrentIndex(2);
    Window().lstSwitchGroupList->setCurrentRow(7);
    Window().sbSwitchTarget->click();
    drag(Qt::LeftButton, {}, at(2, 1), at(5, 3), {});
    const TSwitchGroup& group = Map().Records().SwitchGroups[7];
    EXPECT_EQ(group.TargetX1, Window().ViewX + 2);
    EXPECT_EQ(group.TargetY2, Window().ViewY + 3);
}
