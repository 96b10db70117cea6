// The Test menu: the level saved into its slot, the save file rewritten to name it, and DOSBox
// started on the game; "Test from here" does the same on a copy of the game's files.

#include "editor/test_launch.h"
#include "game/archive.h"
#include "game/paths.h"
#include "game/save_file.h"
#include "gfx/file_io.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

#include <QProcess>
#include <QStatusBar>
#include <QStringList>
#include <algorithm>
#include <filesystem>

namespace {

const QString CannotTest = QStringLiteral("Cannot test map");

} // namespace

void TMainWindow::LaunchGame1Click()
{
    if (CanTestMap())
        LaunchTest();
}

bool TMainWindow::CanTestMap()
{
    auto refuse = [this](const QString& text) {
        dialogs_.Message(this, text, CannotTest, TMessageIcon::Error, TButtons::Ok);
        return false;
    };
    if (!map_.Loaded())
        return refuse(QStringLiteral("No map to test."));
    if (map_.LevelIndex() == -1)
        return refuse(QStringLiteral("Map is not saved in the game archive."));
    if (!FileExists(settings_.GameExecutable))
        return refuse(QStringLiteral("Cannot find game executable (") +
                      QString::fromStdString(settings_.GameExecutable) + QStringLiteral(")"));
    if (FindProgram(settings_.DosboxPath).empty())
        return refuse(QStringLiteral("Cannot find Dosbox. Please specify full path to Dosbox in "
                                     "ZarboEditor.ini file."));
    return !settings_.CheckMapErrorsOnTest || RunLevelCheck();
}

void TMainWindow::LaunchTest()
{
    if (!SaveLevel(map_.LevelIndex())) // No to the tileset question skips only the save
        return;
    PatchSaveFile(settings_.GameFolder + "ZARBO.SAV", map_.LevelIndex(),
                  settings_.TestMapDifficulty);
    StartDosbox(settings_.GameExecutable, settings_.GameFolder);
}

void TMainWindow::TestFromHere1Click()
{
    if (!CanTestMap())
        return;
    int x = mapView_->ViewX() + mapView_->Columns() / 2;
    int y = mapView_->ViewY() + mapView_->Rows() / 2;
    if (mapView_->PointerOverMap() && map_.InLevel(state_.HoverX, state_.HoverY)) {
        x = state_.HoverX;
        y = state_.HoverY;
    }
    // DOSBox plays the files of the program's folder: the copy holds the game folder's files,
    // so the program must be one of them.
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = fs::weakly_canonical(settings_.GameExecutable, error);
    const fs::path folder = fs::weakly_canonical(settings_.GameFolder + ".", error);
    if (error || program.parent_path() != folder) {
        dialogs_.Message(this,
                         QStringLiteral("Test from here plays a copy of the game folder, so the "
                                        "game executable must lie in it (") +
                             QString::fromStdString(settings_.GameExecutable) +
                             QStringLiteral(")."),
                         CannotTest, TMessageIcon::Error, TButtons::Ok);
        return;
    }
    const std::string sandbox = testSandbox_.Prepare(settings_.GameFolder);
    SaveLevelStartingAt(map_, archive_, map_.LevelIndex(), x, y, sandbox);
    PatchSaveFile(sandbox + "ZARBO.SAV", map_.LevelIndex(), settings_.TestMapDifficulty);
    qint64 player = 0;
    if (StartDosbox(sandbox + program.filename().string(), sandbox, &player)) {
        testSandbox_.SetPlayer(static_cast<long>(player));
        statusBar()->showMessage(QStringLiteral("Testing a copy of the level from x %1, y %2")
                                     .arg(std::clamp(x, 0, map_.Width() - 2))
                                     .arg(std::clamp(y, 0, map_.Height() - 2)),
                                 10000);
    }
}

bool TMainWindow::StartDosbox(const std::string& gameExecutable, const std::string& workingFolder,
                              qint64* processId)
{
    // An argument list, never a command line: no path or parameter can change what runs.
    // Paths the settings give relative to the editor's folder mean nothing in DOSBox's.
    std::error_code ignored; // a path that cannot be made absolute is passed as it is
    const std::string program = std::filesystem::absolute(gameExecutable, ignored).string();
    const std::string folder = std::filesystem::absolute(workingFolder, ignored).string();
    const std::string dosbox = FindProgram(settings_.DosboxPath);
    QStringList arguments;
    for (const std::string& argument : DosboxArguments(program, settings_.DosboxParameters))
        arguments << QString::fromStdString(argument);
    if (QProcess::startDetached(QString::fromStdString(dosbox), arguments,
                                QString::fromStdString(folder), processId))
        return true;
    dialogs_.Message(this,
                     QStringLiteral("Cannot start Dosbox (") +
                         QString::fromStdString(settings_.DosboxPath) + QStringLiteral(")."),
                     CannotTest, TMessageIcon::Error, TButtons::Ok);
    return false;
}
