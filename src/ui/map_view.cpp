/*
 * Shows a level as a scrollable, zoomable picture, with a block cursor laid over it and a minimap
 * beside it. The scroll bars own the view's position: a move sets their values, and
 * ScrollBarsMoved copies these to viewX_ and viewY_, redraws, and reports the cell now under the
 * pointer. UpdateLayout turns the room and the zoom into a cell scale, column and row counts and
 * widget sizes, and must run before drawing whenever one of these inputs or the level's size
 * changes. Map, minimap and cursor drawing share changes_, and code that makes the old picture
 * useless calls its ForgetOrigin before redrawing. Mouse events become level cells and go to the
 * host.
 */
#include "ui/map_view.h"

#include "editor/cursor_look.h"
#include "game/settings.h"
#include "gfx/canvas.h"
#include "level/map.h"
#include "tiles/tileset.h"
#include "ui/image_view.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace {

constexpr TPixel MiniMapFrameColour = RGBPixel(0x00, 0xFF, 0x00);

} // namespace

// The references are kept, so the objects behind them must outlive the view. No cells show until
// SetRoom gives the view some room.
TMapView::TMapView(QWidget* parent, TRenderer& renderer, const TMap& map, const TTileset& tileset,
                   const TEditingState& state, const TSettings& settings, IMapViewHost& host)
    : QWidget(parent), renderer_(renderer), map_(map), tileset_(tileset), state_(state),
      settings_(settings), host_(host)
{
    setObjectName(QStringLiteral("MapView"));
    canvas_ = new TImageView(this, QStringLiteral("MapCanvas"));
    canvas_->move(4, 4);
    canvas_->SetBitmap(&picture_);
    canvas_->setToolTipDuration(10000); // message texts stay ten seconds
    // A click on the map takes the focus from a text box, so the keys that follow edit the map.
    canvas_->setFocusPolicy(Qt::ClickFocus);
    blockCursor_ = new TImageView(this, QStringLiteral("CursorImage"));
    blockCursor_->SetBitmap(&blockPicture_);
    blockCursor_->hide();
    scrollH_ = new QScrollBar(Qt::Horizontal, this);
    scrollH_->setObjectName(QStringLiteral("MapScrollH"));
    scrollV_ = new QScrollBar(Qt::Vertical, this);
    scrollV_->setObjectName(QStringLiteral("MapScrollV"));
    for (QScrollBar* bar : {scrollH_, scrollV_}) {
        bar->setRange(0, 0);
        bar->setPageStep(4); // a click on the track moves 4 cells
        bar->hide();
        // Fires for the user's scrolling and for setValue calls alike, so code that moves both
        // bars and wants one redraw must block the signals.
        connect(bar, &QScrollBar::valueChanged, this, [this] { ScrollBarsMoved(); });
    }

    // The block cursor only shows: the mouse goes through it to the picture, which so keeps
    // the mouse from press to release even when the cursor hides during a drag.
    blockCursor_->setAttribute(Qt::WA_TransparentForMouseEvents);
    canvas_->OnMouseMove = [this](QMouseEvent& event, QPoint pixel) {
        PointerMovedTo(pixel, event.buttons(), event.modifiers(), false);
    };
    canvas_->OnMouseDown = [this](QMouseEvent& event, QPoint pixel) {
        const QPoint cell = CellAt(pixel);
        host_.MapPressed(cell.x(), cell.y(), event.button(), event.buttons(), event.modifiers());
    };
    canvas_->OnMouseUp = [this](QMouseEvent& event, QPoint) {
        host_.MapReleased(event.button(), event.buttons(), event.modifiers());
    };
    canvas_->OnDoubleClick = [this](QMouseEvent&, QPoint) { host_.MapDoubleClicked(); };
    // While a selection is being drawn PointerOverMap stays true, so dragging off the canvas does
    // not tell the host that the pointer left.
    canvas_->OnMouseLeave = [this] {
        if (!PointerOverMap())
            host_.PointerLeftMap();
    };
}

