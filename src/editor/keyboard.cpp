/*
 * Translates key presses into lists of commands without carrying them out, and works out what the
 * Tab key switches to. A press runs through a fixed series of tests in which the special keys come
 * first, then Shift, then Ctrl, then plain keys, and many branches return early, so their order
 * decides which meaning wins. The editing state is only read. A decision may hold several steps,
 * whose order matters, or none, and separately says whether the key was consumed.
 */
#include "editor/keyboard.h"

#include <optional>

namespace {

// The number-pad keys with arrows on them.
std::optional<TShiftDirection> DirectionOfNumber(int number)
{
    switch (number) {
    case 4:
        return TShiftDirection::Left;
    case 8:
        return TShiftDirection::Up;
    case 6:
        return TShiftDirection::Right;
    case 2:
        return TShiftDirection::Down;
    default:
        return std::nullopt;
    }
}

// The number-pad key of an arrow's direction.
int NumberOfDirection(TShiftDirection direction)
{
    switch (direction) {
    case TShiftDirection::Left:
        return 4;
    case TShiftDirection::Up:
        return 8;
    case TShiftDirection::Right:
        return 6;
    case TShiftDirection::Down:
        // Leaves the switch for the return below it, which gives the function a result on every
        // path.
        break;
    }
    return 2;
}

std::optional<TShiftDirection> DirectionOfArrow(TKeyName name)
{
    switch (name) {
    case TKeyName::Left:
        return TShiftDirection::Left;
    case TKeyName::Up:
        return TShiftDirection::Up;
    case TKeyName::Right:
        return TShiftDirection::Right;
    case TKeyName::Down:
        return TShiftDirection::Down;
    default:
        return std::nullopt;
    }
}

// Matches upper-case letters only. A is absent because DecideKey gives it a command of its own.
std::optional<TDisplayToggle> ToggleOfLetter(char letter)
{
    switch (letter) {
    case 'B':
        return TDisplayToggle::Background;
    case 'F':
        return TDisplayToggle::Foreground;
    case 'G':
        return TDisplayToggle::Grid;
    case 'H':
        return TDisplayToggle::Hidden;
    case 'J':
        return TDisplayToggle::Objects;
    case 'M':
        return TDisplayToggle::Markers;
    default:
        return std::nullopt;
    }
}

} // namespace

