#pragma once

#include "cli/demo_game.h"
#include "support/temp_folder.h"
#include "ui/image_view.h"
#include "ui/main_window.h"
#include "ui/map_view.h"
#include "ui/scripted_dialogs.h"
#include "ui/set_dialog.h"
#include "ui/startup.h"
#include "ui/status_panel.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Failures print texts as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Handles events until the condition holds, or for at most the given time; whether it holds.
// (Qt's QTRY macros end a test silently when they fail: the tests use this instead.)
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 5000)
{
    return QTest::qWaitFor(condition, milliseconds);
}

// The demo game in a temporary folder that is both the program folder and the game folder.
class EditorTest : public ::testing::Test
{
protected:
    TempFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<TEditor> editor;

    EditorTest() { MakeDemoGame(folder.Path(), folder.Path()); }

    TMainWindow& Window() { return *editor->MainWindow; }
    TMap& Map() { return *editor->Map; }
    TEditingState& State() { return editor->State; }
    TMapView& View() { return *Find<TMapView>("MapView"); }
    // A control of the window by the name it carries.
    template <typename T = QWidget> T* Find(const QString& name)
    {
        T* found = Window().findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    template <typename T = QWidget> T* Find(const char* name)
    {
        return Find<T>(QString::fromLatin1(name));
    }
    QAction* Action(const char* name) { return Find<QAction>(name); }
    // A part of the window, by its name ("Finder", "TestLauncher", "GameChooser", ...).
    template <typename T> T& Part(const char* name)
    {
        auto* part = Window().findChild<QObject*>(QString::fromLatin1(name));
        EXPECT_NE(part, nullptr) << name;
        return *static_cast<T*>(part);
    }
    TImageView* Canvas() { return Find<TImageView>("MapCanvas"); }
    QTabWidget* LayerPages() { return Find<QTabWidget>("LayerPages"); }
    QTabWidget* ObjectPages() { return Find<QTabWidget>("ObjectTypePages"); }
    QToolButton* ItemButton(int item)
    {
        return Find<QToolButton>(QStringLiteral("ItemButtons%1").arg(item));
    }
    // A key pressed in the main window, with the focus on a control that does not use it.
    void Key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        Window().activateWindow();
        LayerPages()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }
    // The pointer moved over the map view with these buttons held.
    void MoveOverMap(QPoint pixel, Qt::MouseButtons buttons)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(pixel), QPointF(Canvas()->mapToGlobal(pixel)),
                         Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(Canvas(), &move);
    }
    QString Panel(int index)
    {
        return Find<TStatusPanel>(QStringLiteral("StatusPanel%1").arg(index))->text();
    }
    // With ZARBO_SCREENSHOTS set to a folder, the looks a test checks are saved there to be seen.
    static void SaveLook(QWidget& widget, const QString& name)
    {
        const QString folder = qEnvironmentVariable("ZARBO_SCREENSHOTS");
        if (!folder.isEmpty())
            widget.grab().save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
    }

    void Start(const QStringList& extra = {})
    {
        editor = std::make_unique<TEditor>(dialogs, folder.Path(),
                                           QStringList{QStringLiteral("ZarboEditor")} + extra);
        Window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    }
    // The next set dialog picks this row of its list and presses OK.
    void PickInSetDialog(int row)
    {
        dialogs.modalRuns.push_back([row](QDialog& dialog) {
            auto& set = static_cast<TSetDialog&>(dialog);
            (set.Mode == TSetDialog::TMode::Tileset ? set.TilesetSelection_List
                                                    : set.LevelSelection_List)
                ->setCurrentRow(row);
            set.BtnOKClick();
            return set.result();
        });
    }
    // Level 4 (a Caverns level) as a map file in the folder, written by an editor of its own.
    std::string ExportLevel4(const std::string& name)
    {
        const std::string path = folder / name;
        TEditor exporter(dialogs, folder.Path(), {});
        exporter.Map->LoadFromArchive(4, exporter.Archive);
        exporter.Tileset.TilesetIndex = 1;
        exporter.Map->ExportToFile(path, exporter.Tileset);
        return path;
    }
    void LayerPagesSelect(int page)
    {
        LayerPages()->setCurrentIndex(page);
        QApplication::processEvents();
    }
    void OpenLevel(int level)
    {
        PickInSetDialog(level);
        Action("Openmap1")->trigger();
    }
    // The level in the editor exported to a file, through File, Export.
    void ExportTo(const QString& path)
    {
        dialogs.fileNames.push_back(path);
        Action("Exportmap1")->trigger();
    }
    QString Export(int level)
    {
        const QString path =
            QString::fromStdString(folder / ("export" + std::to_string(level) + ".zmm"));
        OpenLevel(level);
        ExportTo(path);
        return path;
    }
};