// The image view belongs to the caller. Until it is attached, the minimap is still kept up to date
// in miniMapShown_, so it can be shown at once here.
void TMapView::AttachMiniMap(TImageView& miniMap)
{
    miniMap_ = &miniMap;
    miniMapShown_ = miniMapPicture_;
    miniMap_->SetBitmap(&miniMapShown_);
    miniMap_->SetLogicalScale(1); // fills its frame at every screen scale
    // One pixel for each cell of the largest area; a smaller level is centred in it by the minimap
    // offsets.
    miniMap_->SetPixelSize(MapWidth, MapHeight);
    miniMap_->OnMouseDown = [this](QMouseEvent&, QPoint pixel) { MiniMapPressed(pixel); };
    miniMap_->OnMouseMove = [this](QMouseEvent& event, QPoint pixel) {
        if (event.buttons() & Qt::LeftButton)
            MiniMapPressed(pixel);
    };
}

// --- what the rest of the window asks for ------------------------------------------------------

void TMapView::Refresh(const TMapEffects& effects)
{
    // Does nothing outside block mode, not even a cursor update, so the branches below must still
    // handle the cursor.
    if (effects.RenderBlockCursor)
        RenderBlockCursor();
    if (effects.RedrawWhole)
        changes_.ForgetOrigin();
    // RedrawMap ends by updating the cursor, so CursorChanged needs its own branch only when the
    // map is not redrawn.
    if (effects.MapChanged || effects.RedrawWhole) {
        RedrawMiniMap();
        RedrawMap();
    } else if (effects.CursorChanged) {
        UpdateCursor();
    }
}

// The layout comes first because both drawings use the sizes and offsets it works out. The scroll
// position is not reset, only brought within the new level's range by the scroll bars.
void TMapView::LevelReplaced()
{
    marks_.clear(); // they named cells of the level that went
    currentMark_.reset();
    UpdateLayout();
    RedrawMiniMap();
    RedrawMap();
}

void TMapView::SetDisplay(const TDrawOptions& display)
{
    const bool linesChanged = display.Connections != display_.Connections;
    display_ = display;
    if (linesChanged)
        changes_.ForgetOrigin(); // every line may move: the view is drawn afresh
    RedrawMap();
}

// Width and height are in logical units; UpdateLayout multiplies them by the screen's ratio.
void TMapView::SetRoom(int width, int height)
{
    roomWidth_ = width;
    roomHeight_ = height;
    UpdateLayout();
    if (map_.Loaded()) {
        DrawMiniMapFrame();
        RedrawMap();
    }
}

// --- where the view is ---------------------------------------------------------------------------

double TMapView::DevicePixelRatio() const
{
    return canvas_->devicePixelRatioF();
}

// A cell of 16 device pixels at ratio 1.25 is 12.8 logical units. Callers multiply by the column
// first and cut to a whole number last, so the error does not add up across the view.
double TMapView::CellLogicalSize() const
{
    return scale_.DevicePixels() / DevicePixelRatio();
}

QString TMapView::ZoomText() const
{
    const QString name = QString::fromStdString(ZoomName(zoom_));
    if (zoom_ != TZoom::Fit)
        return name;
    return name + QStringLiteral(" %1%").arg(::ZoomPercent(scale_, DevicePixelRatio()));
}

// The pixel is one of the bitmap's, where a cell is scale_.Drawn wide, not a logical unit of the
// widget. With viewX_ 10, a pixel in the third column gives 10 + 2 = 12.
QPoint TMapView::CellAt(QPoint pixel) const
{
    return {viewX_ + CellOfPixel(pixel.x(), scale_.Drawn),
            viewY_ + CellOfPixel(pixel.y(), scale_.Drawn)};
}

QRect TMapView::CellOnScreen(int x, int y) const
{
    const int column = x - viewX_, row = y - viewY_;
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return {};
    // Both edges are computed from the column, so neighbours meet without gaps: at 12.8 units
    // column 0 spans 0 to 12 and column 1 spans 12 to 25, one unit wider.
    const double cell = CellLogicalSize();
    const QPoint topLeft(static_cast<int>(column * cell), static_cast<int>(row * cell));
    const QPoint bottomRight(static_cast<int>((column + 1) * cell),
                             static_cast<int>((row + 1) * cell));
    return {canvas_->mapToGlobal(topLeft),
            QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())};
}

