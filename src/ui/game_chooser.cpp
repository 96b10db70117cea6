/*
 * Covers the map area with a start page while no level is loaded, and moves the editor from one
 * game folder to another. Notifications about settings, levels, games and layout all end in
 * UpdateStartPage, which works everything out afresh from the map, the settings and the archive.
 * Choosing a folder and creating a demo both end in UseGameFolder, the one place where the game is
 * switched. Actions run through host_.Guard, so the methods here can report failure by throwing.
 */
#include "ui/game_chooser.h"

#include "editor/game_folder.h"
#include "game/archive.h"
#include "game/paths.h"
#include "game/settings.h"
#include "gfx/errors.h"
#include "level/map.h"
#include "tiles/tileset.h"
#include "ui/dialogs.h"
#include "ui/start_page.h"

#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>

TGameChooser::TGameChooser(QWidget& window, IWindowHost& host, const TMap& map, TArchive& archive,
                           TTileset& tileset, TSettings& settings, QWidget& mapArea)
    : TWindowPart(&window, "GameChooser"), host_(host), map_(map), archive_(archive),
      tileset_(tileset), settings_(settings), mapArea_(mapArea),
      zarboCliPath_(ExecutableFolder() + "zarbo-cli")
{
    // Made a sibling of the map area, not its child, so that both share one coordinate system and
    // UpdateStartPage can copy the geometry as it is.
    startPage_ = new TStartPage(mapArea.parentWidget());
    startPage_->OnOpenLevel = [this] { host_.Guard([this] { host_.PickAndOpenLevel(); }); };
    startPage_->OnShowAllLevels = [this] { host_.Guard([this] { host_.ShowAllLevels(); }); };
    startPage_->OnChooseGameFolder = [this] { host_.Guard([this] { ChooseGameFolder(); }); };
    startPage_->OnCreateDemo = [this] { host_.Guard([this] { CreateDemoGame(); }); };
    startPage_->OnOpenRecent = [this](int level) {
        host_.Guard([this, level] {
            if (host_.MayDropLevel())
                host_.OpenLevel(level);
        });
    };
}

void TGameChooser::AddMenuItems(QMenu& file)
{
    GameFolder1 = file.addAction(QStringLiteral("Game folder..."));
    GameFolder1->setObjectName(QStringLiteral("GameFolder1"));
    connect(GameFolder1, &QAction::triggered, this,
            [this] { host_.Guard([this] { ChooseGameFolder(); }); });
}

void TGameChooser::SettingsLoaded()
{
    UpdateStartPage();
}

void TGameChooser::LevelReplaced()
{
    UpdateStartPage();
}

void TGameChooser::GameReplaced()
{
    UpdateStartPage();
}

void TGameChooser::MapAreaMoved()
{
    UpdateStartPage();
}

// Both halves are needed: the archive must have levels in memory, and the folder in the settings
// must hold a game now.
bool TGameChooser::GameFound() const
{
    return archive_.LevelCount() > 0 && HoldsGame(settings_.GameFolder);
}

void TGameChooser::UpdateStartPage()
{
    startPage_->setGeometry(mapArea_.geometry());
    startPage_->setVisible(!map_.Loaded());
    if (map_.Loaded())
        return;
    const std::string& demo = settings_.DemoGameFolder;
    // The demo folder is passed on only while it still holds a game; otherwise the page gets an
    // empty text.
    startPage_->ShowGame(QString::fromStdString(settings_.GameFolder), GameFound(),
                         QString::fromStdString(settings_.SettingsFileName()),
                         QString::fromStdString(!demo.empty() && HoldsGame(demo) ? demo : ""));
    std::vector<std::pair<int, QString>> recent;
    // A remembered level may lie past the end of the archive. With 20 levels, 19 is listed and 20
    // is left out, which also keeps the name lookup in range.
    if (GameFound())
        for (const int level : settings_.RecentLevelsOfGame())
            if (level < archive_.LevelCount())
                recent.emplace_back(
                    level,
                    QString::fromStdString(archive_.Levels[static_cast<std::size_t>(level)].Name));
    startPage_->ShowRecent(recent);
    // Siblings overlap here, so the page has to be brought above the map area to be seen.
    startPage_->raise();
}

