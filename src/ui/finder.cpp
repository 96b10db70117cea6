/*
 * Takes requests from the menu and the search window and turns them into work on the open map and
 * the archive. For a find or replace, the window's fields become a description of what to find, an
 * optional rectangle and a list of other levels. A find leaves its matches in the map view as
 * marks, and matchIndex_ is a position in that list. Replaces and remaps each supply a function
 * that changes one map, and ApplyToLevels runs it once the user has agreed to touch other levels.
 * The window is built on first use, so code that a shortcut can reach earlier tests window_ for
 * null.
 */
#include "ui/finder.h"

#include "editor/editing_state.h"
#include "editor/find_choices.h"
#include "editor/marks.h"
#include "game/archive.h"
#include "gfx/errors.h"
#include "gfx/file_io.h"
#include "level/map.h"
#include "tiles/tileset.h"
#include "ui/dialogs.h"
#include "ui/find_replace_dialog.h"
#include "ui/map_view.h"
#include "ui/tool_window.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <stdexcept>

namespace {

const QString Caption = QStringLiteral("Find and replace");

} // namespace

TFinder::TFinder(QWidget& window, IWindowHost& host, TMap& map, TArchive& archive,
                 const TTileset& tileset, const TEditingState& state, TMapView& mapView)
    : TWindowPart(&window, "Finder"), host_(host), map_(map), archive_(archive), tileset_(tileset),
      state_(state), mapView_(mapView), windowWidget_(window)
{}

// Has to run before the window is first opened, because ShowWindow hands Findnext1 and
// Findprevious1 on to the dialog.
void TFinder::AddMenuItems(QMenu& edit)
{
    edit.addSeparator();
    const struct
    {
        // The address of the member that receives the finished action, so that one loop can fill
        // all four members.
        QAction** item;
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        std::function<void()> run;
    } items[] = {
        // Ctrl+F and Ctrl+H toggle the foreground and hidden layers: the finder takes Shift too.
        {&Find1, "Find1", "Find...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
         [this] { ShowWindow(); }},
        {&Replace1, "Replace1", "Replace...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H),
         [this] { ShowWindow(); }},
        {&Findnext1, "Findnext1", "Find next", QKeySequence(Qt::Key_F3), [this] { StepMatch(1); }},
        {&Findprevious1, "Findprevious1", "Find previous", QKeySequence(Qt::SHIFT | Qt::Key_F3),
         [this] { StepMatch(-1); }},
    };
    for (const auto& each : items) {
        QAction* action = edit.addAction(QString::fromLatin1(each.caption));
        action->setObjectName(QString::fromLatin1(each.name));
        action->setShortcut(each.shortcut);
        // The function is copied into the connection: the table is local and is gone by the time
        // the action fires.
        connect(action, &QAction::triggered, this, [this, run = each.run] { host_.Guard(run); });
        *each.item = action;
    }
}

void TFinder::LevelReplaced()
{
    matchIndex_ = -1; // the map view dropped the marks of the level that went
}

// Closing the visible dialog emits finished, and the handler connected in ShowWindow then clears
// the marks.
void TFinder::GameReplaced()
{
    // Its findings belong to the game left.
    if (window_)
        window_->close();
}

// Both bounds are tested because the index goes straight into Levels. A map outside the archive
// has index -1 and so gets the tileset shown at the moment.
int TFinder::OpenLevelsTileset() const
{
    return map_.LevelIndex() >= 0 && map_.LevelIndex() < archive_.LevelCount()
               ? archive_.Levels[static_cast<std::size_t>(map_.LevelIndex())].Tileset
               : tileset_.TilesetIndex;
}

void TFinder::ShowWindow()
{
    if (!window_) {
        window_ = new TFindReplaceDialog(&windowWidget_);
        window_->OnFind = [this] { host_.Guard([this] { FindMatches(); }); };
        window_->OnReplace = [this] { host_.Guard([this] { ReplaceMatches(); }); };
        window_->OnRemap = [this] { host_.Guard([this] { RemapTiles(); }); };
        window_->OnLoadRemapTable = [this] { host_.Guard([this] { LoadRemapTable(); }); };
        window_->OnTakeCurrentTile = [this](bool what) {
            window_->SetTile(what, state_.CurrentTile);
        };
        // Connected to finished rather than to a button, so the marks go however the dialog is
        // closed.
        connect(window_, &QDialog::finished, this, [this] { mapView_.SetMarks({}); });
        place_ = new TToolWindowPlace(*window_, windowWidget_);
        // F3 and Shift+F3 step through the matches while the window has the keys too.
        window_->addActions({Findnext1, Findprevious1});
    }
    // Filled again at every opening, not just the first, since the object lists depend on the
    // level open now. With no map loaded, a null pointer stands in for its records.
    window_->SetChoices(FindChoices(map_.Loaded() ? &map_.Records() : nullptr, archive_),
                        ReplaceChoices(map_.Loaded() ? &map_.Records() : nullptr, archive_));
    place_->Show();
}

