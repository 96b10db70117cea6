#pragma once

#include "level/find_replace.h"
#include "ui/window_part.h"

#include <optional>
#include <vector>

class QAction;
class QMenu;
class TArchive;
class TFindReplaceDialog;
class TMap;
class TMapView;
class TTileset;
class TToolWindowPlace;
struct TEditingState;

// Find and replace: the Edit menu's Find, Replace, Find next and Find previous, the window that
// asks what to find and what to put in, the matches marked on the map and stepped through, and
// replaces and tile remaps in the open level (an undo step) or in many levels of the archive.
class TFinder : public TWindowPart
{
public:
    TFinder(QWidget& window, IWindowHost& host, TMap& map, TArchive& archive,
            const TTileset& tileset, const TEditingState& state, TMapView& mapView);

    void AddMenuItems(QMenu& edit);
    void LevelReplaced() override;
    void GameReplaced() override;

private:
    void ShowWindow();
    // The rectangle a search is limited to, when the window says so.
    std::optional<TCellArea> SearchedArea() const;
    // The levels of the archive a search covers besides the open one.
    std::vector<int> OtherLevelsSearched(const TFindWhat& what) const;
    // Whether the search can go where the window says; else it says why.
    bool SearchPlaceExists();
    void FindMatches();
    void StepMatch(int step);
    // Changing many levels writes the archive at once: the user says so first.
    bool ChangeOtherLevels(const std::vector<int>& levels, const QString& what);
    void ApplyToLevels(const std::vector<int>& others,
                       const std::function<TReplaceCount(TMap&)>& change);
    void ReplaceMatches();
    void LoadRemapTable();
    void RemapTiles();
    // The tileset of the open level: its slot's, or the one shown for a level of no slot.
    int OpenLevelsTileset() const;

    IWindowHost& host_;
    TMap& map_;
    TArchive& archive_;
    const TTileset& tileset_;
    const TEditingState& state_;
    TMapView& mapView_;
    QWidget& windowWidget_;

    TFindReplaceDialog* window_ = nullptr; // made when first opened
    TToolWindowPlace* place_ = nullptr;
    int matchIndex_ = -1; // the match shown last, of the marks
    QAction* Find1 = nullptr;
    QAction* Replace1 = nullptr;
    QAction* Findnext1 = nullptr;
    QAction* Findprevious1 = nullptr;
};
