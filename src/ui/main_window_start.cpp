// The start page: what the map area shows while no level is open, and the ways on from it
// (open a level, choose the game's folder, create the demo game, a level opened lately).
#include "game/archive.h"
#include "game/paths.h"
#include "gfx/errors.h"
#include "gfx/file_io.h"
#include "level/map.h"
#include "ui/dialogs.h"
#include "ui/find_replace_dialog.h"
#include "ui/main_window.h"
#include "ui/set_dialog.h"
#include "ui/start_page.h"

#include <QAction>
#include <QProcess>
#include <QRegularExpression>

void TMainWindow::BuildStartPage()
{
    ZarboCliPath = ExecutableFolder() + "zarbo-cli";
    startPage_ = new TStartPage(centralWidget());
    startPage_->OnOpenLevel = [this] { Guard([this] { Openmap1Click(); }); };
    startPage_->OnChooseGameFolder = [this] { Guard([this] { ChooseGameFolder(); }); };
    startPage_->OnCreateDemo = [this] { Guard([this] { CreateDemoGame(); }); };
    startPage_->OnOpenRecent = [this](int level) {
        Guard([this, level] {
            if (MayDropLevel())
                OpenLevel(level);
        });
    };
}

bool TMainWindow::HoldsGame(const std::string& folder)
{
    return FileExists(folder + "ZARBO.DAT");
}

bool TMainWindow::GameFound() const
{
    return archive_.LevelCount() > 0 && HoldsGame(settings_.GameFolder);
}

void TMainWindow::UpdateStartPage()
{
    if (!startPage_)
        return;
    startPage_->setGeometry(mapView_->geometry());
    startPage_->setVisible(!map_.Loaded());
    if (map_.Loaded())
        return;
    const std::string& demo = settings_.DemoGameFolder;
    startPage_->ShowGame(QString::fromStdString(settings_.GameFolder), GameFound(),
                         QString::fromStdString(settings_.SettingsFileName()),
                         QString::fromStdString(!demo.empty() && HoldsGame(demo) ? demo : ""));
    std::vector<std::pair<int, QString>> recent;
    if (GameFound())
        for (const int level : settings_.RecentLevelsOfGame())
            if (level < archive_.LevelCount())
                recent.emplace_back(
                    level,
                    QString::fromStdString(archive_.Levels[static_cast<std::size_t>(level)].Name));
    startPage_->ShowRecent(recent);
    startPage_->raise();
}

void TMainWindow::ChooseGameFolder()
{
    const QString folder = dialogs_.FolderName(this, QStringLiteral("Choose the game's folder"),
                                               QString::fromStdString(settings_.GameFolder));
    if (!folder.isEmpty())
        UseGameFolder(WithTrailingSeparator(folder.toStdString()));
}

void TMainWindow::CreateDemoGame()
{
    const QString folder =
        dialogs_.FolderName(this, QStringLiteral("Choose a folder for the demo game"),
                            QString::fromStdString(settings_.ProgramFolder));
    if (folder.isEmpty())
        return;
    // Nothing is overwritten: a folder that holds a game is refused here, and zarbo-cli, which
    // writes the demo, refuses it too.
    const std::string game = WithTrailingSeparator(folder.toStdString());
    if (HoldsGame(game)) {
        dialogs_.Message(this,
                         QStringLiteral("%1 already holds a game (ZARBO.DAT). Choose an empty "
                                        "folder for the demo game.")
                             .arg(QString::fromStdString(game)),
                         QStringLiteral("Create the demo game"), TMessageIcon::Warning,
                         TButtons::Ok);
        return;
    }
    // zarbo-cli beside the editor writes it. Its arguments go to it as they are, never through
    // a shell.
    QProcess maker;
    maker.setProcessChannelMode(QProcess::MergedChannels);
    maker.start(QString::fromStdString(ZarboCliPath),
                {QStringLiteral("--program-folder"),
                 QString::fromStdString(settings_.ProgramFolder), QStringLiteral("make-demo"),
                 QString::fromStdString(game)});
    if (!maker.waitForFinished(60000) || maker.exitStatus() != QProcess::NormalExit ||
        maker.exitCode() != 0) {
        QString reason = maker.error() == QProcess::FailedToStart
                             ? QStringLiteral("zarbo-cli was not found beside the editor")
                             : QString::fromLocal8Bit(maker.readAll()).trimmed();
        reason.remove(QRegularExpression(QStringLiteral("^zarbo-cli: ")));
        throw EInOutError(game, "Cannot write the demo game into", reason.toStdString());
    }
    settings_.DemoGameFolder = game;
    UseGameFolder(game);
}

// The game in folder from now on, kept in the settings; a folder without the game's data is
// refused with the reason.
void TMainWindow::UseGameFolder(const std::string& folder)
{
    if (!HoldsGame(folder)) {
        dialogs_.Message(this,
                         QStringLiteral("%1 holds no game data (ZARBO.DAT): it is not a Zarbo "
                                        "Mirel game folder.")
                             .arg(QString::fromStdString(folder)),
                         QStringLiteral("Choose game folder"), TMessageIcon::Warning, TButtons::Ok);
        return;
    }
    if (!MayDropLevel())
        return;
    // The open level and the findings belong to the game being left.
    if (map_.Loaded())
        CloseLevel();
    if (FindReplaceDialog)
        FindReplaceDialog->close();
    // The program beside the game, unless the user named another.
    if (settings_.GameExecutable == settings_.GameFolder + "ZARBO.EXE")
        settings_.GameExecutable = folder + "ZARBO.EXE";
    settings_.GameFolder = folder;
    archive_.OpenArchive(settings_, *this);
    tileset_.Init(archive_, settings_.ProgramFolder, settings_.SharedDataFolder);
    SetDialog->FillLists(archive_);
    settings_.SaveSettings(*this);
    UpdateStartPage();
}
