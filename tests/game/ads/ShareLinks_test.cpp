// Share addresses: the store link, the escaped tweet and the feed dialog; the link settings file.
#include "game/ads/ShareLinks.h"
#include "game/data/LinkSettings.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/files/Files.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace {

// Checks the share addresses as exact strings and then the settings they are built from. The
// samples here feed the tweet and feed dialog tests, which expect opposite treatment: the tweet
// text is escaped, the dialog's values are not. The last two tests read the shipped file and then
// run without one, where empty settings must end in a refused address instead of a wrong page.
LinkSettings sampleLinks() {
    LinkSettings l;
    l.storePageBase = "https://play.google.com";
    l.tweetIntentBase = "https://twitter.com";
    l.feedDialogBase = "https://www.facebook.com";
    l.facebookAppId = "1234567890";
    l.sharePictureUrl = "https://example.org/share.png";
    return l;
}

TEST(ShareLinks, EscapingFollowsTheByteRules) {
    // Pairs of input and expected output. A space becomes "+", while other escaped bytes become
    // "%" and two lower-case hex digits, so a line break (byte 10) gives "%0a". The set that stays
    // as it is includes brackets and "*" besides letters and digits.
    const std::pair<std::string, std::string> cases[] = {
        {"a b", "a+b"},
        {"line\nbreak\ttab\r", "line%0abreak%09tab%0d"},
        {"Hey!", "Hey%21"},
        {"https://x.y/p?id=a.b", "https%3a%2f%2fx.y%2fp%3fid%3da.b"},
        {"@&;:<>=?\"'/\\!#%+$,{}|^[]`",
         "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {"AZaz09-_.~()*", "AZaz09-_.~()*"}, // unreserved bytes are copied
        {"\x7f", "%7f"},
        {"caf\xc3\xa9", "caf%c3%a9"}, // every byte of a non-ASCII character, lower-case hex
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ShareLinks::EscapeQueryValue(in), out) << in;
}

TEST(ShareLinks, TweetAddressCarriesTheEscapedFourLineMessage) {
    const std::string address = ShareLinks::TweetAddress(sampleLinks(), "com.granitesquad.assault");
    EXPECT_EQ(address,
              "https://twitter.com/intent/tweet?text="
              "Hey+Guys%21+Check+out+this+new+action+game%21%0a"
              "Granite+Squad+Assault%2c+Is+a+First+Person+Action+War+Of+Soldier+Shooting+Game.%0a"
              "Get+the+Game%3a%0a"
              "https%3a%2f%2fplay.google.com%2fstore%2fapps%2fdetails%3fid%3dcom.granitesquad.assault");
    // No space survives, the message follows "?text=" once and no other key is added.
    EXPECT_EQ(address.find(' '), std::string::npos);
    // A raw "&" would start a new query key and cut the message short at that point.
    EXPECT_EQ(address.find('&'), std::string::npos);
    EXPECT_EQ(address.find("?text="), address.rfind("?text="));
}

// Spaces, slashes and the store link's own "?" stay as written, unlike in the tweet. The order of
// the keys is part of the expected text.
TEST(ShareLinks, FeedDialogListsItsKeysInOrderUnescaped) {
    EXPECT_EQ(ShareLinks::FeedDialogAddress(sampleLinks(), "com.example.game"),
              "https://www.facebook.com/dialog/feed?app_id=1234567890"
              "&link=https://play.google.com/store/apps/details?id=com.example.game"
              "&picture=https://example.org/share.png"
              "&caption=Check out this new action game!"
              "&description=Enjoy Fun, free action games! Challenge yourself or share with friends. Fun and "
              "easy to use games.");
}

TEST(LinkSettingsFile, TheShippedFileGivesEverySetting) {
    const auto file =
        engine::Files::readAll(std::string(GSA_TEST_SOURCE_DIR) + "/../assets/settings/links.json");
    // Parsing makes sense only once the file has been read, so a failure stops here and shows the
    // reader's own message.
    ASSERT_TRUE(file) << file.error;
    LinkSettings l;
    std::string error;
    ASSERT_TRUE(LinkSettings::parse(file.data, l, error)) << error;
    for (const std::string* v :
         {&l.storePageBase, &l.developerStoreId, &l.developerAccountName, &l.tweetIntentBase,
          &l.feedDialogBase, &l.facebookAppId, &l.sharePictureUrl, &l.promotionServerBase})
        EXPECT_FALSE(v->empty());
    for (const std::string* v : {&l.storePageBase, &l.tweetIntentBase, &l.feedDialogBase, &l.sharePictureUrl,
                                 &l.promotionServerBase})
        EXPECT_EQ(v->rfind("https://", 0), 0u) << *v;
    // No character outside the digits is found. An empty text would pass this too, which is why
    // the check for empty values comes first.
    EXPECT_EQ(l.facebookAppId.find_first_not_of("0123456789"), std::string::npos);
}

class MissingLinkSettings : public testing_support::RuntimeFixture {};

TEST_F(MissingLinkSettings, ShareOpensNothingAndTheErrorNamesTheFile) {
    // The capture has to exist before the first get(), since the error is logged while the
    // settings are being loaded.
    engine::LogCapture log;
    const LinkSettings& l = LinkSettings::get();
    EXPECT_TRUE(l.storePageBase.empty());
    // Exactly one line is expected, and the assertion is fatal because the checks below index it.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("settings\\links.json"), std::string::npos) << log.lines()[0].text;
    // An address built from empty settings is no web address, so the device refuses it.
    engine::Device::clearOpenedUrls();
    // With an empty base the address begins at "/intent/tweet", without scheme or host.
    EXPECT_FALSE(engine::Device::openUrl(ShareLinks::TweetAddress(l, "com.example.game")));
}

} // namespace
