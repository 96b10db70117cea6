/*
 * Keeps a second version of the level beside the open one, diffs the two and shows the result as
 * marks on the map and rows in a window. CompareWith and CompareWithFile read the other version,
 * ShowComparison stores it, and Refresh does the diff, then and after later edits. The row numbers
 * of the window are indexes into records_, so both are renewed together in Refresh. EndCompare
 * drops the stored version and the marks. RestoreFromHistory uses the same diff to describe the
 * kept versions, then puts the chosen one into the map.
 */
#include "ui/comparer.h"

#include "editor/marks.h"
#include "game/archive.h"
#include "gfx/file_io.h"
#include "level/map.h"
#include "level/save_history.h"
#include "render/renderer.h"
#include "ui/compare_dialog.h"
#include "ui/dialogs.h"
#include "ui/history_dialog.h"
#include "ui/map_view.h"
#include "ui/tool_window.h"

#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace {

const QString CompareCaption = QStringLiteral("Compare");
const QString HistoryCaption = QStringLiteral("Restore from history");

// A level read whole, apart from the open one.
struct TLevelRead
{
    // On the heap, so that ShowComparison can take over the grid by moving the pointer instead of
    // copying the cells.
    std::unique_ptr<TCellGrid> Cells = std::make_unique<TCellGrid>();
    TLevelRecords Records{};
};

} // namespace

TComparer::TComparer(QWidget& window, IWindowHost& host, TMap& map, TArchive& archive,
                     const TRenderer& renderer, TMapView& mapView)
    : TWindowPart(&window, "Comparer"), host_(host), map_(map), archive_(archive),
      renderer_(renderer), mapView_(mapView), windowWidget_(window)
{}

void TComparer::AddMenuItems(QMenu& file)
{
    file.addSeparator();
    // Builds one menu entry whose command runs inside host_.Guard. The slot keeps its own copy of
    // run, because the parameter is gone by the time the user picks the entry.
    const auto item = [&](const char* name, const char* caption, std::function<void()> run) {
        QAction* action = file.addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this,
                [this, run = std::move(run)] { host_.Guard(run); });
        return action;
    };
    Comparewithoriginal1 =
        item("Comparewithoriginal1", "Compare with original", [this] { CompareWith(true); });
    Comparewithoriginal1->setStatusTip(QStringLiteral(
        "Marks what differs from the level as it was before the editor first saved the game"));
    Comparewithsaved1 =
        item("Comparewithsaved1", "Compare with saved", [this] { CompareWith(false); });
    Comparewithsaved1->setStatusTip(
        QStringLiteral("Marks what differs from the level as it is saved in the archive"));
    Comparewithfile1 =
        item("Comparewithfile1", "Compare with file...", [this] { CompareWithFile(); });
    Comparewithfile1->setStatusTip(QStringLiteral(
        "Marks what differs from a map file, or from the same level of another copy of the "
        "archive (the other side of a merge)"));
    Restorefromhistory1 =
        item("Restorefromhistory1", "Restore from history...", [this] { RestoreFromHistory(); });
}

void TComparer::LevelReplaced()
{
    EndCompare(); // it compared the level that went
}

// After every edit, undo and redo while comparing, once the events of the moment are done: the
// view shows the level as it is now.
void TComparer::LevelEdited()
{
    // Several edits in one turn of the event loop share a single refresh: the first sets the flag
    // and starts the timer, the others return here.
    if (!Comparing() || refreshPending_)
        return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the refresh, so that an edit made from here on can ask for another one.
        // The view may have been closed since the timer was started, hence the second test of
        // Comparing.
        refreshPending_ = false;
        if (Comparing())
            host_.Guard([this] { Refresh(); });
    });
}