// An empty result means the whole level. Call it after SearchPlaceExists, which makes sure that a
// rectangle was drawn before its corners are used.
std::optional<TCellArea> TFinder::SearchedArea() const
{
    if (window_->Where() != TFindWhere::Selection)
        return std::nullopt;
    return TCellArea{state_.SelStartX, state_.SelStartY, state_.SelEndX, state_.SelEndY};
}

// The open level is left out because callers work on it through map_, which may hold edits not yet
// saved to the archive. If levels 2, 5 and 7 qualify and 5 is open, the result is 2 and 7; for a
// map with index -1 nothing is dropped.
std::vector<int> TFinder::OtherLevelsSearched(const TFindWhat& what) const
{
    std::vector<int> levels;
    if (window_->Where() != TFindWhere::EveryLevel)
        return levels;
    for (const int level : LevelsToSearch(archive_, what, OpenLevelsTileset()))
        if (level != map_.LevelIndex())
            levels.push_back(level);
    return levels;
}

// Needs the window to exist. On false the reason has already been shown, so callers just return.
bool TFinder::SearchPlaceExists()
{
    if (!map_.Loaded()) {
        window_->ShowResult(QStringLiteral("No level is open."));
        return false;
    }
    if (window_->Where() == TFindWhere::Selection && !state_.RectangleDrawn) {
        window_->ShowResult(QStringLiteral(
            "No rectangle has been drawn on this level yet: draw one with the mouse, or "
            "search this level."));
        return false;
    }
    return true;
}

void TFinder::FindMatches()
{
    if (!SearchPlaceExists())
        return;
    const TFindWhat what = window_->What();
    const std::vector<TMatch> matches =
        FindInCells(map_.Cells(), map_.Width(), map_.Height(), what, SearchedArea());
    // The open level counts as one level only if it has matches. With 3 matches here and two other
    // levels returned with 2 and 4, the total is 9 in 3 levels, though only the matches here are
    // marked.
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
    // Reset before the marks change, so that an index into the old list is never used on a new one
    // of another length.
    matchIndex_ = -1;
    mapView_.SetMarks(MarkedCells(matches));
    window_->ShowResult(QString::fromStdString(MatchCountText(
                            total, levels, window_->Where() == TFindWhere::EveryLevel)),
                        summary);
    // StepMatch calls FindMatches when there are no marks, so this test also keeps the two from
    // calling each other without end.
    if (!mapView_.Marks().empty())
        StepMatch(1);
}

// F3 can arrive before the window was ever opened. There are no marks then and no fields to search
// by, so nothing happens.
void TFinder::StepMatch(int step)
{
    if (mapView_.Marks().empty() && window_ && map_.Loaded())
        FindMatches();
    const std::vector<TCellPoint>& marks = mapView_.Marks();
    if (marks.empty())
        return;
    const int count = static_cast<int>(marks.size());
    matchIndex_ = StepThrough(matchIndex_, step, count);
    const TCellPoint mark = marks[static_cast<std::size_t>(matchIndex_)];
    mapView_.CenterOn(mark.X, mark.Y);
    mapView_.SetCurrentMark(mark);
    // Only the label is written, which leaves the list of other levels from the find in the
    // summary. The index counts from 0 and the text from 1: index 2 of 12 marks reads "Match 3 of
    // 12".
    if (window_)
        window_->lbResult->setText(QStringLiteral("Match %1 of %2 (x %3, y %4)")
                                       .arg(matchIndex_ + 1)
                                       .arg(count)
                                       .arg(mark.X)
                                       .arg(mark.Y));
}

// With no other levels there is nothing to confirm, as the open level can be undone. Any answer
// but Yes stops the whole operation, the open level included.
bool TFinder::ChangeOtherLevels(const std::vector<int>& levels, const QString& what)
{
    if (levels.empty())
        return true;
    return host_.Dialogs().Message(&host_.Window(),
                                   QStringLiteral("%1 in %2 other levels. They are saved into the "
                                                  "archive at once; this level changes here, to "
                                                  "be saved or undone as you like.\rGo ahead?")
                                       .arg(what)
                                       .arg(levels.size()),
                                   Caption, TMessageIcon::Question,
                                   TButtons::YesNo) == TAnswer::Yes;
}

