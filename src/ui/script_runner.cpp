/*
 * Runs a Python script on the open level and takes back what it changed. Run exports the level to
 * a file in a temporary folder, starts python3 as a separate process and returns without waiting.
 * Output reaches the window through readyRead, and Finished handles the end. Stop and the time
 * limit each set a flag before killing the process, and Finished reads the flags to name the
 * outcome. The file is read back only after exit code 0, and the level is replaced only if it
 * differs.
 */
#include "ui/script_runner.h"

#include "editor/script_run.h"
#include "game/paths.h"
#include "game/settings.h"
#include "gfx/file_io.h"
#include "level/level_diff.h"
#include "level/map.h"
#include "tiles/tileset.h"
#include "ui/script_run_window.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>

namespace {

// The zarbo module of a build tree, beside the editor's own folder; an installed module lies
// where python3 finds it unaided.
std::string ModuleFolder()
{
    // Two levels up from the executable's folder: /w/build/bin leads to /w/python.
    const std::filesystem::path folder =
        std::filesystem::path(ExecutableFolder()).parent_path().parent_path() / "python";
    // With an error code a missing folder gives an empty loop instead of an exception, and the
    // result is an empty string.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename().string().starts_with("zarbo."))
            return folder.string();
    return {};
}

} // namespace

TScriptRunner::TScriptRunner(QWidget& window, IWindowHost& host, TMap& map, const TTileset& tileset,
                             TSettings& settings)
    : TWindowPart(&window, "ScriptRunner"), host_(host), map_(map), tileset_(tileset),
      settings_(settings), windowWidget_(window)
{}

TScriptRunner::~TScriptRunner()
{
    // Destroying a QProcess that still runs is to be avoided, so the script is killed and given up
    // to a second to go.
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(1000);
    }
}

void TScriptRunner::AddMenuItems(QMenu& map)
{
    Runscript1 = map.addAction(QStringLiteral("Run script..."));
    Runscript1->setObjectName(QStringLiteral("Runscript1"));
    // ChooseAndRun and Run report trouble by throwing, so the menu calls them through host_.Guard.
    connect(Runscript1, &QAction::triggered, this,
            [this] { host_.Guard([this] { ChooseAndRun(); }); });
    recentScripts_ = map.addMenu(QStringLiteral("Recent scripts"));
    recentScripts_->setObjectName(QStringLiteral("RecentScripts1"));
    ShowRecentScripts();
}

void TScriptRunner::SettingsLoaded()
{
    ShowRecentScripts();
}

void TScriptRunner::ShowRecentScripts()
{
    // Settings may be loaded before AddMenuItems has made the submenu.
    if (!recentScripts_)
        return;
    recentScripts_->clear();
    for (const std::string& script : settings_.RecentScripts) {
        const QString path = QString::fromStdString(script);
        QAction* item = recentScripts_->addAction(QFileInfo(path).fileName());
        item->setToolTip(path);
        // The inner copy of path lasts through Run, which rebuilds this menu and so deletes the
        // very action that started it.
        connect(item, &QAction::triggered, this,
                [this, path] { host_.Guard([this, path] { Run(path); }); });
    }
    recentScripts_->setEnabled(!settings_.RecentScripts.empty());
}

bool TScriptRunner::Running() const
{
    return process_ && process_->state() != QProcess::NotRunning;
}

void TScriptRunner::ChooseAndRun()
{
    const QString script = host_.AskFileName(false, QStringLiteral("Run script"),
                                             QStringLiteral("Python script (*.py)|*.py|All "
                                                            "files (*)|*"),
                                             QStringLiteral("py"));
    if (!script.isEmpty())
        Run(script);
}

