#pragma once

#include <string>
#include <string_view>
#include <vector>

class TArchive;
class TMap;

// What a test launch needs besides the window: how DOSBox is started (always an argument list,
// never a shell), where its program is, and the sandbox of "Test from here".

// Splits text into words as a POSIX shell does, expanding nothing: blanks separate words;
// single quotes keep everything up to the next one; double quotes keep everything, a backslash
// escaping only " \ $ and `; outside quotes a backslash keeps the next character. An unclosed
// quote runs to the end of the text.
std::vector<std::string> SplitShellWords(std::string_view text);

// DOSBox's arguments for a test: the game program as one word, then the extra parameters.
std::vector<std::string> DosboxArguments(const std::string& gameExecutable,
                                         const std::string& parameters);

// A program setting as a file that can be started: a name without a folder is looked up on
// PATH, as a shell would. Empty when there is none.
std::string FindProgram(const std::string& program);

// A copy of the game folder's files in which "Test from here" saves its level: replaced at
// each launch, removed when it is destroyed (when the editor exits).
class TTestSandbox
{
public:
    TTestSandbox() = default;
    TTestSandbox(const TTestSandbox&) = delete;
    TTestSandbox& operator=(const TTestSandbox&) = delete;
    ~TTestSandbox();

    // A fresh copy of the regular files directly in gameFolder; returns its folder, ending in a
    // separator. Throws EInOutError.
    std::string Prepare(const std::string& gameFolder);
    const std::string& Folder() const { return folder_; }
    void Remove();

private:
    std::string folder_;
};

// Saves the level, its start position moved to (x, y) (kept inside the level with its 2 x 2
// marker), into its slot of the archive copy in the sandbox folder. The map itself, its undo
// history and the user's archive are untouched.
void SaveLevelStartingAt(const TMap& map, const TArchive& archive, int level, int x, int y,
                         const std::string& sandboxFolder);
