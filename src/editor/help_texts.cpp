/*
 * Holds the wording of the help texts and converts such a text to Markdown. The texts are built
 * from separate lines joined by "\r", and the converter splits at the same character, so the two
 * must agree on it. The converter knows nothing but the shape of a line: " = " or ": " inside it
 * makes a table row, a colon at its end a heading, and an empty line closes the table. Rewording a
 * line can therefore change how it is laid out.
 */
#include "editor/help_texts.h"

#include <initializer_list>
#include <sstream>

namespace {

// Puts "\r" between the lines and none after the last. An empty last entry thus leaves the text
// ending in "\r", which AboutText relies on.
std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    // A flag, not a test for empty text: with a first line that is empty, the second still needs
    // its separator, so {"", "a"} gives "\ra".
    bool first = true;
    for (const char* line : lines) {
        if (!first)
            text += '\r';
        text += line;
        first = false;
    }
    return text;
}

} // namespace

// DecideKey carries out part of these, such as F1 - F4 and Shift + 1 - 8, so a key changed there
// needs its line changed here. The mode lines under the number-pad heading use ": " and still
// become table rows.
std::string KeyShortcutsText()
{
    return Lines({"Space = Open preset window",
                  "Shift + Space = Pattern presets",
                  "Ctrl + Space = Block presets",
                  "Arrows = Scroll map",
                  "F1 - F4 = Select layer",
                  "Tab = Toggle background/foreground layer",
                  "Num +/- = Change object numbers in selected block",
                  "",
                  "Num 2/4/6/8 or Shift + Arrows:",
                  "Tile mode: Change selected tile",
                  "Pattern mode: Rotate pattern",
                  "Block mode: Move block",
                  "",
                  "Shift + 1 - 8 = Change brush size",
                  "Shift + E = Tile mode",
                  "Shift + D = Pattern mode",
                  "Shift + C = Block mode",
                  "Shift + A = All layers mode",
                  "Shift + S = Save pattern/block as preset",
                  "",
                  "Ctrl + A = Toggle foreground and hidden layer",
                  "Ctrl + B/F/H/J = Toggle specific layer",
                  "Ctrl + M = Show markers",
                  "Ctrl + G = Show grid",
                  "Ctrl + L = Show connections",
                  "",
                  "F8 = Launch game",
                  "Shift + F8 = Test from the cell under the pointer",
                  "F9 = Check level",
                  "F12 = History of changes (any step one click away)",
                  "Ctrl + PageUp/PageDown = Previous/next object page",
                  "Escape = Drop the rectangle being drawn",
                  "",
                  "Ctrl + Shift + F/H = Find and replace",
                  "F3 / Shift + F3 = Next/previous match",
                  "N / Shift + N = Next/previous change while comparing; Escape ends it",
                  "",
                  "Ctrl + Plus/Minus = Zoom in/out",
                  "Ctrl + 0 = Usual size (100%)",
                  "Ctrl + 9 = Fit the whole level",
                  "",
                  "0 - 9, A - Z = Select block/pattern preset"});
}

// The headings end in a colon with nothing after it, which keeps them from being read as rows. The
// line about holding the right button has no separator and becomes a paragraph, so the wheel line
// after it starts a table of its own.
std::string MouseActionsText()
{
    return Lines({"Tile mode:",
                  "Left = Paint tile",
                  "Right = Erase tile",
                  "Middle = Copy tile",
                  "Double click = Fill area (\"Bucket\")",
                  "Shift + click = Auto-place window edge",
                  "Ctrl + Select (Left) = Fill selected area",
                  "Ctrl + Select (Right) = Erase selected area",
                  "",
                  "Pattern mode:",
                  "Left = Paint pattern",
                  "Right = Erase tile",
                  "Middle = Copy single tile",
                  "Double click = Fill area (\"Bucket\")",
                  "Ctrl + Select = Fill selected area",
                  "Shift + Select = Copy pattern from map",
                  "",
                  "Block mode:",
                  "Left = Place block",
                  "Right + Move = Scroll map",
                  "Middle = Select empty block",
                  "Shift + Select = Copy block from map",
                  "",
                  "Object mode:",
                  "Left = Place object",
                  "Right = Erase object",
                  "Middle = Copy object",
                  "",
                  "Preset selection window:",
                  "Left = Select preset",
                  "Right = Delete preset",
                  "Middle = Show/hide keys",
                  "",
                  "Hold right button while selecting to scroll map.",
                  "Ctrl + Wheel = Zoom about the cell under the pointer"});
}

std::string AboutText(const std::string& gameVersion)
{
    // The empty entry at the end leaves a "\r" after the version line; with the "\r" before "Game
    // version" it makes one blank line.
    return Lines({"Zarbo Mirel Level Editor", "", "Written by the Zarbo Mirel editor team",
                  "Version 1.0", ""}) +
           "\rGame version: " + gameVersion + "\r\r" +
           Lines({"Thanks to everyone who mapped the game's files,",
                  "to the modders who tested every build,",
                  "to the DOSBox team for keeping the game alive,",
                  "to the authors of Qt, stb and GoogleTest,",
                  "and to you, for making new levels."});
}

// Goes through the text once, remembering whether a table is open, so that the table header is
// written before the first row of a block and a blank line after its last.
std::string HelpTextAsMarkdown(const std::string& text)
{
    std::string markdown;
    bool inTable = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line, '\r')) {
        // "Keys = what they do", or "Mode: what they do" under a heading of keys.
        std::size_t equals = line.find(" = ");
        // The separator's length, skipped to reach the second cell: 3 for " = ", 2 for ": ". The
        // equals sign is looked for first, so a colon in the description of a key does not split
        // the line.
        std::size_t width = 3;
        if (equals == std::string::npos && line.find(": ") != std::string::npos) {
            equals = line.find(": ");
            width = 2;
        }
        if (equals == std::string::npos) {
            // Markdown needs a blank line after the table, or the next text would be taken for
            // another row.
            if (inTable)
                markdown += "\n";
            inTable = false;
            // An empty line has done its work by closing the table; leaving here also keeps back()
            // below from being called on an empty string.
            if (line.empty())
                continue;
            markdown += line.back() == ':' ? "**" + line + "**\n\n" : line + "\n\n";
            continue;
        }
        if (!inTable)
            markdown += "| Keys or buttons | What they do |\n|---|---|\n";
        inTable = true;
        // A "|" inside a cell would end it.
        auto cell = [](std::string part) {
            // The search resumes two characters on, past the backslash and the bar just written:
            // "a|b" becomes "a\|b" with the bar at 2, and the search goes on from 3. Resuming any
            // earlier would find the same bar again without end.
            for (std::size_t at = part.find('|'); at != std::string::npos;
                 at = part.find('|', at + 2))
                part.replace(at, 1, "\\|");
            return part;
        };
        // A line that ends right after its separator is fine: substr at the very end gives an
        // empty cell.
        markdown += "| " + cell(line.substr(0, equals)) + " | " +
                    cell(line.substr(equals + width)) + " |\n";
    }
    // A text may end on a row, with no later line to close the table.
    if (inTable)
        markdown += "\n";
    return markdown;
}