// Returns true when the key was used up. Outside a comparison it takes no key, so Escape and N
// keep their other uses.
bool TComparer::KeyPressed(const QKeyEvent& event)
{
    if (!Comparing())
        return false;
    if (event.key() == Qt::Key_Escape && event.modifiers() == Qt::NoModifier) {
        EndCompare();
        return true;
    }
    // Masking out Shift leaves zero for N and Shift+N alone; with Ctrl or Alt held the key is
    // passed on.
    if (event.key() == Qt::Key_N && !(event.modifiers() & ~Qt::ShiftModifier)) {
        StepChange(event.modifiers() & Qt::ShiftModifier ? -1 : 1);
        return true;
    }
    return false;
}

// Tells the user itself when the answer is no, so callers just return. A level index outside 0 to
// LevelCount() - 1 means that the level has no slot in the archive.
bool TComparer::LevelOfTheArchive(const QString& caption)
{
    if (map_.Loaded() && map_.LevelIndex() >= 0 && map_.LevelIndex() < archive_.LevelCount())
        return true;
    host_.Dialogs().Message(
        &host_.Window(),
        QStringLiteral("The open level is not a level of the game's archive (it is new or from a "
                       "map file): there is nothing to go back to."),
        caption, TMessageIcon::Information, TButtons::Ok);
    return false;
}

void TComparer::CompareWith(bool original)
{
    if (!LevelOfTheArchive(CompareCaption))
        return;
    const int level = map_.LevelIndex();
    // Read into a local first: if reading throws, the comparison on view keeps its cells, records
    // and name.
    TLevelRead other;
    if (original) {
        const std::string path = archive_.ArchivePath + ".orig";
        // The limit passed is 64 times 2 to the 20th, or 67,108,864 bytes. A read without a result
        // is reported as a missing copy.
        const auto bytes = ReadFileWithin(path, std::size_t{64} << 20);
        if (!bytes) {
            host_.Dialogs().Message(
                &host_.Window(),
                QStringLiteral("The game has no original copy yet (%1): the editor keeps one "
                               "when it first saves into the archive.")
                    .arg(QString::fromStdString(path)),
                CompareCaption, TMessageIcon::Information, TButtons::Ok);
            return;
        }
        TMap::ReadLevelFromBytes(archive_, *bytes, path, level, *other.Cells, other.Records);
        otherName_ = QStringLiteral("the original");
    } else {
        TMap::ReadLevel(archive_, level, *other.Cells, other.Records);
        otherName_ = QStringLiteral("the saved level");
    }
    // otherName_ has to be set by now, because ShowComparison calls Refresh, which writes it into
    // the summary.
    ShowComparison(std::move(other.Cells), other.Records);
}

void TComparer::CompareWithFile()
{
    if (!map_.Loaded()) {
        host_.Dialogs().Message(&host_.Window(),
                                QStringLiteral("No level is open: there is nothing to compare."),
                                CompareCaption, TMessageIcon::Information, TButtons::Ok);
        return;
    }
    // The patterns stand in the brackets of the description as well as after the bar, since
    // QtFileFilter passes on only the description.
    const QString path = host_.AskFileName(
        false, QStringLiteral("Compare with file"),
        QStringLiteral("Zarbo Mirel map or archive (*.zmm *.ZMM *.dat *.DAT)|*.zmm;*.dat|"
                       "All files (*.*)|*.*"),
        QStringLiteral("zmm"));
    if (path.isEmpty())
        return;
    const std::string file = path.toStdString();
    TLevelRead other;
    // The first three bytes decide how the file is read, not its extension, so a map file under
    // another name is still taken as one.
    if (TMap::StartsAsMapFile(ReadRegularFile(file, 3))) {
        TMap::ReadMapFile(ReadRegularFile(file, MapFileSize), file, *other.Cells, other.Records);
    } else {
        // Another copy of the archive, such as the other side of a merge: the same slot.
        if (!LevelOfTheArchive(CompareCaption))
            return;
        // An archive is told by its size alone: it must have exactly as many bytes as the game's
        // own. This check comes before the level is read by its index out of the file's bytes.
        const auto size = archive_.Size();
        if (FileSize(file) != size) {
            host_.Dialogs().Message(
                &host_.Window(),
                QStringLiteral("%1 is neither a map file nor an archive of this game's version "
                               "(%2 bytes), so it cannot be compared with the open level.")
                    .arg(path)
                    .arg(size.value_or(0)),
                CompareCaption, TMessageIcon::Information, TButtons::Ok);
            return;
        }
        TMap::ReadLevelFromBytes(archive_,
                                 ReadRegularFile(file, static_cast<std::size_t>(size.value_or(0))),
                                 file, map_.LevelIndex(), *other.Cells, other.Records);
    }
    otherName_ = QFileInfo(path).fileName();
    ShowComparison(std::move(other.Cells), other.Records);
}

