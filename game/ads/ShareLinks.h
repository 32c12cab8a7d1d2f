#pragma once
// The addresses the share buttons open: the game's store page, a prepared tweet and Facebook's feed
// dialog with a prepared post.
#include "game/data/LinkSettings.h"

#include <string>
#include <string_view>

namespace ShareLinks {

// The four-line post: greeting, title line, "Get the Game:" and the store page link.
std::string TweetMessage(const LinkSettings& links, const std::string& applicationIdentifier);

// Escapes text for a query value byte by byte over its UTF-8 bytes: a space becomes "+"; control
// bytes, bytes above 0x7E and the reserved characters become "%" and two lower-case hex digits.
std::string EscapeQueryValue(std::string_view text);

// The tweet intent base, "/intent/tweet?text=" and the escaped message; no other query key.
std::string TweetAddress(const LinkSettings& links, const std::string& applicationIdentifier);

// The feed dialog with app_id, link, picture, caption and description in that order, unescaped.
std::string FeedDialogAddress(const LinkSettings& links, const std::string& applicationIdentifier);

} // namespace ShareLinks
