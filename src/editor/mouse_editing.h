#pragma once

#include "editor/editing_state.h"
#include "level/map.h"

// What presses, drags, releases and double-clicks on the map do to the level. The window
// turns a Qt event into a cell, a button and the modifier bits (already in LastShift), reads
// what its controls say into a TPanelChoice, calls one of these, and refreshes what the
// returned effects name.

// What the controls of the window say at the moment of the event.
struct TPanelChoice
{
    int BrushWidth = 1, BrushHeight = 1;
    int BlockX = 0, BlockY = 0; // the cell under the block cursor's top-left corner
    bool UsePredefinedTiles = false;
    int MonsterType = -1, MonsterTrigger = -1, Teleport = -1, SwitchGroup = -1, SwitchType = 0;
    int InsertTrigger = -1, InsertKey = 0, RemoveTrigger = -1, RemoveKey = 0, Message = -1;
};

// What the window must refresh or show after an event; the map view's Refresh takes it too.
struct TMapEffects
{
    bool CursorChanged = false; // UpdateCursor
    bool MapChanged = false;    // RedrawMiniMap and RedrawMap
    bool Recount = false;       // UpdateStatistics and RefreshObjectPanel
    bool ApplySelection = false;
    bool DrawBlockImage = false;
    bool RenderBlockCursor = false;
    bool OfferPatternPreset = false; // "Save pattern as preset"
    bool OfferBlockPreset = false;   // "Save block as preset"
    bool SelectionEnded = false;     // status panel 1 emptied
    bool RedrawWhole = false;        // the whole picture is drawn afresh (tiles or toggles)
    // The middle button on the Objects page: the object under it, for the panel to show.
    bool PickObject = false;
    TCodeClass Picked{ckNone, 0};
    int PickedLink = NoLink;
    bool PickedSwitchDown = false;
};

// A press of a button on a cell (not clamped: a drag may press outside the level). A release
// of the button that began a rectangle always ends it.
TMapEffects PressOnMap(TEditingState& state, TMap& map, const TTileset& tileset, int x, int y,
                       TMouseButton button, const TPanelChoice& choice);
// The pointer reached another cell: with the left or right button held, painting and object
// work go on cell by cell.
TMapEffects DragOnMap(TEditingState& state, TMap& map, const TTileset& tileset, int x, int y,
                      bool left, bool right, const TPanelChoice& choice);
TMapEffects ReleaseOnMap(TEditingState& state, TMap& map, TMouseButton button,
                         const TPanelChoice& choice);
TMapEffects DoubleClickOnMap(TEditingState& state, TMap& map);
// Escape while a rectangle is drawn: it is dropped and nothing changes.
TMapEffects CancelSelection(TEditingState& state);
