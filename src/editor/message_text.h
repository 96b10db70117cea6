#pragma once

#include "level/map_records.h"

#include <string>
#include <string_view>
#include <vector>

// What the Objects page's message box may hold, decided as the user types: the characters the
// game can show, 10 lines of 50. The box shows exactly what will be stored, says what it left
// out, and counts what is left.

struct TFittedMessage
{
    std::string Text;      // UTF-8, as the box is to show it
    std::string Refused;   // characters the game cannot show, each once
    bool LineCut = false;  // a line was longer than 50 characters
    bool LinesCut = false; // there were more than 10 lines
};
TFittedMessage FitMessageText(std::string_view typed);

// The lines of a fitted text as the message stores them, in the game's bytes.
std::vector<std::string> MessageLinesToStore(std::string_view fitted);

// A stored message's text as the box shows it: its lines up to their first zero byte, empty
// lines left out, joined by '\n'.
std::string MessageTextShown(const TMessage& message);

// What the box says under itself: why something typed was left out, or else how much room is
// left: "Line 2: 17 of 50 characters, 3 of 10 lines". cursorLine counts from 0.
std::string MessageTypingStatus(const TFittedMessage& fitted, int cursorLine);