TKeyDecision DecideKey(const TEditingState& state, TKeyPress key, TObjectPage objectPage,
                       bool savePresetShown)
{
    TKeyDecision decision;
    auto add = [&](TKeyCommand command, TKeyValue value = {}) {
        decision.Steps.push_back({command, value});
    };

    // Escape counts only while a rectangle is being drawn; otherwise it passes all the tests below
    // and gives an empty, unconsumed decision.
    if (key.Name == TKeyName::Escape && state.Selecting) {
        add(TKeyCommand::CancelSelection);
        decision.Consumed = true;
        return decision;
    }
    if ((key.Name == TKeyName::PageUp || key.Name == TKeyName::PageDown) && key.Ctrl &&
        state.IsObjectPage()) {
        // The usual keys of tabs: they reach the object pages from the keyboard.
        add(TKeyCommand::StepObjectPage, key.Name == TKeyName::PageDown ? 1 : -1);
        decision.Consumed = true;
        return decision;
    }
    // The mode steps come before the window step, since the kind of preset follows from the mode.
    // In tile mode, plain Space switches to block mode and then opens the window; Shift + Space
    // goes to pattern mode instead. In block or pattern mode, plain Space only opens the window.
    // With Shift and Ctrl together both mode steps are added, and block, the later one, stands.
    if (key.Name == TKeyName::Space && state.IsTilePage()) {
        TEditMode mode = state.EditMode;
        if (key.Shift) {
            mode = TEditMode::Pattern;
            add(TKeyCommand::Mode, mode);
        }
        if (key.Ctrl || mode == TEditMode::Tile)
            add(TKeyCommand::Mode, TEditMode::Block);
        add(TKeyCommand::PresetWindow);
        decision.Consumed = true;
        return decision;
    }
    if (key.Name == TKeyName::NumPlus || key.Name == TKeyName::NumMinus)
        add(TKeyCommand::Renumber, key.Name == TKeyName::NumPlus ? 1 : -1);

    // Remembers where the key came from, as the rewritten key can no longer be told from a real
    // number-pad digit.
    bool shiftArrow = false;
    if (const auto direction = DirectionOfArrow(key.Name)) {
        if (key.Shift) {
            // Shift+arrow is the number-pad key of its direction, without modifiers.
            key = TKeyPress{TKeyName::NumDigit, '\0', NumberOfDirection(*direction), false, false};
            // Clearing the modifiers lets the key get past the Shift and Ctrl branches, which
            // return, to the digit test. Shift + Left becomes digit 4: a step to the left on a
            // tile page, monster type 4 on the Monsters page.
            shiftArrow = true;
        } else {
            // On the Objects page a plain arrow gives no step and stays unconsumed.
            if (!state.IsObjectPage()) {
                add(TKeyCommand::Scroll, *direction);
                decision.Consumed = true;
            }
            return decision;
        }
    }
    // F1 to F4 give pages 0 to 3, the last being ObjectPage.
    if (key.Name == TKeyName::Function && key.Number >= 1 && key.Number <= 4)
        add(TKeyCommand::ShowPage, key.Number - 1);

    // Shift is tested before Ctrl and returns whether or not a command matched, so with both held
    // only these keys count.
    if (key.Shift) {
        if (key.Name == TKeyName::Character) {
            const char c = key.Character;
            if (c >= '1' && c <= '8')
                add(TKeyCommand::BrushSize, c - '0');
            else if (c == 'A')
                add(TKeyCommand::ToggleAllLayers);
            else if (c == 'C')
                add(TKeyCommand::Mode, TEditMode::Block);
            else if (c == 'D')
                add(TKeyCommand::Mode, TEditMode::Pattern);
            else if (c == 'E')
                add(TKeyCommand::Mode, TEditMode::Tile);
            else if (c == 'S' && savePresetShown)
                add(TKeyCommand::SavePreset);
        }
        return decision;
    }
    // Returning here keeps a Ctrl + letter without a command from selecting a preset below.
    if (key.Ctrl) {
        if (key.Name == TKeyName::Character) {
            const char c = key.Character;
            if (c == 'A')
                add(TKeyCommand::ForegroundAndHidden);
            else if (const auto toggle = ToggleOfLetter(c))
                add(TKeyCommand::ToggleDisplay, *toggle);
        }
        return decision;
    }
    // In tile mode a plain character has no meaning and adds no step.
    if (key.Name == TKeyName::Character && state.IsTilePage() &&
        state.EditMode != TEditMode::Tile) {
        add(TKeyCommand::SelectPreset, key.Character);
        return decision;
    }
    // On a tile page only 2, 4, 6 and 8 do anything; on the Monsters page the digit itself is the
    // type.
    if (key.Name == TKeyName::NumDigit) {
        const auto direction = DirectionOfNumber(key.Number);
        if (direction && state.IsTilePage())
            add(TKeyCommand::Step, *direction);
        if (state.IsObjectPage() && objectPage == TObjectPage::Monsters)
            add(TKeyCommand::SelectMonsterType, key.Number);
    }
    // Shift+arrows are the editor's whatever control has the focus: a tab bar or a list would
    // otherwise take them too (a tab bar turns the layer page).
    if (shiftArrow && !decision.Steps.empty())
        decision.Consumed = true;
    return decision;
}

// Page 0 goes to 1 and page 1 to 0; from the hidden layer (2) the result is 1, and from the
// objects (3) it is 0.
int TabPage(const TEditingState& state)
{
    return (state.Page + 1) % 2;
}

// Swaps the two halves of a pair, so a second Tab returns to the first. Modes outside the pairs,
// such as items, the start position, messages and the switch target area, come back unchanged.
int TabObjectMode(int objectMode)
{
    using namespace ObjectModes;
    switch (objectMode) {
    case Monster:
        return MonsterTrigger;
    case MonsterTrigger:
        return Monster;
    case TeleportStart:
        return TeleportTarget;
    case TeleportTarget:
        return TeleportStart;
    case SwitchDown:
        return SwitchUp;
    case SwitchUp:
        return SwitchDown;
    case InsertWallTrigger:
        return InsertWallTargetArea;
    case InsertWallTargetArea:
        return InsertWallTrigger;
    case RemoveWallTrigger:
        return RemoveWallTargetArea;
    case RemoveWallTargetArea:
        return RemoveWallTrigger;
    default:
        return objectMode;
    }
}
