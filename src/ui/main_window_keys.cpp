// The keyboard: every key the main window sees first (key preview) is named, decided by the
// editor's key table, and carried out here.
#include "editor/keyboard.h"
#include "ui/main_window.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

namespace {

TKeyPress NameKey(const QKeyEvent& event)
{
    TKeyPress press;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    press.Shift = modifiers & Qt::ShiftModifier;
    press.Ctrl = modifiers & Qt::ControlModifier;
    const int key = event.key();
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9) {
        press.Name = TKeyName::NumDigit;
        press.Number = key - Qt::Key_0;
        return press;
    }
    if (keypad && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
        press.Name = key == Qt::Key_Plus ? TKeyName::NumPlus : TKeyName::NumMinus;
        return press;
    }
    switch (key) {
    case Qt::Key_Space:
        press.Name = TKeyName::Space;
        return press;
    case Qt::Key_Left:
        press.Name = TKeyName::Left;
        return press;
    case Qt::Key_Up:
        press.Name = TKeyName::Up;
        return press;
    case Qt::Key_Right:
        press.Name = TKeyName::Right;
        return press;
    case Qt::Key_Down:
        press.Name = TKeyName::Down;
        return press;
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
        press.Name = TKeyName::Function;
        press.Number = key - Qt::Key_F1 + 1;
        return press;
    default:
        break;
    }
    // Digits, letters and the four punctuation keys, by the key and not the character it
    // types (the preset window's rule).
    const char character = TBlockPresetDialog::PresetCharacter(event);
    if (character != '\0') {
        press.Name = TKeyName::Character;
        press.Character = character;
    }
    return press;
}

} // namespace

bool TMainWindow::FormKeyDown(QKeyEvent& event)
{
    SetLastShift({}, event.modifiers(), false);
    const TKeyDecision decision = DecideKey(*this, NameKey(event), ObjectTypePages->currentIndex(),
                                            btnSavePreset->isVisible());
    for (const TKeyStep& step : decision.Steps)
        RunKeyStep(step);
    return decision.Consumed;
}

void TMainWindow::RunKeyStep(const TKeyStep& step)
{
    const int value = step.Value;
    switch (step.Command) {
    case TKeyCommand::PresetWindow:
        ShowPresetWindow();
        break;
    case TKeyCommand::Mode: {
        QRadioButton* buttons[] = {rbTileMode, rbPatternMode, rbBlockMode};
        buttons[value]->setChecked(true);
        EditingModeChange();
        break;
    }
    case TKeyCommand::Renumber:
        RenumberBlock(value);
        break;
    case TKeyCommand::Scroll: {
        QScrollBar* bar = value % 2 == 0 ? MapScrollH : MapScrollV;
        bar->setValue(bar->value() + (value < 2 ? -1 : 1));
        break;
    }
    case TKeyCommand::ShowPage:
        if (LayerPages->currentIndex() != value)
            LayerPages->setCurrentIndex(value); // runs the page change
        else
            LayerPagesChange();
        break;
    case TKeyCommand::BrushSize:
        tbBrushWidth->setValue(value);
        tbBrushHeight->setValue(value);
        UpdateCursor();
        break;
    case TKeyCommand::ToggleAllLayers:
        cbAllLayers->click(); // its click runs the mode change
        break;
    case TKeyCommand::SavePreset:
        btnSavePresetClick();
        break;
    case TKeyCommand::ToggleDisplay: {
        QToolButton* toggle = value == 'B'   ? sbBackgroundLayer
                              : value == 'F' ? sbForegroundLayer
                              : value == 'G' ? sbShowGrid
                              : value == 'H' ? sbHiddenLayer
                              : value == 'J' ? sbObjectLayer
                                             : sbShowMarkers;
        toggle->toggle();
        RenderSettingChange();
        break;
    }
    case TKeyCommand::ForegroundAndHidden:
        sbHiddenLayer->setChecked(!sbForegroundLayer->isChecked());
        sbForegroundLayer->toggle();
        RenderSettingChange();
        break;
    case TKeyCommand::SelectPreset:
        SelectPresetByKey(static_cast<char>(value));
        break;
    case TKeyCommand::Step: {
        const auto direction = static_cast<TShiftDirection>(value);
        if (IsTileMode())
            StepTile(direction);
        else if (IsPatternMode())
            ShiftPatternByKey(direction);
        else if (IsBlockMode())
            MoveBlockCursor(direction);
        break;
    }
    case TKeyCommand::SelectMonsterType:
        if (value < lstMonsterTypeList->count())
            lstMonsterTypeList->setCurrentRow(value);
        break;
    }
}

void TMainWindow::CMDialogKey()
{
    if (IsTilePage()) {
        const int page = TabPage(*this);
        if (LayerPages->currentIndex() != page)
            LayerPages->setCurrentIndex(page);
        else
            LayerPagesChange();
        return;
    }
    const int partner = TabObjectMode(ObjectMode);
    if (partner == ObjectMode)
        return;
    for (QToolButton* button : ObjectButtons)
        if (button->property("tag").toInt() == partner && button != ItemButtons[0]) {
            sbObjectClick(button);
            return;
        }
}
