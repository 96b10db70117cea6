/*
 * Sets up a tileset on the fixture game for the tests in this folder, with a listener that records
 * each notification for later checks. No tileset is selected yet: tests write the information file
 * first and then select.
 */
#pragma once

#include "support/game_fixture.h"
#include "tiles/tileset.h"

#include <gtest/gtest.h>

class RecordingTilesetListener : public ITilesetListener
{
public:
    std::vector<std::string> statusNames;
    std::vector<std::string> warnings, notices;
    int changes = 0;
    void TilesetStatusChanged(const std::string& name) override { statusNames.push_back(name); }
    void TilesetChanged() override { ++changes; }
    void TilesetWarning(const std::string& text) override { warnings.push_back(text); }
    void TilesetNotice(const std::string& text) override { notices.push_back(text); }
};

class TilesetTest : public ::testing::Test
{
protected:
    /* Declared before the tileset, so the archive is already open when the constructor body passes
       it to Init. */
    FixtureGame game;
    TTileset tileset;
    RecordingTilesetListener listener;

    TilesetTest()
    {
        tileset.Init(game.archive, game.folder.Path());
        tileset.SetListener(&listener);
    }
    void WriteInfo(const std::string& tilesetName, const std::string& text)
    {
        game.folder.Write("tilesets/" + tilesetName + ".ini", text);
    }
    std::string ReadInfo(const std::string& tilesetName)
    {
        return game.folder.Read("tilesets/" + tilesetName + ".ini");
    }
};
