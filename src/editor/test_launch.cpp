/*
 * Sets up a private copy of the game folder for trying out a level, and settles what is needed to
 * start the game on it. Prepare makes the folder and marks it with the editor's process; once the
 * game runs, SetPlayer puts the game's process into the marker. Later clean-ups read that marker
 * and keep the folder while its process lives. SaveLevelStartingAt writes into the folder Prepare
 * returned, so Prepare has to come first.
 */
#include "editor/test_launch.h"

#include "game/archive.h"
#include "game/paths.h"
#include "game/settings.h"
#include "gfx/errors.h"
#include "gfx/file_io.h"
#include "level/map.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <signal.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

std::vector<std::string> SplitShellWords(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    // Tells an empty quoted word from no word at all: a '' b gives three words, the middle one
    // empty.
    bool inWord = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            // A quote that is never closed takes the rest of the text. The closing quote does not
            // end the word, so 'a b'c gives the single word a bc.
            const std::size_t end = std::min(text.find('\'', i + 1), text.size());
            word.append(text.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Inside double quotes a backslash escapes only these four characters; before any
                // other it stays in the word, so "a\n" keeps its backslash.
                if (text[i] == '\\' && i + 1 < text.size() &&
                    std::string_view("\"\\$`").find(text[i + 1]) != std::string_view::npos)
                    ++i;
                word += text[i];
            }
        } else if (c == '\\') {
            word += i + 1 < text.size() ? text[++i] : '\\'; // a last backslash stays
        } else {
            word += c;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

std::vector<std::string> DosboxArguments(const std::string& gameExecutable,
                                         const std::string& parameters)
{
    // The executable goes in whole, so blanks in its path do not split it; only the parameters are
    // taken apart.
    std::vector<std::string> arguments{gameExecutable};
    for (std::string& word : SplitShellWords(parameters))
        arguments.push_back(std::move(word));
    return arguments;
}

std::string FindProgram(const std::string& program)
{
    auto runnable = [](const fs::path& path) {
        std::error_code error;
        // Folders usually carry the execute bit too, so the permission test alone would accept
        // them.
        return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
    };
    if (program.empty())
        return {};
    // A name with a slash is a path and is not searched for in PATH.
    if (program.find('/') != std::string::npos)
        return runnable(program) ? program : std::string();
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t end = std::min(folders.find(':'), folders.size());
        // An empty entry, as in "/bin::/usr/bin", stands for the current folder.
        const fs::path candidate =
            fs::path(folders.substr(0, end).empty() ? std::string_view(".")
                                                    : folders.substr(0, end)) /
            program;
        if (runnable(candidate))
            return candidate.string();
        // Skips the colon too. The last entry has none, and the minimum keeps the removal within
        // the text.
        folders.remove_prefix(std::min(end + 1, folders.size()));
    }
    return {};
}

namespace {

struct TProcessStat
{
    std::string State;
    unsigned long long StartTime = 0;
};

// /proc/PID/stat: "pid (name) state ... starttime", starttime the 22nd field; the name may
// hold blanks and parentheses, so fields are counted after the last ')'. Nothing without /proc.
std::optional<TProcessStat> ReadProcessStat(long processId)
{
    std::ifstream file("/proc/" + std::to_string(processId) + "/stat");
    std::string text;
    if (!std::getline(file, text) || text.rfind(')') == std::string::npos)
        return std::nullopt;
    std::istringstream fields(text.substr(text.rfind(')') + 1));
    TProcessStat stat;
    fields >> stat.State;
    std::string skipped;
    // The state just read was field 3, so fields 4 to 21 are skipped and the next one is the start
    // time. If the line ends early, StartTime is 0, which ProcessRuns takes as unknown.
    for (int field = 4; field < 22 && fields >> skipped; ++field) {
    }
    fields >> stat.StartTime;
    return stat;
}

} // namespace

bool ProcessRuns(long processId, unsigned long long startTime)
{
    // Signal 0 sends nothing and only tests whether the process exists; EPERM means it does but
    // belongs to somebody else. Zero and negative numbers are refused first, since kill would take
    // them as process groups.
    if (processId <= 0 || (::kill(static_cast<pid_t>(processId), 0) != 0 && errno != EPERM))
        return false;
    const auto stat = ReadProcessStat(processId);
    if (!stat)
        return true; // the signal test is all there is
    if (stat->State == "Z" || stat->State == "X")
        return false; // ended, only not yet collected by its parent
    // Process numbers are reused, so a different start time means another process has taken the
    // number. If either time is unknown, the number alone decides.
    return startTime == 0 || stat->StartTime == 0 || stat->StartTime == startTime;
}

unsigned long long ProcessStartTime(long processId)
{
    const auto stat = ReadProcessStat(processId);
    return stat ? stat->StartTime : 0;
}

namespace {

constexpr std::string_view SandboxPrefix = "zarbo-test-";

void WriteMarker(const std::string& folder, long processId)
{
    // Written as process number, blank, start time; Abandoned reads them back in that order.
    WriteFileAtomically(folder + TTestSandbox::MarkerName,
                        std::to_string(processId) + " " +
                            std::to_string(ProcessStartTime(processId)) + "\n",
                        false);
}

// Whether the sandbox's process is gone; a folder without our marker is not ours to judge.
bool Abandoned(const fs::path& folder)
{
    std::ifstream marker(folder / TTestSandbox::MarkerName);
    long processId = 0;
    unsigned long long startTime = 0;
    if (!(marker >> processId))
        return false;
    marker >> startTime;
    // Our own number counts as abandoned: it stays in the marker only until SetPlayer names the
    // game, so the editor can remove a folder no game was started in. A marker without a start
    // time leaves it 0, and the number alone is tested.
    return processId == ::getpid() || !ProcessRuns(processId, startTime);
}

void RemoveIfAbandoned(const fs::path& folder)
{
    std::error_code ignored; // a copy in the temporary folder: nothing to report if it stays
    if (Abandoned(folder))
        fs::remove_all(folder, ignored);
}

} // namespace