// Takes over the grid but copies the records, so the caller's TLevelRead may go afterwards. A
// comparison already on view is replaced in the same window.
void TComparer::ShowComparison(std::unique_ptr<TCellGrid> cells, const TLevelRecords& records)
{
    otherCells_ = std::move(cells);
    otherTables_ = std::make_unique<TLevelRecords>(records);
    changeIndex_ = -1;

    // The window is made once and reused, and it is a child of the main window, which deletes it.
    // Its callbacks are set before it is first shown.
    if (!window_) {
        window_ = new TCompareDialog(&windowWidget_);
        window_->OnPick = [this](int row) { host_.Guard([this, row] { ShowChange(row); }); };
        window_->OnStep = [this](int step) { host_.Guard([this, step] { StepChange(step); }); };
        // Covers the Close button and Escape inside the window: both reject the dialog, which has
        // then hidden itself, so EndCompare only has the data and marks to clear.
        connect(window_, &QDialog::finished, this, [this] { EndCompare(); });
        place_ = new TToolWindowPlace(*window_, windowWidget_);
    }
    // Filled before it is shown, so the window never appears with the rows of an earlier
    // comparison.
    Refresh();
    place_->Show(false);
}

void TComparer::Refresh()
{
    if (!otherCells_ || !map_.Loaded())
        return;
    // The other version goes first and the open level second, so the open level is the newer side
    // of each change.
    records_ = DiffLevels({*otherCells_, *otherTables_}, {map_.Cells(), map_.Records()});
    // Every changed cell once, outlined in the compare's own colour.
    mapView_.SetMarks(MarkedCells(records_), RenderColours::Changed);
    const int level = map_.LevelIndex();
    // A new level, or one from a map file, compares with a file too.
    const QString name =
        level >= 0 && level < archive_.LevelCount()
            ? QString::fromStdString(archive_.Levels[static_cast<std::size_t>(level)].Name)
            : QStringLiteral("The open level");
    window_->ShowChanges(QStringLiteral("%1 compared with %2: %3.")
                             .arg(name)
                             .arg(otherName_)
                             .arg(QString::fromStdString(DiffSummary(records_))),
                         records_);
    // The change shown last is kept by its position. With index 4, a new list of 5 keeps row 4
    // selected, while a list of 4 resets the index to -1 and selects nothing. Row 4 may then be a
    // different change from before.
    if (changeIndex_ >= static_cast<int>(records_.size()))
        changeIndex_ = -1;
    if (changeIndex_ >= 0)
        window_->SelectRow(changeIndex_);
}

bool TComparer::Comparing() const
{
    // The visible window decides, not the stored cells; before the window is first made the answer
    // is no.
    return window_ && window_->isVisible();
}

void TComparer::ShowChange(int row)
{
    // Guards the index into records_, so a row that is not in the current list is ignored.
    if (row < 0 || row >= static_cast<int>(records_.size()))
        return;
    changeIndex_ = row;
    window_->SelectRow(row);
    // A change without an area is selected in the list but leaves the map where it is. The middle
    // is rounded down for positive cells: X0 10 and X1 13 give 11.
    if (const auto& area = records_[static_cast<std::size_t>(row)].Area)
        mapView_.CenterOn((area->X0 + area->X1) / 2, (area->Y0 + area->Y1) / 2);
}

