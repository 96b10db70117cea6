// Find and replace: the window that asks, the matches marked on the map and stepped through,
// replaces and tile remaps in the open level (an undo step) or in many levels of the archive.
#include "editor/find_choices.h"
#include "game/archive.h"
#include "gfx/file_io.h"
#include "level/map.h"
#include "ui/dialogs.h"
#include "ui/find_replace_dialog.h"
#include "ui/main_window.h"
#include "ui/tool_window.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <set>
#include <stdexcept>

namespace {

const QString Caption = QStringLiteral("Find and replace");

} // namespace

// Builds the items from one table and stores each action in the window's member. Findnext1 and
// Findprevious1 must exist before ShowFindReplace adds them to its dialog.
void TMainWindow::BuildFindItems(QMenu* edit)
{
    edit->addSeparator();
    const struct
    {
        // The address of the window's own pointer, so that the loop can fill it.
        QAction** item;
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        std::function<void()> run;
    } items[] = {
        // Ctrl+F and Ctrl+H toggle the foreground and hidden layers: the finder takes Shift too.
        {&Find1, "Find1", "Find...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
         [this] { ShowFindReplace(); }},
        {&Replace1, "Replace1", "Replace...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H),
         [this] { ShowFindReplace(); }},
        {&Findnext1, "Findnext1", "Find next", QKeySequence(Qt::Key_F3), [this] { StepMatch(1); }},
        {&Findprevious1, "Findprevious1", "Find previous", QKeySequence(Qt::SHIFT | Qt::Key_F3),
         [this] { StepMatch(-1); }},
    };
    for (const auto& each : items) {
        QAction* action = edit->addAction(QString::fromLatin1(each.caption));
        action->setObjectName(QString::fromLatin1(each.name));
        action->setShortcut(each.shortcut);
        // The command is copied into the handler, because the table is local and gone when this
        // method returns.
        connect(action, &QAction::triggered, this, [this, run = each.run] { Guard(run); });
        *each.item = action;
    }
}

// Serves both Find and Replace. The dialog is built and wired at the first call and kept; the
// choices are filled anew each time, since the level or the archive may have changed in between.
void TMainWindow::ShowFindReplace()
{
    if (!FindReplaceDialog) {
        FindReplaceDialog = new TFindReplaceDialog(this);
        // The dialog only reports which button was pressed. The work is done by the window, run
        // through Guard as the menu commands are.
        FindReplaceDialog->OnFind = [this] { Guard([this] { FindMatches(); }); };
        FindReplaceDialog->OnReplace = [this] { Guard([this] { ReplaceMatches(); }); };
        FindReplaceDialog->OnRemap = [this] { Guard([this] { RemapTiles(); }); };
        FindReplaceDialog->OnLoadRemapTable = [this] { Guard([this] { LoadRemapTable(); }); };
        FindReplaceDialog->OnTakeCurrentTile = [this](bool what) {
            FindReplaceDialog->SetTile(what, state_.CurrentTile);
        };
        // The marks belong to the search, so they leave the map when the dialog is closed.
        connect(FindReplaceDialog, &QDialog::finished, this, [this] { mapView_->SetMarks({}); });
        findWindowPlace_ = new TToolWindowPlace(*FindReplaceDialog, *this);
        // F3 and Shift+F3 step through the matches while the window has the keys too.
        FindReplaceDialog->addActions({Findnext1, Findprevious1});
    }
    // With no level open a null pointer takes the place of the level's records, and only the
    // archive is there to draw on.
    FindReplaceDialog->SetChoices(
        FindChoices(map_.Loaded() ? &map_.Records() : nullptr, archive_),
        ReplaceChoices(map_.Loaded() ? &map_.Records() : nullptr, archive_));
    findWindowPlace_->Show();
}

// No value means the whole level. The dialog must exist, and SearchPlaceExists has to be asked
// first, since it refuses a selection that was never drawn.
std::optional<TCellArea> TMainWindow::SearchedArea() const
{
    if (FindReplaceDialog->Where() != TFindWhere::Selection)
        return std::nullopt;
    return TCellArea{state_.SelStartX, state_.SelStartY, state_.SelEndX, state_.SelEndY};
}

// Empty unless every level is to be searched. The open level is left out because it is searched in
// map_, where it may hold changes not yet saved.
std::vector<int> TMainWindow::OtherLevelsSearched(const TFindWhat& what) const
{
    std::vector<int> levels;
    if (FindReplaceDialog->Where() != TFindWhere::EveryLevel)
        return levels;
    // The tileset that decides which levels come into question: that of the open level's slot or,
    // for a new or imported map with index -1, the one selected in the editor.
    const int tileset = map_.LevelIndex() >= 0 && map_.LevelIndex() < archive_.LevelCount()
                            ? archive_.Levels[static_cast<std::size_t>(map_.LevelIndex())].Tileset
                            : tileset_.TilesetIndex;
    for (const int level : LevelsToSearch(archive_, what, tileset))
        if (level != map_.LevelIndex())
            levels.push_back(level);
    return levels;
}

