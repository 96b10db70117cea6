#pragma once

#include "editor/find_choices.h"

#include <QDialog>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// Where a search looks: the rectangle last drawn on the map, the open level, or every level
// (for a tile, those drawn with the open level's tileset).
enum class TFindWhere { Selection, Level, EveryLevel };

// "Find and replace": what to find (a tile on a layer, or an object), what to put in, where,
// the count and the summary of what a replace did, and the tile remap table. It stays open
// beside the map; it only shows and asks: the window does the finding and the changing
// through the callbacks.
class TFindReplaceDialog : public QDialog
{
public:
    explicit TFindReplaceDialog(QWidget* parent);

    // The object lists, named for the open level.
    void SetChoices(std::vector<TFindChoice> find, std::vector<TReplaceChoice> with);
    TFindWhat What() const;
    TReplaceWith With() const;
    TFindWhere Where() const;
    void SetTile(bool what, int tile);
    // The count after a find, "Match 3 of 12" while stepping, or what a replace did.
    void ShowResult(const QString& line, const QString& summary = {});

    std::function<void()> OnFind, OnReplace, OnRemap, OnLoadRemapTable;
    // The current tile asked for the what (true) or the with field.
    std::function<void(bool what)> OnTakeCurrentTile;

    QRadioButton* rbFindTile = nullptr;
    QRadioButton* rbFindObject = nullptr;
    QComboBox* cbxFindLayer = nullptr;
    QSpinBox* seFindTile = nullptr;
    QPushButton* btnFindCurrentTile = nullptr;
    QComboBox* cbxFindObject = nullptr;
    QSpinBox* seWithTile = nullptr;
    QPushButton* btnWithCurrentTile = nullptr;
    QComboBox* cbxWithObject = nullptr;
    QComboBox* cbxWhere = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnReplace = nullptr;
    QLabel* lbResult = nullptr;
    QPlainTextEdit* mSummary = nullptr;
    QPlainTextEdit* mRemapTable = nullptr;
    QPushButton* btnLoadRemapTable = nullptr;
    QPushButton* btnRemap = nullptr;

private:
    void ShowKind();

    std::vector<TFindChoice> findChoices_;
    std::vector<TReplaceChoice> withChoices_;
};
