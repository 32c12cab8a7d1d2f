// The string tables: keys with numbers, the chosen language over English, English as the fallback,
// texts the English table lacks remembered, and bad or missing tables reported.
#include "support/RuntimeFixture.h"

#include "engine/text/Strings.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Gives each test two tables, written before the runtime starts, and puts the shared language
// state back afterwards.
class StringsTest : public testing_support::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // English maps each key to itself, so this table also says which texts are known.
        assets.write("assets/strings/en.json", R"({"language":"English","strings":{
          "PLAY":"PLAY","Ammo {} / {}":"Ammo {} / {}","Level {}":"Level {}","Only English":"Only English",
          "AK-{}":"AK-{}"}})");
        // This table leaves out "Only English" on purpose, to exercise the fallback, and moves the
        // number in "Level {}".
        assets.write("assets/strings/xx.json", R"({"language":"Xish","strings":{
          "PLAY":"SPIELEN","Ammo {} / {}":"Munition {} von {}","Level {}":"{}. Stufe","AK-{}":"AK-{}"}})");
        startRuntime(); // the tables are read at start
        // Cleared after the start, so texts noted earlier do not show up in a test's result.
        strings::clearMissing();
    }
    void TearDown() override {
        // The language is set through free functions, not on the runtime, so a test must not leave
        // its choice to the next.
        strings::setLanguage("en");
        RuntimeFixture::TearDown();
    }
};

// A point between digits belongs to the number, so "1.5x" gives "{}x", while the one ending "Level
// 3." stays. A comma splits: "1,000" becomes "{},{}".
TEST_F(StringsTest, KeysStandForTextsWithTheirNumbers) {
    const struct {
        const char* text;
        const char* key;
    } cases[] = {
        {"PLAY", "PLAY"},           {"Ammo 30 / 90", "Ammo {} / {}"}, {"1.5x", "{}x"},
        {"AK-47", "AK-{}"},         {"Level 3.", "Level {}."},        {"", ""},
        {"Cash 1,000", "Cash {},{}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strings::keyOf(c.text), c.key) << c.text;
}

TEST_F(StringsTest, TheChosenLanguageFallsBackToEnglish) {
    const struct {
        const char* language;
        const char* text;
        const char* shown;
    } cases[] = {
        {"en", "PLAY", "PLAY"},
        {"en", "Ammo 30 / 90", "Ammo 30 / 90"},
        {"xx", "PLAY", "SPIELEN"},
        {"xx", "Ammo 30 / 90", "Munition 30 von 90"},
        {"xx", "Level 12", "12. Stufe"},   // numbers go back where the language puts them
        {"xx", "Only English", "Only English"}, // the language lacks it: English
        {"xx", "100", "100"},                   // no letter: as it is
        {"zz", "PLAY", "PLAY"},                 // no table for the language: English throughout
    };
    for (const auto& c : cases) {
        strings::setLanguage(c.language);
        // "Ammo 30 / 90" is looked up as "Ammo {} / {}", found as "Munition {} von {}" and filled
        // with 30 and 90 in order.
        EXPECT_EQ(strings::shown(c.text), c.shown) << c.language << " " << c.text;
    }
    // Only gaps in the English table count as missing, not those of the chosen language.
    EXPECT_TRUE(strings::missing().empty());
    strings::setLanguage("xx");
    EXPECT_EQ(strings::languageName(), "Xish");
}

TEST_F(StringsTest, TextsTheEnglishTableLacksAreRememberedByKey) {
    EXPECT_EQ(strings::shown("Press 2 keys"), "Press 2 keys");
    EXPECT_EQ(strings::shown("Press 3 keys"), "Press 3 keys");
    strings::shown("+");
    strings::shown("12 %");
    // Both "Press" texts share one key and give one entry. "+" and "12 %" have no letter to
    // translate and are not noted.
    EXPECT_EQ(strings::missing(), (std::set<std::string>{"Press {} keys"}));
    EXPECT_FALSE(strings::inEnglishTable("Press 5 keys"));
    EXPECT_TRUE(strings::inEnglishTable("Ammo 1 / 2"));
    EXPECT_TRUE(strings::inEnglishTable("42"));
}

TEST_F(StringsTest, ABadTableIsReportedAndShowsEnglish) {
    assets.write("assets/strings/yy.json", "{ not json");
    // Opened before the language changes, so a message is caught whether the table is read then or
    // at the first lookup.
    LogCapture log;
    strings::setLanguage("yy");
    EXPECT_EQ(strings::shown("PLAY"), "PLAY");
    auto said = [&](LogLevel level, const std::string& part) {
        for (const auto& l : log.lines())
            if (l.level == level && l.text.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(said(LogLevel::Error, "yy.json is not readable"));
    strings::setLanguage("zz");
    strings::shown("PLAY");
    EXPECT_TRUE(said(LogLevel::Warning, "No string table for language \"zz\""));
}

} // namespace