void TComparer::StepChange(int step)
{
    // Starts from the change shown last, which a click in the list also sets, so N goes on from
    // the row clicked. A negative result means no change to show.
    const int next = StepThrough(changeIndex_, step, static_cast<int>(records_.size()));
    if (next >= 0)
        ShowChange(next);
}

void TComparer::EndCompare()
{
    // Noted before the reset, because LevelReplaced calls this without a comparison too, and marks
    // set by something else must then stay.
    const bool wasComparing = otherCells_ != nullptr;
    records_.clear();
    otherCells_.reset();
    otherTables_.reset();
    changeIndex_ = -1;
    if (wasComparing)
        mapView_.SetMarks({});
    // Needed when the end comes from the map's keys or a new level, where the window is still
    // open.
    if (window_ && window_->isVisible())
        window_->hide();
}

void TComparer::RestoreFromHistory()
{
    if (!LevelOfTheArchive(HistoryCaption))
        return;
    // The map may have no history; that counts as an empty list and gives the same message.
    TSaveHistory* history = map_.SaveHistory();
    const int level = map_.LevelIndex();
    const std::vector<TSavedVersion> versions =
        history ? history->Versions(archive_.ArchivePath, level) : std::vector<TSavedVersion>{};
    if (versions.empty()) {
        host_.Dialogs().Message(&host_.Window(),
                                QStringLiteral("No earlier version of this level is kept yet: "
                                               "each save keeps the version it replaces."),
                                HistoryCaption, TMessageIcon::Information, TButtons::Ok);
        return;
    }
    THistoryDialog dialog(&windowWidget_);
    // Both lists grow together with the rows of the dialog, so its chosen row is an index into
    // each. If the second of three versions cannot be read, row 1 is the third version, and
    // indexing versions by it would restore the wrong one.
    std::vector<TLevelRead> read;
    std::vector<TSavedVersion> shown;
    for (const TSavedVersion& version : versions) {
        const auto bytes = TSaveHistory::ReadVersion(version.Path);
        if (!bytes)
            continue; // a file someone cut short or made unreadable: not offered
        TLevelRead each;
        TMap::ReadMapFile(*bytes, version.Path, *each.Cells, each.Records);
        TBitmap32 picture(MapWidth, MapHeight);
        renderer_.DrawMiniMap(picture, *each.Cells, MapWidth, MapHeight, nullptr);
        // QImage only wraps the pixels of picture, four bytes each, and picture goes at the end of
        // this pass. The copy handed to the dialog below owns its pixels.
        const QImage image(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(),
                           picture.Height(), picture.Width() * 4, QImage::Format_RGB32);
        // Here the open level is the first side and the kept version the second, the reverse of
        // the order in Refresh.
        dialog.AddVersion(QString::fromStdString(version.Time),
                          QString::fromStdString(DiffSummary(DiffLevels(
                              {map_.Cells(), map_.Records()}, {*each.Cells, each.Records}))),
                          image.copy());
        read.push_back(std::move(each));
        shown.push_back(version);
    }
    if (host_.Dialogs().RunModal(dialog) != QDialog::Accepted || dialog.Chosen() < 0)
        return;
    const TLevelRead& chosen = read[static_cast<std::size_t>(dialog.Chosen())];
    const std::string& time = shown[static_cast<std::size_t>(dialog.Chosen())].Time;
    // Ends a running comparison while the level is still the one it was made for.
    EndCompare();
    // Cuts the time at its last colon for the name of the edit: a time ending in 12:34:56 ends in
    // 12:34. Without a colon rfind gives npos and the whole text stays.
    map_.RestoreLevel(*chosen.Cells, chosen.Records,
                      "Restore version of " + time.substr(0, time.rfind(':')));
    host_.PartChangedLevel();
    host_.ShowStatus(
        QStringLiteral("Restored the version of %1; undo takes it back")
            .arg(QString::fromStdString(shown[static_cast<std::size_t>(dialog.Chosen())].Time)),
        8000);
}
