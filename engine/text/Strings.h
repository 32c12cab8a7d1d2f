#pragma once
// The player-visible texts in the player's language. Each language has one table,
// assets/strings/<code>.json, keyed by the English text:
//
//   {"language": "Deutsch", "strings": {"PLAY": "SPIELEN", "Ammo {} / {}": "Munition {} / {}"}}
//
// The English table (en.json) lists every visible text and is the fallback for a text another
// table lacks. Numbers in a text stand as "{}" in its key and are put back in order, so "Ammo 30 / 90"
// is found under "Ammo {} / {}". Labels look their text up when they lay it out; code that builds a
// text shown elsewhere (an address's caption) calls `shown` itself.
#include <set>
#include <string>
#include <string_view>

namespace engine::strings {

// The language in use ("en" unless chosen) and its name in that language.
const std::string& language();
std::string languageName();
// Chooses a language by its code; one without a table falls back to English throughout. The tables
// are read from the current assets folder at the first look-up after a change.
void setLanguage(std::string code);
// Reads the tables again now (the game does at start).
void reload();

// The text as the player reads it. A text with no letter (a number, "+") or not in the tables is
// shown as it is; one with letters the English table lacks is remembered in `missing`.
std::string shown(std::string_view text);
// The table key of a text: every run of digits (with a decimal part) becomes "{}".
std::string keyOf(std::string_view text);
// Whether the English table holds the text (or its key); texts without letters always count.
bool inEnglishTable(std::string_view text);
// Texts with letters asked for since start (or since `clearMissing`) that the English table lacks.
const std::set<std::string>& missing();
void clearMissing();
// Grows whenever the tables in use change, so cached layouts can tell.
unsigned revision();

} // namespace engine::strings
