/*
 * Works out which catalogue entries the running game promotes and which cached files belong to
 * each slot. The running game's own entry is found first; its three ad names are then matched
 * against the whole catalogue, and the matches can be cut down to one per slot. Nothing here keeps
 * state, and the pointers handed back point into the caller's vectors.
 */
#include "game/promotion/PromotionSelection.h"

#include "game/promotion/PrefabsValues.h"

#include <algorithm>

using MoreGameKeys::PrefabsValues;

bool isPlaceholderIdentifier(std::string_view identifier) {
    return identifier.starts_with("com.Company");
}

// The result points into games, so it holds only while that vector lives and is not changed.
const GameInfo* findOwnEntry(const std::vector<GameInfo>& games, std::string_view identifier) {
    const GameInfo* own = nullptr;
    for (const GameInfo& g : games)
        if (g.appId && *g.appId == identifier) own = &g; // no break: the last match wins
    return own;
}

std::vector<SlotChoice> slotsToFill(const std::vector<GameInfo>& games, const GameInfo& own) {
    const std::optional<std::string>* slots[] = {&own.ad1, &own.ad2, &own.ad3};
    std::vector<SlotChoice> out;
    for (const GameInfo& e : games) {
        if (!e.appId) continue;
        for (int n = 1; n <= 3; ++n) {
            const auto& named = *slots[n - 1];
            if (!named || *named != *e.appId) continue;
            // A missing address becomes an empty string, so the slot is still listed.
            out.push_back({n, e.appUrl.value_or(""), e.appIconUrl.value_or(""), e.appFGUrl_l.value_or(""),
                           e.appFGUrl_p.value_or("")});
        }
    }
    return out;
}

std::vector<const SlotChoice*> lastChoicePerSlot(const std::vector<SlotChoice>& choices) {
    const SlotChoice* last[3] = {};
    // Later choices overwrite earlier ones: slots 2, 1, 2 leave the second entry for slot 1 and
    // the third for slot 2.
    for (const SlotChoice& c : choices)
        if (c.slot >= 1 && c.slot <= 3) last[c.slot - 1] = &c;
    std::vector<const SlotChoice*> out;
    for (const SlotChoice* c : last)
        if (c) out.push_back(c);
    return out;
}

int jsonNestingDepth(std::string_view text) {
    // For {"a":[1,"]"]} the result is 2: the bracket inside the quotes is not counted.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

const char* iconFileOf(int slot) {
    const char* names[] = {PrefabsValues::icon_1_jpg, PrefabsValues::icon_2_jpg, PrefabsValues::icon_3_jpg};
    // Slots count from 1 and the array from 0, so slot 3 reads index 2.
    return names[(slot - 1) % 3];
}
const char* landscapeFileOf(int slot) {
    const char* names[] = {PrefabsValues::fg_l_1_jpg, PrefabsValues::fg_l_2_jpg, PrefabsValues::fg_l_3_jpg};
    return names[(slot - 1) % 3];
}
const char* portraitFileOf(int slot) {
    const char* names[] = {PrefabsValues::fg_p_1_jpg, PrefabsValues::fg_p_2_jpg, PrefabsValues::fg_p_3_jpg};
    return names[(slot - 1) % 3];
}
