/*
 * Keeps a window of level cards in step with the game's archive and carries out the opens, copies
 * and swaps asked for there. A zero-interval timer steps the survey in short slices and hands each
 * card it reads to the window; a file watcher, the save history and a replaced game start it
 * again. A copy or swap passes through its questions in Confirmed, then Write, which hands over
 * the digests of the cards shown, so that a slot changed meanwhile stops it. The window, timer and
 * watcher exist only after the first ShowWindow, so methods that can run earlier test for them.
 */
#include "ui/level_browser.h"

#include "game/archive.h"
#include "level/level_slots.h"
#include "level/map.h"
#include "ui/dialogs.h"
#include "ui/level_browser_window.h"
#include "ui/tool_window.h"

#include <QAction>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QListView>
#include <QMenu>
#include <QTimer>
#include <sys/stat.h>

namespace {

// Label starts in lower case to stand inside a sentence; this makes "level 3" into "Level 3" where
// it opens one.
QString Capitalised(QString text)
{
    // An empty string has no first character to write to.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// A slice of reading leaves the rest of a 16 ms frame to the window.
constexpr double SliceMilliseconds = 8;

} // namespace

// Only references are kept, so the window, host, map, archive and renderer must outlive the
// browser. Nothing is read until the window is shown.
TLevelBrowser::TLevelBrowser(QWidget& window, IWindowHost& host, TMap& map, TArchive& archive,
                             const TRenderer& renderer)
    : TWindowPart(&window, "LevelBrowser"), host_(host), map_(map), archive_(archive),
      renderer_(renderer), windowWidget_(window)
{}

void TLevelBrowser::AddMenuItems(QMenu& view)
{
    Alllevels1 = view.addAction(QStringLiteral("All levels..."));
    Alllevels1->setObjectName(QStringLiteral("Alllevels1"));
    connect(Alllevels1, &QAction::triggered, this,
            [this] { host_.Guard([this] { ShowWindow(); }); });
}

// False before the first ShowWindow, when there is no timer yet.
bool TLevelBrowser::Reading() const
{
    return reader_ && reader_->isActive();
}

// Makes the window once and uses it again afterwards: closing it only hides it, so the cards and
// the filter are still there the next time.
void TLevelBrowser::ShowWindow()
{
    if (!window_) {
        window_ = new TLevelBrowserWindow(&windowWidget_);
        // Every command from the window runs inside the host's Guard, as the menu item does, so
        // what Open, Copy, Swap and Dropped throw ends up there.
        window_->OnOpen = [this](int level) { host_.Guard([this, level] { Open(level); }); };
        window_->OnCopy = [this](int level) { host_.Guard([this, level] { AskCopy(level); }); };
        window_->OnSwap = [this](int level) { host_.Guard([this, level] { AskSwap(level); }); };
        window_->OnDropped = [this](int from, int to) {
            host_.Guard([this, from, to] { Dropped(from, to); });
        };
        place_ = new TToolWindowPlace(*window_, windowWidget_);
        reader_ = new QTimer(this);
        // With an interval of 0 the timer fires each time the event loop has handled what was
        // waiting, so reading goes on as fast as the window's own events allow.
        reader_->setInterval(0);
        connect(reader_, &QTimer::timeout, this, [this] { ReadSome(); });
        watcher_ = new QFileSystemWatcher(this);
        connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Resurvey(false); });
        connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Resurvey(false); });
    }
    longestSlice_ = 0;
    // Comes before ShowCards, which falls back on the marked open level when no card is current.
    MarkOpenLevel();
    window_->ShowCards(survey_.Cards());
    // The cards take the keys at once, from the open level.
    if (map_.Loaded() && map_.LevelIndex() >= 0)
        window_->SelectLevel(map_.LevelIndex());
    // Must come before Resurvey, which does nothing while the window is hidden.
    place_->Show();
    window_->lstLevels->setFocus();
    WatchArchive();
    Resurvey(false);
}

std::optional<TLevelBrowser::TStamp> TLevelBrowser::ArchiveStamp() const
{
    // Gives no stamp when there is no path or the file cannot be examined. Resurvey never takes a
    // missing stamp as unchanged, so it then reads again.
    struct stat info
    {};
    if (archive_.ArchivePath.empty() || ::stat(archive_.ArchivePath.c_str(), &info) != 0)
        return std::nullopt;
    // The time is in nanoseconds: 2 s and 5 ns become 2000000005. The inode tells a new file put
    // in the old one's place even when size and time agree.
    return TStamp{info.st_size, info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec,
                  static_cast<std::int64_t>(info.st_ino)};
}

