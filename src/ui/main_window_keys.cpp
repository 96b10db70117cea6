// The keyboard: every key the main window sees first (key preview) is named, decided by the
// editor's key table, and carried out here.
#include "editor/keyboard.h"
#include "ui/main_window.h"
#include "ui/window_part.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

// Turns a Qt event into the editor's own key name, so that DecideKey needs nothing of Qt. The
// keypad is tested first: its digits have the same key codes as the main row and differ only in a
// modifier. A key that is not recognised comes back with just Shift and Ctrl filled in.
TKeyPress NameKey(const QKeyEvent& event)
{
    TKeyPress press;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    press.Shift = modifiers & Qt::ShiftModifier;
    press.Ctrl = modifiers & Qt::ControlModifier;
    const int key = event.key();
    const bool keypad = modifiers & Qt::KeypadModifier;
    // Keypad 7 becomes NumDigit with Number 7. A 7 in the main row fails this test and reaches
    // PresetCharacter below.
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
    case Qt::Key_Escape:
        press.Name = TKeyName::Escape;
        return press;
    case Qt::Key_PageUp:
        press.Name = TKeyName::PageUp;
        return press;
    case Qt::Key_PageDown:
        press.Name = TKeyName::PageDown;
        return press;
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
        // The codes of the function keys follow one another, so F3 gives 3.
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

// Returns true when the key has been used up. The first part to take it ends the search, and the
// editor's key table is then not asked.
bool TMainWindow::FormKeyDown(QKeyEvent& event)
{
    // Done before the parts are asked, so the state of Shift is noted even for a key that one of
    // them takes.
    SetLastShift({}, event.modifiers(), false);
    // A part's keys first: while comparing, N steps through the changes and Escape ends it.
    for (TWindowPart* part : Parts())
        if (part->KeyPressed(event))
            return true;
    // The decision is a list of steps, carried out afterwards in their order. Whether the preset
    // button is visible is part of the input, so hiding or showing that button affects the keys.
    const TKeyDecision decision =
        DecideKey(state_, NameKey(event), objectPanel_->Page(), btnSavePreset->isVisible());
    for (const TKeyStep& step : decision.Steps)
        RunKeyStep(step);
    return decision.Consumed;
}

void TMainWindow::RunKeyStep(const TKeyStep& step)
{
    switch (step.Command) {
    case TKeyCommand::PresetWindow:
        ShowPresetWindow();
        break;
    case TKeyCommand::Mode:
        EditModeChosen(step.Mode());
        break;
    case TKeyCommand::Renumber:
        RenumberBlock(step.Number());
        break;
    case TKeyCommand::Scroll:
        mapView_->ScrollBy(step.Direction());
        break;
    case TKeyCommand::ShowPage:
        ShowPage(step.Number());
        break;
    case TKeyCommand::BrushSize:
        BrushSizeChosen(step.Number(), step.Number());
        // One number serves for both sides, so 3 gives a brush of 3 by 3.
        break;
    case TKeyCommand::ToggleAllLayers:
        AllLayersChosen(!state_.AllLayers);
        break;
    case TKeyCommand::SavePreset:
        btnSavePresetClick();
        break;
    case TKeyCommand::ToggleDisplay: {
        const TDrawOptions& display = mapView_->Display();
        // Indexed by the value of TDisplayToggle, so the order here must be that of the enum, as
        // in BuildDisplayToggles.
        const bool shown[] = {display.Background, display.Foreground, display.Hidden,
                              display.Objects,    display.Markers,    display.Grid};
        SetDisplayToggle(step.Toggle(), !shown[static_cast<int>(step.Toggle())]);
        break;
    }
    case TKeyCommand::ForegroundAndHidden: {
        // Both follow the foreground: shown together or hidden together.
        const bool on = !mapView_->Display().Foreground;
        SetDisplayToggle(TDisplayToggle::Hidden, on);
        SetDisplayToggle(TDisplayToggle::Foreground, on);
        break;
    }
    case TKeyCommand::SelectPreset:
        SelectPresetByKey(step.Character());
        break;
    case TKeyCommand::Step:
        // The same keys step the tile, shift the pattern or move the block cursor, by the current
        // mode. In other modes the step does nothing.
        if (state_.IsTileMode())
            StepTile(step.Direction());
        else if (state_.IsPatternMode())
            ShiftPatternByKey(step.Direction());
        else if (state_.IsBlockMode())
            MoveBlockCursor(step.Direction());
        break;
    case TKeyCommand::SelectMonsterType:
        objectPanel_->SelectMonsterTypeEntry(step.Number());
        break;
    case TKeyCommand::CancelSelection:
        ShowMapEffects(CancelSelection(state_));
        break;
    case TKeyCommand::StepObjectPage:
        objectPanel_->StepPage(step.Number());
        break;
    }
}

// On a tile page it moves to the page that TabPage works out from the state; elsewhere the object
// panel handles it.
void TMainWindow::CMDialogKey()
{
    if (state_.IsTilePage())
        ShowPage(TabPage(state_));
    else
        objectPanel_->ChoosePartnerMode();
}
