// The map view: its layout, scrolling, the hover cell, redrawing, the cursor overlays and the
// minimap.
#include "game/archive.h"
#include "gfx/canvas.h"
#include "level/map.h"
#include "render/renderer.h"
#include "ui/image_view.h"
#include "ui/main_window.h"
#include "ui/status_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolTip>

namespace {

constexpr TPixel SelectionColour = RGBPixel(0x80, 0x00, 0x00);
constexpr TPixel StartBrushColour = RGBPixel(0xFF, 0x00, 0x00);
constexpr TPixel MiniMapFrameColour = RGBPixel(0x00, 0xFF, 0x00);

} // namespace

TPixel TMainWindow::LayerColour(int layer) const
{
    switch (layer) {
    case 0:
        return RGBPixel(0xC0, 0x20, 0xC0);
    case 1:
        return RGBPixel(0xFF, 0x00, 0x00);
    default:
        return RGBPixel(0xFF, 0x80, 0x80);
    }
}

// The client height as the window's layout counts it: the status bar included, the menu not.
int TMainWindow::ClientHeight() const
{
    return centralWidget()->height() + statusBar()->height();
}

// Logical units of one 32-pixel cell: 32 on ordinary screens.
int TMainWindow::CellLogicalSize() const
{
    return std::max(1, static_cast<int>(CellPixels * MapCanvas->Scale()));
}

void TMainWindow::UpdateViewLayout()
{
    const int cell = CellLogicalSize();
    const int clientWidth = centralWidget()->width();
    ViewCols = static_cast<std::uint16_t>(
        map_.Loaded() ? std::clamp((clientWidth - 308) / cell, 0, int{map_.Width()}) : 0);
    ViewRows = static_cast<std::uint16_t>(
        map_.Loaded() ? std::clamp((ClientHeight() - 50) / cell, 0, int{map_.Height()}) : 0);

    MapBitmap.SetSize(CellPixels * ViewCols, CellPixels * ViewRows);
    MapCanvas->SetPixelSize(MapBitmap.Width(), MapBitmap.Height());
    // The picture was resized: the next drawing must be a whole one.
    ViewState.ForgetOrigin();
    const int canvasWidth = MapCanvas->width(), canvasHeight = MapCanvas->height();

    const QSignalBlocker blockH(MapScrollH), blockV(MapScrollV);
    MapScrollH->setGeometry(4, canvasHeight + 8, canvasWidth, 17);
    MapScrollH->setVisible(canvasWidth > 0);
    MapScrollH->setMaximum(std::max(0, map_.Width() - ViewCols));
    MapScrollH->setEnabled(map_.Width() > ViewCols);
    MapScrollV->setGeometry(canvasWidth + 8, 4, 17, canvasHeight);
    MapScrollV->setVisible(canvasHeight > 0);
    MapScrollV->setMaximum(std::max(0, map_.Height() - ViewRows));
    MapScrollV->setEnabled(map_.Height() > ViewRows);
    ViewX = static_cast<std::uint16_t>(MapScrollH->value());
    ViewY = static_cast<std::uint16_t>(MapScrollV->value());

    MiniMapOffsetX = static_cast<std::uint16_t>((MapWidth - map_.Width()) / 2);
    MiniMapOffsetY = static_cast<std::uint16_t>((MapHeight - map_.Height()) / 2);
}

void TMainWindow::MapScrollChange()
{
    ViewX = static_cast<std::uint16_t>(MapScrollH->value());
    ViewY = static_cast<std::uint16_t>(MapScrollV->value());
    RedrawMap();
    DrawMiniMapFrame();
    if (IsPointerOverMap()) {
        const QPoint pixel = MapCanvas->ToBitmap(MapCanvas->mapFromGlobal(QCursor::pos()));
        HoverX = MapWidth; // the content moved: the cell under the pointer is new
        TrackHover(pixel, QApplication::mouseButtons(), QApplication::keyboardModifiers());
    }
}

bool TMainWindow::FormMouseWheel(int steps, QPoint globalPos)
{
    const QPoint fromWindow = globalPos - frameGeometry().topLeft();
    if (fromWindow.x() >= MapCanvas->width() + 30)
        return false;
    QScrollBar* bar = fromWindow.y() < MapCanvas->height() - 30 ? MapScrollV : MapScrollH;
    if (steps != 0)
        bar->setValue(bar->value() + 2 * steps);
    return true;
}

void TMainWindow::CenterViewOn(int x, int y)
{
    MapScrollH->setValue(x - ViewCols / 2);
    MapScrollV->setValue(y - ViewRows / 2);
}

void TMainWindow::RedrawMap()
{
    if (!map_.Loaded())
        return;
    renderer_.DrawMapIncremental(MapBitmap, LevelScene(map_, &tileset_),
                                 {ViewX, ViewY, ViewCols, ViewRows}, DisplayToggles(), ViewState);
    UpdateCursor();
    MapCanvas->update();
    ScheduleLevelCheck();
}