void TLevelBrowser::WatchArchive()
{
    // The archive is replaced whole by every save: its folder sees the new file come.
    const QString file = QString::fromStdString(archive_.ArchivePath);
    // Only one folder is watched at a time; when the archive's path leads to another folder, the
    // old one is dropped first.
    const QString folder = QFileInfo(file).absolutePath();
    if (!watcher_->directories().contains(folder)) {
        if (!watcher_->directories().isEmpty())
            watcher_->removePaths(watcher_->directories());
        watcher_->addPath(folder);
    }
    // The watcher lets go of a file that is removed or replaced, so its path has to be added again
    // after a save. A file that does not exist yet is left to the folder's watch.
    if (QFileInfo::exists(file) && !watcher_->files().contains(file))
        watcher_->addPath(file);
}

void TLevelBrowser::Resurvey(bool force)
{
    // A hidden window costs no reading: changes made meanwhile are found by the stamp when
    // ShowWindow calls this again.
    if (!window_ || !window_->isVisible())
        return;
    if (watcher_)
        WatchArchive();
    // Taken before the reading starts. A write that lands during the survey then differs from the
    // stamp kept, and the next call reads again.
    const std::optional<TStamp> stamp = ArchiveStamp();
    if (!force && surveyed_ && stamp == surveyed_ && !survey_.Cards().empty())
        return; // nothing was written since: the cards stand
    // Compared before Begin, while the survey still holds the old cards. With the same number of
    // slots the old cards stay on view and are replaced one by one; otherwise the whole list is
    // set anew, since cards are found by level number.
    const bool sameSlots = static_cast<int>(survey_.Cards().size()) == archive_.LevelCount();
    surveyed_ = stamp;
    survey_.Begin(archive_);
    if (!sameSlots)
        window_->ShowCards(survey_.Cards());
    window_->ShowProgress(archive_.LevelCount());
    reader_->start();
}

// Run by the timer until the survey is done. The time is tested before each step, so a step once
// begun is finished: a slice can last longer than the 8 ms by the length of its last step.
void TLevelBrowser::ReadSome()
{
    QElapsedTimer slice;
    slice.start();
    try {
        while (static_cast<double>(slice.nsecsElapsed()) < SliceMilliseconds * 1e6 &&
               survey_.Step(archive_, renderer_))
            window_->UpdateCard(survey_.Cards()[static_cast<std::size_t>(survey_.LastRead())]);
    } catch (const std::exception&) {
        // A slot that cannot be read keeps its old card; the window says nothing more.
        reader_->stop();
    }
    longestSlice_ = std::max(longestSlice_, static_cast<double>(slice.nsecsElapsed()) / 1e6);
    // Counts the slots after the last one read: with 40 cards and slot 9 just read, 40 - 9 - 1 =
    // 30 are left.
    const int unread = static_cast<int>(survey_.Cards().size()) - survey_.LastRead() - 1;
    window_->ShowProgress(survey_.Done() ? 0 : unread);
    if (survey_.Done())
        reader_->stop();
}

void TLevelBrowser::MarkOpenLevel()
{
    // A level of -1 means that none is open. Before the window is made there is nothing to mark;
    // ShowWindow marks it then.
    if (window_)
        window_->MarkOpenLevel(map_.Loaded() ? map_.LevelIndex() : -1,
                               map_.Loaded() && map_.Modified());
}

void TLevelBrowser::LevelReplaced()
{
    MarkOpenLevel();
}

void TLevelBrowser::HistoryChanged()
{
    // Every save reports the history (the level is no longer modified): the archive changed.
    MarkOpenLevel();
    Resurvey(false);
}

void TLevelBrowser::GameReplaced()
{
    // Cards of the old game must not stay for the new one. With the window hidden nothing is read
    // now, but the cleared stamp makes the next ShowWindow do it.
    survey_.Forget();
    surveyed_.reset();
    if (window_ && window_->isVisible()) {
        window_->ShowCards(survey_.Cards());
        Resurvey(true);
    }
}

QString TLevelBrowser::Label(int level) const
{
    // Gives text such as: level 3 "Great Hall". The name comes from the archive as it is now, so a
    // label wanted for the state before a write must be made before it. A level outside the
    // archive makes at() throw.
    return QStringLiteral("level %1 \"%2\"")
        .arg(level)
        .arg(QString::fromStdString(archive_.Levels.at(static_cast<std::size_t>(level)).Name));
}

