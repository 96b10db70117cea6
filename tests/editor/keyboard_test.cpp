/*
 * Checks how a key press is turned into editor commands. A case sets up an editing state and a
 * press, hands them to DecideKey with the object tab and whether saving a preset is on offer, and
 * compares two results: the list of steps, and whether the key is kept from the focused control.
 * The helpers keep presses short to write and flatten steps into plain pairs that can be compared.
 * Tab is checked apart from this, through the functions that name the next page or object mode.
 */
#include "editor/keyboard.h"

#include <gtest/gtest.h>

namespace {

// Shift and ctrl come before number in the parameters, but the returned braces list number ahead
// of them. A press with no character passes 0, as in Key(TKeyName::Left, 0, true) for Shift+Left.
TKeyPress Key(TKeyName name, char character = '\0', bool shift = false, bool ctrl = false,
              int number = 0)
{
    return {name, character, number, shift, ctrl};
}

// A step's value as a number for the table: a mode or direction by its number, a display
// toggle by its key's letter.
int ValueOf(const TKeyStep& step)
{
    // std::visit compiles only if this object can be called with every type the value may hold, so
    // a new type that converts to none of these parameters needs its own line.
    struct
    {
        // A step without a value counts as 0, so the tests cannot tell it from a step that holds
        // the number 0.
        int operator()(std::monostate) const { return 0; }
        int operator()(int value) const { return value; }
        int operator()(char value) const { return value; }
        int operator()(TEditMode value) const { return static_cast<int>(value); }
        int operator()(TShiftDirection value) const { return static_cast<int>(value); }
        // The toggle's number indexes the letters, so their order must follow the enumeration: the
        // Ctrl+G row holds only if that toggle is number 5, counted from 0.
        int operator()(TDisplayToggle value) const { return "BFHJMG"[static_cast<int>(value)]; }
    } number;
    return std::visit(number, step.Value);
}

// The pairs keep the decision's order, so comparing them also checks which command comes first:
// Space in tile mode must change the mode before PresetWindow.
std::vector<std::pair<TKeyCommand, int>> Steps(const TKeyDecision& decision)
{
    std::vector<std::pair<TKeyCommand, int>> steps;
    for (const TKeyStep& step : decision.Steps)
        steps.emplace_back(step.Command, ValueOf(step));
    return steps;
}

} // namespace

