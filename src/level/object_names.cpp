/*
 * Turns codes, layers and placed objects into words for people. CodeName tries the special codes,
 * then the item table, then the kind and index from ClassifyCode, so a specific name wins over a
 * numbered one. PlacedObjectName words the kinds whose text depends on the link itself and passes
 * other items back to CodeName, so both use the same item names. Nothing is kept between calls.
 */
#include "level/object_names.h"

#include <algorithm>
#include <cctype>

std::string CodeName(std::uint16_t code)
{
    if (code == NoCode)
        return "(none)";
    if (code == MessageCode)
        return "Message";
    for (const TItemInfo& item : ItemInfo)
        if (item.Code == code) {
            // "Gold Key", "Ruby (100 points)": sentence case, without the points.
            std::string name(item.Name.substr(0, item.Name.find(" (")));
            // Starts at the second letter to keep the capital, so the name must not be empty. Only
            // A to Z change, whatever the locale.
            std::transform(name.begin() + 1, name.end(), name.begin() + 1,
                           [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
            return name;
        }
    const auto [kind, index] = ClassifyCode(code);
    // The kind is the index, so the order must match the values of TCodeKind.
    static const char* const Kinds[] = {"",
                                        "Item ",
                                        "Teleport ",
                                        "Switch group ",
                                        "Insert-wall trigger ",
                                        "Remove-wall trigger ",
                                        "Monster type ",
                                        "Monster trigger "};
    if (kind == ckNone)
        return "code " + std::to_string(code);
    return Kinds[kind] + std::to_string(index);
}

std::string LayerName(TLayer layer)
{
    switch (layer) {
    case TLayer::Background:
        return "background";
    case TLayer::Foreground:
        return "foreground";
    case TLayer::Hidden:
        break;
    }
    return "hidden";
}

std::string PlacedObjectName(TCodeKind kind, int index, int link)
{
    const std::string number = std::to_string(index);
    switch (kind) {
    case ckItem:
        // A message is told apart by its link, so that number is shown instead of the index.
        if (index == MessageCode)
            return "message " + std::to_string(link);
        break;
    case ckTeleport:
        return "teleport " + number + (link == 0 ? " start" : " target");
    case ckSwitch:
        return "switch of group " + number + (link == 0 ? " (down)" : " (up)");
    case ckInsertWall:
    case ckRemoveWall: {
        // Link 1 adds the silver key and 2 the gold one: insert-wall index 3 with link 2 gives
        // "insert-wall trigger 3 (gold key)". Any other link adds nothing and never reaches the
        // array.
        static const char* const Keys[] = {"", " (silver key)", " (gold key)"};
        return std::string(kind == ckInsertWall ? "insert" : "remove") + "-wall trigger " + number +
               (link >= 1 && link <= 2 ? Keys[link] : "");
    }
    case ckMonster:
        return "monster of type " + number + " on trigger " + std::to_string(link);
    case ckMonsterTrigger:
        return "monster trigger " + number;
    case ckNone:
        break;
    }
    // Items other than messages end up here, and their code is rebuilt from base and index.
    std::string name = CodeName(static_cast<std::uint16_t>(CodeBase(kind) + index));
    name.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(name.front())));
    return name;
}

std::string ObjectKindName(TCodeKind kind)
{
    // Indexed by kind like Kinds in CodeName, so a new kind needs an entry in both.
    static const char* const Names[] = {"cell",
                                        "item",
                                        "teleport",
                                        "switch",
                                        "insert-wall trigger",
                                        "remove-wall trigger",
                                        "monster",
                                        "monster trigger"};
    return Names[kind];
}
