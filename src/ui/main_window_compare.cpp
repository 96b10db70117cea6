// Compare and history: the open level compared with the archive's untouched copy or with its
// slot as saved, the changes marked on the map and stepped through; the versions the saves
// kept, one of them restored as an ordinary edit.
#include "game/archive.h"
#include "gfx/file_io.h"
#include "level/map.h"
#include "level/save_history.h"
#include "render/renderer.h"
#include "ui/compare_dialog.h"
#include "ui/dialogs.h"
#include "ui/history_dialog.h"
#include "ui/main_window.h"

#include <QAction>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <set>

namespace {

const QString CompareCaption = QStringLiteral("Compare");
const QString HistoryCaption = QStringLiteral("Restore from history");

// A level read whole, apart from the open one.
struct TLevelRead
{
    std::unique_ptr<TCellGrid> Cells = std::make_unique<TCellGrid>();
    TLevelRecords Records{};
};

} // namespace

void TMainWindow::BuildCompareItems(QMenu* file)
{
    file->addSeparator();
    Comparewithoriginal1 = AddMenuItem(file, "Comparewithoriginal1", "Compare with original",
                                       [this] { CompareWith(true); });
    Comparewithoriginal1->setStatusTip(QStringLiteral(
        "Marks what differs from the level as it was before the editor first saved the game"));
    Comparewithsaved1 = AddMenuItem(file, "Comparewithsaved1", "Compare with saved",
                                    [this] { CompareWith(false); });
    Comparewithsaved1->setStatusTip(
        QStringLiteral("Marks what differs from the level as it is saved in the archive"));
    Restorefromhistory1 = AddMenuItem(file, "Restorefromhistory1", "Restore from history...",
                                      [this] { RestoreFromHistory(); });
}

QAction* TMainWindow::AddMenuItem(QMenu* menu, const char* name, const char* caption,
                                  std::function<void()> run)
{
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] { Guard(run); });
    return action;
}

// Only a level of the archive has a saved and an original version.
bool TMainWindow::LevelOfTheArchive(const QString& caption)
{
    if (map_.Loaded() && map_.LevelIndex() >= 0 && map_.LevelIndex() < archive_.LevelCount())
        return true;
    dialogs_.Message(this,
                     QStringLiteral("The open level is not a level of the game's archive (it "
                                    "is new or from a map file): there is nothing to go back to."),
                     caption, TMessageIcon::Information, TButtons::Ok);
    return false;
}

void TMainWindow::CompareWith(bool original)
{
    if (!LevelOfTheArchive(CompareCaption))
        return;
    const int level = map_.LevelIndex();
    TLevelRead other;
    QString what;
    if (original) {
        const std::string path = archive_.ArchivePath + ".orig";
        const auto bytes = ReadFileWithin(path, std::size_t{64} << 20);
        if (!bytes) {
            dialogs_.Message(this,
                             QStringLiteral("The game has no original copy yet (%1): the editor "
                                            "keeps one when it first saves into the archive.")
                                 .arg(QString::fromStdString(path)),
                             CompareCaption, TMessageIcon::Information, TButtons::Ok);
            return;
        }
        TMap::ReadLevelFromBytes(archive_, *bytes, path, level, *other.Cells, other.Records);
        what = QStringLiteral("the original");
    } else {
        TMap::ReadLevel(archive_, level, *other.Cells, other.Records);
        what = QStringLiteral("the saved level");
    }
    compareCells_ = std::move(other.Cells);
    compareTables_ = std::make_unique<TLevelRecords>(other.Records);
    compareWhat_ = what;
    changeIndex_ = -1;

    if (!CompareDialog) {
        CompareDialog = new TCompareDialog(this);
        CompareDialog->OnPick = [this](int row) { Guard([this, row] { ShowChange(row); }); };
        CompareDialog->OnStep = [this](int step) { Guard([this, step] { StepChange(step); }); };
        connect(CompareDialog, &QDialog::finished, this, [this] { EndCompare(); });
        const QRect frame = frameGeometry();
        CompareDialog->adjustSize();
        CompareDialog->move(frame.right() - CompareDialog->width() - 40, frame.top() + 80);
    }
    RefreshCompare();
    CompareDialog->show();
    CompareDialog->raise();
}

