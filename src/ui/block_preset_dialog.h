#pragma once

#include "gfx/bitmap.h"
#include "tiles/tileset.h"

#include <QDialog>

class IDialogs;
class TImageView;
class QKeyEvent;

// What the preset window asks of the main window.
class IPresetDialogHost
{
public:
    virtual ~IPresetDialogHost() = default;
    // The user picked a slot of the list shown: make it the current selection.
    virtual void PresetPicked(TPresetKind kind, TPresetGroup group, int slot) = 0;
    // Keys the window does not use itself but the main window does (the page keys).
    virtual void PresetWindowKey(QKeyEvent& event) = 0;
};

// The stay-on-top preset window: one list of the tileset's presets (patterns or blocks of the
// background or foreground group) in 10 x 4 squares that mirror the keyboard. A left click or
// a key picks a preset, a right click deletes one, the middle button shows the keys.
class TBlockPresetDialog : public QDialog
{
public:
    TBlockPresetDialog(QWidget* parent, IPresetDialogHost& host, TTileset& tileset,
                       IDialogs& dialogs, bool hideOnPick);

    TImageView* BlockPresetImage = nullptr;
    TBitmap32 PresetBitmap;
    TPresetKind Kind = TPresetKind::Pattern;
    TPresetGroup Group = TPresetGroup::Background;
    bool RedrawPending = false;
    bool ShowKeys = false;
    bool HideOnPick = true; // the HidePresetWindow setting

    void ShowPresets(TPresetKind kind, TPresetGroup group);
    void SelectPreset(int slot);
    void DrawAllPresets();
    void DrawPreset(int row, int column);
    void BlockPresetImageMouseDown(QPoint pixel, Qt::MouseButton button);
    // The character a key stands for in the window, or '\0'.
    static char PresetCharacter(const QKeyEvent& event);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    IPresetDialogHost& host_;
    TTileset& tileset_;
    IDialogs& dialogs_;
};