void TMainWindow::RedrawMiniMap()
{
    if (!map_.Loaded())
        return;
    renderer_.DrawMiniMap(MiniMapBitmap, map_.Cells(), map_.Width(), map_.Height(), &ViewState);
    DrawMiniMapFrame();
}

void TMainWindow::DrawMiniMapFrame()
{
    // The picture stays as drawn; the frame goes on a copy of it.
    MiniMapShown = MiniMapBitmap;
    if (map_.Loaded())
        TCanvas(MiniMapShown)
            .FrameRect(MiniMapOffsetX + ViewX, MiniMapOffsetY + ViewY,
                       MiniMapOffsetX + ViewX + ViewCols, MiniMapOffsetY + ViewY + ViewRows,
                       MiniMapFrameColour);
    MiniMap->SetBitmap(&MiniMapShown);
}

void TMainWindow::MiniMapMouseDown(QPoint pixel, Qt::MouseButtons)
{
    if (!map_.Loaded())
        return;
    if (pixel.x() < MiniMapOffsetX || pixel.x() > MapWidth - MiniMapOffsetX ||
        pixel.y() < MiniMapOffsetY || pixel.y() > MapHeight - MiniMapOffsetY)
        return;
    MapScrollH->setValue(pixel.x() - MiniMapOffsetX - ViewCols / 2);
    MapScrollV->setValue(pixel.y() - MiniMapOffsetY - ViewRows / 2);
}

bool TMainWindow::IsPointerOverMap() const
{
    if (Selecting)
        return true;
    if (!MapCanvas->isVisible() || MapCanvas->width() == 0)
        return false;
    return MapCanvas->rect().contains(MapCanvas->mapFromGlobal(QCursor::pos()));
}

void TMainWindow::TrackHover(QPoint pixel, Qt::MouseButtons buttons,
                             Qt::KeyboardModifiers modifiers)
{
    SetLastShift(buttons, modifiers, false);
    if (!map_.Loaded() || map_.Width() == 0 || map_.Height() == 0)
        return;
    const int column =
        pixel.x() >= 0 ? pixel.x() / CellPixels : -((-pixel.x() + CellPixels - 1) / CellPixels);
    const int row =
        pixel.y() >= 0 ? pixel.y() / CellPixels : -((-pixel.y() + CellPixels - 1) / CellPixels);
    const int x = std::clamp(ViewX + column, 0, map_.Width() - 1);
    const int y = std::clamp(ViewY + row, 0, map_.Height() - 1);
    if (x == HoverX && y == HoverY)
        return;
    ClickLatch = false;
    StatusPanels[StatusPanel::Cursor]->setText(QStringLiteral("x: %1 y: %2").arg(x).arg(y));

    // A message's text as the hint of the view, on the Objects page.
    const TMapCell& cell = map_.Cell(x, y);
    QString hint;
    if (IsObjectPage() && cell.FunctionCode == MessageCode &&
        cell.Link < map_.Records().Messages.size()) {
        for (const auto& line : map_.Records().Messages[cell.Link].Text) {
            const QString text = QString::fromLatin1(
                line.data(), static_cast<qsizetype>(strnlen(line.data(), line.size())));
            if (!text.isEmpty())
                hint += text + QStringLiteral("\r\n");
        }
    }
    QToolTip::hideText();
    MapCanvas->setToolTip(hint.trimmed());

    const THoverStep step = DecideHover(*this, x, y, buttons & Qt::RightButton);
    if (step.Scroll) {
        // Keep the grabbed cell under the pointer.
        MapScrollH->setValue(step.ViewX);
        MapScrollV->setValue(step.ViewY);
    } else {
        HoverX = static_cast<std::uint16_t>(x);
        HoverY = static_cast<std::uint16_t>(y);
    }
    CursorImage->move(MapCanvas->pos() + QPoint(column, row) * CellLogicalSize());
    ClipBlockCursor();
    if (Selecting) {
        SelEndX = static_cast<std::uint16_t>(x);
        SelEndY = static_cast<std::uint16_t>(y);
    }
    UpdateCursor();
    if (!step.Scroll && (buttons & (Qt::LeftButton | Qt::RightButton)))
        Guard([&] { MapCanvasDrag(pixel, buttons); });
}

void TMainWindow::ImageMouseLeave()
{
    if (IsPointerOverMap())
        return;
    StatusPanels[StatusPanel::Cursor]->clear();
    HoverX = MapWidth;
    HoverY = MapHeight;
    UpdateCursor();
}