// Works in a fixed order: the scale, the cells that fit, the picture, then the bars and the
// position. It does not redraw the map; the callers do that afterwards.
void TMapView::UpdateLayout()
{
    const double ratio = DevicePixelRatio();
    const TCellScale before = scale_;
    // Fit needs a level's size, so without a level the scale comes from ZoomScale.
    if (zoom_ == TZoom::Fit && map_.Loaded())
        scale_ = FitScale(static_cast<int>(roomWidth_ * ratio),
                          static_cast<int>(roomHeight_ * ratio), map_.Width(), map_.Height());
    else
        scale_ = ZoomScale(zoom_, ratio);
    canvas_->SetDeviceFactor(scale_.Factor);
    blockCursor_->SetDeviceFactor(scale_.Factor);
    const int cell = scale_.DevicePixels();
    // Counts only whole cells: a room of 800 at ratio 1.25 is 1000 device pixels, which holds 31
    // cells of 32. A level 20 cells wide limits that to 20.
    columns_ = map_.Loaded()
                   ? std::clamp(static_cast<int>(roomWidth_ * ratio) / cell, 0, map_.Width())
                   : 0;
    rows_ = map_.Loaded()
                ? std::clamp(static_cast<int>(roomHeight_ * ratio) / cell, 0, map_.Height())
                : 0;

    picture_.SetSize(scale_.Drawn * columns_, scale_.Drawn * rows_);
    canvas_->SetPixelSize(picture_.Width(), picture_.Height());
    // The picture was resized: the next drawing must be a whole one.
    changes_.ForgetOrigin();
    const int canvasWidth = canvas_->width(), canvasHeight = canvas_->height();

    // Lowering a maximum can change a bar's value, and its signal would start a redraw in the
    // middle of the layout. With signals blocked, viewX_ and viewY_ have to be read back by hand
    // below.
    const QSignalBlocker blockH(scrollH_), blockV(scrollV_);
    scrollH_->setGeometry(4, canvasHeight + 8, canvasWidth, 17);
    scrollH_->setVisible(canvasWidth > 0);
    // The maximum is the last left column that still fills the view: 128 cells with 30 shown gives
    // 98. A level that fits gives 0 and a disabled bar.
    scrollH_->setMaximum(std::max(0, map_.Width() - columns_));
    scrollH_->setEnabled(map_.Width() > columns_);
    scrollV_->setGeometry(canvasWidth + 8, 4, 17, canvasHeight);
    scrollV_->setVisible(canvasHeight > 0);
    scrollV_->setMaximum(std::max(0, map_.Height() - rows_));
    scrollV_->setEnabled(map_.Height() > rows_);
    viewX_ = scrollH_->value();
    viewY_ = scrollV_->value();

    // Centres a level smaller than the minimap: one 21 cells narrower starts at 10, the odd cell
    // being left on the right.
    miniMapOffsetX_ = (MapWidth - map_.Width()) / 2;
    miniMapOffsetY_ = (MapHeight - map_.Height()) / 2;
    // The host reads the new zoom back through Zoom and ZoomText, so zoom_ and scale_ must both be
    // set by now.
    if (!(scale_ == before)) {
        RenderBlockCursor(); // drawn at the cell size, where its cell now is
        PlaceBlockCursor();
        host_.ZoomChanged();
    }
}

void TMapView::SetZoom(TZoom zoom)
{
    const QPoint pointer = canvas_->mapFromGlobal(QCursor::pos());
    const bool overMap = canvas_->isVisible() && canvas_->rect().contains(pointer);
    ZoomAbout(zoom, overMap ? pointer : QPoint(canvas_->width() / 2, canvas_->height() / 2));
}

// False means the wheel was not over the map and nothing was done; zero notches over the map still
// return true.
bool TMapView::WheelZoom(int notches, QPoint globalPos)
{
    const QPoint pointer = canvas_->mapFromGlobal(globalPos);
    if (!canvas_->isVisible() || !canvas_->rect().contains(pointer))
        return false;
    // One step at a time, because each next zoom is worked out from the zoom and scale the last
    // step left.
    for (int step = 0; step < std::abs(notches); ++step)
        ZoomAbout(notches > 0 ? ::ZoomIn(zoom_, scale_, DevicePixelRatio())
                              : ::ZoomOut(zoom_, scale_, DevicePixelRatio()),
                  pointer);
    return true;
}