void TLevelBrowser::Open(int level)
{
    // Opening it again would load the level afresh, so the open level is left alone; any other
    // goes through the host's question about dropping the current one.
    if (level == map_.LevelIndex() && map_.Loaded())
        return; // already open
    if (host_.MayDropLevel())
        host_.OpenLevel(level);
}

int TLevelBrowser::OtherSlot(int level) const
{
    // Wraps at the end: of 40 slots, 39 is followed by (39 + 1) % 40 = 0. A game with one slot
    // gets the same slot back, which AskCopy and AskSwap then turn down.
    return archive_.LevelCount() > 1 ? (level + 1) % archive_.LevelCount() : level;
}

QStringList TLevelBrowser::SlotChoices() const
{
    // One entry per slot in slot order, so the index of the choice is the slot number and needs no
    // translation.
    QStringList choices;
    for (int level = 0; level < archive_.LevelCount(); ++level)
        choices << QStringLiteral("%1  %2").arg(level).arg(
            QString::fromStdString(archive_.Levels[static_cast<std::size_t>(level)].Name));
    return choices;
}

void TLevelBrowser::AskCopy(int from)
{
    // A negative result counts as no choice, and the level's own slot is turned down because there
    // would be nothing to copy.
    const int to = host_.Dialogs().ChooseItem(window_, QStringLiteral("Copy to slot"),
                                              QStringLiteral("Copy %1 into slot:").arg(Label(from)),
                                              SlotChoices(), OtherSlot(from));
    if (to >= 0 && to != from)
        Copy(from, to);
}

void TLevelBrowser::AskSwap(int level)
{
    const int with = host_.Dialogs().ChooseItem(window_, QStringLiteral("Swap with slot"),
                                                QStringLiteral("Swap %1 with:").arg(Label(level)),
                                                SlotChoices(), OtherSlot(level));
    if (with >= 0 && with != level)
        Swap(level, with);
}

void TLevelBrowser::Dropped(int from, int to)
{
    // This one question stands for those in Copy and Swap, so the answer goes straight to
    // Confirmed and the user is not asked twice.
    const TAnswer answer = host_.Dialogs().Message(
        window_,
        QStringLiteral("Copy %1 into slot %2, replacing \"%3\", or swap the two levels?")
            .arg(Label(from))
            .arg(to)
            .arg(QString::fromStdString(archive_.Levels.at(static_cast<std::size_t>(to)).Name)),
        QStringLiteral("Copy or swap"), TMessageIcon::Question, TButtons::CopySwapCancel);
    if (answer == TAnswer::Copy || answer == TAnswer::Swap)
        Confirmed(answer == TAnswer::Swap, from, to);
}

bool TLevelBrowser::TilesetQuestion(int level, int slot)
{
    // Equal tilesets need no question and count as a yes, so callers can test the result alone.
    if (!TilesetsDiffer(archive_, level, slot))
        return true;
    auto tilesetOf = [this](int each) {
        // A level may name a tileset the archive does not have; its number is then shown in place
        // of a name, as in "tileset 9".
        const int tileset = archive_.Levels.at(static_cast<std::size_t>(each)).Tileset;
        return tileset >= 0 && tileset < archive_.TilesetCount()
                   ? QString::fromStdString(
                         archive_.Tilesets[static_cast<std::size_t>(tileset)].Name)
                   : QStringLiteral("tileset %1").arg(tileset);
    };
    return host_.Dialogs().Message(
               window_,
               QStringLiteral("The game draws slot %1 with the tileset %2; %3 was made for %4.\r"
                              "Do you want to put it there anyway?")
                   .arg(slot)
                   .arg(tilesetOf(slot), Label(level), tilesetOf(level)),
               QStringLiteral("Warning"), TMessageIcon::Warning, TButtons::YesNo) == TAnswer::Yes;
}

void TLevelBrowser::Copy(int from, int to)
{
    const QString question =
        QStringLiteral("Copy %1 into slot %2, replacing \"%3\"?\rThe level replaced is kept in "
                       "the save history; Restore from history takes it back.")
            .arg(Label(from))
            .arg(to)
            .arg(QString::fromStdString(archive_.Levels.at(static_cast<std::size_t>(to)).Name));
    if (host_.Dialogs().Message(window_, question, QStringLiteral("Copy level"),
                                TMessageIcon::Question, TButtons::YesNo) == TAnswer::Yes)
        Confirmed(false, from, to);
}

void TLevelBrowser::Swap(int a, int b)
{
    const QString question =
        QStringLiteral("Swap %1 and %2?\rBoth are kept in the save history first.")
            .arg(Label(a), Label(b));
    if (host_.Dialogs().Message(window_, question, QStringLiteral("Swap levels"),
                                TMessageIcon::Question, TButtons::YesNo) == TAnswer::Yes)
        Confirmed(true, a, b);
}

