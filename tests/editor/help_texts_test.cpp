#include "editor/help_texts.h"
#include "gfx/file_io.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

const std::string GuidePage = std::string(ZARBO_SOURCE_DIR) + "/docs/guide/keys-and-mouse.md";

// The page with the part between "<!-- begin NAME -->" and "<!-- end NAME -->" put in place.
std::string WithPart(std::string page, const std::string& name, const std::string& part)
{
    const std::string begin = "<!-- begin " + name + " -->\n", end = "<!-- end " + name + " -->";
    const std::size_t from = page.find(begin), to = page.find(end);
    if (from == std::string::npos || to == std::string::npos || to < from)
        return page + "\n" + begin + part + end + "\n";
    return page.replace(from + begin.size(), to - from - begin.size(), part);
}

} // namespace

TEST(HelpTexts, TablesInMarkdown)
{
    EXPECT_EQ(HelpTextAsMarkdown("Tile mode:\rLeft = Paint | fill\rRight = Erase\r\rA note\r"
                                 "Arrows:\rBlock mode: Move block"),
              "**Tile mode:**\n\n"
              "| Keys or buttons | What they do |\n|---|---|\n"
              "| Left | Paint \\| fill |\n| Right | Erase |\n\n"
              "A note\n\n"
              "**Arrows:**\n\n"
              "| Keys or buttons | What they do |\n|---|---|\n"
              "| Block mode | Move block |\n\n");
}

// The user guide's tables are the Help menu's: made from the same texts, checked here. With
// ZARBO_GUIDE_WRITE set (scripts/guide-pictures), the page is written instead, into
// ZARBO_GUIDE_PAGE when given.
TEST(HelpTexts, TheGuidesTablesAreTheHelpMenus)
{
    const std::string page = ReadWholeFile(GuidePage).value_or("");
    ASSERT_FALSE(page.empty()) << GuidePage;
    const std::string made =
        WithPart(WithPart(page, "keys", HelpTextAsMarkdown(KeyShortcutsText())), "mouse",
                 HelpTextAsMarkdown(MouseActionsText()));
    if (std::getenv("ZARBO_GUIDE_WRITE")) {
        const char* target = std::getenv("ZARBO_GUIDE_PAGE");
        WriteFileAtomically(target ? target : GuidePage, made);
        return;
    }
    EXPECT_EQ(page, made) << "run scripts/guide-pictures to bring " << GuidePage << " up to date";
}