// canvasPoint: logical units within the picture; the cell there stays there when the view's
// edges allow it.
void TMapView::ZoomAbout(TZoom zoom, QPoint canvasPoint)
{
    // The cell under the point must be found before UpdateLayout changes the scale and perhaps the
    // position.
    const int x = viewX_ + static_cast<int>(std::floor(canvasPoint.x() / CellLogicalSize()));
    const int y = viewY_ + static_cast<int>(std::floor(canvasPoint.y() / CellLogicalSize()));
    const TCellScale before = scale_;
    const TZoom zoomBefore = zoom_;
    zoom_ = zoom;
    UpdateLayout();
    if (scale_ == before && zoom_ == zoomBefore)
        return;
    if (zoom_ != zoomBefore && scale_ == before)
        host_.ZoomChanged(); // Fit at a fixed zoom's size: the name changed
    const double cell = CellLogicalSize();
    {
        // Blocked so that moving two bars gives one redraw, by the call at the end. That call is
        // also needed when neither value changes, as the bars would then send no signal.
        const QSignalBlocker blockH(scrollH_), blockV(scrollV_);
        // With viewX_ 10, a point at 100 and cells of 32, the anchor is cell 13. At 64 units a
        // cell the point is in column 1, so the view starts at 12 and cell 13 spans 64 to 128,
        // still under the point.
        ScrollTo(x - static_cast<int>(canvasPoint.x() / cell),
                 y - static_cast<int>(canvasPoint.y() / cell));
        viewX_ = scrollH_->value();
        viewY_ = scrollV_->value();
    }
    // A new cell size: the picture is drawn afresh, the pointer is over another cell.
    changes_.ForgetOrigin();
    ScrollBarsMoved();
}

// The bars limit the values to their ranges, so callers may pass cells outside the level. Each bar
// that changes redraws at once through ScrollBarsMoved; one that keeps its value does nothing.
void TMapView::ScrollTo(int x, int y)
{
    scrollH_->setValue(x);
    scrollV_->setValue(y);
}

void TMapView::ScrollBy(TShiftDirection direction)
{
    const TCellStep step = StepOf(direction);
    if (step.Columns != 0)
        scrollH_->setValue(scrollH_->value() + step.Columns);
    if (step.Rows != 0)
        scrollV_->setValue(scrollV_->value() + step.Rows);
}

// With 30 columns, centring on 50 starts the view at 35. Near the level's edge the bars stop it,
// and the cell is then off centre.
void TMapView::CenterOn(int x, int y)
{
    ScrollTo(x - columns_ / 2, y - rows_ / 2);
}

bool TMapView::WheelScroll(int steps, QPoint globalPos)
{
    // Measured from the corner of the window's outer frame, title bar included, not from the
    // canvas.
    const QPoint fromWindow = globalPos - window()->frameGeometry().topLeft();
    if (fromWindow.x() >= canvas_->width() + 30)
        return false;
    // With a canvas 600 high, the wheel scrolls down the level at 569 and sideways from 570 on,
    // the strip around the horizontal bar.
    QScrollBar* bar = fromWindow.y() < canvas_->height() - 30 ? scrollV_ : scrollH_;
    // Two cells a step; a positive count moves right or down.
    if (steps != 0)
        bar->setValue(bar->value() + 2 * steps);
    return true;
}

void TMapView::ScrollBarsMoved()
{
    // The position is copied first: the drawing, the minimap's frame and the cell reported to the
    // host are all computed from it.
    viewX_ = scrollH_->value();
    viewY_ = scrollV_->value();
    RedrawMap();
    DrawMiniMapFrame();
    if (PointerOverMap()) // the content moved: the cell under the pointer is another
        PointerMovedTo(canvas_->ToBitmap(canvas_->mapFromGlobal(QCursor::pos())),
                       QApplication::mouseButtons(), QApplication::keyboardModifiers(), true);
}

// --- the pointer ---------------------------------------------------------------------------------

bool TMapView::PointerOverMap() const
{
    // A selection being drawn may reach past the canvas, and the pointer counts as on the map
    // until it ends.
    if (state_.Selecting)
        return true;
    if (!canvas_->isVisible() || canvas_->width() == 0)
        return false;
    return canvas_->rect().contains(canvas_->mapFromGlobal(QCursor::pos()));
}

