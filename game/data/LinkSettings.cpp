/*
 * Turns the settings JSON into LinkSettings and builds store links from it. The text is read into
 * a private record first and copied out only when reading succeeds. get() keeps one shared result,
 * and the link builders join its strings without escaping them.
 */
#include "game/data/LinkSettings.h"

#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/json/JsonRecord.h"
#include "engine/scene/Assets.h"

#include <algorithm>

namespace {
struct LinkRecord {
    static void jsonMembers(engine::JsonMembers<LinkRecord>& m) {
        m("storePageBase", &LinkRecord::storePageBase)("developerStoreId", &LinkRecord::developerStoreId)(
            "developerAccountName", &LinkRecord::developerAccountName)(
            "tweetIntentBase", &LinkRecord::tweetIntentBase)("feedDialogBase", &LinkRecord::feedDialogBase)(
            "facebookAppId", &LinkRecord::facebookAppId)("sharePictureUrl", &LinkRecord::sharePictureUrl)(
            "promotionServerBase", &LinkRecord::promotionServerBase);
    }
    std::string storePageBase, developerStoreId, developerAccountName, tweetIntentBase, feedDialogBase,
        facebookAppId, sharePictureUrl, promotionServerBase;
};

// Used for the log message only; the file is opened with the path as assetPath gave it.
std::string backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}
} // namespace

// On failure out is left untouched and error holds the reason.
bool LinkSettings::parse(const std::string& text, LinkSettings& out, std::string& error) {
    auto read = engine::readJsonRecord<LinkRecord>(text);
    if (!read) {
        error = read.error;
        return false;
    }
    const LinkRecord& r = *read.value;
    // Filled by position, so this order must follow the member order of LinkSettings. All the
    // values are strings, and a swapped pair would still compile.
    out = {r.storePageBase,  r.developerStoreId, r.developerAccountName, r.tweetIntentBase,
           r.feedDialogBase, r.facebookAppId,    r.sharePictureUrl,      r.promotionServerBase};
    return true;
}

const LinkSettings& LinkSettings::get() {
    // Kept per file, so a game started on another assets folder reads its own.
    static std::string readFrom;
    static LinkSettings settings;
    const std::string file = engine::assetPath("settings/links.json");
    if (file == readFrom) return settings;
    // Remembered before reading, so a file that fails is logged once and not read again on every
    // call.
    readFrom = file;
    // Callers hold a reference to this same object, so a change of assets folder changes what they
    // see.
    settings = {};
    auto data = engine::Files::readAll(file);
    std::string error = data.error;
    if (data && !parse(data.data, settings, error)) settings = {};
    if (!error.empty()) engine::Log::error("Link settings {} cannot be read: {}", backslashed(file), error);
    return settings;
}

std::string LinkSettings::storePageLink(const std::string& applicationIdentifier) const {
    return storePageBase + "/store/apps/details?id=" + applicationIdentifier;
}

std::string LinkSettings::developerPageById() const {
    return storePageBase + "/store/apps/dev?id=" + developerStoreId + "&hl=en";
}

std::string LinkSettings::developerPageByName() const {
    // The account name goes in as it is, already written for a query.
    return storePageBase + "/store/apps/developer?id=" + developerAccountName;
}
