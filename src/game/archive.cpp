/*
 * Gives byte-exact access to the game archive, either from its file or from a block of memory.
 * Opening picks a version by the archive's size, and that version's profile supplies the offsets
 * from which the section reads and writes compute their positions. Reads go straight to the bytes,
 * while writes queue as patches in lists shared by all nested updates. When the outermost update
 * commits, the patches are merged into a full copy that replaces the file, or are copied into the
 * memory block. Reads made while an update is open therefore still see the old bytes.
 */
#include "game/archive.h"

#include "game/convert.h"
#include "game/ini_file.h"
#include "game/message_sink.h"
#include "game/paths.h"
#include "game/settings.h"
#include "gfx/errors.h"
#include "gfx/file_io.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

// Forces the close, so a batch that was never ended does not leak its descriptor.
TArchive::~TArchive()
{
    CloseFile(true);
}

void TArchive::OpenArchive(const TSettings& settings, IMessageSink& messages)
{
    // With no file, only the path, the held bytes and the remembered size change; the profile
    // tables and the palette keep what they had.
    if (!FileExists(settings.GameFolder + "ZARBO.DAT")) {
        memory_.reset();
        openedSize_.reset();
        ArchivePath = settings.GameFolder + "ZARBO.DAT";
        messages.ShowMessage("Could not find game data (ZARBO.DAT) file.\r"
                             "Please copy the editor into your Zarbo Mirel game folder\r"
                             "or specify the game folder in ZarboEditor.ini file.",
                             "Fatal Error", TMessageIcon::Error);
        return;
    }
    OpenArchiveFile(settings.GameFolder + "ZARBO.DAT", settings, messages);
}

void TArchive::OpenArchiveFile(const std::string& path, const TSettings& settings,
                               IMessageSink& messages)
{
    memory_.reset(); // the file from now on
    CloseFile(true);
    ArchivePath = path;
    // A file that cannot be found counts as size 0, so opening goes on to the version warning
    // instead of throwing here.
    const std::int64_t archiveSize = Size().value_or(0);
    openedSize_ = archiveSize;

    const std::string profileName =
        RecogniseVersion(KnownVersions(settings), archiveSize, messages);
    LoadVersionProfile(settings.FindDataFile("config/" + profileName + ".ini"));
    ReadPalette();
}

std::vector<std::pair<std::string, std::string>> TArchive::KnownVersions(const TSettings& settings)
{
    auto versions =
        TIniFile(settings.ProgramFolder + "config/versions.ini").ReadSectionValues("Versions");
    if (!settings.SharedDataFolder.empty()) {
        const auto shared = TIniFile(settings.SharedDataFolder + "config/versions.ini")
                                .ReadSectionValues("Versions");
        // Order matters twice in RecogniseVersion: the first entry with a matching size wins, so
        // the program folder's list overrides the shared one, and the last entry of the joined
        // list is the fallback.
        versions.insert(versions.end(), shared.begin(), shared.end());
    }
    return versions;
}

std::string
TArchive::RecogniseVersion(const std::vector<std::pair<std::string, std::string>>& versions,
                           std::int64_t archiveSize, IMessageSink& messages)
{
    // VersionName stays empty unless a size matches exactly. The fallback below returns a profile
    // name without setting it, so the two can differ.
    VersionName.clear();
    for (const auto& [name, size] : versions) {
        // A size that is not a number counts as 0, which no archive with content can match.
        if (TryStrToInt(size).value_or(0) == archiveSize) {
            VersionName = name;
            return name;
        }
    }
    if (versions.empty()) {
        // No profile at all: there is no version to fall back on.
        messages.ShowMessage("Could not detect your game version - no version profiles were "
                             "found (config/versions.ini is missing or empty).\rThe levels and "
                             "graphics cannot be read.",
                             "Error", TMessageIcon::Warning);
        return {};
    }
    const std::string profileName = versions.back().first;
    messages.ShowMessage("Could not detect your game version - the ZARBO.DAT file size does "
                         "not match any known size.\rUsing settings for this version: " +
                             profileName + "\rThe levels and graphics may be broken.",
                         "Error", TMessageIcon::Warning);
    return profileName;
}

