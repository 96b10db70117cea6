#pragma once

#include "editor/editing_state.h"
#include "level/map.h"

#include <variant>
#include <vector>

// What a key does in the main window. The window names the key (a TKeyPress), asks DecideKey
// for the steps, carries them out in order, and lets the key go on to the focused control
// unless the decision consumed it.

enum class TKeyName {
    Other,
    Space,
    Left,
    Up,
    Right,
    Down,
    Function, // F1 to F4: Number 1 to 4
    NumPlus,
    NumMinus,
    NumDigit,  // the number pad's digits: Number 0 to 9
    Character, // a digit, a capital letter, or ':', '<', '>', '?' for the punctuation keys
    Escape,
    PageUp,
    PageDown,
};

struct TKeyPress
{
    TKeyName Name = TKeyName::Other;
    char Character = '\0';
    int Number = 0;
    bool Shift = false, Ctrl = false;
};

// The display toggles of the editor panel, in the order of their buttons.
enum class TDisplayToggle { Background, Foreground, Hidden, Objects, Markers, Grid };

enum class TKeyCommand {
    PresetWindow, // show the preset window
    Mode,         // Value: the TEditMode to check
    Renumber,     // Value: +1 or -1
    Scroll,       // Value: the TShiftDirection to scroll one cell
    ShowPage,     // Value: the layer page
    BrushSize,    // Value: 1 to 8
    ToggleAllLayers,
    SavePreset,
    ToggleDisplay, // Value: the TDisplayToggle
    ForegroundAndHidden,
    SelectPreset,      // Value: the preset key's character
    Step,              // Value: a TShiftDirection, for the tile, pattern or block cursor
    SelectMonsterType, // Value: the entry of the monster type list
    CancelSelection,   // the rectangle being drawn is dropped
    StepObjectPage,    // Value: +1 the next object page, -1 the previous one
};

// What a command acts on; which alternative a command carries is listed with the command.
using TKeyValue =
    std::variant<std::monostate, int, char, TEditMode, TShiftDirection, TDisplayToggle>;

struct TKeyStep
{
    TKeyCommand Command;
    TKeyValue Value = {};

    int Number() const { return std::get<int>(Value); }
    char Character() const { return std::get<char>(Value); }
    TEditMode Mode() const { return std::get<TEditMode>(Value); }
    TShiftDirection Direction() const { return std::get<TShiftDirection>(Value); }
    TDisplayToggle Toggle() const { return std::get<TDisplayToggle>(Value); }
};

struct TKeyDecision
{
    std::vector<TKeyStep> Steps;
    bool Consumed = false; // the focused control does not get the key
};

// objectPage is the object page shown on the Objects page; savePresetShown says whether
// "Save ... as preset" is offered.
TKeyDecision DecideKey(const TEditingState& state, TKeyPress key, TObjectPage objectPage,
                       bool savePresetShown);

// Tab: on a tile page the page it shows (Background and Foreground alternate); on the Objects
// page the partner object mode (a monster and its trigger, a teleport's two ends, ...), or the
// present mode when it has none.
int TabPage(const TEditingState& state);
int TabObjectMode(int objectMode);
