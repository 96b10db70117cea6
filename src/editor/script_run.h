#pragma once

#include <string>
#include <utility>
#include <vector>

// How the editor runs a script on the open level: python3 as a process of its own, given an
// argument list (never a shell line), the level as a map file in a private folder, and where
// the game and the module are. The script reads the level with zarbo.editor_level(), changes
// it and writes it back with level.write(); the editor then takes what changed as one undo
// step. A script that fails, is stopped or runs too long changes nothing.
struct TScriptLaunch
{
    std::string Program;
    std::vector<std::string> Arguments;
    std::vector<std::pair<std::string, std::string>> Environment; // set on top of the editor's
    std::string WorkingFolder;
};

// python: the interpreter found on PATH; moduleFolder: where the zarbo module of a build tree
// is (empty when it is installed where Python finds it by itself); pythonPath: PYTHONPATH as
// the editor was given it.
TScriptLaunch ScriptLaunch(const std::string& python, const std::string& script,
                           const std::string& levelFile, const std::string& gameFolder,
                           const std::string& programFolder, const std::string& moduleFolder,
                           const std::string& pythonPath);

// "tidy.py": what the undo step and the window call the script.
std::string ScriptName(const std::string& script);

// How a run ended, as the window says it.
enum class TScriptEnd { Finished, Failed, Crashed, TimedOut, Stopped };
// The line the window and the status bar show: "tidy.py: 42 cells and 2 objects changed",
// "tidy.py changed nothing", "tidy.py failed (exit code 1); the level is as it was".
std::string ScriptOutcome(const std::string& name, TScriptEnd end, int exitCode,
                          const std::string& changes, int timeLimitSeconds);
