/*
 * Takes requests from the window's parts and passes them to a single TMainWindow, keeping no state
 * but the reference to it. Many calls go on under the same name, while some meet in one command: a
 * change by a part and a change by the object panel both end in LevelChangedHere. A few go past
 * the window to its status bar, map view or level browser. Those must exist before such a call
 * arrives, though the host itself is handed out while they are still being built.
 */
#pragma once

// What the window's parts, panels and dialogs ask of it: one object serving their small host
// interfaces, each call passed to the window's own command. Only the window's own files
// include this.
#include "ui/level_browser.h"
#include "ui/main_window.h"
#include "ui/window_part.h"

#include <QStatusBar>

// As a nested class it may use the window's private members, which keeps them out of the public
// interface. Each receiver is given the same object but sees only the interface it asks for.
class TMainWindow::THost : public IWindowHost,
                           public IMapViewHost,
                           public IObjectPanelHost,
                           public ISetDialogHost,
                           public IPresetDialogHost
{
public:
    // Only stores the reference, so the host can be made before the window's controls. The window
    // has to outlive it.
    explicit THost(TMainWindow& window) : window_(window) {}

    // --- the parts ---------------------------------------------------------------------------
    void Guard(const std::function<void()>& command) override { window_.Guard(command); }
    QWidget& Window() override { return window_; }
    IDialogs& Dialogs() override { return window_.dialogs_; }
    IMessageSink& Messages() override { return window_; }
    void ShowStatus(const QString& text, int milliseconds) override
    {
        window_.statusBar()->showMessage(text, milliseconds);
    }
    QString AskFileName(bool save, const QString& title, const QString& filter,
                        const QString& suffix) override
    {
        return window_.AskFileName(save, title, filter, suffix);
    }
    bool MayDropLevel() override { return window_.MayDropLevel(); }
    // Replaces the level without a question, as CloseLevel does. A part that must not lose changes
    // calls MayDropLevel first.
    void OpenLevel(int level) override { window_.OpenLevel(level); }
    // The whole menu command, with the picker and the question about unsaved changes.
    void PickAndOpenLevel() override { window_.Openmap1Click(); }
    void CloseLevel() override { window_.CloseLevel(); }
    // False means a slot changed on disk and not overwritten; true can also mean that the save was
    // skipped.
    bool SaveLevel(int level) override { return window_.SaveLevel(level); }
    bool RunLevelCheck() override { return window_.RunLevelCheck(); }
    void PartChangedLevel() override { window_.LevelChangedHere(); }
    void ShowObject(TObjectPage page, int index) override { window_.ShowObject(page, index); }
    void GameReplaced() override { window_.GameReplaced(); }
    void ShowAllLevels() override { window_.levelBrowser_->ShowWindow(); }

    // --- the map view: the mouse on the map, in cells ------------------------------------------
    void MapPressed(int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
                    Qt::KeyboardModifiers modifiers) override
    {
        window_.MapPressed(x, y, button, buttons, modifiers);
    }
    void MapReleased(Qt::MouseButton button, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers modifiers) override
    {
        window_.MapReleased(button, buttons, modifiers);
    }
    void MapDoubleClicked() override { window_.MapDoubleClicked(); }
    void PointerOverCell(int x, int y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                         bool viewMoved) override
    {
        window_.PointerOverCell(x, y, buttons, modifiers, viewMoved);
    }
    void PointerLeftMap() override { window_.PointerLeftMap(); }
    void SelectionSizeShown(int width, int height) override
    {
        window_.SelectionSizeShown(width, height);
    }
    void ZoomChanged() override { window_.ZoomChanged(); }

    // --- the Objects page ----------------------------------------------------------------------
    void ObjectModeChosen() override { window_.mapView_->Refresh({.CursorChanged = true}); }
    void CenterViewOn(int x, int y) override { window_.mapView_->CenterOn(x, y); }
    void PanelChangedLevel() override { window_.LevelChangedHere(); }
    // Pending text counts as a change in the title, so the asterisk may have to come or go.
    void TypedTextChanged() override { window_.ShowCaption(); }

    // --- the set dialog's map size and shift ---------------------------------------------------
    int LevelWidth() const override { return window_.LevelWidth(); }
    int LevelHeight() const override { return window_.LevelHeight(); }
    void ApplyMapSize(int width, int height) override { window_.ApplyMapSize(width, height); }
    void ApplyShift(TShiftDirection direction, int count) override
    {
        window_.ApplyShift(direction, count);
    }

    // --- the preset window ---------------------------------------------------------------------
    void PresetPicked(TPresetKind kind, TPresetGroup group, int slot) override
    {
        window_.PresetPicked(kind, group, slot);
    }
    void PresetWindowKey(QKeyEvent& event) override { window_.PresetWindowKey(event); }

private:
    TMainWindow& window_;
};
