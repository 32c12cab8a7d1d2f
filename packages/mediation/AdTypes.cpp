/*
 * Converts the advert enums to their words and back. Parsing matches the exact lower-case word, so
 * "Banner" gives nullopt and the caller decides what to do about it. The two directions mirror
 * each other, so a new enum value needs an entry in both.
 */
#include "packages/mediation/AdTypes.h"

namespace mediation {

const char* formatName(AdFormat f) {
    switch (f) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::RewardedVideo:
        return "rewarded";
    }
    // Reached just for a number outside the enum, such as one made by a cast.
    return "?";
}

std::optional<AdFormat> parseFormat(std::string_view n) {
    if (n == "banner") return AdFormat::Banner;
    if (n == "interstitial") return AdFormat::Interstitial;
    if (n == "rewarded") return AdFormat::RewardedVideo;
    return std::nullopt;
}

const char* outcomeName(AdOutcome o) {
    switch (o) {
    case AdOutcome::Complete:
        return "complete";
    case AdOutcome::Skip:
        return "skip";
    case AdOutcome::Close:
        return "close";
    }
    return "?";
}

std::optional<AdOutcome> parseOutcome(std::string_view n) {
    if (n == "complete") return AdOutcome::Complete;
    if (n == "skip") return AdOutcome::Skip;
    if (n == "close") return AdOutcome::Close;
    return std::nullopt;
}

const char* autoOutcomeName(AutoOutcome o) {
    switch (o) {
    case AutoOutcome::Manual:
        return "manual";
    case AutoOutcome::Complete:
        return "complete";
    case AutoOutcome::Skip:
        return "skip";
    case AutoOutcome::Close:
        return "close";
    }
    return "?";
}

std::optional<AutoOutcome> parseAutoOutcome(std::string_view n) {
    if (n == "manual") return AutoOutcome::Manual;
    // AutoOutcome lists the outcomes in AdOutcome's order with Manual in front, hence the shift by
    // one: Skip is 1 there and 2 here. Mediation::frameBegin() shifts back, so both enums must
    // keep this order.
    if (auto o = parseOutcome(n)) return static_cast<AutoOutcome>(static_cast<int>(*o) + 1);
    return std::nullopt;
}

} // namespace mediation
