#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TArchive;
class TMap;
class TSettings;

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

// Why the open level cannot be tested now, in the words the user reads; none when it can:
// a level must be open and in the archive, the game program and DOSBox must be found.
std::optional<std::string> TestRefusal(const TMap& map, const TSettings& settings);

// The game program's name when it lies in the game folder, as "Test from here" needs (it plays
// a copy of that folder); none when it lies elsewhere.
std::optional<std::string> ProgramInGameFolder(const TSettings& settings);

// A program setting as a file that can be started: a name without a folder is looked up on
// PATH, as a shell would. Empty when there is none.
std::string FindProgram(const std::string& program);

// A copy of the game folder's files in which "Test from here" saves its level. It lives as
// long as the program that plays it: a marker file in it names that process (the editor's own
// until the player starts), and a sandbox whose process is gone is removed by the next
// Prepare, by RemoveStale at the next start, or by the destructor, which leaves one still
// being played. So a sandbox outlives an editor that closed or was killed only while its game
// runs.
class TTestSandbox
{
public:
    // Sandboxes go into parentFolder; empty means the system's temporary folder.
    explicit TTestSandbox(std::string parentFolder = {});
    TTestSandbox(const TTestSandbox&) = delete;
    TTestSandbox& operator=(const TTestSandbox&) = delete;
    ~TTestSandbox();

    // A fresh copy of the regular files directly in gameFolder; returns its folder, ending in a
    // separator. Throws EInOutError naming the file that failed (the copy, when the temporary
    // folder is full). The sandbox before it stays while its game runs.
    std::string Prepare(const std::string& gameFolder);
    const std::string& Folder() const { return folder_; }
    // The process that plays the current sandbox; the sandbox stays while it runs.
    void SetPlayer(long processId);
    // Removes every sandbox in the parent folder whose process is gone.
    void RemoveStale() const;

    static constexpr const char* MarkerName = "zarbo-sandbox.owner";

private:
    std::string parentFolder_;
    std::string folder_;
};

// Whether the process is running (a zombie is not); startTime, when non-zero, must match the
// process's start (in clock ticks after boot), so a reused process number is not taken for it.
bool ProcessRuns(long processId, unsigned long long startTime = 0);
// The start time ProcessRuns compares, or 0 when the system does not say.
unsigned long long ProcessStartTime(long processId);

// Saves the level, its start position moved to (x, y) (kept inside the level with its 2 x 2
// marker), into its slot of the archive copy in the sandbox folder. The map itself, its undo
// history and the user's archive are untouched.
void SaveLevelStartingAt(const TMap& map, const TArchive& archive, int level, int x, int y,
                         const std::string& sandboxFolder);