void TMapView::PointerMovedTo(QPoint pixel, Qt::MouseButtons buttons,
                              Qt::KeyboardModifiers modifiers, bool viewMoved)
{
    // The block cursor follows the pointer's cell within the view.
    const int column = CellOfPixel(pixel.x(), scale_.Drawn),
              row = CellOfPixel(pixel.y(), scale_.Drawn);
    // Only the block cursor waits for a change of cell; the host hears of each move, and of
    // scrolling under a resting pointer.
    const bool blockMoved = column != blockColumn_ || row != blockRow_;
    blockColumn_ = column;
    blockRow_ = row;
    if (blockMoved)
        PlaceBlockCursor();
    const QPoint cell = CellAt(pixel);
    host_.PointerOverCell(cell.x(), cell.y(), buttons, modifiers, viewMoved);
}

void TMapView::SetHint(const QString& hint)
{
    // Takes away a hint already on the screen, which would otherwise keep showing the old text.
    QToolTip::hideText();
    canvas_->setToolTip(hint);
}

// Moves only the picture's cell and does not tell the host. The next pointer move sets it back to
// the pointer's cell. Nothing limits it here; past the right or bottom edge ClipBlockCursor
// shrinks it to nothing.
void TMapView::MoveBlockCursor(TShiftDirection direction)
{
    const TCellStep step = StepOf(direction);
    blockColumn_ += step.Columns;
    blockRow_ += step.Rows;
    PlaceBlockCursor();
}

void TMapView::PlaceBlockCursor()
{
    const double cell = CellLogicalSize();
    // The cursor is the canvas's sibling, not its child, so the canvas's own position is added.
    blockCursor_->move(canvas_->pos() + QPoint(static_cast<int>(blockColumn_ * cell),
                                               static_cast<int>(blockRow_ * cell)));
    ClipBlockCursor();
}

void TMapView::ClipBlockCursor()
{
    // With 30 columns and cells of 32, a block 4 wide at column 10 is 129 pixels wide, closing
    // line included. At column 26 it ends on the edge and gets 128; at column 28 it is cut to 64.
    const int w = state_.Block->Width, h = state_.Block->Height, cell = scale_.Drawn;
    // Cut at the view's edge; the frame's closing line only where it falls inside the view.
    const int width =
        blockColumn_ + w >= columns_ ? cell * (columns_ - blockColumn_) : cell * w + 1;
    const int height = blockRow_ + h >= rows_ ? cell * (rows_ - blockRow_) : cell * h + 1;
    blockCursor_->SetPixelSize(std::max(0, width), std::max(0, height));
}

// --- drawing -------------------------------------------------------------------------------------

void TMapView::RedrawMap()
{
    if (!map_.Loaded())
        return;
    // The scene points at marks_ and currentMark_, so it must not be kept beyond this call.
    TMapScene scene = LevelScene(map_, &tileset_);
    scene.Marked = &marks_;
    scene.MarkColour = markColour_;
    scene.CurrentMark = currentMark_ ? &*currentMark_ : nullptr;
    renderer_.DrawMapIncremental(picture_, scene, Viewport(), display_, changes_);
    // Comes after the map because the cursor's frame is drawn into the same picture.
    UpdateCursor();
    canvas_->update();
}

void TMapView::RedrawMiniMap()
{
    // Without a level a blank picture replaces the old minimap, so nothing of the closed level
    // stays.
    if (!map_.Loaded()) {
        miniMapPicture_ = TBitmap32(MapWidth, MapHeight, RenderColours::ButtonFace);
        DrawMiniMapFrame();
        return;
    }
    renderer_.DrawMiniMap(miniMapPicture_, map_.Cells(), map_.Width(), map_.Height(), &changes_);
    DrawMiniMapFrame();
}

void TMapView::SetMarks(std::vector<TCellPoint> marks, TPixel colour)
{
    marks_ = std::move(marks);
    markColour_ = colour;
    // The current mark belonged to the earlier search's list.
    currentMark_.reset();
    changes_.ForgetOrigin(); // marks that went must not stay in the picture
    RedrawMap();
    DrawMiniMapFrame();
}

// The mark is not checked against marks_; none clears it.
void TMapView::SetCurrentMark(std::optional<TCellPoint> mark)
{
    currentMark_ = mark;
    changes_.ForgetOrigin(); // the mark shown before must not stay in the picture
    RedrawMap();
    DrawMiniMapFrame();
}

