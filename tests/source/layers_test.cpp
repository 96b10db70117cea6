// The source tree keeps its own rules: includes point down the layers each folder's README
// names, nothing below the windows sees Qt, and every test file is built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Set by the build, so the tests find the sources whatever folder they are started in.
const fs::path SourceRoot = ZARBO_SOURCE_DIR;

// A file that cannot be opened gives an empty string, not an error; callers notice it by what they
// fail to find in the text.
std::string ReadText(const fs::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Only direct subfolders of src count as layers; folders nested deeper belong to the layer above
// them.
std::set<std::string> SourceFolders()
{
    std::set<std::string> folders;
    for (const auto& entry : fs::directory_iterator(SourceRoot / "src"))
        if (entry.is_directory())
            folders.insert(entry.path().filename().string());
    return folders;
}

struct TFolderRules
{
    std::set<std::string> Allowed; // folders of ours it may include, itself included
    bool MayUseQt = false;
};

// "Depends on: `render`, `level`, ... Never on Qt or `ui`." - only the part before "Never"
// grants anything.
TFolderRules ReadRules(const std::string& folder, const std::set<std::string>& folders)
{
    // Read anew for each folder, so editing a README changes the rule without touching this test.
    const std::string readme = ReadText(SourceRoot / "src" / folder / "README.md");
    const std::size_t start = readme.find("Depends on:");
    // A non-fatal check, because the fatal gtest macros work only in functions returning void. The
    // early return below then leaves the folder with itself as its only permission.
    EXPECT_NE(start, std::string::npos) << folder << "/README.md has no \"Depends on\" line";
    TFolderRules rules;
    rules.Allowed.insert(folder);
    if (start == std::string::npos)
        return rules;
    // The rule may run over several lines and ends at the first blank one. Without a blank line
    // the length is huge and substr stops at the end of the text.
    std::string line = readme.substr(start, readme.find("\n\n", start) - start);
    line = line.substr(0, line.find("Never"));
    // This phrase grants every folder except cli, which is allowed only to itself by name in
    // backquotes.
    if (line.find("everything below it") != std::string::npos) {
        rules.Allowed = folders;
        rules.Allowed.erase("cli");
    }
    // Must look at the shortened line: in "Never on Qt" the word would otherwise grant what the
    // README forbids.
    rules.MayUseQt = line.find("Qt") != std::string::npos;
    static const std::regex named("`([a-z]+)`");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), named);
         it != std::sregex_iterator(); ++it)
        rules.Allowed.insert((*it)[1]);
    return rules;
}

} // namespace

TEST(SourceTree, IncludesFollowTheLayers)
{
    const std::set<std::string> folders = SourceFolders();
    // With a wrong source root the loops below could find nothing to check and pass, so two known
    // folders are required first.
    ASSERT_TRUE(folders.count("level") && folders.count("ui"));
    // Group 2 is the path between the quotes or angle brackets. The pattern is not tied to the
    // start of a line, so an include inside a comment counts as well.
    static const std::regex include(R"(#\s*include\s*([<"])([^>"]+)[>"])");
    for (const std::string& folder : folders) {
        const TFolderRules rules = ReadRules(folder, folders);
        for (const auto& entry : fs::recursive_directory_iterator(SourceRoot / "src" / folder)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || name == "README.md" || name == "CMakeLists.txt")
                continue;
            const std::string text = ReadText(entry.path());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), include);
                 it != std::sregex_iterator(); ++it) {
                const std::string target = (*it)[2];
                const std::string top = target.substr(0, target.find('/'));
                // "level/map.h" gives "level", which is checked. A name without a slash, such as
                // <vector>, or with a first part that is no folder of ours is skipped.
                if (target.find('/') != std::string::npos && folders.count(top)) {
                    EXPECT_TRUE(rules.Allowed.count(top))
                        << entry.path().string() << " includes " << target;
                }
                // Qt headers are recognised by their beginning, as in <QString> or <qtimer.h>, and
                // the test is case-sensitive.
                if (!rules.MayUseQt) {
                    EXPECT_FALSE(target.starts_with("Q") || target.starts_with("qt"))
                        << entry.path().string() << " includes Qt header " << target;
                }
            }
        }
    }
}

TEST(SourceTree, EveryTestFileIsBuilt)
{
    const std::string listing = ReadText(SourceRoot / "tests" / "CMakeLists.txt");
    for (const auto& entry : fs::recursive_directory_iterator(SourceRoot / "tests")) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with("_test.cpp"))
            continue;
        // Relative to tests with its subfolder, as in "render/renderer_minimap_test.cpp", which is
        // how the listing has to spell it.
        const std::string relative = fs::relative(entry.path(), SourceRoot / "tests").string();
        EXPECT_NE(listing.find(relative), std::string::npos)
            << relative << " is not listed in tests/CMakeLists.txt";
    }
}
