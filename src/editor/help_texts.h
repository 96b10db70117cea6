#pragma once

#include <string>

// The Help menu's texts, lines separated by "\r" as every message of the editor (the message
// box shows each as a line break).
std::string KeyShortcutsText();
std::string MouseActionsText();
// The About text names the game version the archive was recognised as (empty when none was).
std::string AboutText(const std::string& gameVersion);

// A help text as Markdown for the user guide: each block of "Keys = what they do" (or "Mode:
// what they do") lines a table, a line ending in ":" the heading of the table that follows,
// any other line a paragraph. The guide's tables are made from the same texts the Help menu shows.
std::string HelpTextAsMarkdown(const std::string& text);
