// What the user paints with: the palette and previews in BlockImage, the preset window, the
// clipboard, the keyboard steps of the choice and the Tileset menu.
#include "editor/selection.h"
#include "gfx/canvas.h"
#include "level/block_payload.h"
#include "level/map.h"
#include "render/block_image.h"
#include "ui/block_preset_dialog.h"
#include "ui/dialogs.h"
#include "ui/image_view.h"
#include "ui/main_window.h"
#include "ui/set_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

const QString BlockClipboardFormat =
    QStringLiteral("application/x-qt-windows-mime;value=\"ZarboEditorBlock\"");

void TMainWindow::ApplySelection()
{
    if (ApplySelectionChoice(*this, map_, tileset_, Usepredefinedtiles1->isChecked()))
        btnSavePreset->hide(); // a preset replaced what was copied from the map
    RenderBlockCursor();
    DrawBlockImage();
    UpdateCursor();
    if (PresetDialog)
        PresetDialog->ShowPresets(PresetKind, PresetGroup);
}

void TMainWindow::DrawBlockImage()
{
    TCanvas(BlockImageBitmap)
        .FillRect(0, 0, BlockImageBitmap.Width(), BlockImageBitmap.Height(),
                  RenderColours::ButtonFace);
    if (map_.Loaded() && IsTilePage()) {
        const std::size_t group = static_cast<std::size_t>(PresetGroup);
        if (IsTileMode() && !Usepredefinedtiles1->isChecked()) {
            DrawTilePalette(BlockImageBitmap, tileset_.Image, CurrentTile);
        } else if (IsTileMode()) {
            DrawPredefinedPalette(BlockImageBitmap, tileset_.Image, tileset_.PredefinedTiles[group],
                                  PredefinedIndex[group]);
        } else if (IsPatternMode()) {
            DrawPatternPreview(BlockImageBitmap, tileset_.Image, map_.Pattern());
        } else {
            DrawBlockPreview(BlockImageBitmap, renderer_, *Block, LevelScene(map_, &tileset_),
                             BlockDrawOptions());
        }
    }
    BlockImage->update();
}

void TMainWindow::BlockImageMouseDown(QPoint pixel)
{
    if (IsTileMode() && !Usepredefinedtiles1->isChecked()) {
        CurrentTile = static_cast<std::uint8_t>(PaletteTileAt(pixel.x(), pixel.y()));
        ApplySelection();
    } else if (IsTileMode()) {
        PredefinedIndex[static_cast<std::size_t>(PresetGroup)] =
            PredefinedIndexAt(pixel.x(), pixel.y());
        ApplySelection();
    } else if (IsPatternMode() || IsBlockMode()) {
        ShowPresetWindow();
    }
}

void TMainWindow::ShowPresetWindow()
{
    if (!PresetDialog)
        return;
    PresetDialog->show();
    PresetDialog->raise();
}

void TMainWindow::PresetPicked(TPresetKind kind, TPresetGroup group, int slot)
{
    PresetIndex[static_cast<std::size_t>(kind)][static_cast<std::size_t>(group)] = slot;
    ApplySelection();
}

void TMainWindow::PresetWindowKey(QKeyEvent& event)
{
    // The page keys act on the main window as if pressed there.
    QApplication::sendEvent(this, &event);
}

void TMainWindow::btnSavePresetClick()
{
    const int slot = SaveSelectionAsPreset(*this, map_, tileset_);
    if (slot == -1) {
        dialogs_.Message(this, QStringLiteral("Maximum number of presets was reached."),
                         QStringLiteral("Error"), TMessageIcon::Error, TButtons::Ok);
        return;
    }
    if (PresetDialog)
        PresetDialog->ShowPresets(PresetKind, PresetGroup);
    btnSavePreset->hide();
}

// --- keyboard operations on the choice --------------------------------------------------------

void TMainWindow::SelectPresetByKey(char key)
{
    if (::SelectPresetByKey(*this, key))
        ApplySelection();
}

void TMainWindow::StepTile(TShiftDirection direction)
{
    if (!IsTileMode())
        return;
    if (Usepredefinedtiles1->isChecked())
        StepPredefinedTile(*this, direction);
    else
        StepCurrentTile(*this, direction);
    ApplySelection();
}

void TMainWindow::ShiftPatternByKey(TShiftDirection direction)
{
    if (!IsPatternMode())
        return;
    ShiftCurrentPattern(*this, map_, direction);
    DrawBlockImage();
}

void TMainWindow::MoveBlockCursor(TShiftDirection direction)
{
    if (!IsBlockMode())
        return;
    const int step = CellLogicalSize();
    const QPoint moves[] = {{-step, 0}, {0, -step}, {step, 0}, {0, step}};
    CursorImage->move(CursorImage->pos() + moves[static_cast<int>(direction)]);
    ClipBlockCursor();
}

void TMainWindow::RenumberBlock(int delta)
{
    TMap::RenumberBlockObjects(delta, *Block);
    RenderBlockCursor();
}

// --- the clipboard ----------------------------------------------------------------------------

void TMainWindow::Copy1Click()
{
    if (!map_.Loaded() || !IsBlockMode())
        return;
    const std::string payload = EncodeBlockPayload(*Block);
    auto* mime = new QMimeData;
    mime->setData(BlockClipboardFormat,
                  QByteArray(payload.data(), static_cast<qsizetype>(payload.size())));
    QGuiApplication::clipboard()->setMimeData(mime);
}

void TMainWindow::Paste1Click()
{
    if (!map_.Loaded())
        return;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasFormat(BlockClipboardFormat))
        return;
    const QByteArray bytes = mime->data(BlockClipboardFormat);
    auto pasted = std::make_unique<TBlock>();
    if (!DecodeBlockPayload(bytes.constData(), static_cast<std::size_t>(bytes.size()), *pasted))
        return; // not a whole block: nothing changes
    if (!rbBlockMode->isChecked()) {
        rbBlockMode->setChecked(true);
        EditingModeChange();
    }
    if (cbAllLayers->isChecked() != (pasted->AllLayers != 0)) {
        cbAllLayers->setChecked(pasted->AllLayers != 0);
        EditingModeChange();
    }
    if (pasted->AllLayers == 0 || IsObjectPage()) {
        if (LayerPages->currentIndex() != pasted->Layer)
            LayerPages->setCurrentIndex(pasted->Layer); // runs the page change
        else
            LayerPagesChange();
    }
    Block = std::move(pasted);
    RenderBlockCursor();
    DrawBlockImage();
}

// --- the Tileset menu -------------------------------------------------------------------------

void TMainWindow::Selecttileset1Click()
{
    if (SetDialog->Execute(TSetDialog::smTileset) == 2)
        return;
    tileset_.SelectTileset(SetDialog->SelectedTileset());
    RedrawMiniMap();
    RedrawMap();
}

void TMainWindow::Selectnext1Click()
{
    tileset_.SelectNextTileset();
    RedrawMiniMap();
    RedrawMap();
}

void TMainWindow::Loadcustomimage1Click()
{
    const QString path =
        dialogs_.OpenFileName(this, QStringLiteral("Load Tileset image"),
                              QStringLiteral("Tileset image (*.bmp)|*.bmp"), QStringLiteral("bmp"));
    if (path.isEmpty())
        return;
    tileset_.LoadCustomImage(path.toStdString());
    RedrawMap();
}

void TMainWindow::Usepredefinedtiles1Click()
{
    ApplySelection();
}
