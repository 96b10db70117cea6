// The mouse on the map: the map view reports it in cells, the editor's decisions turn presses,
// drags, releases and double-clicks into edits of the level, and this file shows the results.
#include "editor/object_lists.h"
#include "level/game_text.h"
#include "level/map.h"
#include "ui/main_window.h"
#include "ui/status_panel.h"

#include <QAction>
#include <QPushButton>
#include <optional>

namespace {

// Buttons other than left, right and middle give nullopt. MapPressed and MapReleased then still
// record the button state but leave the map alone.
std::optional<TMouseButton> ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return TMouseButton::Left;
    case Qt::RightButton:
        return TMouseButton::Right;
    case Qt::MiddleButton:
        return TMouseButton::Middle;
    default:
        return std::nullopt;
    }
}

} // namespace

TPanelChoice TMainWindow::PanelChoice() const
{
    TPanelChoice choice;
    choice.BrushWidth = state_.BrushWidth;
    choice.BrushHeight = state_.BrushHeight;
    const QPoint block = mapView_->BlockCursorCell();
    choice.BlockX = block.x();
    choice.BlockY = block.y();
    choice.UsePredefinedTiles = Usepredefinedtiles1->isChecked();
    objectPanel_->FillChoice(choice);
    return choice;
}

// Carries out what an editor decision asked for. The view is refreshed last, after any selection
// has been applied, the block image drawn and the statistics recounted.
void TMainWindow::ShowMapEffects(const TMapEffects& effects)
{
    if (effects.SelectionEnded)
        StatusPanels[StatusPanel::Selection]->clear();
    if (effects.PickObject)
        objectPanel_->ShowPicked(effects);
    if (effects.ApplySelection)
        ApplySelection();
    // One button serves both kinds of preset; if both offers are set, the pattern caption wins.
    if (effects.OfferPatternPreset || effects.OfferBlockPreset) {
        btnSavePreset->setText(effects.OfferPatternPreset ? QStringLiteral("Save pattern as preset")
                                                          : QStringLiteral("Save block as preset"));
        btnSavePreset->show();
    }
    if (effects.DrawBlockImage)
        DrawBlockImage();
    if (effects.Recount) {
        map_.UpdateStatistics();
        RefreshObjectPanel();
    }
    mapView_->Refresh(effects);
}

void TMainWindow::MapPressed(int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
                             Qt::KeyboardModifiers modifiers)
{
    Guard([&] {
        SetLastShift(buttons, modifiers, false);
        const auto which = ButtonOf(button);
        if (map_.Loaded() && which)
            ShowMapEffects(PressOnMap(state_, map_, tileset_, x, y, *which, PanelChoice()));
    });
}

void TMainWindow::MapReleased(Qt::MouseButton button, Qt::MouseButtons buttons,
                              Qt::KeyboardModifiers modifiers)
{
    Guard([&] {
        // Qt's button state for a release no longer holds the button just let go, so it is added
        // back before the state is recorded.
        SetLastShift(buttons | button, modifiers, false);
        const auto which = ButtonOf(button);
        if (map_.Loaded() && which)
            ShowMapEffects(ReleaseOnMap(state_, map_, *which, PanelChoice()));
    });
}

void TMainWindow::MapDoubleClicked()
{
    Guard([this] {
        if (map_.Loaded())
            ShowMapEffects(DoubleClickOnMap(state_, map_));
    });
}

void TMainWindow::PointerOverCell(int cellX, int cellY, Qt::MouseButtons buttons,
                                  Qt::KeyboardModifiers modifiers, bool viewMoved)
{
    if (viewMoved)
        state_.HoverX = MapWidth; // the content moved: the cell under the pointer is new
    SetLastShift(buttons, modifiers, false);
    // An empty map has to stop here: with a width of 0 the clamp below would get an upper bound of
    // -1, under its lower bound, which std::clamp does not allow.
    if (!map_.Loaded() || map_.Width() == 0 || map_.Height() == 0)
        return;
    const int x = std::clamp(cellX, 0, map_.Width() - 1);
    const int y = std::clamp(cellY, 0, map_.Height() - 1);
    // Moves inside one cell end here, so a drag edits once on reaching a new cell and not for each
    // small movement.
    if (x == state_.HoverX && y == state_.HoverY)
        return;
    state_.ClickLatch = false;
    StatusPanels[StatusPanel::Cursor]->setText(QStringLiteral("x: %1 y: %2").arg(x).arg(y));
    // A message's text as the hint of the view, on the Objects page.
    mapView_->SetHint(state_.IsObjectPage() ? QString::fromStdString(GameTextToUtf8(
                                                  CellHint(map_.Records(), map_.Cell(x, y))))
                                            : QString());

    // The decision must come before the hover cell is updated, because state_ still holds the
    // previous cell at this point. When it answers with a scroll, that cell is kept, so the next
    // move is again measured from it.
    const THoverStep step =
        DecideHover(state_, mapView_->ViewX(), mapView_->ViewY(), x, y, buttons & Qt::RightButton);
    if (step.Scroll) {
        // Keep the grabbed cell under the pointer.
        mapView_->ScrollTo(step.ViewX, step.ViewY);
    } else {
        state_.HoverX = static_cast<std::uint16_t>(x);
        state_.HoverY = static_cast<std::uint16_t>(y);
    }
    // The selection follows the clamped cell, so its end stays on the map even when the pointer is
    // dragged past the edge.
    if (state_.Selecting) {
        state_.SelEndX = static_cast<std::uint16_t>(x);
        state_.SelEndY = static_cast<std::uint16_t>(y);
    }
    mapView_->Refresh({.CursorChanged = true});
    // A move that scrolled the view does not also edit. The drag gets the unclamped cellX and
    // cellY, unlike the hover and the selection, so DragOnMap must expect cells outside the map.
    if (!step.Scroll && (buttons & (Qt::LeftButton | Qt::RightButton)))
        Guard([&] {
            if (map_.Loaded())
                ShowMapEffects(DragOnMap(state_, map_, tileset_, cellX, cellY,
                                         buttons & Qt::LeftButton, buttons & Qt::RightButton,
                                         PanelChoice()));
        });
}

void TMainWindow::PointerLeftMap()
{
    StatusPanels[StatusPanel::Cursor]->clear();
    // Both values lie past the last cell, so the next PointerOverCell differs from them and is not
    // skipped, even if the pointer comes back to the cell it left.
    state_.HoverX = MapWidth;
    state_.HoverY = MapHeight;
    mapView_->Refresh({.CursorChanged = true});
}

void TMainWindow::SelectionSizeShown(int width, int height)
{
    StatusPanels[StatusPanel::Selection]->setText(QStringLiteral("%1 x %2").arg(width).arg(height));
}
