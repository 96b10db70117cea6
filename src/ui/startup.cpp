/*
 * Wires the editor together: the shared objects are members that exist before the constructor's
 * body runs, then come the main window, the dialogs that need it as parent and host, and last the
 * map file to import. Positions and lists wait for the window, whose creation brings in the
 * settings and the archive.
 */
#include "ui/startup.h"

#include "ui/screen_fit.h"

#include <initializer_list>

TEditor::TEditor(IDialogs& dialogs, const TInstallLayout& layout, const QStringList& arguments)
{
    Map->SetSaveHistory(&History);
    MainWindow = std::make_unique<TMainWindow>(Renderer, *Map, Tileset, Settings, Archive, State,
                                               dialogs, layout);
    // The window is also the dialogs' Qt parent. Declared after it, they are destroyed first and
    // leave its child list, so nothing is deleted twice.
    SetDialog =
        std::make_unique<TSetDialog>(MainWindow.get(), MainWindow->SetDialogHost(), dialogs);
    PresetDialog =
        std::make_unique<TBlockPresetDialog>(MainWindow.get(), MainWindow->PresetDialogHost(),
                                             Tileset, dialogs, Settings.HidePresetWindow);
    LevelPropertiesDialog =
        std::make_unique<TLevelPropertiesDialog>(MainWindow.get(), *Map, Tileset, Archive);
    MainWindow->AttachDialogs(*SetDialog, *PresetDialog, *LevelPropertiesDialog);
    Settings.ApplyDialogPositions(*MainWindow);
    // The main window wholly on its screen, at any scale; the dialogs where they can be grabbed.
    FitOnScreen(*MainWindow);
    // Runs after the saved positions are applied, since those may lie off today's screens.
    for (QWidget* window : std::initializer_list<QWidget*>{SetDialog.get(), PresetDialog.get(),
                                                           LevelPropertiesDialog.get()})
        KeepReachable(*window);
    SetDialog->FillLists(Archive);
    // Entry 0 is the program itself.
    if (arguments.size() > 1) // further arguments are ignored
        MainWindow->ImportAtStart(arguments.at(1));
}
