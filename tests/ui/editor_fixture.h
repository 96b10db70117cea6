#pragma once

#include "cli/demo_game.h"
#include "support/temp_folder.h"
#include "ui/main_window.h"
#include "ui/scripted_dialogs.h"
#include "ui/set_dialog.h"
#include "ui/startup.h"
#include "ui/status_panel.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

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
    QString Panel(int index)
    {
        return Window().StatusPanels[static_cast<std::size_t>(index)]->text();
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
            (set.Mode == TSetDialog::smTileset ? set.TilesetSelection_List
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
        Window().LayerPages->setCurrentIndex(page);
        QApplication::processEvents();
    }
    void OpenLevel(int level)
    {
        PickInSetDialog(level);
        Window().Openmap1Click();
    }
    QString Export(int level)
    {
        const QString path =
            QString::fromStdString(folder / ("export" + std::to_string(level) + ".zmm"));
        OpenLevel(level);
        dialogs.fileNames.push_back(path);
        Window().Exportmap1Click();
        return path;
    }
};