void TMapView::DrawMiniMapFrame()
{
    // The picture stays as drawn; the frame and the marks go on a copy of it.
    miniMapShown_ = miniMapPicture_;
    for (const TCellPoint& mark : marks_) {
        const int x = miniMapOffsetX_ + mark.X, y = miniMapOffsetY_ + mark.Y;
        // Marks come from outside and are not checked against the level, so a pixel beyond the
        // picture is skipped.
        if (x >= 0 && y >= 0 && x < miniMapShown_.Width() && y < miniMapShown_.Height())
            miniMapShown_.SetPixel(x, y, markColour_);
    }
    // Drawn after the other marks, so it wins over an ordinary mark in the same cell.
    if (currentMark_) {
        const int x = miniMapOffsetX_ + currentMark_->X, y = miniMapOffsetY_ + currentMark_->Y;
        if (x >= 0 && y >= 0 && x < miniMapShown_.Width() && y < miniMapShown_.Height())
            miniMapShown_.SetPixel(x, y, RenderColours::CurrentMark);
    }
    // Drawn last, so the frame lies over marks at the view's border.
    if (map_.Loaded())
        TCanvas(miniMapShown_)
            .FrameRect(miniMapOffsetX_ + viewX_, miniMapOffsetY_ + viewY_,
                       miniMapOffsetX_ + viewX_ + columns_, miniMapOffsetY_ + viewY_ + rows_,
                       MiniMapFrameColour);
    if (miniMap_)
        miniMap_->SetBitmap(&miniMapShown_);
}

void TMapView::MiniMapPressed(QPoint pixel)
{
    if (!map_.Loaded())
        return;
    // A press on the margin around a centred, smaller level is ignored.
    if (pixel.x() < miniMapOffsetX_ || pixel.x() > MapWidth - miniMapOffsetX_ ||
        pixel.y() < miniMapOffsetY_ || pixel.y() > MapHeight - miniMapOffsetY_)
        return;
    // Puts the pressed cell in the view's middle: with offset 14 and 30 columns, pixel 64 is cell
    // 50 and the view starts at 35.
    ScrollTo(pixel.x() - miniMapOffsetX_ - columns_ / 2, pixel.y() - miniMapOffsetY_ - rows_ / 2);
}

void TMapView::UpdateCursor()
{
    if (!map_.Loaded())
        return;
    const bool overMap =
        PointerOverMap() && state_.HoverX < map_.Width() && state_.HoverY < map_.Height();
    // The frame is part of picture_, so the pixels under it have to be put back; the block cursor
    // is a widget of its own and is simply hidden.
    if (!overMap) {
        renderer_.RestoreCursorBackground(picture_, changes_);
        blockCursor_->hide();
        canvas_->update();
        return;
    }
    const TCursorLook look =
        DecideCursor(state_, {settings_.DrawObjectBrush, settings_.DrawPaintBrush});
    // The frame and the block picture are decided apart, so a look without a frame must still
    // remove the one drawn before.
    if (look.Frame)
        renderer_.DrawCursor(picture_, Viewport(), look.X, look.Y, look.Width, look.Height,
                             look.Dotted, look.Colour, look.Label, changes_);
    else
        renderer_.RestoreCursorBackground(picture_, changes_);
    if (look.SelectionSize)
        host_.SelectionSizeShown(look.Width, look.Height);
    blockCursor_->setVisible(look.BlockPicture);
    canvas_->update();
}

void TMapView::RenderBlockCursor()
{
    if (!state_.IsBlockMode())
        return;
    const TBlock& block = *state_.Block;
    const int w = block.Width, h = block.Height, cell = scale_.Drawn;
    // The extra pixel holds the frame's closing line: a block of 3 by 2 cells at 32 makes a
    // picture of 97 by 65.
    blockPicture_ = TBitmap32(cell * w + 1, cell * h + 1, RenderColours::EmptyCell);
    // The block is drawn as a small level of its own, with a viewport that starts at 0, 0 and
    // covers all of it.
    renderer_.DrawMap(blockPicture_, {block.Cells, nullptr, &tileset_.Image}, {0, 0, w, h, cell},
                      BlockDrawOptions(state_));
    TCanvas(blockPicture_)
        .FrameRect(0, 0, cell * w + 1, cell * h + 1,
                   state_.AllLayers ? SelectionColour : LayerColour(state_.CurrentLayer()));
    blockCursor_->SetBitmap(&blockPicture_);
    // The picture always holds the whole block; clipping only limits how much of it shows, so
    // scrolling or moving needs no new drawing. UpdateCursor then decides whether it shows at all.
    ClipBlockCursor();
    UpdateCursor();
}
