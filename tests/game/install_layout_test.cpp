#include "game/install_layout.h"
#include "game/settings.h"
#include "support/game_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A program folder that nobody may write, as an installed copy's bin/ is.
std::string ReadOnlyFolder(const TempFolder& base, const std::string& name)
{
    fs::create_directories(base / name);
    fs::permissions(base / name,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    return base / (name + "/");
}

TEnvironmentLookup Environment(std::map<std::string, std::string> variables)
{
    return [variables = std::move(variables)](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

} // namespace

TEST(InstallLayout, PortableBesideTheProgramUnlessItsFolderIsReadOnlyAndBare)
{
    TempFolder base;
    base.Write("with-settings/ZarboEditor.ini", "");
    base.Write("with-profile/config/versions.ini", "");
    const std::string withSettings = ReadOnlyFolder(base, "with-settings");
    const std::string withProfile = ReadOnlyFolder(base, "with-profile");
    fs::create_directories(base / "writable");
    const std::string installed = ReadOnlyFolder(base, "usr/bin");
    const auto environment =
        Environment({{"HOME", base / "home"}, {"XDG_CONFIG_HOME", base / "config"}});

    for (const std::string& folder : {withSettings, withProfile, base / "writable/"}) {
        const TInstallLayout layout = ChooseInstallLayout(folder, environment);
        EXPECT_FALSE(layout.Installed) << folder;
        EXPECT_EQ(layout.ProgramFolder, folder);
        EXPECT_EQ(layout.SettingsFile, folder + "ZarboEditor.ini");
        EXPECT_EQ(layout.SharedDataFolder, "");
    }
    const TInstallLayout layout = ChooseInstallLayout(installed, environment);
    EXPECT_TRUE(layout.Installed);
    EXPECT_EQ(layout.ProgramFolder, base / "home/.local/share/zarbo-editor/");
    EXPECT_EQ(layout.SettingsFile, base / "config/zarbo-editor/ZarboEditor.ini");
    EXPECT_EQ(layout.SharedDataFolder, base / "usr/share/zarbo-editor/");
    // A relative XDG folder is no folder at all: the home default holds.
    EXPECT_EQ(ChooseInstallLayout(installed, Environment({{"HOME", "/h"},
                                                          {"XDG_CONFIG_HOME", "rel"},
                                                          {"XDG_DATA_HOME", "/data"}}))
                  .SettingsFile,
              "/h/.config/zarbo-editor/ZarboEditor.ini");
    EXPECT_TRUE(ChooseInstallLayout(installed, Environment({{"XDG_DATA_HOME", "/data"}}))
                    .ProgramFolder.starts_with("/data/zarbo-editor/"));
    // A tree installed where the user may write (a superuser, a prefix in the home folder) is
    // still an installed tree: its data beside the programs says so.
    base.Write("home/.local/share/zarbo-editor/config/versions.ini", "[Versions]\n");
    fs::create_directories(base / "home/.local/bin");
    EXPECT_TRUE(ChooseInstallLayout(base / "home/.local/bin", environment).Installed);
}

// Started installed with an empty home, the editor writes its settings under the user's
// configuration folder and nowhere else; an installed profile is found after the user's.
TEST(InstallLayout, AnInstalledStartKeepsItsFilesInTheUsersFolders)
{
    TempFolder base;
    base.Write("usr/share/zarbo-editor/config/versions.ini", "[Versions]\nShared=1\n");
    base.Write("usr/share/zarbo-editor/config/Shared.ini", "[Basic]\n");
    const std::string program = ReadOnlyFolder(base, "usr/bin");
    fs::create_directories(base / "home");
    const TInstallLayout layout =
        ChooseInstallLayout(program, Environment({{"HOME", base / "home"}}));
    ASSERT_TRUE(layout.Installed);

    TSettings settings;
    NoGuiState windows;
    settings.LoadSettings(layout, windows);
    EXPECT_EQ(settings.ProgramFolder, base / "home/.local/share/zarbo-editor/");
    EXPECT_EQ(settings.GameFolder, settings.ProgramFolder);
    EXPECT_EQ(settings.FindDataFile("config/Shared.ini"),
              base / "usr/share/zarbo-editor/config/Shared.ini");
    base.Write("home/.local/share/zarbo-editor/config/Shared.ini", "[Basic]\n");
    EXPECT_EQ(settings.FindDataFile("config/Shared.ini"),
              base / "home/.local/share/zarbo-editor/config/Shared.ini");
    fs::remove_all(base / "home/.local");

    settings.SaveSettings(windows);
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(base / "home"))
        if (entry.is_regular_file())
            written.push_back(entry.path().string());
    EXPECT_EQ(written,
              std::vector<std::string>{base / "home/.config/zarbo-editor/ZarboEditor.ini"});
    EXPECT_FALSE(fs::exists(program + "ZarboEditor.ini"));
}

// A program folder on a read-only mount is an installed copy, even for a superuser and with
// every permission bit set: nobody can write beside the program there.
TEST(InstallLayout, AFolderOnAReadOnlyMountIsInstalled)
{
    TempFolder base;
    fs::create_directories(base / "mount");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A mount of this process's own: nothing outside it sees the read-only folder.
        const std::string mount = base / "mount";
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("zarbo-test", mount.c_str(), "tmpfs", 0, nullptr) != 0)
            ::_exit(77);
        fs::create_directories(mount + "/bin");
        fs::permissions(mount + "/bin", fs::perms::all);
        if (::mount(nullptr, mount.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            ::_exit(77);
        const TInstallLayout layout =
            ChooseInstallLayout(mount + "/bin/", Environment({{"HOME", base / "home"}}));
        ::_exit(layout.Installed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "this system lets no test make a mount of its own";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a read-only mount was taken for a portable copy";
}

// The user guide of an installed copy, else the one a build made beside its programs.
TEST(InstallLayout, TheUserGuideIsFoundWhereThePackageOrTheBuildPutIt)
{
    TempFolder root;
    namespace fs = std::filesystem;
    fs::create_directories(root / "bin");
    EXPECT_EQ(UserGuideFile(root / "bin"), "");
    fs::create_directories(root / "guide");
    root.Write("guide/index.html", "<html></html>");
    EXPECT_EQ(UserGuideFile(root / "bin"), root / "guide/index.html");
    fs::create_directories(root / "share/doc/zarbo-editor/guide");
    root.Write("share/doc/zarbo-editor/guide/index.html", "<html></html>");
    EXPECT_EQ(UserGuideFile(root / "bin"), root / "share/doc/zarbo-editor/guide/index.html");
}
