/*
 * Builds the texts and the lists of pickable objects for find and replace. One private walk over
 * the object codes feeds both lists through a callback: the find list keeps what it is handed,
 * while the replace list filters it, so names and order stay the same in both. The archive
 * supplies item-independent names such as sprite sets and levels, and the level records may be
 * null. The remaining functions turn counts of matches and changes into sentences.
 */
#include "editor/find_choices.h"

#include "game/archive.h"

namespace {

struct TKindList
{
    TCodeKind Kind;
    const char* Any;  // the entry for any object of the kind
    const char* Each; // each object's name, followed by its number
};
// Items and monster types are listed by name; the other kinds by number.
constexpr TKindList NumberedKinds[] = {
    {ckTeleport, "Any teleport", "Teleport "},
    {ckSwitch, "Any switch", "Switch group "},
    {ckInsertWall, "Any insert-wall trigger", "Insert-wall trigger "},
    {ckRemoveWall, "Any remove-wall trigger", "Remove-wall trigger "},
    {ckMonsterTrigger, "Any monster trigger", "Monster trigger "},
};

// CodeBounds holds running limits, so a kind's size is its own bound less the one before it. The
// kind's value must therefore be at least 1, as 0 has no bound before it.
int KindSize(TCodeKind kind)
{
    return CodeBounds[static_cast<std::size_t>(kind)] -
           CodeBounds[static_cast<std::size_t>(kind) - 1];
}

std::string MonsterTypeLabel(int type, const TLevelRecords* records, const TArchive& archive)
{
    std::string label = "Monster type " + std::to_string(type);
    // Without an open level, or when the type's sprite slot is free, the label stays at the bare
    // number, such as "Monster type 3".
    if (records) {
        const std::uint16_t set = records->MonsterTypes[static_cast<std::size_t>(type)].SpriteSet;
        if (set != FreeSlot)
            label += " - " + archive.GetSpriteSetName(set);
    }
    return label;
}

// Every code with its name, each kind after its "any" entry when anyEntries.
template <typename Add>
void ListCodes(const TLevelRecords* records, const TArchive& archive, Add add)
{
    // An entry without a code stands for the whole kind; the callbacks tell the two sorts apart by
    // that alone.
    add("Any item", ckItem, std::nullopt);
    for (const TItemInfo& item : ItemInfo)
        add(std::string(item.Name), ckItem, item.Code);
    add("Message", ckItem, MessageCode);
    add("Any monster", ckMonster, std::nullopt);
    for (int type = 0; type < KindSize(ckMonster); ++type)
        add(MonsterTypeLabel(type, records, archive), ckMonster,
            static_cast<std::uint16_t>(CodeBase(ckMonster) + type));
    for (const TKindList& kind : NumberedKinds) {
        add(kind.Any, kind.Kind, std::nullopt);
        for (int index = 0; index < KindSize(kind.Kind); ++index)
            add(kind.Each + std::to_string(index), kind.Kind,
                static_cast<std::uint16_t>(CodeBase(kind.Kind) + index));
    }
}

} // namespace

std::vector<TFindChoice> FindChoices(const TLevelRecords* records, const TArchive& archive)
{
    std::vector<TFindChoice> choices;
    ListCodes(
        records, archive,
        [&](const std::string& label, TCodeKind kind, std::optional<std::uint16_t> code) {
            // The kind matters only for an entry without a code; a code is passed on by itself.
            choices.push_back({label, code ? TFindWhat::CodeOf(*code) : TFindWhat::AnyOf(kind)});
        });
    return choices;
}

std::vector<TReplaceChoice> ReplaceChoices(const TLevelRecords* records, const TArchive& archive)
{
    std::vector<TReplaceChoice> choices{{"(no object)", NoCode}};
    ListCodes(records, archive,
              [&](const std::string& label, TCodeKind, std::optional<std::uint16_t> code) {
                  // "Any" entries name no single code to put in, so they are dropped, and the
                  // message code is left out as well.
                  if (code && *code != MessageCode)
                      choices.push_back({label, *code});
              });
    return choices;
}

std::string MatchCountText(std::size_t matches, std::size_t levels, bool everyLevel)
{
    // One takes the singular and zero the plural: 1 match in 1 level gives "1 match in 1 level",
    // and 0 gives "0 matches".
    std::string text = std::to_string(matches) + (matches == 1 ? " match" : " matches");
    if (everyLevel)
        text += " in " + std::to_string(levels) + (levels == 1 ? " level" : " levels");
    return text;
}

std::string ChangeSummaryText(const TLevelsChange& change, const TArchive& archive)
{
    std::string text;
    for (const TLevelChange& level : change.Levels) {
        // A level number outside the archive, negative ones included, gets a general name instead
        // of indexing Levels.
        const std::string name = level.Level >= 0 && level.Level < archive.LevelCount()
                                     ? archive.Levels[static_cast<std::size_t>(level.Level)].Name
                                     : "The level";
        text += name + ": " + std::to_string(level.Count.Changed) + " changed";
        // Only the first reason is shown, however many objects were skipped.
        if (level.Count.Skipped > 0)
            text += ", " + std::to_string(level.Count.Skipped) + " skipped (" +
                    level.Count.FirstSkipReason + ")";
        text += "\n";
    }
    const std::size_t levels = change.Levels.size();
    text += std::to_string(change.Changed()) + " changed, " + std::to_string(change.Skipped()) +
            " skipped in " + std::to_string(levels) + (levels == 1 ? " level" : " levels");
    return text;
}
