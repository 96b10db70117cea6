// The File menu: new, open, reopen, import, save, save as, export, map image and exit.
#include "editor/saving.h"
#include "game/archive.h"
#include "gfx/file_io.h"
#include "level/map.h"
#include "render/renderer.h"
#include "ui/dialogs.h"
#include "ui/level_props_dialog.h"
#include "ui/main_window.h"
#include "ui/status_panel.h"
#include "ui/window_part.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>

namespace {

// Pairs of a caption and a pattern divided by bars. Import and Export share it, so both offer the
// same kinds of file.
const QString MapFileFilter = QStringLiteral("Zarbo Mirel map (*.zmm)|*.zmm|All files (*.*)|*.*");

} // namespace

// The last step of each command that replaces the level. map_ must already hold the new level and,
// where there is one, its tileset must be selected, because the size is read from map_ here and
// the views are redrawn from it. The source goes to the status bar, the caption to the window's
// title.
void TMainWindow::ShowNewLevel(const QString& source, const QString& caption)
{
    state_.RectangleDrawn = false; // a rectangle drawn on the level that went
    StatusPanels[StatusPanel::Source]->setText(source);
    StatusPanels[StatusPanel::MapSize]->setText(
        QStringLiteral("%1 x %2").arg(map_.Width()).arg(map_.Height()));
    LayoutStatusPanels(); // the panels share the bar by the widths of their texts
    SetCaption(caption);
    mapView_->LevelReplaced();
    RefreshLevelProperties();
    RefreshObjectPanel();
    DrawBlockImage();
    // The parts hear of the change last, when the window's own panels and map view have already
    // been switched over.
    for (TWindowPart* part : Parts())
        part->LevelReplaced();
}

// Asks nothing about unsaved changes, so a caller that wants the question asked has to get a yes
// from MayDropLevel first.
void TMainWindow::CloseLevel()
{
    map_.Close();
    // Has to come before the next call: it writes a map size and an empty source, which
    // ShowNoLevelInStatusBar then replaces with a blank and "No map loaded".
    ShowNewLevel(QString(), QString());
    ShowNoLevelInStatusBar(); // nothing of the level that went stays, as at the first start
}

// Keeps the bare name without the asterisk, because MayDropLevel puts the same name into its
// question. An empty name stands for no level.
void TMainWindow::SetCaption(const QString& name)
{
    captionName_ = name;
    ShowCaption();
    if (LevelPropertiesDialog)
        LevelPropertiesDialog->SetCaptionName(name);
}

// Text typed on the object panel but not yet taken into the map counts as a change here too, which
// is why the panel's TypedTextChanged leads to this method.
void TMainWindow::ShowCaption()
{
    // An asterisk marks changes not yet saved, as desktop editors show them.
    const bool modified = map_.Loaded() && (map_.Modified() || objectPanel_->TypedTextPending());
    // A changed level named Cave gives "Zarbo Mirel Level Editor - Cave*". With an empty name the
    // title is the program's name alone, without an asterisk.
    setWindowTitle(captionName_.isEmpty()
                       ? QStringLiteral("Zarbo Mirel Level Editor")
                       : QStringLiteral("Zarbo Mirel Level Editor - ") + captionName_ +
                             (modified ? QStringLiteral("*") : QString()));
}

// Answers whether the open level may be replaced. The commands ask it after the user has picked
// what to open, so cancelling a picker brings no question. With no level or no changes it says yes
// at once.
bool TMainWindow::MayDropLevel()
{
    if (!map_.Loaded() || !map_.Modified())
        return true;
    const QString name = captionName_.isEmpty() ? QStringLiteral("the level") : captionName_;
    switch (dialogs_.Message(this, QStringLiteral("Save changes to %1?").arg(name),
                             QStringLiteral("ZarboEditor"), TMessageIcon::Question,
                             TButtons::SaveDiscardCancel)) {
    case TAnswer::Save:
        // The save command returns nothing, so the map's modified flag tells how it went: if it is
        // still set, the level stays open.
        Savemap1Click();
        return !map_.Modified(); // a save cancelled on the way keeps the level
    case TAnswer::Discard:
        return true;
    // Cancel and whatever else the dialog may return keep the level.
    default:
        return false;
    }
}

// Returns true when the map reports no errors, else shows the report and returns false. The save
// and export commands ignore the result: the check warns and does not stop them.
bool TMainWindow::RunLevelCheck()
{
    const std::string report = map_.CheckErrors();
    if (report.empty())
        return true;
    dialogs_.Message(this, QString::fromStdString(report), QStringLiteral("Map error"),
                     TMessageIcon::Warning, TButtons::Ok);
    return false;
}

void TMainWindow::Newmap1Click()
{
    if (SetDialog->Execute(TSetDialog::TMode::Tileset) != 1)
        return;
    const int tileset = SetDialog->SelectedTileset();
    if (tileset < 0 || tileset >= archive_.TilesetCount())
        return; // no profile: no tileset to make a map with
    // Asked only after a valid tileset is picked, and before NewMap overwrites the open level.
    if (!MayDropLevel())
        return;
    map_.NewMap(tileset, archive_);
    tileset_.SelectTileset(tileset);
    ShowNewLevel(QStringLiteral("Map not saved"), QStringLiteral("Untitled"));
}

