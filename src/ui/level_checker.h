#pragma once

#include "ui/window_part.h"

class QAction;
class QMenu;
class QTimer;
class TLevelCheckDialog;
class TMap;
class TMapView;
class TToolWindowPlace;
struct TLevelFinding;

// The level check (Map > Check level, F9): its window of errors and warnings, kept current while
// the level changes, and a finding shown on the map and on the Objects page.
class TLevelChecker : public TWindowPart
{
public:
    TLevelChecker(QWidget& window, IWindowHost& host, const TMap& map, TMapView& mapView);

    void AddMenuItems(QMenu& map);
    void LevelReplaced() override;
    void LevelEdited() override;

private:
    void ShowWindow();
    // Once the edits pause: the check takes a fraction of a millisecond, the list far longer.
    void Schedule();
    void RefreshFindings();
    // Centres the map on a finding's cell and shows its object on the Objects page.
    void ShowFinding(const TLevelFinding& finding);
    // The window moves aside when it covers the finding's cell.
    void KeepCellInSight(int x, int y);

    IWindowHost& host_;
    const TMap& map_;
    TMapView& mapView_;
    QWidget& windowWidget_;
    TLevelCheckDialog* window_ = nullptr; // made when first opened
    TToolWindowPlace* place_ = nullptr;
    QTimer* refresh_ = nullptr;
    QAction* Checklevel1 = nullptr;
};