void TArchive::LoadVersionProfile(const std::string& fileName)
{
    LoadVersionProfile(TIniFile(fileName));
}

// Everything is parsed into locals first and moved into the members only at the end, so an
// exception on the way leaves the previous profile whole.
void TArchive::LoadVersionProfile(const TIniFile& profile)
{
    std::int32_t paletteOffset = profile.ReadInteger("Basic", "Palette_Offset", 152820);
    std::int32_t levelBaseOffset = profile.ReadInteger("Basic", "Level_Base_Offset", 2594316);

    std::vector<TTilesetInfo> tilesets;
    for (const auto& [name, value] : profile.ReadSectionValues("Tilesets")) {
        // The value is offset, dot, size: "1000.250" gives Offset 1000 and Size 250. A value
        // without a dot is refused.
        const auto stop = value.find('.');
        if (stop == std::string::npos)
            throw EConvertError(value);
        tilesets.push_back(TTilesetInfo{name, StrToInt(std::string_view(value).substr(0, stop)),
                                        StrToInt(std::string_view(value).substr(stop + 1))});
    }

    std::vector<TLevelInfo> levels;
    for (const auto& [name, value] : profile.ReadSectionValues("Levels"))
        levels.push_back(TLevelInfo{name, TryStrToInt(value).value_or(1) - 1});

    std::array<std::string, 40> monsterTypeNames;
    for (const auto& [key, value] : profile.ReadSectionValues("Monster_Types")) {
        const std::int32_t number = StrToInt(key);
        // Numbers outside 0 to 39 are skipped, as the array has no place for them; types the
        // profile leaves out keep an empty name, which GetSpriteSetName replaces.
        if (number >= 0 && number < static_cast<std::int32_t>(monsterTypeNames.size()))
            monsterTypeNames[static_cast<std::size_t>(number)] = value;
    }

    PaletteOffset = paletteOffset;
    LevelBaseOffset = levelBaseOffset;
    Tilesets = std::move(tilesets);
    Levels = std::move(levels);
    MonsterTypeNames = std::move(monsterTypeNames);
}

void TArchive::HoldInMemory(std::vector<std::uint8_t> bytes)
{
    CloseFile(true);
    memory_ = std::move(bytes);
}

std::optional<std::int64_t> TArchive::Size() const
{
    if (memory_)
        return static_cast<std::int64_t>(memory_->size());
    return FileSize(ArchivePath);
}

