#pragma once

#include <functional>
#include <string>

// Where the editor keeps its files. Portable: everything beside the executable, as it has
// always been (a build folder, an unpacked archive). Installed: a read-only program folder with
// the shared data in <prefix>/share/zarbo-editor/, the settings in the user's configuration
// folder and everything the editor writes (version profiles, tile information, presets) in the
// user's data folder, which is read before the shared data. Chosen once at start.
struct TInstallLayout
{
    bool Installed = false;
    // The one folder the model is given: beside the executable, or the user's data folder.
    std::string ProgramFolder;
    std::string SettingsFile;
    // Installed data read after ProgramFolder ("<prefix>/share/zarbo-editor/"); empty when
    // portable.
    std::string SharedDataFolder;

    // One line for the About box.
    std::string Description() const;
};

using TEnvironmentLookup = std::function<const char*(const char* name)>;

// Portable when the executable's folder holds ZarboEditor.ini or config/versions.ini, or is
// writable by the user (by its permission bits: a superuser's override does not count; nor does
// a folder on a read-only mount) with no installed data at ../share/zarbo-editor/; installed
// otherwise, with $XDG_CONFIG_HOME and $XDG_DATA_HOME (or ~/.config and ~/.local/share) for the
// user's folders.
TInstallLayout ChooseInstallLayout(const std::string& executableFolder,
                                   const TEnvironmentLookup& environment);
TInstallLayout ChooseInstallLayout(const std::string& executableFolder);
// The file to read of a user's copy and an installed one: the user's when it exists, else the
// installed one when that exists, else the user's (where a copy would be made).
std::string UserOrInstalledFile(const std::string& own, const std::string& installed);

// Everything beside one folder, as "--program-folder" and the tests ask.
TInstallLayout PortableLayout(const std::string& folder);

// The user guide's first page, made at build time: where the package installs it
// (<prefix>/share/doc/zarbo-editor/guide/) or in the build folder (guide/ beside bin/). Empty
// when neither is there.
std::string UserGuideFile(const std::string& executableFolder);
