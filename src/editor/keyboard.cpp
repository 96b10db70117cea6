#include "editor/keyboard.h"

namespace {

int DirectionOfNumber(int number)
{
    switch (number) {
    case 4:
        return static_cast<int>(TShiftDirection::Left);
    case 8:
        return static_cast<int>(TShiftDirection::Up);
    case 6:
        return static_cast<int>(TShiftDirection::Right);
    case 2:
        return static_cast<int>(TShiftDirection::Down);
    default:
        return -1;
    }
}

} // namespace

TKeyDecision DecideKey(const TEditingState& state, TKeyPress key, int objectTab,
                       bool savePresetShown)
{
    TKeyDecision decision;
    auto add = [&](TKeyCommand command, int value = 0) {
        decision.Steps.push_back({command, value});
    };

    if (key.Name == TKeyName::Space && state.IsTilePage()) {
        TEditMode mode = state.EditMode;
        if (key.Shift) {
            mode = TEditMode::Pattern;
            add(TKeyCommand::Mode, static_cast<int>(mode));
        }
        if (key.Ctrl || mode == TEditMode::Tile)
            add(TKeyCommand::Mode, static_cast<int>(TEditMode::Block));
        add(TKeyCommand::PresetWindow);
        decision.Consumed = true;
        return decision;
    }
    if (key.Name == TKeyName::NumPlus || key.Name == TKeyName::NumMinus)
        add(TKeyCommand::Renumber, key.Name == TKeyName::NumPlus ? 1 : -1);

    const bool arrow = key.Name == TKeyName::Left || key.Name == TKeyName::Up ||
                       key.Name == TKeyName::Right || key.Name == TKeyName::Down;
    if (arrow) {
        const int direction = static_cast<int>(key.Name) - static_cast<int>(TKeyName::Left);
        if (key.Shift) {
            // Shift+arrow is the number-pad key of its direction, without modifiers.
            static constexpr int Numbers[] = {4, 8, 6, 2};
            key = TKeyPress{TKeyName::NumDigit, '\0', Numbers[direction], false, false};
        } else {
            if (!state.IsObjectPage()) {
                add(TKeyCommand::Scroll, direction);
                decision.Consumed = true;
            }
            return decision;
        }
    }
    if (key.Name == TKeyName::Function && key.Number >= 1 && key.Number <= 4)
        add(TKeyCommand::ShowPage, key.Number - 1);

    if (key.Shift) {
        if (key.Name == TKeyName::Character) {
            const char c = key.Character;
            if (c >= '1' && c <= '8')
                add(TKeyCommand::BrushSize, c - '0');
            else if (c == 'A')
                add(TKeyCommand::ToggleAllLayers);
            else if (c == 'C')
                add(TKeyCommand::Mode, static_cast<int>(TEditMode::Block));
            else if (c == 'D')
                add(TKeyCommand::Mode, static_cast<int>(TEditMode::Pattern));
            else if (c == 'E')
                add(TKeyCommand::Mode, static_cast<int>(TEditMode::Tile));
            else if (c == 'S' && savePresetShown)
                add(TKeyCommand::SavePreset);
        }
        return decision;
    }
    if (key.Ctrl) {
        if (key.Name == TKeyName::Character) {
            const char c = key.Character;
            if (c == 'A')
                add(TKeyCommand::ForegroundAndHidden);
            else if (c == 'B' || c == 'F' || c == 'G' || c == 'H' || c == 'J' || c == 'M')
                add(TKeyCommand::ToggleDisplay, c);
        }
        return decision;
    }
    if (key.Name == TKeyName::Character && state.IsTilePage() &&
        state.EditMode != TEditMode::Tile) {
        add(TKeyCommand::SelectPreset, key.Character);
        return decision;
    }
    if (key.Name == TKeyName::NumDigit) {
        const int direction = DirectionOfNumber(key.Number);
        if (direction >= 0 && state.IsTilePage())
            add(TKeyCommand::Step, direction);
        if (state.IsObjectPage() && objectTab == 0)
            add(TKeyCommand::SelectMonsterType, key.Number);
    }
    return decision;
}

int TabPage(const TEditingState& state)
{
    return (state.Page + 1) % 2;
}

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
