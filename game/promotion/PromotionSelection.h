#pragma once
// Choosing the promoted games from a catalogue: the running game's own entry and the slots it fills.
// Pure functions of the catalogue, so they can be checked (and fuzzed) without a running game.
#include "game/promotion/GameInfo.h"

#include <string>
#include <string_view>
#include <vector>

// Identifiers that begin with the engine's placeholder "com.Company" (case-sensitive) were never
// set by the makers.
bool isPlaceholderIdentifier(std::string_view identifier);

// The last entry whose appId equals the identifier exactly, or null when none does.
const GameInfo* findOwnEntry(const std::vector<GameInfo>& games, std::string_view identifier);

// A slot that an entry of the catalogue fills: its store link and its three images.
struct SlotChoice {
    int slot = 0; // 1, 2 or 3
    std::string appUrl;
    std::string iconUrl, landscapeUrl, portraitUrl;
};

// Entries in catalogue order, each tested against slots 1, 2, 3 in that order: every slot whose
// ad1/ad2/ad3 names the entry's appId. An absent name matches nothing; one entry can fill several
// slots, and a later entry filling the same slot again comes later in the list.
std::vector<SlotChoice> slotsToFill(const std::vector<GameInfo>& games, const GameInfo& own);

// The last choice of each slot, in slot order: the one whose link the slot keeps.
std::vector<const SlotChoice*> lastChoicePerSlot(const std::vector<SlotChoice>& choices);

// How deeply arrays and objects nest in a JSON text (strings skipped), counted without parsing it.
int jsonNestingDepth(std::string_view text);

// Cached file names of a slot (1 to 3).
const char* iconFileOf(int slot);
const char* landscapeFileOf(int slot);
const char* portraitFileOf(int slot);
