#include "editor/game_folder.h"
#include "game/settings.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

// Another game folder takes the game program with it only when it was the one beside the game
// left; a program the user chose elsewhere stays.
TEST(GameFolder, OnlyTheProgramBesideTheGameFollowsTheFolder)
{
    TSettings settings;
    settings.GameFolder = "/games/one/";
    settings.GameExecutable = "/games/one/ZARBO.EXE";
    UseGameFolderInSettings(settings, "/games/two/");
    EXPECT_EQ(settings.GameFolder, "/games/two/");
    EXPECT_EQ(settings.GameExecutable, "/games/two/ZARBO.EXE");

    settings.GameExecutable = "/opt/patched/ZARBO.EXE";
    UseGameFolderInSettings(settings, "/games/three/");
    EXPECT_EQ(settings.GameFolder, "/games/three/");
    EXPECT_EQ(settings.GameExecutable, "/opt/patched/ZARBO.EXE");

    TempFolder folder;
    EXPECT_FALSE(HoldsGame(folder.Path()));
    folder.Write("ZARBO.DAT", std::string("x"));
    EXPECT_TRUE(HoldsGame(folder.Path()));
}