void TGameChooser::ChooseGameFolder()
{
    const QString folder =
        host_.Dialogs().FolderName(&host_.Window(), QStringLiteral("Choose the game's folder"),
                                   QString::fromStdString(settings_.GameFolder));
    if (!folder.isEmpty())
        UseGameFolder(WithTrailingSeparator(folder.toStdString()));
}

void TGameChooser::CreateDemoGame()
{
    const QString folder = host_.Dialogs().FolderName(
        &host_.Window(), QStringLiteral("Choose a folder for the demo game"),
        QString::fromStdString(settings_.ProgramFolder));
    if (folder.isEmpty())
        return;
    // Nothing is overwritten: a folder that holds a game is refused here, and zarbo-cli, which
    // writes the demo, refuses it too.
    const std::string game = WithTrailingSeparator(folder.toStdString());
    if (HoldsGame(game)) {
        host_.Dialogs().Message(&host_.Window(),
                                QStringLiteral("%1 already holds a game (ZARBO.DAT). Choose an "
                                               "empty folder for the demo game.")
                                    .arg(QString::fromStdString(game)),
                                QStringLiteral("Create the demo game"), TMessageIcon::Warning,
                                TButtons::Ok);
        return;
    }
    // zarbo-cli beside the editor writes it. Its arguments go to it as they are, never through
    // a shell.
    QProcess maker;
    // Error output is merged in so that readAll below also picks up the reason for a failure.
    maker.setProcessChannelMode(QProcess::MergedChannels);
    // The "--" ends the options, so a folder whose name starts with a dash is still taken as a
    // path.
    maker.start(QString::fromStdString(zarboCliPath_),
                {QStringLiteral("--program-folder"),
                 QString::fromStdString(settings_.ProgramFolder), QStringLiteral("make-demo"),
                 QStringLiteral("--"), QString::fromStdString(game)});
    // Blocks for at most 60 seconds. The three tests catch a program that did not start or finish
    // in time, one that crashed, and one that reported failure by its exit code.
    if (!maker.waitForFinished(60000) || maker.exitStatus() != QProcess::NormalExit ||
        maker.exitCode() != 0) {
        // A program that never started has left no output, so that case gets a text of its own.
        QString reason = maker.error() == QProcess::FailedToStart
                             ? QStringLiteral("zarbo-cli was not found beside the editor")
                             : QString::fromLocal8Bit(maker.readAll()).trimmed();
        // The text was trimmed first, so the prefix is at its very start: "zarbo-cli: disk full"
        // becomes "disk full".
        reason.remove(QRegularExpression(QStringLiteral("^zarbo-cli: ")));
        throw EInOutError(game, "Cannot write the demo game into", reason.toStdString());
    }
    // Set only after success, and before the switch, so the demo is remembered even if the user
    // then keeps the open level and UseGameFolder returns early.
    settings_.DemoGameFolder = game;
    UseGameFolder(game);
}

// Refusals come first, while nothing has changed: a folder without a game, then a user who wants
// to keep the open level.
void TGameChooser::UseGameFolder(const std::string& folder)
{
    if (!HoldsGame(folder)) {
        host_.Dialogs().Message(&host_.Window(),
                                QStringLiteral("%1 holds no game data (ZARBO.DAT): it is not a "
                                               "Zarbo Mirel game folder.")
                                    .arg(QString::fromStdString(folder)),
                                QStringLiteral("Choose game folder"), TMessageIcon::Warning,
                                TButtons::Ok);
        return;
    }
    if (!host_.MayDropLevel())
        return;
    // The open level belongs to the game being left.
    if (map_.Loaded())
        host_.CloseLevel();
    // The order matters: the archive is opened from the settings, the tileset is set up from the
    // archive, and the other parts are told last, when all three describe the new game.
    UseGameFolderInSettings(settings_, folder);
    archive_.OpenArchive(settings_, host_.Messages());
    tileset_.Init(archive_, settings_.ProgramFolder, settings_.SharedDataFolder);
    host_.GameReplaced();
}
