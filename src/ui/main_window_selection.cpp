// What the user paints with: the palette and previews in BlockImage, the preset window, the
// clipboard, the keyboard steps of the choice and the Tileset menu.
#include "editor/cursor_look.h"
#include "editor/selection.h"
#include "editor/zoom.h"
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

// Turns clicks, keys and menu commands into changes of the choice in state_, then redraws the
// views that show it. Picking a tile or a preset stores an index first and then calls
// ApplySelection, which brings the map cursor, the picture in BlockImage and the preset window
// into line. Shifting a pattern, renumbering a block and pasting change the content itself, so
// they skip that path and redraw only chosen views. Copying and pasting share this format name,
// and paste ignores clipboard data without it.
const QString BlockClipboardFormat =
    QStringLiteral("application/x-qt-windows-mime;value=\"ZarboEditorBlock\"");

// Callers must update state_ first, because the cursor, the preview and the preset window are all
// redrawn from it here.
void TMainWindow::ApplySelection()
{
    if (ApplySelectionChoice(state_, map_, tileset_, Usepredefinedtiles1->isChecked()))
        btnSavePreset->hide(); // a preset replaced what was copied from the map
    mapView_->Refresh({.CursorChanged = true, .RenderBlockCursor = true});
    DrawBlockImage();
    if (PresetDialog)
        PresetDialog->ShowPresets(state_.PresetKind(), state_.PresetGroup());
}

void TMainWindow::DrawBlockImage()
{
    // Clearing comes first, so without a loaded map or on a page without tiles the frame is blank
    // instead of keeping the last picture.
    TCanvas(BlockImageBitmap)
        .FillRect(0, 0, BlockImageBitmap.Width(), BlockImageBitmap.Height(),
                  RenderColours::ButtonFace);
    // The palette may be shown at double size; the previews always at the usual one. Either
    // fills its frame at every screen scale.
    const bool palette = state_.IsTileMode();
    BlockImage->SetLogicalScale(palette ? settings_.PaletteZoom : 1);
    BlockImage->SetPixelSize(BlockImageBitmap.Width(), BlockImageBitmap.Height());
    if (map_.Loaded() && state_.IsTilePage()) {
        const std::size_t group = static_cast<std::size_t>(state_.PresetGroup());
        if (state_.IsTileMode() && !Usepredefinedtiles1->isChecked()) {
            DrawTilePalette(BlockImageBitmap, tileset_.Image, state_.CurrentTile);
        } else if (state_.IsTileMode()) {
            DrawPredefinedPalette(BlockImageBitmap, tileset_.Image, tileset_.PredefinedTiles[group],
                                  state_.PredefinedIndex[group]);
        } else if (state_.IsPatternMode()) {
            DrawPatternPreview(BlockImageBitmap, tileset_.Image, map_.Pattern());
        } else {
            // This branch takes whatever mode is left on a tile page and dereferences
            // state_.Block, so a block must exist by then.
            DrawBlockPreview(BlockImageBitmap, renderer_, *state_.Block,
                             LevelScene(map_, &tileset_), BlockDrawOptions(state_));
        }
    }
    BlockImage->update();
}

void TMainWindow::BlockImageMouseDown(QPoint pixel)
{
    // The modes are told apart by the same tests as in DrawBlockImage, so a click is read against
    // the kind of picture drawn there. Keep the two in step.
    if (state_.IsTileMode() && !Usepredefinedtiles1->isChecked()) {
        state_.CurrentTile = static_cast<std::uint8_t>(PaletteTileAt(pixel.x(), pixel.y()));
        ApplySelection();
    } else if (state_.IsTileMode()) {
        state_.PredefinedIndex[static_cast<std::size_t>(state_.PresetGroup())] =
            PredefinedIndexAt(pixel.x(), pixel.y());
        ApplySelection();
    } else if (state_.IsPatternMode() || state_.IsBlockMode()) {
        ShowPresetWindow();
    }
}

void TMainWindow::ShowPresetWindow()
{
    if (!PresetDialog)
        return;
    // Only a hidden window is placed; one already open stays where the user moved it and is just
    // raised.
    if (!PresetDialog->isVisible())
        PlaceOverOwner(*PresetDialog);
    PresetDialog->show();
    PresetDialog->raise();
    PresetDialog->activateWindow(); // its keys (Escape, the preset keys) work at once
    PresetDialog->setFocus();
}

void TMainWindow::PresetPicked(TPresetKind kind, TPresetGroup group, int slot)
{
    // The slot is kept per kind and group, so choosing in one group leaves the choice in the
    // others alone.
    state_.PresetIndex[static_cast<std::size_t>(kind)][static_cast<std::size_t>(group)] = slot;
    ApplySelection();
}

// sendEvent delivers before it returns and does not take ownership, so the event stays the
// caller's, along with the accepted flag the main window leaves on it.
void TMainWindow::PresetWindowKey(QKeyEvent& event)
{
    // The page keys act on the main window as if pressed there.
    QApplication::sendEvent(this, &event);
}