void TFinder::ApplyToLevels(const std::vector<int>& others,
                            const std::function<TReplaceCount(TMap&)>& change)
{
    const auto itemTiles = [this](int tileset) { return tileset_.ItemTilesOf(tileset); };
    TLevelsChange result;
    // A level with a slot joins the list and is handled together with the others; map_ is passed
    // along as the open copy.
    if (map_.LevelIndex() >= 0) {
        std::vector<int> levels = others;
        levels.push_back(map_.LevelIndex());
        result = ChangeLevels(archive_, levels, change, map_, itemTiles, false);
    } else { // a new map or a map file, not in the archive: it changes here, after the others
        result = ChangeLevels(archive_, others, change, map_, itemTiles, false);
        const TReplaceCount count = change(map_);
        // The entry goes in front with level -1, for a map without a slot, so that its counts join
        // the totals. A map where nothing was changed or skipped gets no entry.
        if (count.Changed > 0 || count.Skipped > 0)
            result.Levels.insert(result.Levels.begin(), {-1, count});
    }
    // The marked cells may no longer hold what was searched for. matchIndex_ can stay as it is,
    // because a new find resets it before it is used again.
    mapView_.SetMarks({});
    host_.PartChangedLevel();
    window_->ShowResult(
        QStringLiteral("%1 changed, %2 skipped").arg(result.Changed()).arg(result.Skipped()),
        QString::fromStdString(ChangeSummaryText(result, archive_)));
}

// The fields are read before the question is asked, so the change does what the user confirmed. An
// area and other levels never occur together: Where() gives one choice, and Selection leaves the
// list of others empty.
void TFinder::ReplaceMatches()
{
    if (!SearchPlaceExists())
        return;
    const TFindWhat what = window_->What();
    const TReplaceWith with = window_->With();
    const std::optional<TCellArea> area = SearchedArea();
    const std::vector<int> others = OtherLevelsSearched(what);
    if (!ChangeOtherLevels(others, QStringLiteral("Replace every match")))
        return;
    ApplyToLevels(others, [&](TMap& map) { return ReplaceInMap(map, what, with, area); });
}

// Only fills the text field; no tile changes until the remap itself is asked for.
void TFinder::LoadRemapTable()
{
    const QString name = host_.AskFileName(false, QStringLiteral("Load a tile remap table"),
                                           QStringLiteral("Remap tables (*.txt);;All files (*)"),
                                           QStringLiteral("txt"));
    if (name.isEmpty())
        return;
    // The limit is 1048576 bytes. Asking for one byte more tells a file of exactly that size,
    // which is accepted, from a larger one, which is refused instead of being cut short.
    constexpr std::size_t MaxTableBytes = std::size_t{1} << 20;
    const std::string text = ReadRegularFile(name.toStdString(), MaxTableBytes + 1);
    if (text.size() > MaxTableBytes)
        throw EInOutError(name.toStdString(), "Cannot read",
                          "the file is larger than " + std::to_string(MaxTableBytes) + " bytes");
    window_->mRemapTable->setPlainText(QString::fromStdString(text));
}

// Ignores the window's choice of where to search: a remap covers the whole open map and the other
// levels with its tileset.
void TFinder::RemapTiles()
{
    if (!map_.Loaded()) {
        window_->ShowResult(QStringLiteral("No level is open."));
        return;
    }
    TTileRemap remap;
    try {
        // A mistake in the table is shown in the window, beside the text to correct, and nothing
        // has been changed yet.
        remap = ParseRemapTable(window_->mRemapTable->toPlainText().toStdString());
    } catch (const std::invalid_argument& error) {
        window_->ShowResult(
            QStringLiteral("The remap table: %1").arg(QString::fromStdString(error.what())));
        return;
    }
    // Stops here so that the user is not asked to confirm a change to many levels that would do
    // nothing.
    if (remap == IdentityRemap()) {
        window_->ShowResult(QStringLiteral("The remap table moves no tile: nothing to change."));
        return;
    }
    std::vector<int> others;
    // The tile search is passed only to select levels by tileset, since a tile number stands for
    // another picture in another tileset.
    for (const int level :
         LevelsToSearch(archive_, TFindWhat::TileOn(TFindLayer::Any, 0), OpenLevelsTileset()))
        if (level != map_.LevelIndex())
            others.push_back(level);
    if (!ChangeOtherLevels(others, QStringLiteral("Remap the tiles")))
        return;
    ApplyToLevels(others, [&remap](TMap& map) { return RemapInMap(map, remap); });
}
