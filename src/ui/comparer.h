#pragma once

#include "level/level_diff.h"
#include "level/map_records.h"
#include "ui/window_part.h"

#include <memory>
#include <vector>

class QAction;
class QMenu;
class TArchive;
class TCompareDialog;
class TMap;
class TMapView;
class TRenderer;
class TToolWindowPlace;

// Compare and history: the open level compared with the archive's untouched copy (original) or
// with its slot as saved, every change marked on the map and listed, stepped through with N and
// Shift+N and ended with Escape, following the level as it is edited; and the versions the saves
// kept, one of them restored as an ordinary edit.
class TComparer : public TWindowPart
{
public:
    TComparer(QWidget& window, IWindowHost& host, TMap& map, TArchive& archive,
              const TRenderer& renderer, TMapView& mapView);

    void AddMenuItems(QMenu& file);
    void LevelReplaced() override;
    void LevelEdited() override;
    bool KeyPressed(const QKeyEvent& event) override;

private:
    // Only a level of the archive has a saved and an original version.
    bool LevelOfTheArchive(const QString& caption);
    void CompareWith(bool original);
    // A map file, or the same slot of another copy of the archive.
    void CompareWithFile();
    void ShowComparison(std::unique_ptr<TCellGrid> cells, const TLevelRecords& records);
    void Refresh();
    bool Comparing() const;
    void ShowChange(int row);
    void StepChange(int step);
    void EndCompare();
    void RestoreFromHistory();

    IWindowHost& host_;
    TMap& map_;
    TArchive& archive_;
    const TRenderer& renderer_;
    TMapView& mapView_;
    QWidget& windowWidget_;

    TCompareDialog* window_ = nullptr; // made when first opened
    TToolWindowPlace* place_ = nullptr;
    std::vector<TLevelDiff> records_;       // what the compare view shows
    std::unique_ptr<TCellGrid> otherCells_; // the version compared with
    std::unique_ptr<TLevelRecords> otherTables_;
    QString otherName_; // "the original", "the saved level", a file's name
    bool refreshPending_ = false;
    int changeIndex_ = -1; // the change shown last
    QAction* Comparewithoriginal1 = nullptr;
    QAction* Comparewithsaved1 = nullptr;
    QAction* Comparewithfile1 = nullptr;
    QAction* Restorefromhistory1 = nullptr;
};
