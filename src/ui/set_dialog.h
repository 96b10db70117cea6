#pragma once

#include "level/map.h"

#include <QDialog>
#include <optional>

class IDialogs;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QWidget;
class TArchive;

// What the set dialog carries out itself when OK is pressed in modes 1 and 2.
class ISetDialogHost
{
public:
    virtual ~ISetDialogHost() = default;
    virtual int LevelWidth() const = 0;
    virtual int LevelHeight() const = 0;
    virtual void ApplyMapSize(int width, int height) = 0;
    virtual void ApplyShift(TShiftDirection direction, int count) = 0;
};

// One small modal dialog for four commands: set the map size (mode 1), shift the map (2),
// choose a level (3) or a tileset (4). Created once; lists, selections, the tiles count and
// the direction keep their state from one use to the next.
class TSetDialog : public QDialog
{
public:
    enum class TMode { None = 0, MapSize = 1, Shift = 2, Level = 3, Tileset = 4 };

    TSetDialog(QWidget* parent, ISetDialogHost& host, IDialogs& dialogs);

    TMode Mode = TMode::None;
    std::optional<TShiftDirection> ShiftDirection; // the direction clicked last

    QWidget* SetMapSize_Menu = nullptr;
    QSpinBox* SetMapSize_Width = nullptr;
    QSpinBox* SetMapSize_Height = nullptr;
    QWidget* ShiftMap_Menu = nullptr;
    QRadioButton* ShiftMap_RbLeft = nullptr;
    QRadioButton* ShiftMap_RbUp = nullptr;
    QRadioButton* ShiftMap_RbRight = nullptr;
    QRadioButton* ShiftMap_RbDown = nullptr;
    QSpinBox* ShiftMap_NumTiles = nullptr;
    QWidget* LevelSelection_Menu = nullptr;
    QListWidget* LevelSelection_List = nullptr;
    QWidget* TilesetSelection_Menu = nullptr;
    QListWidget* TilesetSelection_List = nullptr;

    void FillLists(const TArchive& archive);
    // Shows the dialog modally in a mode; returns 1 for OK, 2 for Cancel.
    int Execute(TMode mode);
    // -1 when the list is empty.
    int SelectedLevel() const;
    int SelectedTileset() const;

    void BtnOKClick();
    void BtnCancelClick();
    void ShiftMap_SelectDirection(TShiftDirection direction);

protected:
    // Sees every key first, whichever control has the focus: Enter is OK, Escape Cancel.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override; // the close box and Escape count as Cancel

private:
    void FitListsToNames();
    ISetDialogHost& host_;
    IDialogs& dialogs_;
};
