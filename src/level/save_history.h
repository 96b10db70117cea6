#pragma once

#include <string>
#include <vector>

// The versions of each level that saves replaced, kept as map files beside the archive:
// ZARBO.history/<level>/<time>.zmm, the newest few per level. A save keeps the slot's content
// first, written whole before the archive is replaced, so a bad save can always be taken back.
class TArchive;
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
    // version kept is the same, then removes the oldest past the number to keep. Throws when
    // the version cannot be written (the save must not go on).
    void KeepSlot(TArchive& archive, int level);

    // The versions of a level of the archive, newest first.
    std::vector<TSavedVersion> Versions(const std::string& archivePath, int level) const;

private:
    std::string FallbackFolder(const std::string& archivePath) const;

    const TSettings& settings_;
};
