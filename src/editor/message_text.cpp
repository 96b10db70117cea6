/*
 * Fits typed text to the limits of a stored message and describes the result to the user. Limits
 * are measured on the game's bytes, so FitMessageText converts from UTF-8, cuts, and converts
 * back, while MessageTypingStatus converts the fitted text once more to count it.
 */
#include "editor/message_text.h"

#include "editor/object_lists.h"
#include "level/game_text.h"

#include <algorithm>

namespace {

// The views point into text, which must outlive them. There is at least one line even for empty
// text, and a trailing '\n' adds an empty last line: "a\n" gives "a" and "".
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

} // namespace

TFittedMessage FitMessageText(std::string_view typed)
{
    TFittedMessage fitted;
    const TGameText bytes = Utf8ToGameText(typed);
    fitted.Refused = bytes.Refused;
    std::vector<std::string_view> lines = SplitLines(bytes.Bytes);
    // Surplus lines go first, so LineCut reports only on lines that are kept.
    if (lines.size() > static_cast<std::size_t>(MessageLines)) {
        lines.resize(static_cast<std::size_t>(MessageLines));
        fitted.LinesCut = true;
    }
    std::string stored;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (line.size() > static_cast<std::size_t>(MessageLineLength)) {
            line = line.substr(0, static_cast<std::size_t>(MessageLineLength));
            fitted.LineCut = true;
        }
        stored += std::string(i == 0 ? "" : "\n") + std::string(line);
    }
    fitted.Text = GameTextToUtf8(stored);
    return fitted;
}

std::vector<std::string> MessageLinesToStore(std::string_view fitted)
{
    // The bytes need a named string here, since the views from SplitLines would dangle if they
    // pointed into a temporary.
    const std::string bytes = Utf8ToGameText(fitted).Bytes;
    std::vector<std::string> lines;
    for (const std::string_view line : SplitLines(bytes))
        lines.emplace_back(line);
    return lines;
}

std::string MessageTextShown(const TMessage& message)
{
    std::string text;
    for (const std::string& line : MessageTextLines(message))
        text += (text.empty() ? "" : "\n") + GameTextToUtf8(line);
    return text;
}

std::string MessageTypingStatus(const TFittedMessage& fitted, int cursorLine)
{
    // Only one reason is shown, in this order: refused characters, then too many lines, then an
    // overlong line.
    if (!fitted.Refused.empty())
        return "The game cannot show " + fitted.Refused + ": left out";
    if (fitted.LinesCut)
        return "A message holds at most " + std::to_string(MessageLines) + " lines";
    if (fitted.LineCut)
        return "A line holds at most " + std::to_string(MessageLineLength) + " characters";
    const std::string bytes = Utf8ToGameText(fitted.Text).Bytes;
    const std::vector<std::string_view> lines = SplitLines(bytes);
    // SplitLines returns at least one line, so the upper bound is never below 0 and the index is
    // valid for any cursorLine.
    const auto line =
        static_cast<std::size_t>(std::clamp(cursorLine, 0, static_cast<int>(lines.size()) - 1));
    return "Line " + std::to_string(line + 1) + ": " + std::to_string(lines[line].size()) + " of " +
           std::to_string(MessageLineLength) + " characters, " + std::to_string(lines.size()) +
           " of " + std::to_string(MessageLines) + " lines";
}