void TMainWindow::RefreshCompare()
{
    if (!compareCells_ || !map_.Loaded())
        return;
    compareRecords_ = DiffLevels({*compareCells_, *compareTables_}, {map_.Cells(), map_.Records()});
    // Every changed cell once, outlined in the compare's own colour.
    std::vector<TCellPoint> cells;
    std::set<std::pair<int, int>> seen;
    for (const TLevelDiff& record : compareRecords_)
        if (record.Area)
            for (int y = record.Area->Y0; y <= record.Area->Y1; ++y)
                for (int x = record.Area->X0; x <= record.Area->X1; ++x)
                    if (seen.insert({x, y}).second)
                        cells.push_back({x, y});
    mapView_->SetMarks(std::move(cells), RenderColours::Changed);
    const int level = map_.LevelIndex();
    CompareDialog->ShowChanges(
        QStringLiteral("%1 compared with %2: %3.")
            .arg(QString::fromStdString(archive_.Levels[static_cast<std::size_t>(level)].Name))
            .arg(compareWhat_)
            .arg(QString::fromStdString(DiffSummary(compareRecords_))),
        compareRecords_);
    if (changeIndex_ >= static_cast<int>(compareRecords_.size()))
        changeIndex_ = -1;
    if (changeIndex_ >= 0)
        CompareDialog->SelectRow(changeIndex_);
}

// After every edit, undo and redo while comparing, once the events of the moment are done:
// the view shows the level as it is now.
void TMainWindow::ScheduleCompareRefresh()
{
    if (!Comparing() || compareRefreshPending_)
        return;
    compareRefreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        compareRefreshPending_ = false;
        if (Comparing())
            Guard([this] { RefreshCompare(); });
    });
}

bool TMainWindow::Comparing() const
{
    return CompareDialog && CompareDialog->isVisible();
}

void TMainWindow::ShowChange(int row)
{
    if (row < 0 || row >= static_cast<int>(compareRecords_.size()))
        return;
    changeIndex_ = row;
    CompareDialog->SelectRow(row);
    if (const auto& area = compareRecords_[static_cast<std::size_t>(row)].Area)
        mapView_->CenterOn((area->X0 + area->X1) / 2, (area->Y0 + area->Y1) / 2);
}

void TMainWindow::StepChange(int step)
{
    const int count = static_cast<int>(compareRecords_.size());
    if (count == 0)
        return;
    ShowChange(changeIndex_ < 0 && step < 0 ? count - 1 : (changeIndex_ + step + count) % count);
}

void TMainWindow::EndCompare()
{
    compareRecords_.clear();
    compareCells_.reset();
    compareTables_.reset();
    changeIndex_ = -1;
    mapView_->SetMarks({});
    if (CompareDialog && CompareDialog->isVisible())
        CompareDialog->hide();
}

bool TMainWindow::CompareKey(const QKeyEvent& event)
{
    if (!Comparing())
        return false;
    if (event.key() == Qt::Key_Escape && event.modifiers() == Qt::NoModifier) {
        EndCompare();
        return true;
    }
    if (event.key() == Qt::Key_N && !(event.modifiers() & ~Qt::ShiftModifier)) {
        StepChange(event.modifiers() & Qt::ShiftModifier ? -1 : 1);
        return true;
    }
    return false;
}

void TMainWindow::RestoreFromHistory()
{
    if (!LevelOfTheArchive(HistoryCaption))
        return;
    TSaveHistory* history = map_.SaveHistory();
    const int level = map_.LevelIndex();
    const std::vector<TSavedVersion> versions =
        history ? history->Versions(archive_.ArchivePath, level) : std::vector<TSavedVersion>{};
    if (versions.empty()) {
        dialogs_.Message(this,
                         QStringLiteral("No earlier version of this level is kept yet: each save "
                                        "keeps the version it replaces."),
                         HistoryCaption, TMessageIcon::Information, TButtons::Ok);
        return;
    }
    THistoryDialog dialog(this);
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
        const QImage image(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(),
                           picture.Height(), picture.Width() * 4, QImage::Format_RGB32);
        dialog.AddVersion(QString::fromStdString(version.Time),
                          QString::fromStdString(DiffSummary(DiffLevels(
                              {map_.Cells(), map_.Records()}, {*each.Cells, each.Records}))),
                          image.copy());
        read.push_back(std::move(each));
        shown.push_back(version);
    }
    if (dialogs_.RunModal(dialog) != QDialog::Accepted || dialog.Chosen() < 0)
        return;
    const TLevelRead& chosen = read[static_cast<std::size_t>(dialog.Chosen())];
    EndCompare();
    map_.RestoreLevel(*chosen.Cells, chosen.Records);
    mapView_->Refresh({.MapChanged = true});
    RefreshObjectPanel();
    statusBar()->showMessage(
        QStringLiteral("Restored the version of %1; undo takes it back")
            .arg(QString::fromStdString(shown[static_cast<std::size_t>(dialog.Chosen())].Time)),
        8000);
}