TTestSandbox::TTestSandbox(std::string parentFolder) : parentFolder_(std::move(parentFolder))
{
    if (parentFolder_.empty()) {
        std::error_code error;
        parentFolder_ = fs::temp_directory_path(error).string();
    }
    // Folder names are joined as plain strings further down, so the separator has to be there.
    parentFolder_ = WithTrailingSeparator(parentFolder_);
}

TTestSandbox::~TTestSandbox()
{
    // If the game is still running, its folder stays, and a later RemoveStale can clear it away.
    if (!folder_.empty())
        RemoveIfAbandoned(folder_);
}

void TTestSandbox::RemoveStale() const
{
    std::error_code error;
    // If the folder cannot be opened, the error argument makes this an end iterator and the loop
    // does not run.
    for (const fs::directory_entry& entry : fs::directory_iterator(parentFolder_, error)) {
        const std::string name = entry.path().filename().string();
        // is_directory follows links, so links are ruled out separately. The slash is added
        // because folder_ ends in one while the entry's path does not.
        if (name.starts_with(SandboxPrefix) && entry.is_directory(error) &&
            !entry.is_symlink(error) && entry.path().string() + "/" != folder_)
            RemoveIfAbandoned(entry.path());
    }
}

void TTestSandbox::SetPlayer(long processId)
{
    // Does nothing before Prepare has succeeded.
    if (!folder_.empty())
        WriteMarker(folder_, processId);
}

std::string TTestSandbox::Prepare(const std::string& gameFolder)
{
    if (!folder_.empty())
        RemoveIfAbandoned(folder_); // the last one, unless its game still runs
    // Cleared before the new attempt, so that a failure below leaves no folder on record.
    folder_.clear();
    RemoveStale();
    // mkdtemp replaces the six X in place, hence a writable string of our own.
    std::string pattern = parentFolder_ + std::string(SandboxPrefix) + "XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw EInOutError(parentFolder_, "Cannot make a test folder in", SystemErrorText(errno));
    const std::string folder = WithTrailingSeparator(pattern);
    try {
        // The marker comes before the copying, so another editor clearing stale folders meanwhile
        // finds a running owner.
        WriteMarker(folder, ::getpid()); // the editor's until the game starts
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(gameFolder, error)) {
            // Only files directly in the game folder are copied; subfolders are left out.
            if (entry.is_regular_file(error))
                CopyFileContents(entry.path().string(), folder + entry.path().filename().string());
        }
        if (error)
            throw EInOutError(gameFolder, "Cannot read", error.message());
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(folder, ignored); // half a copy is of no use to anybody
        throw;
    }
    // Recorded only once the copy is complete.
    folder_ = folder;
    return folder_;
}

void SaveLevelStartingAt(const TMap& map, const TArchive& archive, int level, int x, int y,
                         const std::string& sandboxFolder)
{
    // A second archive description that differs from the given one in its path, which leads into
    // the sandbox.
    TArchive copy;
    copy.ArchivePath = sandboxFolder + "ZARBO.DAT";
    copy.VersionName = archive.VersionName;
    copy.PaletteOffset = archive.PaletteOffset;
    copy.Palette = archive.Palette;
    copy.Tilesets = archive.Tilesets;
    copy.LevelBaseOffset = archive.LevelBaseOffset;
    copy.Levels = archive.Levels;

    TLevelRecords records = map.Records();
    // Keeps the start at least one cell short of the last column and row: with a width of 240, x =
    // 239 becomes 238. The map must be at least 2 by 2, or the bounds of clamp would cross.
    records.Header.StartX = static_cast<std::uint16_t>(std::clamp(x, 0, map.Width() - 2));
    records.Header.StartY = static_cast<std::uint16_t>(std::clamp(y, 0, map.Height() - 2));
    // The changed start goes into a map of its own, so the one being edited keeps its start
    // position.
    auto moved = std::make_unique<TMap>();
    moved->ReplaceLevel(map.Cells(), records, level);
    moved->SaveToArchive(level, copy);
}

std::optional<std::string> TestRefusal(const TMap& map, const TSettings& settings)
{
    // The checks run in order and the first that fails gives the message; no value means the test
    // can go ahead.
    if (!map.Loaded())
        return "No map to test.";
    if (map.LevelIndex() == -1)
        return "Map is not saved in the game archive.";
    if (!FileExists(settings.GameExecutable))
        return "Cannot find game executable (" + settings.GameExecutable + ")";
    if (FindProgram(settings.DosboxPath).empty())
        return "Cannot find Dosbox. Please specify full path to Dosbox in ZarboEditor.ini file.";
    return std::nullopt;
}

std::optional<std::string> ProgramInGameFolder(const TSettings& settings)
{
    std::error_code error;
    const fs::path program = fs::weakly_canonical(settings.GameExecutable, error);
    // The added "." resolves away, leaving the folder without a trailing separator, the form
    // parent_path gives. A program in a subfolder does not match.
    const fs::path folder = fs::weakly_canonical(settings.GameFolder + ".", error);
    if (error || program.parent_path() != folder)
        return std::nullopt;
    return program.filename().string();
}
