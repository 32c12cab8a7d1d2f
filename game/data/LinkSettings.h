#pragma once
// The web addresses the game opens and fetches from: store pages, share dialogs and the promotion
// server. Read once per run from assets/settings/links.json; every value is a plain string.
#include "engine/json/JsonRecord.h"

#include <string>

struct LinkSettings {
    std::string storePageBase;        // scheme and host of the store's web pages
    std::string developerStoreId;     // the makers' developer id in the store
    std::string developerAccountName; // the makers' account name, spaces written as "+"
    std::string tweetIntentBase;      // scheme and host of Twitter's web pages
    std::string feedDialogBase;       // scheme and host of Facebook's web pages
    std::string facebookAppId;
    std::string sharePictureUrl;     // full address of the picture shown with a shared post
    std::string promotionServerBase; // scheme and host of the server holding the promotion catalogue

    static void jsonMembers(engine::JsonMembers<LinkSettings>& m) {
        m("storePageBase", &LinkSettings::storePageBase)("developerStoreId", &LinkSettings::developerStoreId)(
            "developerAccountName", &LinkSettings::developerAccountName)("tweetIntentBase",
                                                                         &LinkSettings::tweetIntentBase)(
            "feedDialogBase", &LinkSettings::feedDialogBase)("facebookAppId", &LinkSettings::facebookAppId)(
            "sharePictureUrl", &LinkSettings::sharePictureUrl)("promotionServerBase",
                                                               &LinkSettings::promotionServerBase);
    }

    // The settings of the running game, read from the assets when first asked for in a run. Without
    // a runtime, or when the file is missing or unreadable (a warning says why), every value is empty.
    static const LinkSettings& current();
    // Reads the settings file of the current assets folder; warns and gives empty values on failure.
    static LinkSettings load();
};
