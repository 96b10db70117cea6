// The mouse on the map: presses, drags, releases and double-clicks become edits of the level
// through the editor's decisions; this file reads the controls and shows the results.
#include "editor/mouse_editing.h"
#include "level/map.h"
#include "ui/image_view.h"
#include "ui/main_window.h"
#include "ui/status_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

namespace {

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

// A view pixel's cell, not clamped: a drag may reach past the view's edges.
int CellOf(int pixel)
{
    return pixel >= 0 ? pixel / CellPixels : -((-pixel + CellPixels - 1) / CellPixels);
}

} // namespace

TPanelChoice TMainWindow::PanelChoice() const
{
    TPanelChoice choice;
    choice.BrushWidth = tbBrushWidth->value();
    choice.BrushHeight = tbBrushHeight->value();
    const int cell = CellLogicalSize();
    choice.BlockX = (CursorImage->x() - MapCanvas->x()) / cell + ViewX;
    choice.BlockY = (CursorImage->y() - MapCanvas->y()) / cell + ViewY;
    choice.UsePredefinedTiles = Usepredefinedtiles1->isChecked();
    choice.MonsterType = SelectedMonsterType();
    choice.MonsterTrigger = lstMonsterTriggerList->currentRow();
    choice.Teleport = lstTeleportList->currentRow();
    choice.SwitchGroup = lstSwitchGroupList->currentRow();
    choice.SwitchType = std::max(cbxSwitchType->currentIndex(), 0);
    choice.InsertTrigger = InsertWall.List->currentRow();
    choice.InsertKey = std::max(InsertWall.KeyType->currentIndex(), 0);
    choice.RemoveTrigger = RemoveWall.List->currentRow();
    choice.RemoveKey = std::max(RemoveWall.KeyType->currentIndex(), 0);
    choice.Message = lstMessageList->currentRow();
    return choice;
}

void TMainWindow::ShowMapEffects(const TMapEffects& effects)
{
    if (effects.SelectionEnded)
        StatusPanels[StatusPanel::Selection]->clear();
    if (effects.PickObject)
        ShowPickedObject(effects);
    if (effects.ApplySelection)
        ApplySelection();
    if (effects.OfferPatternPreset || effects.OfferBlockPreset) {
        btnSavePreset->setText(effects.OfferPatternPreset ? QStringLiteral("Save pattern as preset")
                                                          : QStringLiteral("Save block as preset"));
        btnSavePreset->show();
    }
    if (effects.RenderBlockCursor)
        RenderBlockCursor();
    if (effects.DrawBlockImage)
        DrawBlockImage();
    if (effects.Recount) {
        map_.UpdateStatistics();
        RefreshObjectPanel();
    }
    if (effects.MapChanged) {
        RedrawMiniMap();
        RedrawMap();
    } else if (effects.CursorChanged) {
        UpdateCursor();
    }
}

void TMainWindow::MapCanvasMouseDown(QPoint pixel, Qt::MouseButton button, Qt::MouseButtons buttons,
                                     Qt::KeyboardModifiers modifiers)
{
    SetLastShift(buttons, modifiers, false);
    const auto which = ButtonOf(button);
    if (!map_.Loaded() || !which)
        return;
    ShowMapEffects(PressOnMap(*this, map_, tileset_, CellOf(pixel.x()) + ViewX,
                              CellOf(pixel.y()) + ViewY, *which, PanelChoice()));
}

void TMainWindow::MapCanvasMouseUp(Qt::MouseButton button, Qt::MouseButtons buttons,
                                   Qt::KeyboardModifiers modifiers)
{
    SetLastShift(buttons | button, modifiers, false);
    const auto which = ButtonOf(button);
    if (!map_.Loaded() || !which)
        return;
    ShowMapEffects(ReleaseOnMap(*this, map_, *which, PanelChoice()));
}

void TMainWindow::MapCanvasDblClick()
{
    if (map_.Loaded())
        ShowMapEffects(DoubleClickOnMap(*this, map_));
}

void TMainWindow::MapCanvasDrag(QPoint pixel, Qt::MouseButtons buttons)
{
    if (!map_.Loaded())
        return;
    ShowMapEffects(DragOnMap(*this, map_, tileset_, CellOf(pixel.x()) + ViewX,
                             CellOf(pixel.y()) + ViewY, buttons & Qt::LeftButton,
                             buttons & Qt::RightButton, PanelChoice()));
}

// The middle button on the Objects page shows the object under it in the panel, so the next
// placement continues with it.
void TMainWindow::ShowPickedObject(const TMapEffects& effects)
{
    const auto [kind, index] = effects.Picked;
    auto showPage = [this](int page) { ShowInObjectPanel(page, nullptr, -1); };
    auto select = [this](QListWidget* list, int row) { ShowInObjectPanel(-1, list, row); };
    switch (kind) {
    case ckItem:
        if (index == MessageCode) {
            showPage(5);
            select(lstMessageList, effects.PickedLink);
        } else {
            for (std::size_t item = 0; item < ItemInfo.size(); ++item)
                if (ItemInfo[item].Code == index)
                    sbObjectClick(ItemButtons[item]);
        }
        break;
    case ckTeleport:
        showPage(1);
        select(lstTeleportList, index);
        sbObjectClick(effects.PickedLink == 0 ? sbTeleportStart : sbTeleportTarget);
        break;
    case ckSwitch:
        showPage(2);
        select(lstSwitchGroupList, index);
        sbObjectClick(effects.PickedSwitchDown ? sbSwitchDown : sbSwitchUp);
        break;
    case ckInsertWall:
        showPage(3);
        select(InsertWall.List, index);
        break;
    case ckRemoveWall:
        showPage(4);
        select(RemoveWall.List, index);
        break;
    case ckMonster: {
        showPage(0);
        select(lstMonsterTriggerList, effects.PickedLink);
        const auto found = std::find(monsterTypeNumbers_.begin(), monsterTypeNumbers_.end(), index);
        if (found != monsterTypeNumbers_.end())
            select(lstMonsterTypeList, static_cast<int>(found - monsterTypeNumbers_.begin()));
        break;
    }
    case ckMonsterTrigger:
        showPage(0);
        select(lstMonsterTriggerList, index);
        sbObjectClick(sbMonsterTrigger);
        break;
    case ckNone:
        break;
    }
}
