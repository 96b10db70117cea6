#include "editor/find_choices.h"
#include "game/archive.h"

#include <gtest/gtest.h>
#include <set>

// What find offers: every item, every monster type and every numbered object, the last of each
// kind included; replace offers the same codes and no object, but never "Message" (a message
// cell belongs to its message's anchor, so every replace with it would be skipped).
TEST(FindChoices, EveryObjectIsOfferedAndReplaceNeverOffersAMessage)
{
    const TArchive archive;
    std::set<std::uint16_t> found, replaced;
    for (const TFindChoice& choice : FindChoices(nullptr, archive))
        if (choice.What.Kind == TFindWhat::TKind::Code)
            found.insert(choice.What.Code);
    const std::vector<TReplaceChoice> replace = ReplaceChoices(nullptr, archive);
    ASSERT_FALSE(replace.empty());
    EXPECT_EQ(replace.front().Code, NoCode);
    for (const TReplaceChoice& choice : replace)
        replaced.insert(choice.Code);

    std::set<std::uint16_t> objects;
    for (const TItemInfo& item : ItemInfo)
        objects.insert(item.Code);
    for (std::uint16_t code = CodeBase(ckMonster); code < CodeBounds.back(); ++code)
        objects.insert(code);
    for (std::uint16_t code = CodeBase(ckTeleport); code < CodeBase(ckMonster); ++code)
        objects.insert(code);
    std::set<std::uint16_t> findable = objects;
    findable.insert(MessageCode);
    EXPECT_EQ(found, findable);
    objects.insert(NoCode);
    EXPECT_EQ(replaced, objects);
    EXPECT_FALSE(replaced.contains(MessageCode));
}