// Rows that differ in one thing show what decides: Shift+S gives SavePreset with saveShown true
// and nothing with it false, and Q selects a preset in pattern mode but not in tile mode.
TEST(Keyboard, TheKeyTable)
{
    using C = TKeyCommand;
    // The expected pairs hold ints, so these are converted the same way as ValueOf converts a
    // step's value.
    const int left = static_cast<int>(TShiftDirection::Left);
    const int block = static_cast<int>(TEditMode::Block);
    const int pattern = static_cast<int>(TEditMode::Pattern);
    const struct
    {
        const char* what;
        // Pages count from 0: 3 is the Objects page, and F3 expects ShowPage with 2, one less than
        // the key's number.
        int page;
        TEditMode mode;
        TKeyPress key;
        // 0 is the Monsters tab: on page 3, Shift+Up selects monster type 8 with 0 here and does
        // nothing with 2.
        int objectTab;
        bool saveShown;
        // Empty when the press does nothing. A letter is compared by its character code, as 'Q' is
        // for SelectPreset.
        std::vector<std::pair<C, int>> steps;
        // Not implied by the steps: Shift+8 yields a BrushSize step and is still not consumed,
        // while Left yields a Scroll step and is.
        bool consumed;
    } cases[] = {
        {"Space in tile mode: block mode first",
         0,
         TEditMode::Tile,
         Key(TKeyName::Space),
         0,
         false,
         {{C::Mode, block}, {C::PresetWindow, 0}},
         true},
        {"Shift+Space: patterns",
         0,
         TEditMode::Block,
         Key(TKeyName::Space, 0, true),
         0,
         false,
         {{C::Mode, pattern}, {C::PresetWindow, 0}},
         true},
        {"Space on the Objects page: nothing",
         3,
         TEditMode::Tile,
         Key(TKeyName::Space),
         0,
         false,
         {},
         false},
        {"Left scrolls",
         0,
         TEditMode::Block,
         Key(TKeyName::Left),
         0,
         false,
         {{C::Scroll, left}},
         true},
        {"Shift+Left moves the block cursor",
         0,
         TEditMode::Block,
         Key(TKeyName::Left, 0, true),
         0,
         false,
         {{C::Step, left}},
         true},
        {"Left on the Objects page is the control's",
         3,
         TEditMode::Tile,
         Key(TKeyName::Left),
         0,
         false,
         {},
         false},
        {"Shift+Left on the Monsters tab: type 4",
         3,
         TEditMode::Tile,
         Key(TKeyName::Left, 0, true),
         0,
         false,
         {{C::SelectMonsterType, 4}},
         true},
        {"Shift+Up on another tab: nothing",
         3,
         TEditMode::Tile,
         Key(TKeyName::Up, 0, true),
         2,
         false,
         {},
         false},
        {"Shift+8: brush 8 x 8",
         0,
         TEditMode::Tile,
         Key(TKeyName::Character, '8', true),
         0,
         false,
         {{C::BrushSize, 8}},
         false},
        {"Shift+9: nothing",
         0,
         TEditMode::Pattern,
         Key(TKeyName::Character, '9', true),
         0,
         false,
         {},
         false},
        {"Shift+S only while offered",
         0,
         TEditMode::Pattern,
         Key(TKeyName::Character, 'S', true),
         0,
         false,
         {},
         false},
        {"Shift+S offered",
         0,
         TEditMode::Pattern,
         Key(TKeyName::Character, 'S', true),
         0,
         true,
         {{C::SavePreset, 0}},
         false},
        {"Ctrl+G: grid",
         3,
         TEditMode::Tile,
         Key(TKeyName::Character, 'G', false, true),
         0,
         false,
         {{C::ToggleDisplay, 'G'}},
         false},
        {"Ctrl+A",
         0,
         TEditMode::Tile,
         Key(TKeyName::Character, 'A', false, true),
         0,
         false,
         {{C::ForegroundAndHidden, 0}},
         false},
        {"Q in pattern mode: preset 10",
         1,
         TEditMode::Pattern,
         Key(TKeyName::Character, 'Q'),
         0,
         false,
         {{C::SelectPreset, 'Q'}},
         false},
        {"Q in tile mode: nothing",
         1,
         TEditMode::Tile,
         Key(TKeyName::Character, 'Q'),
         0,
         false,
         {},
         false},
        {"F3 then nothing else",
         0,
         TEditMode::Tile,
         Key(TKeyName::Function, 0, false, false, 3),
         0,
         false,
         {{C::ShowPage, 2}},
         false},
        {"Num +", 3, TEditMode::Tile, Key(TKeyName::NumPlus), 0, false, {{C::Renumber, 1}}, false},
        {"Ctrl+PageDown on the Objects page: the next object page",
         3,
         TEditMode::Tile,
         Key(TKeyName::PageDown, 0, false, true),
         2,
         false,
         {{C::StepObjectPage, 1}},
         true},
        {"Ctrl+PageUp on the Objects page: the previous one",
         3,
         TEditMode::Tile,
         Key(TKeyName::PageUp, 0, false, true),
         0,
         false,
         {{C::StepObjectPage, -1}},
         true},
        {"Ctrl+PageDown on a tile page: not ours",
         1,
         TEditMode::Tile,
         Key(TKeyName::PageDown, 0, false, true),
         0,
         false,
         {},
         false},
        {"Escape with no rectangle drawn: not ours",
         0,
         TEditMode::Block,
         Key(TKeyName::Escape),
         0,
         false,
         {},
         false},
        // Shift+arrow is the number-pad key with that arrow: a step that way, or that monster
        // type on the Monsters tab; the key is the editor's, not the focused control's.
        {"Shift+Up on a tile page",
         0,
         TEditMode::Tile,
         Key(TKeyName::Up, 0, true),
         0,
         false,
         {{C::Step, static_cast<int>(TShiftDirection::Up)}},
         true},
        {"Shift+Down on a tile page",
         1,
         TEditMode::Pattern,
         Key(TKeyName::Down, 0, true),
         0,
         false,
         {{C::Step, static_cast<int>(TShiftDirection::Down)}},
         true},
        {"Shift+Right on a tile page",
         2,
         TEditMode::Block,
         Key(TKeyName::Right, 0, true),
         0,
         false,
         {{C::Step, static_cast<int>(TShiftDirection::Right)}},
         true},
        {"Shift+Up on the Monsters tab: type 8",
         3,
         TEditMode::Tile,
         Key(TKeyName::Up, 0, true),
         0,
         false,
         {{C::SelectMonsterType, 8}},
         true},
        {"Shift+Down on the Monsters tab: type 2",
         3,
         TEditMode::Tile,
         Key(TKeyName::Down, 0, true),
         0,
         false,
         {{C::SelectMonsterType, 2}},
         true},
        {"Shift+Right on the Monsters tab: type 6",
         3,
         TEditMode::Tile,
         Key(TKeyName::Right, 0, true),
         0,
         false,
         {{C::SelectMonsterType, 6}},
         true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // A new state for each row keeps one row's page and mode out of the next. No row sets
        // Selecting, so the Escape row rests on its starting value.
        TEditingState state;
        state.Page = each.page;
        state.EditMode = each.mode;
        const TKeyDecision decision =
            DecideKey(state, each.key, static_cast<TObjectPage>(each.objectTab), each.saveShown);
        // EXPECT rather than ASSERT, so a wrong list of steps still lets Consumed and the
        // remaining rows be checked.
        EXPECT_EQ(Steps(decision), each.steps);
        EXPECT_EQ(decision.Consumed, each.consumed);
    }
}

// Pages 0 and 1 lead to each other, while page 2 leads to 1 and is not reached again by Tab.
TEST(Keyboard, TabAlternatesPagesAndPartners)
{
    TEditingState state;
    // The list takes its element type from the first pair, so only that one has to be spelled out.
    for (const auto& [page, next] : {std::pair{0, 1}, {1, 0}, {2, 1}}) {
        state.Page = page;
        EXPECT_EQ(TabPage(state), next);
    }
    EXPECT_EQ(TabObjectMode(ObjectModes::Monster), ObjectModes::MonsterTrigger);
    EXPECT_EQ(TabObjectMode(ObjectModes::TeleportTarget), ObjectModes::TeleportStart);
    EXPECT_EQ(TabObjectMode(ObjectModes::RemoveWallTargetArea), ObjectModes::RemoveWallTrigger);
    // A mode without a partner comes back unchanged, as this one and mode 3 do.
    EXPECT_EQ(TabObjectMode(ObjectModes::SwitchTargetArea), ObjectModes::SwitchTargetArea);
    EXPECT_EQ(TabObjectMode(3), 3);
}

// The same press yields nothing in the key table; here Selecting is set, and that alone must turn
// it into one consumed step. Only the decision is checked, not the state after the rectangle is
// dropped.
TEST(Keyboard, EscapeDropsTheRectangleBeingDrawn)
{
    TEditingState state;
    state.Selecting = true;
    const TKeyDecision decision =
        DecideKey(state, Key(TKeyName::Escape), TObjectPage::Monsters, false);
    EXPECT_EQ(Steps(decision),
              (std::vector<std::pair<TKeyCommand, int>>{{TKeyCommand::CancelSelection, 0}}));
    EXPECT_TRUE(decision.Consumed);
}
