/*
 * Checks the survey that gives each level slot a card with a picture, and the filter that matches
 * cards. One TLevelSurvey serves all the rounds of a test, so the cards and the count of drawn
 * pictures from one round are what the next is measured against.
 */
#include "editor/level_survey.h"

#include "game/archive.h"
#include "level/map.h"
#include "render/renderer.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

namespace {

class LevelSurveyTest : public ::testing::Test
{
protected:
    // The second list gives each of the five levels its tileset by index: slot 3 has 1, so its
    // card must read "Caves".
    FixtureGame game{FixtureGameLayout{{"Castle", "Caves"}, {0, 1, 0, 1, 0}, 11}};
    TRenderer renderer;
    TLevelSurvey survey;

    void Survey()
    {
        survey.Begin(game.archive);
        while (survey.Step(game.archive, renderer)) {
        }
    }
    // A slot given new bytes, as a save from anywhere would.
    void Change(int level, std::uint8_t tile)
    {
        TMap map;
        map.LoadFromArchive(level, game.archive);
        {
            // The inner braces end the edit step before the map is saved.
            TEditStep step(map, "Edit");
            map.SetCell(7, 7, TMapCell{tile, NoTile, NoTile, NoLink, NoCode});
        }
        map.SaveToArchive(level, game.archive);
    }
};

} // namespace

// Every slot gets a picture and its check; a survey over an unchanged game draws nothing; a
// slot whose bytes changed, and only that one, is drawn again.
TEST_F(LevelSurveyTest, OnlySlotsWhoseBytesChangedAreDrawnAgain)
{
    Survey();
    ASSERT_EQ(survey.Cards().size(), 5u);
    for (const TLevelCard& card : survey.Cards()) {
        EXPECT_TRUE(card.Read);
        ASSERT_TRUE(card.Picture);
        EXPECT_EQ(card.Picture->Width(), 240);
        EXPECT_EQ(card.Picture->Height(), 60);
    }
    EXPECT_EQ(survey.Cards()[3].TilesetName, "Caves");
    EXPECT_EQ(survey.PicturesDrawn(), 5);

    Survey();
    EXPECT_EQ(survey.PicturesDrawn(), 5) << "nothing changed: nothing drawn";

    // Kept from before the change, for comparison after the next round.
    const std::uint64_t before = survey.Cards()[2].Digest;
    const auto oldPicture = survey.Cards()[2].Picture, other = survey.Cards()[4].Picture;
    Change(2, 42);
    Survey();
    EXPECT_EQ(survey.PicturesDrawn(), 6);
    EXPECT_NE(survey.Cards()[2].Digest, before);
    EXPECT_NE(survey.Cards()[2].Picture, oldPicture);
    EXPECT_EQ(survey.Cards()[4].Picture, other);
}

// Text matches on a part and in either case, as "CAST" does in "Castle". A number must match
// whole: "1" does not find level 12.
TEST(LevelCards, AFilterNamesByNameTilesetOrNumber)
{
    TLevelCard card;
    card.Level = 12;
    card.Name = "Tower Top";
    card.TilesetName = "Castle";
    struct TCase
    {
        const char* filter;
        bool matches;
    };
    for (const TCase& each : {TCase{"", true}, TCase{"tower", true}, TCase{"CAST", true},
                              TCase{"12", true}, TCase{"1", false}, TCase{"cave", false}})
        EXPECT_EQ(CardMatches(card, each.filter), each.matches) << each.filter;
}
