#pragma once
// The promotion catalogue: one entry per game of the makers, read from the server's JSON text.
//   {"gameInfo": [{"version": 3, "appId": "...", "appIconUrl": "...", "appFGUrl_l": "...",
//                  "appFGUrl_p": "...", "appUrl": "...", "ad1": "...", "ad2": "...", "ad3": "..."}]}
// Strings the text leaves out (or writes as null) stay absent.
#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GameInfo {
    std::int32_t version = 0;
    std::optional<std::string> appId;
    std::optional<std::string> appIconUrl;
    std::optional<std::string> appFGUrl_l;
    std::optional<std::string> appFGUrl_p;
    std::optional<std::string> appUrl;
    // In the running game's own entry: the appId of the game promoted in slot 1, 2 and 3.
    std::optional<std::string> ad1;
    std::optional<std::string> ad2;
    std::optional<std::string> ad3;

    static void jsonMembers(engine::JsonMembers<GameInfo>& m) {
        m("version", &GameInfo::version)("appId", &GameInfo::appId)("appIconUrl", &GameInfo::appIconUrl)(
            "appFGUrl_l", &GameInfo::appFGUrl_l)("appFGUrl_p", &GameInfo::appFGUrl_p)(
            "appUrl", &GameInfo::appUrl)("ad1", &GameInfo::ad1)("ad2", &GameInfo::ad2)("ad3", &GameInfo::ad3);
    }
};

struct AllGamesInfo {
    // Absent until a catalogue has been read (an empty catalogue reads as an empty list).
    std::optional<std::vector<GameInfo>> gameInfo;

    static void jsonMembers(engine::JsonMembers<AllGamesInfo>& m) { m("gameInfo", &AllGamesInfo::gameInfo); }
};