void TMainWindow::btnSavePresetClick()
{
    const int slot = SaveSelectionAsPreset(state_, map_, tileset_);
    // With no free slot the button stays visible, so the copied selection can still be saved
    // later.
    if (slot == -1) {
        dialogs_.Message(this, QStringLiteral("Maximum number of presets was reached."),
                         QStringLiteral("Error"), TMessageIcon::Error, TButtons::Ok);
        return;
    }
    if (PresetDialog)
        PresetDialog->ShowPresets(state_.PresetKind(), state_.PresetGroup());
    btnSavePreset->hide();
}

// --- keyboard operations on the choice --------------------------------------------------------

void TMainWindow::SelectPresetByKey(char key)
{
    // The leading :: is needed: inside the class the member of the same name hides the free
    // function. A false result means there is nothing to redraw.
    if (::SelectPresetByKey(state_, key))
        ApplySelection();
}

void TMainWindow::StepTile(TShiftDirection direction)
{
    if (!state_.IsTileMode())
        return;
    if (Usepredefinedtiles1->isChecked())
        StepPredefinedTile(state_, direction);
    else
        StepCurrentTile(state_, direction);
    ApplySelection();
}

void TMainWindow::ShiftPatternByKey(TShiftDirection direction)
{
    if (!state_.IsPatternMode())
        return;
    // The preset index stays as it is; the preview reads map_.Pattern() afresh and so shows the
    // shifted pattern.
    ShiftCurrentPattern(state_, map_, direction);
    DrawBlockImage();
}

void TMainWindow::MoveBlockCursor(TShiftDirection direction)
{
    if (state_.IsBlockMode())
        mapView_->MoveBlockCursor(direction);
}

void TMainWindow::RenumberBlock(int delta)
{
    // The block is changed in place, so state_.Block must be set, and the cursor image has to be
    // rendered again.
    TMap::RenumberBlockObjects(delta, *state_.Block);
    mapView_->Refresh({.RenderBlockCursor = true});
}

// --- the clipboard ----------------------------------------------------------------------------

void TMainWindow::Copy1Click()
{
    if (!map_.Loaded() || !state_.IsBlockMode())
        return;
    const std::string payload = EncodeBlockPayload(*state_.Block);
    auto* mime = new QMimeData;
    // The size is passed explicitly because the payload may contain zero bytes, at which a plain C
    // string would end.
    mime->setData(BlockClipboardFormat,
                  QByteArray(payload.data(), static_cast<qsizetype>(payload.size())));
    // The clipboard takes ownership of mime, so it must not be deleted here.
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
    // Decoding goes into a fresh block, so a payload that fails halfway cannot damage the current
    // one.
    auto pasted = std::make_unique<TBlock>();
    if (!DecodeBlockPayload(bytes.constData(), static_cast<std::size_t>(bytes.size()), *pasted))
        return; // not a whole block: nothing changes
    if (state_.EditMode != TEditMode::Block)
        EditModeChosen(TEditMode::Block);
    // The block holds a number and the state a flag, hence the test against 0: with AllLayers 1 in
    // the block and false in the state, the two differ and AllLayersChosen(true) is called.
    if (state_.AllLayers != (pasted->AllLayers != 0))
        AllLayersChosen(pasted->AllLayers != 0);
    // A single-layer block brings up the page of its own layer. An all-layers block leaves the
    // page alone unless the object page is showing.
    if (pasted->AllLayers == 0 || state_.IsObjectPage())
        ShowPage(pasted->Layer);
    // The block goes in last, after the mode, layer and page switches, so nothing they do to
    // state_.Block can replace the pasted one. The pointer pasted is empty from here on.
    state_.Block = std::move(pasted);
    mapView_->Refresh({.RenderBlockCursor = true});
    DrawBlockImage();
}

// --- the Tileset menu -------------------------------------------------------------------------

void TMainWindow::Selecttileset1Click()
{
    // A result of 2 leaves the tileset as it was; any other goes on to read the choice from the
    // dialog.
    if (SetDialog->Execute(TSetDialog::TMode::Tileset) == 2)
        return;
    tileset_.SelectTileset(SetDialog->SelectedTileset());
    mapView_->Refresh({.RedrawWhole = true});
}

void TMainWindow::Selectnext1Click()
{
    tileset_.SelectNextTileset();
    mapView_->Refresh({.RedrawWhole = true});
}

void TMainWindow::Loadcustomimage1Click()
{
    const QString path =
        AskFileName(false, QStringLiteral("Load Tileset image"),
                    QStringLiteral("Tileset image (*.bmp)|*.bmp"), QStringLiteral("bmp"));
    // An empty path means no file was chosen, and the current image stays.
    if (path.isEmpty())
        return;
    tileset_.LoadCustomImage(path.toStdString());
    mapView_->Refresh({.RedrawWhole = true});
}