void TLevelBrowser::Confirmed(bool swap, int a, int b)
{
    // A copy puts one level into a new slot, a swap two, so a swap also asks for the way back. Any
    // no ends it before something is saved or written.
    if (!TilesetQuestion(a, b) || (swap && !TilesetQuestion(b, a)))
        return;
    // The open level's unsaved changes go with it only once they are saved.
    int savedNow = -1;
    // Only unsaved changes in a level that is moved matter here. A copy onto the open level is not
    // asked about at this point: Write offers the reload afterwards and warns of the changes
    // there.
    const int open = map_.Loaded() && map_.Modified() ? map_.LevelIndex() : -1;
    if (open >= 0 && (open == a || (swap && open == b))) {
        const TAnswer answer = host_.Dialogs().Message(
            window_,
            QStringLiteral("%1 has changes that are not saved yet.\rSave them first, so that the "
                           "%2 takes them? Discard goes on with the level as it was last saved.")
                .arg(Capitalised(Label(open)),
                     swap ? QStringLiteral("swap") : QStringLiteral("copy")),
            QStringLiteral("Unsaved changes"), TMessageIcon::Question, TButtons::SaveDiscardCancel);
        if (answer == TAnswer::Cancel)
            return;
        if (answer == TAnswer::Save) {
            if (!host_.SaveLevel(open) || map_.Modified())
                return; // the save was stopped on the way
            // The card was read before this save, so its digest no longer fits the slot; Write
            // leaves that slot out of the comparison.
            savedNow = open;
        }
    }
    Write(swap, a, b, savedNow);
}

void TLevelBrowser::Write(bool swap, int a, int b, int savedNow)
{
    // Both slots as the browser showed them (the one this editor saved just now as it is), or
    // nothing is written.
    std::vector<TSlotRead> shown;
    // A card that has not been read has no digest to compare, so it adds no entry. For a copy from
    // 3 to 7 with 3 just saved, only slot 7 is listed.
    for (const int level : {a, b})
        if (level != savedNow && static_cast<std::size_t>(level) < survey_.Cards().size() &&
            survey_.Cards()[static_cast<std::size_t>(level)].Read)
            shown.push_back({level, survey_.Cards()[static_cast<std::size_t>(level)].Digest});
    // Made before the write, so that the labels name the levels as they stood when the user
    // agreed.
    const QString done = swap ? QStringLiteral("Swapped %1 and %2").arg(Label(a), Label(b))
                              : QStringLiteral("Copied %1 into slot %2").arg(Label(a)).arg(b);
    try {
        if (swap)
            SwapLevels(archive_, map_.SaveHistory(), a, b, shown);
        else
            CopyLevel(archive_, map_.SaveHistory(), a, b, shown);
    } catch (const ESlotChangedOnDisk& changed) {
        host_.Dialogs().Message(
            window_,
            QStringLiteral("%1 was changed by another program since the browser read it, so "
                           "nothing was written. The browser now shows the game as it is.")
                .arg(Label(changed.Level())),
            QStringLiteral("Level changed by another program"), TMessageIcon::Warning,
            TButtons::Ok);
        // Forced, so that the cards are read again whatever the stamp says.
        Resurvey(true);
        return;
    }
    host_.ShowStatus(done + QStringLiteral("; the save history keeps what was replaced"), 8000);
    Resurvey(true);
    // The level open in the editor, when its slot now holds another: offered for reload, as
    // any level another program changed.
    const int open = map_.Loaded() ? map_.LevelIndex() : -1;
    // Asks only when the open level's slot got other contents. With 3 open, swapping 3 and 7 asks,
    // copying 3 into 7 does not, and copying 7 into 3 does. With no level open, -1 matches neither
    // slot.
    if (open != b && !(swap && open == a))
        return;
    const QString question =
        QStringLiteral("%1, open in the editor, now holds another level.\rReload it from "
                       "the game data?%2")
            .arg(Capitalised(Label(open)))
            .arg(map_.Modified() ? QStringLiteral(" Your unsaved changes to it would be lost.")
                                 : QString());
    // Asked over the main window, since it concerns the level in the editor. A no leaves the
    // editor's level as it is.
    if (host_.Dialogs().Message(&host_.Window(), question, QStringLiteral("Reload level"),
                                TMessageIcon::Question, TButtons::YesNo) == TAnswer::Yes)
        host_.OpenLevel(open);
}