void TScriptRunner::Run(const QString& script)
{
    if (!map_.Loaded()) {
        host_.ShowStatus(QStringLiteral("A script runs on a level: open one first"), 5000);
        return;
    }
    // A second run would replace folder_ and process_ while the first still uses them.
    if (Running())
        return;
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        throw std::runtime_error("python3 was not found on PATH, so scripts cannot run");
    if (!QFileInfo(script).isFile())
        throw std::runtime_error("the script " + script.toStdString() + " is not there");

    // The level as a map file in a folder only this user can read, gone after the run.
    folder_ = std::make_unique<QTemporaryDir>();
    if (!folder_->isValid())
        throw std::runtime_error("no private folder for the script's level: " +
                                 folder_->errorString().toStdString());
    const std::string levelFile = folder_->filePath(QStringLiteral("level.zmm")).toStdString();
    // The script gets this file's name, and Finished reads the same file back.
    map_.ExportToFile(levelFile, tileset_);

    const TScriptLaunch launch =
        ScriptLaunch(python.toStdString(), QFileInfo(script).absoluteFilePath().toStdString(),
                     levelFile, settings_.GameFolder, settings_.ProgramFolder, ModuleFolder(),
                     qEnvironmentVariable("PYTHONPATH").toStdString());
    script_ = script;
    // Noted only after the checks above have passed, so a script that is not there does not enter
    // the list.
    settings_.NoteRecentScript(QFileInfo(script).absoluteFilePath().toStdString());
    ShowRecentScripts();

    // The window and the timer are made at the first run and used again for later ones.
    if (!window_) {
        window_ = new TScriptRunWindow(&windowWidget_);
        window_->OnStop = [this] { Stop(); };
        limit_ = new QTimer(this);
        limit_->setSingleShot(true);
        // The flag is set before the kill, because Finished, which reads it, runs as a result of
        // the kill.
        connect(limit_, &QTimer::timeout, this, [this] {
            timedOut_ = true;
            process_->kill();
        });
    }
    // The process of the run before is kept until now, and Running() above has ruled out that it
    // is still going. At the first run there is none.
    delete process_;
    process_ = new QProcess(this);
    // Error output, such as a Python traceback, comes through the same channel and shows among the
    // printed lines.
    process_->setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : launch.Environment)
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    process_->setProcessEnvironment(environment);
    process_->setWorkingDirectory(QString::fromStdString(launch.WorkingFolder));
    connect(process_, &QProcess::readyRead, this,
            [this] { window_->Print(QString::fromUtf8(process_->readAll())); });
    connect(process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        host_.Guard(
            [this, exitCode, status] { Finished(exitCode, status == QProcess::CrashExit); });
    });
    // Cleared before the start, or a stop in the run before would name the outcome of this one.
    timedOut_ = stopped_ = false;
    window_->Started(QString::fromStdString(ScriptName(script.toStdString())));
    window_->show();
    QStringList arguments;
    for (const std::string& argument : launch.Arguments)
        arguments << QString::fromStdString(argument);
    process_->start(QString::fromStdString(launch.Program), arguments);
    // The setting is in seconds and the timer in milliseconds: 60 becomes 60000.
    limit_->start(settings_.ScriptTimeLimit * 1000);
}

void TScriptRunner::Stop()
{
    if (!Running())
        return;
    stopped_ = true;
    process_->kill();
}

void TScriptRunner::Finished(int exitCode, bool crashed)
{
    // Stopped first, so that the limit does not go off after the script has ended.
    limit_->stop();
    window_->Print(QString::fromUtf8(process_->readAll()));
    const std::string name = ScriptName(script_.toStdString());
    TScriptEnd end = TScriptEnd::Finished;
    // The order matters: a killed process also reports a crash, so the two flags are looked at
    // before crashed.
    if (timedOut_)
        end = TScriptEnd::TimedOut;
    else if (stopped_)
        end = TScriptEnd::Stopped;
    else if (crashed)
        end = TScriptEnd::Crashed;
    else if (exitCode != 0)
        end = TScriptEnd::Failed;

    std::string changes;
    if (end == TScriptEnd::Finished) {
        // What the script handed back; a file it left broken changes nothing.
        auto cells = std::make_unique<TCellGrid>();
        TLevelRecords records{};
        try {
            const std::string file = folder_->filePath(QStringLiteral("level.zmm")).toStdString();
            // Reads into a fresh grid and fresh records, so an exception here leaves the open
            // level as it was.
            TMap::ReadMapFile(ReadRegularFile(file, MapFileSize + 1), file, *cells, records);
            const auto diffs = DiffLevels({map_.Cells(), map_.Records()}, {*cells, records});
            // A script that only looked at the level makes no edit, and the host is not told of a
            // change.
            if (!diffs.empty()) {
                changes = DiffSummary(diffs);
                map_.RestoreLevel(*cells, records, name);
                host_.PartChangedLevel();
            }
        } catch (const std::exception& error) {
            // The script itself ended well, but the outcome below is worked out from end and so
            // reports a failure.
            end = TScriptEnd::Failed;
            window_->Print(QStringLiteral("\nThe level the script left cannot be read: %1\n")
                               .arg(QString::fromUtf8(error.what())));
        }
    }
    // Deletes the temporary folder with the level file, which is no longer needed once it has been
    // read.
    folder_.reset();
    const QString outcome = QString::fromStdString(
        ScriptOutcome(name, end, exitCode, changes, settings_.ScriptTimeLimit));
    window_->Ended(outcome);
    host_.ShowStatus(outcome, 8000);
}
