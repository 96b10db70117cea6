#include "ui/startup.h"

#include "ui/screen_fit.h"

#include <initializer_list>

TEditor::TEditor(IDialogs& dialogs, const TInstallLayout& layout, const QStringList& arguments)
{
    MainWindow =
        std::make_unique<TMainWindow>(Renderer, *Map, Tileset, Settings, Archive, dialogs, layout);
    SetDialog = std::make_unique<TSetDialog>(MainWindow.get(), *MainWindow, dialogs);
    MainWindow->AttachSetDialog(*SetDialog);
    PresetDialog = std::make_unique<TBlockPresetDialog>(MainWindow.get(), *MainWindow, Tileset,
                                                        dialogs, Settings.HidePresetWindow);
    MainWindow->AttachPresetDialog(*PresetDialog);
    LevelPropertiesDialog =
        std::make_unique<TLevelPropertiesDialog>(MainWindow.get(), *Map, Tileset, Archive);
    MainWindow->AttachLevelPropertiesDialog(*LevelPropertiesDialog);
    Settings.ApplyDialogPositions(*MainWindow);
    for (QWidget* window : std::initializer_list<QWidget*>{
             MainWindow.get(), SetDialog.get(), PresetDialog.get(), LevelPropertiesDialog.get()})
        KeepReachable(*window);
    SetDialog->FillLists(Archive);
    if (arguments.size() > 1) // further arguments are ignored
        MainWindow->Guard([&] { MainWindow->ImportMapFile(arguments.at(1)); });
}
