// libFuzzer target for the promotion catalogue: any text either reads into a catalogue or fails with
// an error, never crashes; on a catalogue the selection finds the running game's last entry and
// fills exactly the slots its ad1/ad2/ad3 name, in catalogue order then slot order.
#include "game/promotion/GameInfo.h"
#include "game/promotion/PromotionSelection.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

// libFuzzer takes the abort for a crash and keeps the input that led to it, so a broken rule is
// reported in the same way as a memory error.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void checkSelection(const std::vector<GameInfo>& games, const std::string& identifier) {
    const GameInfo* own = findOwnEntry(games, identifier);
    const GameInfo* last = nullptr;
    for (const GameInfo& g : games)
        if (g.appId == identifier) last = &g;
    if (own != last) fail("the own entry is not the last one with the identifier");

    const GameInfo chosen = own ? *own : GameInfo{};
    const auto slots = slotsToFill(games, chosen);
    // When ad1, ad2 and ad3 hold the same identifier, one entry fills three slots, so two entries
    // can give at most six.
    if (slots.size() > 3 * games.size()) fail("more slots than entries can fill");
    size_t k = 0;
    const std::optional<std::string>* named[] = {&chosen.ad1, &chosen.ad2, &chosen.ad3};
    for (const GameInfo& e : games)
        for (int n = 1; n <= 3; ++n) {
            // The set checks come first because reading an empty optional is undefined. An entry
            // without an appId fills nothing, and an unset ad name matches nothing.
            if (!e.appId || !*named[n - 1] || **named[n - 1] != *e.appId) continue;
            if (k >= slots.size()) fail("a named slot was not filled");
            const SlotChoice& s = slots[k++];
            if (s.slot != n || s.appUrl != e.appUrl.value_or("") || s.iconUrl != e.appIconUrl.value_or("") ||
                s.landscapeUrl != e.appFGUrl_l.value_or("") || s.portraitUrl != e.appFGUrl_p.value_or(""))
                fail("a slot holds another entry's links, or comes out of order");
        }
    if (k != slots.size()) fail("a slot was filled that nothing names");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The placeholder test on the text itself, as an identifier.
    const std::string id(text.substr(0, 64));
    // "com.Company" is 11 characters long and the comparison is case-sensitive: "com.Company.Game"
    // is a placeholder, "com.Compan" is not.
    if (isPlaceholderIdentifier(id) != (id.size() >= 11 && id.compare(0, 11, "com.Company") == 0))
        fail("placeholder test disagrees with the first 11 characters");

    auto read = engine::readJsonRecord<AllGamesInfo>(text);
    if (!read) {
        if (read.error.empty()) fail("a failed read gave no error text");
        return 0;
    }
    // The first written text is the yardstick, not the input, whose spacing or member order may
    // differ from what the writer produces.
    const std::string once = engine::writeJsonRecord(*read.value);
    auto again = engine::readJsonRecord<AllGamesInfo>(once);
    if (!again || engine::writeJsonRecord(*again.value) != once)
        fail("catalogue did not survive a write and read");

    if (!read.value->gameInfo) return 0;
    const auto& games = *read.value->gameInfo;
    // The set starts with two identifiers and takes more from the catalogue up to eight, which
    // bounds the work, since checkSelection walks the whole list for each.
    std::set<std::string> ids = {"com.granitesquad.assault", ""};
    for (const GameInfo& g : games)
        if (g.appId && ids.size() < 8) ids.insert(*g.appId);
    for (const std::string& identifier : ids)
        checkSelection(games, identifier);

    std::set<std::string> files;
    for (int n = 1; n <= 3; ++n)
        files.insert({iconFileOf(n), landscapeFileOf(n), portraitFileOf(n)});
    // Three slots with three pictures each make nine names. The set drops duplicates, so a smaller
    // size means two names are equal.
    if (files.size() != 9) fail("two slots share a cached file");
    return 0;
}
