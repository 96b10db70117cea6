#pragma once

#include "editor/test_launch.h"
#include "ui/window_part.h"

#include <string>

class QAction;
class QMenu;
class QMenuBar;
class TArchive;
class TMap;
class TMapView;
class TSettings;

// Testing in DOSBox, the Test menu: the level saved into its slot, the save file rewritten to
// name it and DOSBox started on the game ("Launch game"), or the same on a copy of the game's
// files with the player starting at the cell under the pointer ("Test from here"), and the
// difficulty the tests are played at.
class TTestLauncher : public TWindowPart
{
public:
    TTestLauncher(QWidget& window, IWindowHost& host, TMap& map, TArchive& archive,
                  TSettings& settings, const TEditingState& state, const TMapView& mapView);

    void AddMenu(QMenuBar& bar);
    void SettingsLoaded() override;
    // Where "Test from here" last put its copy of the game; empty before the first.
    const std::string& SandboxFolder() const { return sandbox_.Folder(); }

private:
    bool CanTestMap();
    void LaunchGame();
    void TestFromHere();
    // Starts DOSBox on the game program in the folder, not waiting for it; false after the
    // user was told it could not start. processId, when given, receives DOSBox's.
    bool StartDosbox(const std::string& gameExecutable, const std::string& workingFolder,
                     qint64* processId = nullptr);
    void Refuse(const QString& text);

    IWindowHost& host_;
    TMap& map_;
    TArchive& archive_;
    TSettings& settings_;
    const TEditingState& state_;
    const TMapView& mapView_;
    TTestSandbox sandbox_;
    QAction* LaunchGame1 = nullptr;
    QAction* TestFromHere1 = nullptr;
    QAction* Easy1 = nullptr;
    QAction* Moderate1 = nullptr;
    QAction* Hard1 = nullptr;
};