// The conditions run in order: picker, then the question about unsaved changes, then the load.
// OpenLevel itself checks that the picked number is in range.
void TMainWindow::Openmap1Click()
{
    if (SetDialog->Execute(TSetDialog::TMode::Level) == 1 && MayDropLevel())
        OpenLevel(SetDialog->SelectedLevel());
}

// An index of -1 means that the level has no slot in the archive, being new or imported, so there
// is nothing to read again.
void TMainWindow::Reopenmap1Click()
{
    if (map_.Loaded() && map_.LevelIndex() != -1 && MayDropLevel())
        OpenLevel(map_.LevelIndex());
}

// Replaces the open level without asking; callers ask MayDropLevel where it is needed. A number
// outside the archive is ignored and the open level stays.
void TMainWindow::OpenLevel(int level)
{
    if (level < 0 || level >= archive_.LevelCount())
        return;
    map_.LoadFromArchive(level, archive_);
    const TLevelInfo& info = archive_.Levels[static_cast<std::size_t>(level)];
    tileset_.SelectTileset(info.Tileset);
    // Noted after the load, so a load that throws does not enter the list of recent levels.
    settings_.NoteRecentLevel(level);
    ShowNewLevel(QString::fromStdString(info.Name), QString::fromStdString(info.Name));
}

void TMainWindow::Savemap1Click()
{
    if (!map_.Loaded())
        return;
    // A level without a slot goes to Save as, which runs the error check itself. Returning here
    // keeps the check from running twice.
    if (map_.LevelIndex() == -1) {
        Savemapas1Click();
        return;
    }
    if (settings_.CheckMapErrorsOnSave)
        RunLevelCheck();
    SaveLevel(map_.LevelIndex());
}

// Picks a slot, asks before another level in it is replaced, then hands over to SaveLevel. Each
// refusal on the way leaves the archive as it was.
void TMainWindow::Savemapas1Click()
{
    if (!map_.Loaded())
        return;
    if (settings_.CheckMapErrorsOnSave)
        RunLevelCheck();
    if (SetDialog->Execute(TSetDialog::TMode::Level) != 1)
        return;
    const int level = SetDialog->SelectedLevel();
    if (level < 0 || level >= archive_.LevelCount())
        return;
    // Another slot holds another level: it goes only when the user says so.
    if (const auto question = ReplaceSlotQuestion(archive_, level, map_.LevelIndex()))
        if (dialogs_.Message(this, QString::fromStdString(*question), QStringLiteral("Save map as"),
                             TMessageIcon::Question, TButtons::YesNo) != TAnswer::Yes)
            return;
    SaveLevel(level);
}

// False means only that the slot had changed on disk and the user did not choose to overwrite it.
// True does not prove that something was written: it is also returned with no level, with a number
// out of range and after a No to the tileset question.
bool TMainWindow::SaveLevel(int level)
{
    if (!map_.Loaded() || level < 0 || level >= archive_.LevelCount())
        return true;
    if (const auto question = TilesetMismatchQuestion(archive_, level, tileset_.TilesetIndex))
        if (dialogs_.Message(this, QString::fromStdString(*question), QStringLiteral("Warning"),
                             TMessageIcon::Warning, TButtons::YesNo) != TAnswer::Yes)
            return true; // only the save is skipped
    // Remembered so that a save which moves the level to another slot can be told from one into
    // its own slot.
    const int before = map_.LevelIndex();
    try {
        // The first try does not force anything: if the slot was changed on disk it throws, and
        // the user chooses. Only Overwrite leads to the second call, which writes regardless.
        map_.SaveToArchive(level, archive_);
    } catch (const ESlotChangedOnDisk&) {
        const TAnswer answer =
            dialogs_.Message(this, QString::fromStdString(SlotChangedQuestion(archive_, level)),
                             QStringLiteral("Level changed by another program"),
                             TMessageIcon::Warning, TButtons::OverwriteReloadCancel);
        // Reload puts the slot's level in place of the open one. Nothing was saved, so the result
        // is still false.
        if (answer == TAnswer::Reload)
            OpenLevel(level);
        if (answer != TAnswer::Overwrite)
            return false;
        map_.SaveToArchive(level, archive_, TOverwrite::Always);
    }
    if (!archive_.PristineCopyMade.empty()) {
        statusBar()->showMessage(QStringLiteral("The game data as it was before this first save "
                                                "is kept in ") +
                                     QString::fromStdString(archive_.PristineCopyMade),
                                 15000);
        // Emptied once shown, so that later saves do not repeat the message.
        archive_.PristineCopyMade.clear();
    }
    // A new map has index -1; saved into slot 3 it has index 3, so the status bar and title take
    // that slot's name. A save into the same slot skips this.
    if (map_.LevelIndex() != before) {
        const QString name = QString::fromStdString(
            archive_.Levels[static_cast<std::size_t>(map_.LevelIndex())].Name);
        StatusPanels[StatusPanel::Source]->setText(name);
        LayoutStatusPanels();
        SetCaption(name);
    }
    return true;
}

