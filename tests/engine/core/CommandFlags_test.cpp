// Strict readings of flag values: a number is the whole text, plain and finite.
#include "engine/core/CommandFlags.h"

#include <gtest/gtest.h>

using engine::parseInteger;
using engine::parseNumber;

TEST(FlagValues, IntegersAreWholeTextsInRange) {
    // An empty optional means the text is refused, so a refusal can't be mistaken for a parsed 0.
    // The row of twenty nines is refused rather than clamped to the largest long long.
    const std::vector<std::pair<std::string, std::optional<long long>>> cases = {
        {"0", 0},  {"42", 42}, {"+7", 7},  {"-3", -3},   {"1e3", {}}, {"12abc", {}},
        {"", {}},  {" 5", {}}, {"5 ", {}}, {"0x10", {}}, {"3.0", {}}, {"99999999999999999999", {}},
        {"+", {}}, {"-", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseInteger(text), expected) << '"' << text << '"';
}

TEST(FlagValues, NumbersArePlainAndFinite) {
    // 1e400 lies beyond the largest double, about 1.8e308, so it is refused instead of becoming
    // infinity. The accepted values all have exact binary forms, so EXPECT_EQ can compare them
    // without a tolerance.
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"0.5", 0.5},  {"1e3", 1000.0}, {"-2", -2.0}, {".25", 0.25}, {"nan", {}}, {"inf", {}},
        {"1e400", {}}, {"0x1p3", {}},   {"1.5s", {}}, {"", {}},      {"e", {}},   {" 1", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseNumber(text), expected) << '"' << text << '"';
}
