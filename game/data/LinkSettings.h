#pragma once
// The game's outside addresses and identifiers (store pages, share services, promotion server),
// fixed at build time in assets/settings/links.json.
//
//   LinkSettings links = LinkSettings::load();
//   open(links.storePageBase + "/store/apps/details?id=" + appId);
//
// A missing file, bad JSON or a member of the wrong kind is an error line and leaves every setting
// empty (a member the file leaves out is empty too), so an address built from them is refused by the
// device and opens nothing.
#include "engine/json/JsonRecord.h"

#include <string>

struct LinkSettings {
    std::string storePageBase;        // scheme and host of the store's web pages
    std::string developerStoreId;     // the makers' id on the store
    std::string developerAccountName; // the makers' account name on the store
    std::string tweetIntentBase;      // scheme and host of Twitter's web pages
    std::string feedDialogBase;       // scheme and host of Facebook's web pages
    std::string facebookAppId;        // the game's numeric Facebook application id
    std::string sharePictureUrl;      // the picture shown with a Facebook post
    std::string promotionServerBase;  // where the cross-promotion catalogue is served

    static void jsonMembers(engine::JsonMembers<LinkSettings>& m) {
        m("storePageBase", &LinkSettings::storePageBase)("developerStoreId", &LinkSettings::developerStoreId)(
            "developerAccountName", &LinkSettings::developerAccountName)("tweetIntentBase",
                                                                         &LinkSettings::tweetIntentBase)(
            "feedDialogBase", &LinkSettings::feedDialogBase)("facebookAppId", &LinkSettings::facebookAppId)(
            "sharePictureUrl", &LinkSettings::sharePictureUrl)("promotionServerBase",
                                                               &LinkSettings::promotionServerBase);
    }

    // Reads settings/links.json from the assets folder.
    static LinkSettings load();
    // Reads settings from JSON text; `where` names the source in error lines.
    static LinkSettings parse(const std::string& text, const std::string& where);
};
