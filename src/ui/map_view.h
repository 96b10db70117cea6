#pragma once

#include "editor/editing_state.h"
#include "editor/mouse_editing.h"
#include "editor/zoom.h"
#include "gfx/bitmap.h"
#include "render/map_view_state.h"
#include "render/renderer.h"

#include <QPoint>
#include <QWidget>
#include <optional>

class QScrollBar;
class TImageView;
class TMap;
class TSettings;
class TTileset;

// What the map view tells the window: the mouse on the map, in level cells.
class IMapViewHost
{
public:
    virtual ~IMapViewHost() = default;
    // x and y are the level cell under the pointer, not clamped: a drag reaches past the view.
    virtual void MapPressed(int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
                            Qt::KeyboardModifiers modifiers) = 0;
    virtual void MapReleased(Qt::MouseButton button, Qt::MouseButtons buttons,
                             Qt::KeyboardModifiers modifiers) = 0;
    virtual void MapDoubleClicked() = 0;
    // The pointer is over cell (x, y); viewMoved: the view scrolled under a pointer that stayed.
    virtual void PointerOverCell(int x, int y, Qt::MouseButtons buttons,
                                 Qt::KeyboardModifiers modifiers, bool viewMoved) = 0;
    virtual void PointerLeftMap() = 0;
    // The frame of the rectangle being drawn is width x height cells.
    virtual void SelectionSizeShown(int width, int height) = 0;
    // The zoom or the scale it shows changed (Fit follows the view's size).
    virtual void ZoomChanged() = 0;
};

// Everything about showing the level: the view's picture and the block cursor over it, the
// scroll bars, the minimap, where the view is and how large a cell is on the screen, the one
// conversion from a pixel to a cell, and the cursor drawn at the pointer (as the editor's
// decision describes it). The rest of the window asks for a redraw through Refresh and
// LevelReplaced, and hears of the mouse through IMapViewHost.
class TMapView : public QWidget
{
public:
    TMapView(QWidget* parent, TRenderer& renderer, const TMap& map, const TTileset& tileset,
             const TEditingState& state, const TSettings& settings, IMapViewHost& host);

    // What an event changed: the map and minimap (MapChanged), the block cursor's picture
    // (RenderBlockCursor), the cursor alone (CursorChanged), the whole picture (RedrawWhole).
    void Refresh(const TMapEffects& effects);
    // A new level: the view fitted to it and drawn whole.
    void LevelReplaced();

    // The view's top-left cell and size in cells.
    int ViewX() const { return viewX_; }
    int ViewY() const { return viewY_; }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    void ScrollTo(int x, int y);
    void ScrollBy(TShiftDirection direction);
    void CenterOn(int x, int y);
    // Wheel notches anywhere in the window at globalPos: false when the pointer is not where
    // the wheel scrolls the map.
    bool WheelScroll(int steps, QPoint globalPos);
    // Wheel notches with Ctrl held: zooms in (up) or out about the cell under the pointer;
    // false when the pointer is not over the map.
    bool WheelZoom(int notches, QPoint globalPos);
    // The room the window gives the view's cells.
    void SetRoom(int width, int height);

    // How large cells are drawn. A new zoom keeps the cell under the pointer where it is when
    // the pointer is over the map, else the cell in the view's middle.
    TZoom Zoom() const { return zoom_; }
    void SetZoom(TZoom zoom);
    void ZoomIn() { SetZoom(::ZoomIn(zoom_, scale_, DevicePixelRatio())); }
    void ZoomOut() { SetZoom(::ZoomOut(zoom_, scale_, DevicePixelRatio())); }
    // The scale shown now: for Fit, what the view's size allows.
    const TCellScale& Scale() const { return scale_; }
    double DevicePixelRatio() const;
    // "100%", "Fit 19%".
    QString ZoomText() const;

    // The level cell under a pixel of the view's picture, not clamped.
    QPoint CellAt(QPoint pixel) const;
    // Where a level cell is on the screen, in global coordinates (empty when out of view).
    QRect CellOnScreen(int x, int y) const;
    bool PointerOverMap() const;
    // The hint shown while the pointer rests on the map.
    void SetHint(const QString& hint);

    // The block cursor: the level cell under its top-left corner. It follows the pointer and
    // moves one cell at a time by keys.
    QPoint BlockCursorCell() const { return {viewX_ + blockColumn_, viewY_ + blockRow_}; }
    void MoveBlockCursor(TShiftDirection direction);

    const TDrawOptions& Display() const { return display_; }
    void SetDisplay(const TDrawOptions& display);

    // Cells marked over the map and on the minimap (what a search found); empty for none.
    void SetMarks(std::vector<TCellPoint> marks, TPixel colour = RenderColours::Marked);
    const std::vector<TCellPoint>& Marks() const { return marks_; }
    // The mark shown now, drawn to stand out; none for none.
    void SetCurrentMark(std::optional<TCellPoint> mark);

    // The level's change record: the model reports changed cells here.
    TMapViewState& ChangeRecord() { return changes_; }
    // The minimap lives in the editor panel; it shows this view's minimap.
    void AttachMiniMap(TImageView& miniMap);
    const TBitmap32& Picture() const { return picture_; }

private:
    void UpdateLayout();
    void ScrollBarsMoved();
    void RedrawMap();
    void RedrawMiniMap();
    void DrawMiniMapFrame();
    void MiniMapPressed(QPoint pixel);
    void UpdateCursor();
    void RenderBlockCursor();
    void ClipBlockCursor();
    void PlaceBlockCursor();
    // Logical units of one cell on the screen (not whole on dense screens).
    double CellLogicalSize() const;
    TViewport Viewport() const { return {viewX_, viewY_, columns_, rows_, scale_.Drawn}; }
    void ZoomAbout(TZoom zoom, QPoint canvasPoint);
    void PointerMovedTo(QPoint pixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        bool viewMoved);

    TRenderer& renderer_;
    const TMap& map_;
    const TTileset& tileset_;
    const TEditingState& state_;
    const TSettings& settings_;
    IMapViewHost& host_;

    TImageView* canvas_ = nullptr;
    TImageView* blockCursor_ = nullptr;
    QScrollBar* scrollH_ = nullptr;
    QScrollBar* scrollV_ = nullptr;
    TImageView* miniMap_ = nullptr;

    TBitmap32 picture_;
    TBitmap32 blockPicture_;
    TBitmap32 miniMapPicture_{MapWidth, MapHeight, RenderColours::ButtonFace};
    TBitmap32 miniMapShown_; // the minimap with the frame of the view
    TMapViewState changes_;
    TDrawOptions display_{true, true, true, true, true, false, false};

    std::vector<TCellPoint> marks_;
    std::optional<TCellPoint> currentMark_;
    TPixel markColour_ = RenderColours::Marked;
    TZoom zoom_ = TZoom::Actual;
    TCellScale scale_;
    int viewX_ = 0, viewY_ = 0, columns_ = 0, rows_ = 0;
    int roomWidth_ = 0, roomHeight_ = 0;
    int blockColumn_ = 0, blockRow_ = 0; // the block cursor's cell within the view
    int miniMapOffsetX_ = 0, miniMapOffsetY_ = 0;
};
