#include "game/install_layout.h"

#include "game/paths.h"
#include "gfx/file_io.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WritableByUser(const std::string& folder)
{
    struct stat status
    {};
    if (::stat(folder.c_str(), &status) != 0)
        return false;
    // A superuser may write any folder whose bits allow nobody to: the bits decide for them.
    // On a read-only mount nobody may write, whatever the bits say, and access() says so.
    if (::geteuid() == 0 && (status.st_mode & 0222) == 0)
        return false;
    return ::access(folder.c_str(), W_OK) == 0;
}

// An XDG base folder: the variable when it holds an absolute path, else the home default.
std::string BaseFolder(const TEnvironmentLookup& environment, const char* variable,
                       const char* homeDefault)
{
    const char* value = environment(variable);
    if (value && value[0] == '/')
        return WithTrailingSeparator(value);
    const char* home = environment("HOME");
    return WithTrailingSeparator(std::string(home && home[0] ? home : "/") + NativeSeparator +
                                 homeDefault);
}

} // namespace

std::string TInstallLayout::Description() const
{
    if (!Installed)
        return "Portable: settings and data beside the program in " + ProgramFolder;
    return "Installed: settings in " + SettingsFile + ", data in " + ProgramFolder + " and " +
           SharedDataFolder;
}

std::string UserOrInstalledFile(const std::string& own, const std::string& installed)
{
    return installed.empty() || FileExists(own) || !FileExists(installed) ? own : installed;
}

TInstallLayout PortableLayout(const std::string& folder)
{
    TInstallLayout layout;
    layout.ProgramFolder = WithTrailingSeparator(folder);
    layout.SettingsFile = layout.ProgramFolder + "ZarboEditor.ini";
    return layout;
}

TInstallLayout ChooseInstallLayout(const std::string& executableFolder,
                                   const TEnvironmentLookup& environment)
{
    const std::string folder = WithTrailingSeparator(executableFolder);
    // Installed data beside the program folder marks an installed tree even where the user
    // may write (a superuser, a prefix in the home folder): writing beside the program there
    // would hide the installed profiles from every other user.
    const bool installedDataBeside =
        FileExists(folder + "../share/zarbo-editor/config/versions.ini");
    if (FileExists(folder + "ZarboEditor.ini") || FileExists(folder + "config/versions.ini") ||
        (WritableByUser(folder) && !installedDataBeside))
        return PortableLayout(folder);
    TInstallLayout layout;
    layout.Installed = true;
    layout.ProgramFolder =
        BaseFolder(environment, "XDG_DATA_HOME", ".local/share") + "zarbo-editor/";
    layout.SettingsFile =
        BaseFolder(environment, "XDG_CONFIG_HOME", ".config") + "zarbo-editor/ZarboEditor.ini";
    std::error_code error;
    const std::filesystem::path shared =
        std::filesystem::weakly_canonical(folder + "../share/zarbo-editor", error);
    layout.SharedDataFolder =
        WithTrailingSeparator(error ? folder + "../share/zarbo-editor" : shared.string());
    return layout;
}

TInstallLayout ChooseInstallLayout(const std::string& executableFolder)
{
    return ChooseInstallLayout(executableFolder,
                               [](const char* name) { return std::getenv(name); });
}

std::string UserGuideFile(const std::string& executableFolder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (const char* relative :
         {"../share/doc/zarbo-editor/guide/index.html", "../guide/index.html"}) {
        const fs::path file = (fs::path(executableFolder) / relative).lexically_normal();
        if (fs::is_regular_file(file, error))
            return file.string();
    }
    return {};
}
