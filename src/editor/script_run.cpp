/*
 * Describes how a script is to be started and words how its run ended; no process is started here.
 * ScriptLaunch fills the program, arguments, environment and working folder from strings its
 * caller has already found, and ScriptOutcome turns the end state into one line.
 */
#include "editor/script_run.h"

#include <filesystem>

TScriptLaunch ScriptLaunch(const std::string& python, const std::string& script,
                           const std::string& levelFile, const std::string& gameFolder,
                           const std::string& programFolder, const std::string& moduleFolder,
                           const std::string& pythonPath)
{
    TScriptLaunch launch;
    launch.Program = python;
    // -B: no bytecode files left beside the user's script.
    launch.Arguments = {"-B", script, levelFile};
    launch.Environment = {{"ZARBO_LEVEL", levelFile},
                          {"ZARBO_GAME_FOLDER", gameFolder},
                          {"ZARBO_PROGRAM_FOLDER", programFolder}};
    // The module folder goes first, so its modules are found before those on the user's own path:
    // "/m" and "/u" give "/m:/u". An empty pythonPath is left out, as a trailing colon would add
    // an empty entry. Without a module folder no PYTHONPATH is added.
    if (!moduleFolder.empty())
        launch.Environment.emplace_back(
            "PYTHONPATH", pythonPath.empty() ? moduleFolder : moduleFolder + ":" + pythonPath);
    // A script finds the files beside it (a picture to draw from, a table) by their names.
    launch.WorkingFolder = std::filesystem::path(script).parent_path().string();
    return launch;
}

std::string ScriptName(const std::string& script)
{
    return std::filesystem::path(script).filename().string();
}

std::string ScriptOutcome(const std::string& name, TScriptEnd end, int exitCode,
                          const std::string& changes, int timeLimitSeconds)
{
    // Added to each ending but Finished.
    const std::string unchanged = "; the level is as it was";
    switch (end) {
    case TScriptEnd::Finished:
        if (changes.empty())
            return name + " changed nothing (a script hands its changes back with level.write())";
        return name + ": " + changes;
    case TScriptEnd::Failed:
        return name + " failed (exit code " + std::to_string(exitCode) + ")" + unchanged;
    case TScriptEnd::Crashed:
        return name + " could not run to its end" + unchanged;
    case TScriptEnd::TimedOut:
        return name + " was stopped after " + std::to_string(timeLimitSeconds) +
               " seconds, its time limit" + unchanged;
    case TScriptEnd::Stopped:
        return name + " was stopped" + unchanged;
    }
    // Reached only for a value outside the enumerators.
    return name;
}
