#include "editor/message_text.h"

#include <gtest/gtest.h>

// The box shows what will be stored: characters the game cannot show, lines past 50
// characters and lines past the tenth are left out as they are typed, and the box says why.
TEST(MessageText, TheBoxHoldsWhatTheGameStores)
{
    const std::string fifty(50, 'x');
    const struct
    {
        const char* what;
        std::string typed, shown, status;
    } cases[] = {
        {"plain text", "Hello\nWorld", "Hello\nWorld", "Line 1: 5 of 50 characters, 2 of 10 lines"},
        {"letters of the game's set", "\xC3\xA9t\xC3\xA9 \xC3\xBC\xC3\x9F",
         "\xC3\xA9t\xC3\xA9 \xC3\xBC\xC3\x9F", "Line 1: 6 of 50 characters, 1 of 10 lines"},
        {"a euro sign", "5 \xE2\x82\xAC", "5 ", "The game cannot show \xE2\x82\xAC: left out"},
        {"a line too long", fifty + "y", fifty, "A line holds at most 50 characters"},
        {"an eleventh line", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10",
         "A message holds at most 10 lines"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const TFittedMessage fitted = FitMessageText(each.typed);
        EXPECT_EQ(fitted.Text, each.shown);
        EXPECT_EQ(MessageTypingStatus(fitted, 0), each.status);
    }
}

// Stored as the game's bytes, one line a line, and shown again as typed.
TEST(MessageText, StoredLinesReadBackAsTyped)
{
    const std::string typed = "Caf\xC3\xA9\n\n\xC3\x9F";
    const std::vector<std::string> lines = MessageLinesToStore(typed);
    EXPECT_EQ(lines, (std::vector<std::string>{"Caf\x82", "", "\xE1"}));
    TMessage message{};
    for (std::size_t i = 0; i < lines.size(); ++i)
        std::copy(lines[i].begin(), lines[i].end(), message.Text[i].begin());
    EXPECT_EQ(MessageTextShown(message), "Caf\xC3\xA9\n\xC3\x9F"); // the empty line left out
}