// Whether the search can go where the window says; else it says why.
bool TMainWindow::SearchPlaceExists()
{
    if (!map_.Loaded()) {
        FindReplaceDialog->ShowResult(QStringLiteral("No level is open."));
        return false;
    }
    // ShowNewLevel clears the flag, so a rectangle drawn on the level before does not count here.
    if (FindReplaceDialog->Where() == TFindWhere::Selection && !state_.RectangleDrawn) {
        FindReplaceDialog->ShowResult(QStringLiteral(
            "No rectangle has been drawn on this level yet: draw one with the mouse, or "
            "search this level."));
        return false;
    }
    return true;
}

// Searches the open level in memory and the other levels in the archive. Only the open level's
// matches get marks; the others appear as a line each in the summary.
void TMainWindow::FindMatches()
{
    if (!SearchPlaceExists())
        return;
    const TFindWhat what = FindReplaceDialog->What();
    const std::vector<TMatch> matches =
        FindInCells(map_.Cells(), map_.Width(), map_.Height(), what, SearchedArea());
    // A cell with the tile on two layers is one mark.
    std::vector<TCellPoint> cells;
    // A tile on two layers of cell (4, 7) is two matches in the total, but the second insert fails
    // and the cell is marked once.
    std::set<std::pair<int, int>> seen;
    for (const TMatch& match : matches)
        if (seen.insert({match.X, match.Y}).second)
            cells.push_back({match.X, match.Y});
    // The open level counts only if it has a match. With 3 matches here and 2 in each of two other
    // levels, total ends at 7 and levels at 3.
    std::size_t total = matches.size(), levels = matches.empty() ? 0 : 1;
    QString summary;
    for (const auto& [level, found] : FindInLevels(archive_, OtherLevelsSearched(what), what)) {
        total += found.size();
        ++levels;
        summary +=
            QStringLiteral("%1: %2\n")
                .arg(QString::fromStdString(archive_.Levels[static_cast<std::size_t>(level)].Name))
                .arg(QString::fromStdString(MatchCountText(found.size(), 1, false)));
    }
    // -1 means that no match is current yet, so the step forward at the end lands on the first
    // mark.
    matchIndex_ = -1;
    mapView_->SetMarks(std::move(cells));
    FindReplaceDialog->ShowResult(
        QString::fromStdString(
            MatchCountText(total, levels, FindReplaceDialog->Where() == TFindWhere::EveryLevel)),
        summary);
    if (!mapView_->Marks().empty())
        StepMatch(1);
}

// Moves by one mark, forward for 1 and back for -1, and goes round at both ends. It works without
// the dialog as long as marks are there.
void TMainWindow::StepMatch(int step)
{
    // With no marks a search is run first. FindMatches reads its settings from the dialog, so this
    // needs a dialog that has been built as well as an open level.
    if (mapView_->Marks().empty() && FindReplaceDialog && map_.Loaded())
        FindMatches();
    const std::vector<TCellPoint>& marks = mapView_->Marks();
    if (marks.empty())
        return;
    const int count = static_cast<int>(marks.size());
    // With five marks, 4 and a step of 1 give (4 + 1 + 5) % 5 = 0, and 0 and a step of -1 give 4.
    // Adding count keeps the sum from going below zero, where % would give a negative index. Going
    // back from -1 is a case of its own, as the formula would give 3 and miss the last mark.
    matchIndex_ = matchIndex_ < 0 && step < 0 ? count - 1 : (matchIndex_ + step + count) % count;
    const TCellPoint mark = marks[static_cast<std::size_t>(matchIndex_)];
    mapView_->CenterOn(mark.X, mark.Y);
    mapView_->SetCurrentMark(mark);
    if (FindReplaceDialog)
        FindReplaceDialog->lbResult->setText(QStringLiteral("Match %1 of %2 (x %3, y %4)")
                                                 .arg(matchIndex_ + 1)
                                                 .arg(count)
                                                 .arg(mark.X)
                                                 .arg(mark.Y));
}

// Changing many levels writes the archive at once: the user says so first.
bool TMainWindow::ChangeOtherLevels(const std::vector<int>& levels, const QString& what)
{
    // Nothing but the open level is touched, and that can be undone, so there is no question.
    if (levels.empty())
        return true;
    return dialogs_.Message(this,
                            QStringLiteral("%1 in %2 other levels. They are saved into the "
                                           "archive at once; this level changes here, to be "
                                           "saved or undone as you like.\rGo ahead?")
                                .arg(what)
                                .arg(levels.size()),
                            Caption, TMessageIcon::Question, TButtons::YesNo) == TAnswer::Yes;
}

