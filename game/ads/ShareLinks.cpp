/*
 * Builds the share addresses from the link settings and the application identifier. The tweet path
 * composes a message and escapes it as one query value, while the feed path joins its parts as
 * they are. Neither opens anything; both return the finished string.
 */
#include "game/ads/ShareLinks.h"

#include "engine/text/Strings.h"

namespace ShareLinks {

namespace {
constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
constexpr std::string_view kCaption = "Check out this new action game!";
constexpr std::string_view kDescription =
    "Enjoy Fun, free action games! Challenge yourself or share with friends. Fun and easy to use games.";
} // namespace

std::string TweetMessage(const LinkSettings& links, const std::string& applicationIdentifier) {
    // The message's lines in the player's language (the table holds them as they read in English).
    using engine::strings::shown;
    std::string message = shown("Hey Guys! Check out this new action game!");
    message += "\n";
    message += shown("Granite Squad Assault, Is a First Person Action War Of Soldier Shooting Game.");
    message += "\n" + shown("Get the Game:") + "\n";
    message += links.storePageLink(applicationIdentifier);
    return message;
}

std::string EscapeQueryValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // The worst case is three characters for each input byte, so the string need not grow in the
    // loop.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Plain char may be signed; without the cast, bytes above 0x7F could turn negative and
        // give wrong digit indexes below.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == ' ') {
            out += '+';
        } else if (byte < 0x20 || byte > 0x7E || kReserved.find(ch) != std::string_view::npos) {
            out += '%';
            // The high four bits come first, then the low four: "!" is 0x21 and becomes "%21", and
            // a line break becomes "%0a".
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string TweetAddress(const LinkSettings& links, const std::string& applicationIdentifier) {
    return links.tweetIntentBase + "/intent/tweet" +
           "?text=" + EscapeQueryValue(TweetMessage(links, applicationIdentifier));
}

std::string FeedDialogAddress(const LinkSettings& links, const std::string& applicationIdentifier) {
    std::string address = links.feedDialogBase + "/dialog/feed?app_id=" + links.facebookAppId;
    address += "&link=" + links.storePageLink(applicationIdentifier);
    address += "&picture=" + links.sharePictureUrl;
    address += "&caption=";
    address += engine::strings::shown(kCaption);
    address += "&description=";
    address += engine::strings::shown(kDescription);
    return address;
}

} // namespace ShareLinks
