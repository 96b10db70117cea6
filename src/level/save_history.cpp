#include "level/save_history.h"

#include "game/archive.h"
#include "game/settings.h"
#include "gfx/errors.h"
#include "gfx/file_io.h"
#include "level/map.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool Writable(const fs::path& folder)
{
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// "2026-12-16 14-03-52.123456" in UTC: sorts as the times do whatever the time zone or the
// summer time, and holds no character any system refuses.
std::string StampNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()) % 1000000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &utc);
    char fraction[16];
    std::snprintf(fraction, sizeof fraction, ".%06lld", static_cast<long long>(micros.count()));
    return std::string(text) + fraction;
}

// Whether a file name has the form StampNow gives a version: "2026-12-16 14-03-52.123456.zmm".
// Anything else in the history folder (a user's own file, a partial write) is not a version.
bool IsVersionName(const std::string& name)
{
    static constexpr std::string_view Form = "dddd-dd-dd dd-dd-dd.dddddd.zmm";
    if (name.size() != Form.size())
        return false;
    for (std::size_t i = 0; i < Form.size(); ++i)
        if (Form[i] == 'd' ? name[i] < '0' || name[i] > '9' : name[i] != Form[i])
            return false;
    return true;
}

// The versions in folders, oldest first (their names are their times): regular files of the
// version form only, so nothing else there is ever listed, opened or pruned.
std::vector<fs::path> VersionFiles(const std::vector<fs::path>& folders)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::path& folder : folders)
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (IsVersionName(entry.path().filename().string()) &&
                entry.symlink_status(error).type() == fs::file_type::regular)
                files.push_back(entry.path());
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return files;
}

// A version's UTC name as the local time a person reads: "2026-12-16 15:03:52".
std::string LocalTime(const std::string& stamp)
{
    std::tm utc{};
    if (stamp.size() < 19 ||
        std::sscanf(stamp.c_str(), "%4d-%2d-%2d %2d-%2d-%2d", &utc.tm_year, &utc.tm_mon,
                    &utc.tm_mday, &utc.tm_hour, &utc.tm_min, &utc.tm_sec) != 6)
        return stamp;
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    const std::time_t seconds = timegm(&utc);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace

std::optional<std::string> TSaveHistory::ReadVersion(const std::string& path)
{
    try {
        std::string bytes = ReadRegularFile(path, MapFileSize);
        if (bytes.size() == MapFileSize)
            return bytes;
    } catch (const EInOutError&) {
    }
    return std::nullopt;
}

std::string TSaveHistory::FolderFor(const std::string& archivePath) const
{
    const fs::path archive(archivePath);
    const fs::path beside = archive.parent_path() / "ZARBO.history";
    std::error_code error;
    if (fs::is_directory(beside, error) ? Writable(beside) : Writable(archive.parent_path()))
        return beside.string() + "/";
    return FallbackFolder(archivePath);
}

std::string TSaveHistory::FallbackFolder(const std::string& archivePath) const
{
    const fs::path archive(archivePath);
    std::error_code error;
    // A read-only game folder (a shared install, a mounted disc): under the program folder,
    // one folder for each archive by its full path.
    std::uint64_t digest = 14695981039346656037u;
    for (const char c : fs::absolute(archive, error).lexically_normal().string())
        digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211u;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(digest));
    return settings_.ProgramFolder + "history/" + name + "/";
}

std::string TSaveHistory::KeepSlot(TArchive& archive, int level)
{
    if (settings_.SaveHistoryLength <= 0)
        return {};
    auto cells = std::make_unique<TCellGrid>();
    auto records = std::make_unique<TLevelRecords>();
    TMap::ReadLevel(archive, level, *cells, *records);
    const std::string bytes = TMap::MapFileBytes(
        *cells, *records, archive.Levels[static_cast<std::size_t>(level)].Tileset);

    const fs::path folder = FolderFor(archive.ArchivePath) + std::to_string(level);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        throw EInOutError(folder.string(), "Cannot keep the level's previous version in",
                          error.message());
    const std::vector<fs::path> files = VersionFiles({folder});
    if (!files.empty() && ReadVersion(files.back().string()) == bytes)
        return {};
    fs::path path = folder / (StampNow() + ".zmm");
    while (fs::exists(path, error)) // two saves within a microsecond
        path = folder / (StampNow() + ".zmm");
    WriteFileAtomically(path.string(), bytes);
    return path.string();
}

void TSaveHistory::Prune(const std::string& archivePath, int level)
{
    const int keep = settings_.SaveHistoryLength;
    if (keep <= 0)
        return;
    const std::vector<fs::path> files =
        VersionFiles({FolderFor(archivePath) + std::to_string(level)});
    std::error_code error;
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < files.size(); ++i)
        fs::remove(files[i], error);
}

void TSaveHistory::KeepAlongWith(TArchiveUpdate& update, TArchive& archive, int level,
                                 std::uint64_t savingDigest)
{
    auto kept = std::make_shared<std::string>();
    update.AlongWith(
        [this, &archive, level, savingDigest, kept] {
            // A save that changes nothing keeps nothing.
            if (TMap::SlotDigest(archive, level) != savingDigest)
                *kept = KeepSlot(archive, level);
        },
        [this, &archive, level, kept](bool landed) {
            std::error_code error;
            if (landed)
                Prune(archive.ArchivePath, level);
            else if (!kept->empty())
                fs::remove(*kept, error);
        });
}

std::optional<std::string> TSaveHistory::VersionTime(const std::string& fileName)
{
    if (!IsVersionName(fileName))
        return std::nullopt;
    return LocalTime(fs::path(fileName).stem().string());
}

std::vector<TSavedVersion> TSaveHistory::Versions(const std::string& archivePath, int level) const
{
    // Both places: versions kept beside the archive stay listed when that folder became
    // read-only and later ones went to the fallback.
    const std::string name = std::to_string(level);
    const fs::path beside = fs::path(archivePath).parent_path() / "ZARBO.history" / name;
    const fs::path fallback = FallbackFolder(archivePath) + name;
    std::vector<TSavedVersion> versions;
    for (const fs::path& file : VersionFiles({beside, fallback}))
        versions.insert(versions.begin(),
                        {file.string(), VersionTime(file.filename().string()).value_or("")});
    return versions;
}