// Runs one change over the open level and the others, then redraws and reports. Callers must have
// the user's consent from ChangeOtherLevels already, since the other levels are written to the
// archive here.
void TMainWindow::ApplyToLevels(const std::vector<int>& others,
                                const std::function<TReplaceCount(TMap&)>& change)
{
    const auto itemTiles = [this](int tileset) { return tileset_.ItemTilesOf(tileset); };
    TLevelsChange result;
    // A level with a slot joins the list, and ChangeLevels gets map_ along with it to change the
    // open level there.
    if (map_.LevelIndex() >= 0) {
        std::vector<int> levels = others;
        levels.push_back(map_.LevelIndex());
        result = ChangeLevels(archive_, levels, change, map_, itemTiles, false);
    } else { // a new map or a map file, not in the archive: it changes here, after the others
        result = ChangeLevels(archive_, others, change, map_, itemTiles, false);
        const TReplaceCount count = change(map_);
        // The entry goes to the front with -1 in place of a level number, since this map has no
        // slot. If nothing was changed or skipped it gets no entry.
        if (count.Changed > 0 || count.Skipped > 0)
            result.Levels.insert(result.Levels.begin(), {-1, count});
    }
    // The marks point at matches that the change may have replaced, so they go before the map is
    // redrawn.
    mapView_->SetMarks({});
    mapView_->Refresh({.MapChanged = true});
    RefreshObjectPanel();
    FindReplaceDialog->ShowResult(
        QStringLiteral("%1 changed, %2 skipped").arg(result.Changed()).arg(result.Skipped()),
        QString::fromStdString(ChangeSummaryText(result, archive_)));
}

// Reads the dialog's settings once, before the question, so what the user agrees to is what is
// carried out.
void TMainWindow::ReplaceMatches()
{
    if (!SearchPlaceExists())
        return;
    const TFindWhat what = FindReplaceDialog->What();
    const TReplaceWith with = FindReplaceDialog->With();
    // A rectangle goes only with a search of the selection, and then there are no other levels. It
    // is therefore never applied to a level it was not drawn on.
    const std::optional<TCellArea> area = SearchedArea();
    const std::vector<int> others = OtherLevelsSearched(what);
    if (!ChangeOtherLevels(others, QStringLiteral("Replace every match")))
        return;
    // The settings are captured by reference, which holds because the change is finished before
    // ApplyToLevels returns.
    ApplyToLevels(others, [&](TMap& map) { return ReplaceInMap(map, what, with, area); });
}

// Only puts the file's text into the dialog, where it can still be edited. RemapTiles parses it
// when the remap is run.
void TMainWindow::LoadRemapTable()
{
    const QString name =
        AskFileName(false, QStringLiteral("Load a tile remap table"),
                    QStringLiteral("Remap tables (*.txt);;All files (*)"), QStringLiteral("txt"));
    if (name.isEmpty())
        return;
    // The limit passed is 1 << 20, or 1,048,576 bytes. No text back is an error, thrown out to the
    // Guard around the dialog's callback.
    const auto text = ReadFileWithin(name.toStdString(), std::size_t{1} << 20);
    if (!text)
        throw std::runtime_error("Cannot read " + name.toStdString());
    FindReplaceDialog->mRemapTable->setPlainText(QString::fromStdString(*text));
}

// Works on the table's text as it stands in the dialog, and does not look at the dialog's choice
// of where to search: the other levels are those LevelsToSearch gives for the tileset.
void TMainWindow::RemapTiles()
{
    if (!map_.Loaded()) {
        FindReplaceDialog->ShowResult(QStringLiteral("No level is open."));
        return;
    }
    TTileRemap remap;
    try {
        // A table that cannot be parsed throws, and the reason is shown in the dialog. Nothing has
        // been changed by then.
        remap = ParseRemapTable(FindReplaceDialog->mRemapTable->toPlainText().toStdString());
    } catch (const std::invalid_argument& error) {
        FindReplaceDialog->ShowResult(
            QStringLiteral("The remap table: %1").arg(QString::fromStdString(error.what())));
        return;
    }
    // Stops before the question, so a table without effect does not write the other levels to the
    // archive.
    if (remap == IdentityRemap()) {
        FindReplaceDialog->ShowResult(
            QStringLiteral("The remap table moves no tile: nothing to change."));
        return;
    }
    const int tileset = map_.LevelIndex() >= 0
                            ? archive_.Levels[static_cast<std::size_t>(map_.LevelIndex())].Tileset
                            : tileset_.TilesetIndex;
    std::vector<int> others;
    // The search value here only helps to pick the levels; no cell is compared with it. The open
    // level is skipped because ApplyToLevels deals with it.
    for (const int level : LevelsToSearch(archive_, TFindWhat::TileOn(TFindLayer::Any, 0), tileset))
        if (level != map_.LevelIndex())
            others.push_back(level);
    if (!ChangeOtherLevels(others, QStringLiteral("Remap the tiles")))
        return;
    ApplyToLevels(others, [&remap](TMap& map) { return RemapInMap(map, remap); });
}
