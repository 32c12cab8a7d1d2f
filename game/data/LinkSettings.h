#pragma once
// The web addresses the game builds its links from: store pages, share dialogs and the promotion
// server. They live in assets/settings/links.json; read once, on first use.
#include <string>

struct LinkSettings {
    std::string storePageBase;
    std::string developerStoreId;
    std::string developerAccountName; // written for a query: each space as "+"
    std::string tweetIntentBase;
    std::string feedDialogBase;
    std::string facebookAppId;
    std::string sharePictureUrl;
    std::string promotionServerBase;

    // The settings of the running game. A missing or unreadable file is logged as an error and
    // leaves every value empty.
    static const LinkSettings& get();
    // Reads settings from JSON text; false (with the reason) when the text is not a settings object.
    static bool parse(const std::string& text, LinkSettings& out, std::string& error);

    // The game's own store page: base + "/store/apps/details?id=" + application identifier.
    std::string storePageLink(const std::string& applicationIdentifier) const;
    // The makers' developer page by store id, as the menu opens it.
    std::string developerPageById() const;
    // The makers' developer page by account name, as the cross-promotion falls back to.
    std::string developerPageByName() const;
};
