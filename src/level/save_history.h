#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The versions of each level that saves replaced, kept as map files beside the archive:
// ZARBO.history/<level>/<time>.zmm, the newest few per level. A save keeps the slot's content
// first, written whole before the archive is replaced, so a bad save can always be taken back.
class TArchive;
class TArchiveUpdate;
class TSettings;

struct TSavedVersion
{
    std::string Path;
    std::string Time; // "2026-12-16 14:03:52", local time (the file's name holds UTC)
};

class TSaveHistory
{
public:
    // How many versions a level keeps, and where when the archive's folder cannot be written,
    // come from settings (SaveHistoryLength, ProgramFolder), read at each save.
    explicit TSaveHistory(const TSettings& settings) : settings_(settings) {}

    // The history folder of an archive, ending in a separator: "ZARBO.history" beside it, or
    // a folder of its own under the program folder when the archive's folder cannot be written.
    std::string FolderFor(const std::string& archivePath) const;

    // Before a save replaces the slot: keeps what the slot holds now, unless the newest
    // version kept is the same. Returns the new version's file, or empty when none was
    // written. Throws when the version cannot be written (the save must not go on).
    std::string KeepSlot(TArchive& archive, int level);
    // Once the save has landed: removes the oldest versions past the number to keep.
    void Prune(const std::string& archivePath, int level);
    // Keeps versions along with a save of the slot into the update: written just before the
    // new archive replaces the old one, pruned once it has landed, and removed again when it
    // did not land, so only a save that lands keeps a version.
    void KeepAlongWith(TArchiveUpdate& update, TArchive& archive, int level,
                       std::uint64_t savingDigest);

    // The versions of a level of the archive, newest first.
    std::vector<TSavedVersion> Versions(const std::string& archivePath, int level) const;
    // A version's bytes, or none when it cannot be read whole (a damaged or unreadable file
    // is left out, never fatal).
    static std::optional<std::string> ReadVersion(const std::string& path);
    // The local time a file's name in a history folder stands for ("2026-12-16 13-03-52.
    // 123456.zmm", in UTC, is "2026-12-16 14:03:52" in Berlin); none for any other name, which
    // is never a version.
    static std::optional<std::string> VersionTime(const std::string& fileName);

private:
    std::string FallbackFolder(const std::string& archivePath) const;

    const TSettings& settings_;
};
