#include "editor/test_launch.h"

#include "game/archive.h"
#include "game/paths.h"
#include "gfx/errors.h"
#include "level/map.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

std::vector<std::string> SplitShellWords(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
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
            const std::size_t end = std::min(text.find('\'', i + 1), text.size());
            word.append(text.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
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
    std::vector<std::string> arguments{gameExecutable};
    for (std::string& word : SplitShellWords(parameters))
        arguments.push_back(std::move(word));
    return arguments;
}

std::string FindProgram(const std::string& program)
{
    auto runnable = [](const fs::path& path) {
        std::error_code error;
        return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
    };
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return runnable(program) ? program : std::string();
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t end = std::min(folders.find(':'), folders.size());
        const fs::path candidate =
            fs::path(folders.substr(0, end).empty() ? std::string_view(".")
                                                    : folders.substr(0, end)) /
            program;
        if (runnable(candidate))
            return candidate.string();
        folders.remove_prefix(std::min(end + 1, folders.size()));
    }
    return {};
}

TTestSandbox::~TTestSandbox()
{
    Remove();
}

void TTestSandbox::Remove()
{
    if (folder_.empty())
        return;
    std::error_code ignored; // a copy in the temporary folder: nothing to report if it stays
    fs::remove_all(folder_, ignored);
    folder_.clear();
}

std::string TTestSandbox::Prepare(const std::string& gameFolder)
{
    Remove();
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "zarbo-test-XXXXXX").string();
    if (error || !::mkdtemp(pattern.data()))
        throw EInOutError(pattern, "Cannot make the test folder", error ? error.message() : "");
    folder_ = WithTrailingSeparator(pattern);
    for (const fs::directory_entry& entry : fs::directory_iterator(gameFolder, error)) {
        if (!entry.is_regular_file(error))
            continue;
        fs::copy_file(entry.path(), fs::path(folder_) / entry.path().filename(), error);
        if (error)
            throw EInOutError(entry.path().string(), "Cannot copy", error.message());
    }
    if (error)
        throw EInOutError(gameFolder, "Cannot read", error.message());
    return folder_;
}

void SaveLevelStartingAt(const TMap& map, const TArchive& archive, int level, int x, int y,
                         const std::string& sandboxFolder)
{
    TArchive copy;
    copy.ArchivePath = sandboxFolder + "ZARBO.DAT";
    copy.VersionName = archive.VersionName;
    copy.PaletteOffset = archive.PaletteOffset;
    copy.Palette = archive.Palette;
    copy.Tilesets = archive.Tilesets;
    copy.LevelBaseOffset = archive.LevelBaseOffset;
    copy.Levels = archive.Levels;

    TLevelRecords records = map.Records();
    records.Header.StartX = static_cast<std::uint16_t>(std::clamp(x, 0, map.Width - 2));
    records.Header.StartY = static_cast<std::uint16_t>(std::clamp(y, 0, map.Height - 2));
    auto moved = std::make_unique<TMap>();
    moved->ReplaceLevel(map.Cells(), records, level);
    moved->SaveToArchive(level, copy);
}
