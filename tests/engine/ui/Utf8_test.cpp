/*
 * Checks that utf8Characters cuts a text into one string per character of one to four bytes, and
 * keeps malformed bytes as parts of their own.
 */
#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

TEST(Utf8, SplitsATextIntoItsCharacters) {
    using V = std::vector<std::string>;
    // One literal is split after \x80 because the b that follows is a hex digit and would join the
    // escape.
    struct Case {
        const char* name;
        std::string text;
        V expected;
    } cases[] = {
        {"empty", "", {}},
        {"plain", "Go", {"G", "o"}},
        {"two to four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAF", {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x8E\xAF"}},
        {"a stray continuation byte stands alone", "a\x80" "b", {"a", "\x80", "b"}},
        {"a character cut short keeps what is there", "a\xE2\x82", {"a", "\xE2\x82"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::ui::utf8Characters(c.text), c.expected) << c.name;
}
