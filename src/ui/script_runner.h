#pragma once

#include "ui/window_part.h"

#include <memory>

class QAction;
class QMenu;
class QProcess;
class QTemporaryDir;
class QTimer;
class TMap;
class TScriptRunWindow;
class TSettings;
class TTileset;

// Scripts on the open level (Map > Run script..., and the last scripts run): the level handed
// to python3 as a map file in a private folder, the script's output shown as it comes, and
// what the script changed taken back as one undo step named after it. The interpreter is a
// process of its own: a script that fails, hangs or crashes takes nothing down with it.
class TScriptRunner : public TWindowPart
{
public:
    TScriptRunner(QWidget& window, IWindowHost& host, TMap& map, const TTileset& tileset,
                  TSettings& settings);
    ~TScriptRunner() override;

    void AddMenuItems(QMenu& map);
    void SettingsLoaded() override;
    // Runs a script on the open level; the result comes when the process ends.
    void Run(const QString& script);

    // For the tests and the benchmark: the window, and whether a script is running.
    TScriptRunWindow* Window() const { return window_; }
    bool Running() const;

private:
    void ChooseAndRun();
    void ShowRecentScripts();
    void Finished(int exitCode, bool crashed);
    void Stop();

    IWindowHost& host_;
    TMap& map_;
    const TTileset& tileset_;
    TSettings& settings_;
    QWidget& windowWidget_;
    TScriptRunWindow* window_ = nullptr;
    QProcess* process_ = nullptr;
    QTimer* limit_ = nullptr;
    std::unique_ptr<QTemporaryDir> folder_; // the level handed to the running script
    QString script_;
    bool timedOut_ = false, stopped_ = false;
    QAction* Runscript1 = nullptr;
    QMenu* recentScripts_ = nullptr;
};
