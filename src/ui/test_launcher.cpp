/*
 * Starts the game in DOSBox in two ways that share the checks, the patching of the save file and
 * the start itself. LaunchGame saves the open level and plays the game folder; TestFromHere writes
 * the level, with another starting cell, into a copy of that folder and plays the copy. In both,
 * the checks come before the first write, and a refusal ends the run with a message.
 */
#include "ui/test_launcher.h"

#include "game/archive.h"
#include "game/save_file.h"
#include "game/settings.h"
#include "level/map.h"
#include "ui/dialogs.h"
#include "ui/map_view.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <filesystem>

namespace {

const QString CannotTest = QStringLiteral("Cannot test map");

} // namespace

TTestLauncher::TTestLauncher(QWidget& window, IWindowHost& host, TMap& map, TArchive& archive,
                             TSettings& settings, const TEditingState& state,
                             const TMapView& mapView)
    : TWindowPart(&window, "TestLauncher"), host_(host), map_(map), archive_(archive),
      settings_(settings), state_(state), mapView_(mapView)
{
    sandbox_.RemoveStale(); // copies left by an editor that was killed while testing
}

// Has to run before SettingsLoaded, which checks one of the actions made here.
void TTestLauncher::AddMenu(QMenuBar& bar)
{
    QMenu* test = bar.addMenu(QStringLiteral("Te&st"));
    test->setObjectName(QStringLiteral("Test1"));
    const auto item = [&](const char* name, const char* caption, QKeySequence shortcut) {
        QAction* action = test->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        return action;
    };
    LaunchGame1 = item("LaunchGame1", "Launch game", QKeySequence(Qt::Key_F8));
    TestFromHere1 = item("TestFromHere1", "Test from here", QKeySequence(Qt::SHIFT | Qt::Key_F8));
    TestFromHere1->setStatusTip(QStringLiteral(
        "Plays a copy of the level with the player starting at the cell under the pointer"));
    connect(LaunchGame1, &QAction::triggered, this,
            [this] { host_.Guard([this] { LaunchGame(); }); });
    connect(TestFromHere1, &QAction::triggered, this,
            [this] { host_.Guard([this] { TestFromHere(); }); });
    test->addSeparator()->setObjectName(QStringLiteral("N7"));
    // The group is exclusive by default, so checking one difficulty clears the others.
    auto* difficulty = new QActionGroup(this);
    Easy1 = item("Easy1", "Easy", {});
    Moderate1 = item("Moderate1", "Moderate", {});
    Hard1 = item("Hard1", "Hard", {});
    // The numbers follow the order of the loop: 0 Easy, 1 Moderate, 2 Hard. Each lambda copies its
    // own tag, so the later increments do not reach it.
    int tag = 0;
    for (QAction* each : {Easy1, Moderate1, Hard1}) {
        each->setCheckable(true);
        difficulty->addAction(each);
        connect(each, &QAction::triggered, this,
                [this, tag] { settings_.TestMapDifficulty = tag; });
        ++tag;
    }
    // setChecked does not emit triggered, so this mark leaves the difficulty in the settings as it
    // is.
    Moderate1->setChecked(true);
}

void TTestLauncher::SettingsLoaded()
{
    // The settings' difficulty; another value leaves the menu's default checked.
    const int chosen = settings_.TestMapDifficulty;
    if (chosen >= 0 && chosen <= 2)
        (chosen == 0 ? Easy1 : chosen == 2 ? Hard1 : Moderate1)->setChecked(true);
}

void TTestLauncher::Refuse(const QString& text)
{
    host_.Dialogs().Message(&host_.Window(), text, CannotTest, TMessageIcon::Error, TButtons::Ok);
}

// Reports a refusal itself, so callers just return on false. The level check runs only if the
// settings ask for it; its answer then decides.
bool TTestLauncher::CanTestMap()
{
    if (const auto refusal = TestRefusal(map_, settings_)) {
        Refuse(QString::fromStdString(*refusal));
        return false;
    }
    return !settings_.CheckMapErrorsOnTest || host_.RunLevelCheck();
}

void TTestLauncher::LaunchGame()
{
    if (!CanTestMap())
        return;
    if (!host_.SaveLevel(map_.LevelIndex())) // No to the tileset question skips only the save
        return;
    // Follows the save, so a level that was not saved leaves the save file alone. The name is
    // joined on directly, so GameFolder has to end with a separator.
    PatchSaveFile(settings_.GameFolder + "ZARBO.SAV", map_.LevelIndex(),
                  settings_.TestMapDifficulty);
    StartDosbox(settings_.GameExecutable, settings_.GameFolder);
}

void TTestLauncher::TestFromHere()
{
    if (!CanTestMap())
        return;
    // The middle of the visible part is the fallback: a view starting at 40 with 20 columns gives
    // x 50.
    int x = mapView_.ViewX() + mapView_.Columns() / 2;
    int y = mapView_.ViewY() + mapView_.Rows() / 2;
    // Both tests are needed: the hover cell counts only while the pointer is over the map, and it
    // must lie inside the level.
    if (mapView_.PointerOverMap() && map_.InLevel(state_.HoverX, state_.HoverY)) {
        x = state_.HoverX;
        y = state_.HoverY;
    }
    // DOSBox plays the files of the program's folder: the copy holds the game folder's files,
    // so the program must be one of them.
    const auto program = ProgramInGameFolder(settings_);
    if (!program) {
        Refuse(QStringLiteral("Test from here plays a copy of the game folder, so the game "
                              "executable must lie in it (") +
               QString::fromStdString(settings_.GameExecutable) + QStringLiteral(")."));
        return;
    }
    // The copy comes first; the level and the save file are then written into it, where a later
    // copy would replace them.
    const std::string sandbox = sandbox_.Prepare(settings_.GameFolder);
    SaveLevelStartingAt(map_, archive_, map_.LevelIndex(), x, y, sandbox);
    PatchSaveFile(sandbox + "ZARBO.SAV", map_.LevelIndex(), settings_.TestMapDifficulty);
    qint64 player = 0;
    // The program's path is relative to the game folder, so it names the same file in the copy.
    // The process id is handed on only after a successful start.
    if (StartDosbox(sandbox + *program, sandbox, &player)) {
        sandbox_.SetPlayer(static_cast<long>(player));
        // The shown cell is held at least 2 cells from the far edges: in a level 240 wide, x 239
        // is reported as 238. std::clamp needs a width and height of at least 2 for this.
        host_.ShowStatus(QStringLiteral("Testing a copy of the level from x %1, y %2")
                             .arg(std::clamp(x, 0, map_.Width() - 2))
                             .arg(std::clamp(y, 0, map_.Height() - 2)),
                         10000);
    }
}

// Returns once the process has started, not when the game ends, and the game keeps running if the
// editor closes. processId may be null when the caller has no use for it.
bool TTestLauncher::StartDosbox(const std::string& gameExecutable, const std::string& workingFolder,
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
    // Names the path as the settings give it, since that is the entry the user can correct.
    Refuse(QStringLiteral("Cannot start Dosbox (") + QString::fromStdString(settings_.DosboxPath) +
           QStringLiteral(")."));
    return false;
}