void TMainWindow::UpdateCursor()
{
    if (!map_.Loaded())
        return;
    const bool overMap = IsPointerOverMap() && HoverX < map_.Width() && HoverY < map_.Height();
    if (!overMap) {
        renderer_.RestoreCursorBackground(MapBitmap, ViewState);
        CursorImage->hide();
        MapCanvas->update();
        return;
    }
    if (settings_.DrawObjectBrush && IsObjectPage() && !StartsSelection()) {
        TPixel colour = MarkerColours[ckItem];
        std::string label;
        std::uint16_t size = 1;
        switch (ObjectMode) {
        case ObjectModes::Monster:
            colour = MarkerColours[ckMonster];
            break;
        case ObjectModes::MonsterTrigger:
            colour = MarkerColours[ckMonsterTrigger];
            break;
        case ObjectModes::TeleportStart:
            colour = MarkerColours[ckTeleport];
            label = "Start";
            break;
        case ObjectModes::TeleportTarget:
            colour = MarkerColours[ckTeleport];
            label = "Targ";
            break;
        case ObjectModes::SwitchDown:
            colour = MarkerColours[ckSwitch];
            break;
        case ObjectModes::SwitchUp:
            colour = MarkerColours[ckSwitch];
            label = "Up";
            break;
        case ObjectModes::InsertWallTrigger:
            colour = MarkerColours[ckInsertWall];
            break;
        case ObjectModes::RemoveWallTrigger:
            colour = MarkerColours[ckRemoveWall];
            break;
        case ObjectModes::StartPosition:
            colour = StartBrushColour;
            size = 2;
            break;
        default:
            break;
        }
        renderer_.DrawCursor(MapBitmap, {ViewX, ViewY, ViewCols, ViewRows}, HoverX, HoverY, size,
                             size, true, colour, label, ViewState);
    } else if (Selecting) {
        const int x0 = std::min(SelStartX, SelEndX), x1 = std::max(SelStartX, SelEndX);
        const int y0 = std::min(SelStartY, SelEndY), y1 = std::max(SelStartY, SelEndY);
        TPixel colour = SelectionColour;
        if (IsObjectPage() && ObjectMode == ObjectModes::SwitchTargetArea)
            colour = MarkerColours[ckSwitch];
        else if (IsObjectPage() && ObjectMode == ObjectModes::InsertWallTargetArea)
            colour = MarkerColours[ckInsertWall];
        else if (IsObjectPage() && ObjectMode == ObjectModes::RemoveWallTargetArea)
            colour = MarkerColours[ckRemoveWall];
        else if (IsTileMode() || (IsPatternMode() && !(LastShift & ShiftBits::Shift)) ||
                 (IsBlockMode() && !AllLayers))
            colour = LayerColour(CurrentLayer);
        renderer_.DrawCursor(MapBitmap, {ViewX, ViewY, ViewCols, ViewRows}, x0, y0, x1 - x0 + 1,
                             y1 - y0 + 1, false, colour, "", ViewState);
        StatusPanels[StatusPanel::Selection]->setText(
            QStringLiteral("%1 x %2").arg(x1 - x0 + 1).arg(y1 - y0 + 1));
    } else if (settings_.DrawPaintBrush && IsPainting()) {
        renderer_.DrawCursor(MapBitmap, {ViewX, ViewY, ViewCols, ViewRows}, HoverX, HoverY,
                             tbBrushWidth->value(), tbBrushHeight->value(), true,
                             LayerColour(CurrentLayer), "", ViewState);
    } else {
        renderer_.RestoreCursorBackground(MapBitmap, ViewState);
    }
    CursorImage->setVisible(IsBlockMode() && Block->Width > 0 && Block->Height > 0 && !Selecting);
    MapCanvas->update();
}

TDrawOptions TMainWindow::BlockDrawOptions() const
{
    // The current layer, or every layer and the objects in all-layers mode; no overlays.
    const bool all = AllLayers;
    return {CurrentLayer == 0 || all,
            CurrentLayer == 1 || all,
            CurrentLayer == 2 || all,
            all,
            false,
            false};
}

void TMainWindow::RenderBlockCursor()
{
    if (!IsBlockMode())
        return;
    const int w = Block->Width, h = Block->Height;
    CursorBitmap = TBitmap32(CellPixels * w + 1, CellPixels * h + 1, RenderColours::EmptyCell);
    const bool all = AllLayers;
    renderer_.DrawMap(CursorBitmap, {Block->Cells, nullptr, &tileset_.Image}, {0, 0, w, h},
                      BlockDrawOptions());
    TCanvas(CursorBitmap)
        .FrameRect(0, 0, CellPixels * w + 1, CellPixels * h + 1,
                   all ? SelectionColour : LayerColour(CurrentLayer));
    CursorImage->SetBitmap(&CursorBitmap);
    ClipBlockCursor();
    UpdateCursor();
}

void TMainWindow::ClipBlockCursor()
{
    const int cell = CellLogicalSize();
    const int c = (CursorImage->x() - MapCanvas->x()) / cell;
    const int r = (CursorImage->y() - MapCanvas->y()) / cell;
    const int w = Block->Width, h = Block->Height;
    const int width = c + w > ViewCols ? CellPixels * (ViewCols - c) : CellPixels * w + 1;
    const int height = r + h > ViewRows ? CellPixels * (ViewRows - r) : CellPixels * h + 1;
    CursorImage->SetPixelSize(std::max(0, width), std::max(0, height));
}
