#pragma once

#include <string>

// The Help menu's texts, lines separated by "\r" as every message of the editor (the message
// box shows each as a line break).
std::string KeyShortcutsText();
std::string MouseActionsText();
// The About text names the game version the archive was recognised as (empty when none was).
std::string AboutText(const std::string& gameVersion);