void TArchive::OpenFile(TArchiveMode mode, bool keepOpen)
{
    if (memory_)
        return;
    // When the open file already serves the request, keepOpen is ignored. That lets ReadBlock ask
    // for a short opening inside a batch without ending the batch.
    if (IsOpen()) {
        // A file open for writing serves reads as well.
        if (OpenMode == mode || OpenMode == amReadWrite)
            return;
        // Only a file open for reading that is now needed for writing gets here; it is closed and
        // opened again in the new mode.
        CloseFile(true);
    }
    // Never created or truncated: the archive is the game's own file.
    const int flags = (mode == amReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    const int fd = ::open(ArchivePath.c_str(), flags);
    if (fd < 0)
        throw EInOutError(ArchivePath, "Cannot open", SystemErrorText(errno));
    fd_ = fd;
    ++openCount_;
    OpenMode = mode;
    KeepOpen = keepOpen;
}

void TArchive::CloseFile(bool force)
{
    // Inside a batch an unforced close does nothing, so the read methods can close after
    // themselves without knowing whether a batch is running.
    if (KeepOpen && !force)
        return;
    KeepOpen = false;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void TArchive::CheckRange(const char* operation, std::int64_t offset, std::int64_t count) const
{
    const std::string what = std::string(operation) + " " + std::to_string(count) +
                             " bytes at offset " + std::to_string(offset) + " of";
    if (offset < 0 || count < 0)
        throw EInOutError(ArchivePath, what, "invalid position");
    std::int64_t size = 0;
    if (memory_) {
        size = static_cast<std::int64_t>(memory_->size());
    } else {
        struct stat info
        {};
        // An open descriptor is measured itself, because the path may by now name a replacement
        // file with another size.
        const int status = fd_ >= 0 ? ::fstat(fd_, &info) : ::stat(ArchivePath.c_str(), &info);
        if (status != 0)
            throw EInOutError(ArchivePath, what, SystemErrorText(errno));
        size = static_cast<std::int64_t>(info.st_size);
    }
    // Subtracting instead of adding offset and count cannot overflow, since offset is already
    // known to lie within 0 and size. With size 100 and offset 90, a count of 10 passes and 11
    // throws.
    if (offset > size || count > size - offset)
        throw EInOutError(ArchivePath, what, "past the end of the file");
}

void TArchive::ReadBlock(void* buffer, std::int64_t offset, std::int64_t count)
{
    if (memory_) {
        CheckRange("Cannot read", offset, count);
        std::copy_n(memory_->begin() + offset, count, static_cast<std::uint8_t*>(buffer));
        return;
    }
    OpenFile(amReadOnly, false);
    try {
        CheckRange("Cannot read", offset, count);
        auto* bytes = static_cast<std::uint8_t*>(buffer);
        std::int64_t done = 0;
        // pread may return fewer bytes than asked, so the loop goes on from where it stopped. A
        // signal only causes a retry, and 0 bytes means the file ended early, for instance because
        // it shrank after the check.
        while (done < count) {
            const ssize_t got = ::pread(fd_, bytes + done, static_cast<std::size_t>(count - done),
                                        static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                throw EInOutError(ArchivePath, "Cannot read",
                                  got < 0 ? SystemErrorText(errno) : "past the end of the file");
            done += got;
        }
    } catch (...) {
        CloseFile(false);
        throw;
    }
    CloseFile(false);
}

void TArchive::WriteBlock(const void* buffer, std::int64_t offset, std::int64_t count)
{
    // This update joins any that is already open. On its own it is the outermost and its Commit
    // writes at once; inside another, Commit only leaves the patch queued for the outer one.
    TArchiveUpdate update(*this);
    // Checked when queued, so a bad position is reported to the caller that asked for it and no
    // patch is added.
    CheckRange("Cannot write", offset, count);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    patches_.push_back({offset, std::vector<std::uint8_t>(bytes, bytes + count)});
    update.Commit();
}

void TArchive::CommitPatches()
{
    // The lists are emptied before anything can fail, so a failed commit leaves nothing behind for
    // the next update to write.
    std::vector<TPatch> patches = std::move(patches_);
    patches_.clear();
    const std::vector<std::function<void()>> requirements = std::move(requirements_);
    requirements_.clear();
    const std::vector<TCompanion> companions = std::move(companions_);
    companions_.clear();
    // Without a patch there is nothing to replace, and neither the requirements nor the companions
    // run.
    if (patches.empty())
        return;
    // The companions that ran are told whether the update landed, whatever happens.
    std::size_t companionsRun = 0;
    bool landed = false;
    // The destructor reports on every way out, exceptions included, and reads the count and the
    // outcome through references as they stand then. Being declared before the lock, it runs after
    // the lock object is destroyed.
    struct TTellCompanions
    {
        const std::vector<TCompanion>& companions;
        const std::size_t& run;
        const bool& landed;
        ~TTellCompanions()
        {
            for (std::size_t i = 0; i < run; ++i)
                try {
                    if (companions[i].After)
                        companions[i].After(landed);
                } catch (...) {
                    // Tidying after the update: the update's own outcome is what counts.
                }
        }
    } tell{companions, companionsRun, landed};
    const auto runCompanions = [&] {
        for (const TCompanion& companion : companions) {
            // Counted before the call, so a companion whose Before throws halfway is still told to
            // tidy up. If the second of three throws, the first two get After(false) and the third
            // is never called.
            ++companionsRun;
            if (companion.Before)
                companion.Before();
        }
    };
    if (memory_) {
        for (const auto& check : requirements)
            check();
        runCompanions();
        // Patches apply in the order they were queued, so where two overlap the later one wins;
        // the file branch below keeps the same order.
        for (const TPatch& patch : patches)
            std::copy(patch.Bytes.begin(), patch.Bytes.end(), memory_->begin() + patch.Offset);
        landed = true;
        return;
    }
    CloseFile(true); // reads after the commit must see the new file

    // Held from reading the archive to the rename: another writer's changes are either all in
    // what is read here or made after this one's.
    const TReplaceLock lock(ArchivePath, WriterWait,
                            "the archive is being written by another program");
    // Checked under the lock, so the file cannot be exchanged by a writer that honours the lock
    // between this test and the rename. A missing file also differs from the remembered size and
    // is refused.
    if (openedSize_ && Size() != openedSize_)
        throw EInOutError(ArchivePath, "Cannot write",
                          "another program has put a different file in its place since it was "
                          "opened");
    for (const auto& check : requirements)
        check();
    TAtomicFileWriter writer(ArchivePath);
    const int source = ::open(ArchivePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        throw EInOutError(ArchivePath, "Cannot open", SystemErrorText(errno));
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{source};
    // Copying in pieces of 1 MiB keeps memory use independent of the archive's size.
    std::vector<std::uint8_t> chunk(1 << 20);
    for (std::int64_t position = 0;;) {
        const ssize_t got = ::read(source, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EInOutError(ArchivePath, "Cannot read", SystemErrorText(errno));
        if (got == 0)
            break;
        const std::int64_t end = position + got;
        for (const TPatch& patch : patches) {
            const std::int64_t patchEnd =
                patch.Offset + static_cast<std::int64_t>(patch.Bytes.size());
            // Clips the patch to this chunk, as a patch may straddle two. With full chunks, 10
            // bytes at offset 1048570 put 6 at the end of the first chunk and the other 4 at the
            // start of the second.
            const std::int64_t from = std::max(position, patch.Offset),
                               to = std::min(end, patchEnd);
            if (from < to)
                std::copy(patch.Bytes.begin() + (from - patch.Offset),
                          patch.Bytes.begin() + (to - patch.Offset),
                          chunk.begin() + (from - position));
        }
        writer.Write({reinterpret_cast<const char*>(chunk.data()), static_cast<std::size_t>(got)});
        position = end;
    }
    // Must come before the rename, while ArchivePath still names the old file. Coming after the
    // copy loop, it leaves no .orig when writing the new archive fails.
    KeepPristineCopy();
    runCompanions();
    if (BeforeReplace)
        BeforeReplace();
    writer.Commit(true);
    // Set only once the replacement has succeeded; if Commit throws, the companions are told
    // false.
    landed = true;
}

void TArchive::KeepPristineCopy()
{
    const std::string copy = ArchivePath + ".orig";
    struct stat info
    {};
    // lstat does not follow links, so even a dangling symbolic link under this name counts as
    // present and is left alone.
    if (::lstat(copy.c_str(), &info) == 0)
        return; // never overwritten: it is the archive as it was before any change
    // The archive is replaced, never changed in place, so a second name for today's file is a
    // pristine copy that costs nothing. Where that is impossible, the bytes are copied.
    if (::linkat(AT_FDCWD, ArchivePath.c_str(), AT_FDCWD, copy.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        const auto bytes = ReadWholeFile(ArchivePath);
        WriteFileAtomically(copy, bytes.value_or(std::string{}));
    }
    PristineCopyMade = copy;
}

TArchiveUpdate::TArchiveUpdate(TArchive& archive) : archive_(archive)
{
    ++archive_.updateDepth_;
}

TArchiveUpdate::~TArchiveUpdate()
{
    // Only the outermost update clears the lists, because an inner one shares them with writes the
    // outer one has already queued.
    if (--archive_.updateDepth_ == 0 && !done_) {
        archive_.patches_.clear();
        archive_.requirements_.clear();
        archive_.companions_.clear();
    }
}

void TArchiveUpdate::Require(std::function<void()> check)
{
    archive_.requirements_.push_back(std::move(check));
}

void TArchiveUpdate::AlongWith(std::function<void()> before, std::function<void(bool landed)> after)
{
    archive_.companions_.push_back({std::move(before), std::move(after)});
}

void TArchiveUpdate::Commit()
{
    // Set before CommitPatches, which may throw: it empties the lists itself, so the destructor
    // has nothing left to drop.
    done_ = true;
    if (archive_.updateDepth_ == 1)
        archive_.CommitPatches();
}

std::vector<std::uint8_t> TArchive::ReadBytes(std::int64_t offset, std::int64_t count)
{
    // Check the range before allocating, so a wild size from a profile fails cleanly.
    OpenFile(amReadOnly, false);
    try {
        CheckRange("Cannot read", offset, count);
    } catch (...) {
        CloseFile(false);
        throw;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    // Finds the file still open from above, and its own unforced close ends that opening too,
    // unless a batch is running.
    ReadBlock(bytes.data(), offset, count);
    return bytes;
}

// The number of levels in the profile is part of the sum, so a profile with one level too many or
// too few shifts every section after the first. For 10 levels from base 1000, Messages of level 2
// lies at 1000 + 10 * (8 + 724) + 2 * 5040 = 18400.
std::int64_t TArchive::LevelSectionOffset(int level, TLevelSection section) const
{
    const int number = static_cast<int>(section);
    if (number < 0 || number >= LevelSectionCount || level < 0 || level >= LevelCount())
        throw std::out_of_range("no such level section");
    // Each section holds that section of every level, one after the other.
    std::int64_t sizesBefore = 0;
    for (int s = 0; s < number; ++s)
        sizesBefore += SectionSizes[static_cast<std::size_t>(s)];
    return std::int64_t{LevelBaseOffset} + std::int64_t{LevelCount()} * sizesBefore +
           std::int64_t{level} * SectionSizes[static_cast<std::size_t>(number)];
}

namespace {

std::int32_t SizeOf(TLevelSection section)
{
    const int number = static_cast<int>(section);
    // SectionNumber casts any int to the enum, so a value outside the table can arrive here.
    if (number < 0 || number >= LevelSectionCount)
        throw std::out_of_range("no such level section");
    return SectionSizes[static_cast<std::size_t>(number)];
}

void CheckSectionBuffer(std::size_t size, TLevelSection section)
{
    if (size != static_cast<std::size_t>(SizeOf(section)))
        throw std::invalid_argument("level section " + std::to_string(static_cast<int>(section)) +
                                    " holds " + "a different number of bytes than the buffer");
}

} // namespace

void TArchive::ReadLevelSection(std::span<std::uint8_t> buffer, int level, TLevelSection section)
{
    // Compares sizes before the position is computed, so ReadBlock cannot write past the caller's
    // buffer.
    CheckSectionBuffer(buffer.size(), section);
    ReadBlock(buffer.data(), LevelSectionOffset(level, section), SizeOf(section));
}

void TArchive::WriteLevelSection(std::span<const std::uint8_t> buffer, int level,
                                 TLevelSection section)
{
    CheckSectionBuffer(buffer.size(), section);
    WriteBlock(buffer.data(), LevelSectionOffset(level, section), SizeOf(section));
}

// Returns the lowest level index that uses the tileset, or -1 when none does; tileset counts from
// 0, as in TLevelInfo.
int TArchive::FindLevelForTileset(int tileset) const
{
    for (int level = 0; level < LevelCount(); ++level)
        if (Levels[static_cast<std::size_t>(level)].Tileset == tileset)
            return level;
    return -1;
}

std::string TArchive::GetSpriteSetName(int number) const
{
    // The number wraps to 16 bits, so a negative one cannot index the names: -1 becomes 65535 and
    // yields "Sprite set 65535".
    const auto type = static_cast<std::uint16_t>(number);
    if (type < MonsterTypeNames.size() && !MonsterTypeNames[type].empty())
        return MonsterTypeNames[type];
    return "Sprite set " + std::to_string(type);
}
