// The link settings file and the store links built from it.
#include "game/data/LinkSettings.h"

#include "engine/files/Files.h"

#include <gtest/gtest.h>

// Checks the shipped settings file, the joining of links and the refusal of bad text. The links
// are put together without escaping, so the file's values must already have the right form, and
// the checks here guard that form.
TEST(LinkSettings, TheGamesFileHoldsEveryAddressAndIdentifier) {
    const auto file = engine::Files::readAll(std::string(GSA_SOURCE_ROOT) + "/assets/settings/links.json");
    ASSERT_TRUE(file) << file.error;
    LinkSettings s;
    std::string error;
    ASSERT_TRUE(LinkSettings::parse(file.data, s, error)) << error;
    for (const std::string* url : {&s.storePageBase, &s.tweetIntentBase, &s.feedDialogBase,
                                   &s.sharePictureUrl, &s.promotionServerBase})
        EXPECT_TRUE(url->starts_with("https://")) << *url;
    EXPECT_FALSE(s.storePageBase.ends_with("/")) << "paths are appended with their own slash";
    // Finding no other character means digits only. Empty text would also pass, hence the separate
    // checks below.
    EXPECT_EQ(s.developerStoreId.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(s.facebookAppId.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_FALSE(s.developerStoreId.empty());
    EXPECT_FALSE(s.facebookAppId.empty());
    // The name goes into the address as it stands, so a space must already be written as "+".
    EXPECT_EQ(s.developerAccountName.find(' '), std::string::npos) << "written for a query";
    EXPECT_FALSE(s.developerAccountName.empty());
}

// The expected links show the plain joining: the "+" in "Two+Words" arrives unchanged instead of
// turning into "%2b".
TEST(LinkSettings, LinksJoinTheirPartsUnescaped) {
    LinkSettings s;
    s.storePageBase = "https://store.example";
    s.developerStoreId = "123";
    s.developerAccountName = "Two+Words";
    EXPECT_EQ(s.storePageLink("com.a.b"), "https://store.example/store/apps/details?id=com.a.b");
    EXPECT_EQ(s.developerPageById(), "https://store.example/store/apps/dev?id=123&hl=en");
    EXPECT_EQ(s.developerPageByName(), "https://store.example/store/apps/developer?id=Two+Words");
}

TEST(LinkSettings, TextThatIsNotASettingsObjectIsRefused) {
    // Four ways to fail: no text at all, valid JSON that is not an object, a member of the wrong
    // type, and broken JSON. Each must return false and also fill in the error.
    for (const char* text : {"", "[1,2]", "{\"storePageBase\": 5}", "{not json"}) {
        LinkSettings s;
        std::string error;
        EXPECT_FALSE(LinkSettings::parse(text, s, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}