// Returns an empty string when the user cancels, and the remembered folder then stays. Import,
// export, map image and remap table all come through here and so share one last folder.
QString TMainWindow::AskFileName(bool save, const QString& title, const QString& filter,
                                 const QString& suffix)
{
    // The game's folder at first, then wherever the user went last.
    const QString folder =
        lastFolder_.isEmpty() ? QString::fromStdString(settings_.GameFolder) : lastFolder_;
    const QString path = save ? dialogs_.SaveFileName(this, title, filter, suffix, folder)
                              : dialogs_.OpenFileName(this, title, filter, suffix, folder);
    if (!path.isEmpty())
        lastFolder_ = QFileInfo(path).absolutePath();
    return path;
}

void TMainWindow::Importmap1Click()
{
    const QString path =
        AskFileName(false, QStringLiteral("Import map"), MapFileFilter, QStringLiteral("zmm"));
    if (!path.isEmpty() && MayDropLevel())
        ImportMapFile(path);
}

// Replaces the open level without asking; the menu command and the file drop both ask MayDropLevel
// first. A path that is not an existing file is ignored without a message.
void TMainWindow::ImportMapFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return;
    // Put into capitals before comparing, so .zmm and .ZMM are both taken.
    if (path.right(3).toUpper() != QStringLiteral("ZMM")) {
        dialogs_.Message(this,
                         QStringLiteral("Invalid file type: %1 is not a map file. Map files "
                                        "end in .zmm.")
                             .arg(QFileInfo(path).fileName()),
                         QStringLiteral("Load map error"), TMessageIcon::Error, TButtons::Ok);
        return;
    }
    map_.ImportFromFile(path.toStdString(), tileset_);
    // The status bar shows the full path, the title only the file's name.
    ShowNewLevel(QFileInfo(path).absoluteFilePath(), QFileInfo(path).fileName());
    // Taken by its name, as always; but a file that does not start as a map file is worth a
    // look before it is saved anywhere.
    if (!TMap::StartsAsMapFile(ReadFileStart(path.toStdString(), 3).value_or(std::string())))
        statusBar()->showMessage(QStringLiteral("%1 does not start as a map file (\"ZMM\"): it "
                                                "was read as one anyway; check the level "
                                                "before you save it")
                                     .arg(QFileInfo(path).fileName()),
                                 20000);
}

void TMainWindow::Exportmap1Click()
{
    if (!map_.Loaded())
        return;
    if (settings_.CheckMapErrorsOnSave)
        RunLevelCheck();
    // Suggested as a map file: a name without an ending becomes NAME.zmm, which Import takes.
    const QString path =
        AskFileName(true, QStringLiteral("Export map"), MapFileFilter, QStringLiteral("zmm"));
    if (!path.isEmpty())
        ExportMapFile(path);
}

void TMainWindow::ExportMapFile(const QString& path)
{
    if (!map_.Loaded())
        return;
    map_.ExportToFile(path.toStdString(), tileset_);
    // Only a level without an archive slot takes the file's name. For a level from the archive the
    // export is a copy, and its name and source stay.
    if (map_.LevelIndex() == -1) {
        StatusPanels[StatusPanel::Source]->setText(QFileInfo(path).absoluteFilePath());
        LayoutStatusPanels();
        SetCaption(QFileInfo(path).fileName());
    }
}

void TMainWindow::Savemapimage1Click()
{
    if (!map_.Loaded())
        return;
    const QString path = AskFileName(true, QStringLiteral("Save map image"),
                                     QStringLiteral("Image (*.bmp)|*.bmp|PNG image (*.png)|*.png"),
                                     QStringLiteral("bmp"));
    // The view's display options go along, so the image follows the layers and markers switched on
    // at the moment.
    if (!path.isEmpty())
        renderer_.SaveMapImage(path.toStdString(), map_, &tileset_, mapView_->Display());
}

void TMainWindow::Exit1Click()
{
    // As closing the window, but without the quit question: unsaved changes are asked about,
    // and the settings and presets are written.
    exitRequested_ = true;
    // close() handles the close event before it returns, so the flag covers just this one attempt.
    // If the user cancels, it is down again for a later close by the window's own button.
    close();
    exitRequested_ = false;
}

// The dialog's lists are refilled first, because the numbers picked in them are used as indexes
// into archive_.
void TMainWindow::GameReplaced()
{
    SetDialog->FillLists(archive_);
    settings_.SaveSettings(*this);
    for (TWindowPart* part : Parts())
        part->GameReplaced();
}

void TMainWindow::WMDropFiles(const QList<QUrl>& files)
{
    if (files.isEmpty() || !files.constFirst().isLocalFile())
        return;
    const QString path = files.constFirst().toLocalFile(); // only the first file
    Guard([this, path] {
        if (MayDropLevel())
            ImportMapFile(path);
    });
}
