#pragma once

#include "editor/editing_state.h"
#include "game/archive.h"
#include "game/settings.h"
#include "level/map.h"
#include "level/save_history.h"
#include "render/renderer.h"
#include "tiles/tileset.h"
#include "ui/level_props_dialog.h"
#include "ui/main_window.h"
#include "ui/set_dialog.h"

#include <QStringList>
#include <memory>
#include <string>

class IDialogs;

// The editor as the program entry starts it: the five shared objects in their order, the main
// window (whose creation loads the settings and opens the archive), the set dialog, the saved
// dialog positions, the set dialog's lists, and the map file named first on the command line.
// The entry then shows the window and runs the message loop; tests make their own.
struct TEditor
{
    TEditor(IDialogs& dialogs, const TInstallLayout& layout, const QStringList& arguments);
    // Everything beside one folder.
    TEditor(IDialogs& dialogs, const std::string& programFolder, const QStringList& arguments)
        : TEditor(dialogs, PortableLayout(programFolder), arguments)
    {}

    TRenderer Renderer;
    std::unique_ptr<TMap> Map = std::make_unique<TMap>(); // reports to the map view once it exists
    TTileset Tileset;
    TSettings Settings;
    TArchive Archive;
    // Where saves keep the versions they replace.
    TSaveHistory History{Settings};
    // What the user edits with: page, mode, tile, pattern, block, object mode, the selection.
    TEditingState State;
    std::unique_ptr<TMainWindow> MainWindow;
    std::unique_ptr<TSetDialog> SetDialog;
    std::unique_ptr<TBlockPresetDialog> PresetDialog;
    std::unique_ptr<TLevelPropertiesDialog> LevelPropertiesDialog;
};
