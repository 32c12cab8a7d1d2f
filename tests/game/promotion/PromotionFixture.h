#pragma once
// A game run whose promotion server is the local test server: the catalogue under
// /GamesData/Zorvat/ and the artwork under /art/, the link settings the game's own file would give,
// and helpers that run frames until the downloads have landed.
#include "support/RuntimeFixture.h"
#include "support/WebTestServer.h"

#include "game/promotion/CheckForUpdate.h"
#include "game/promotion/CrossPromotion.h"
#include "game/promotion/DefaultValues.h"

#include "engine/core/Objects.h"
#include "engine/device/Device.h"
#include "engine/files/Files.h"
#include "engine/net/WebDownloads.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <thread>

namespace promotion_testing {

inline const char* kAndroidCatalogue = "/GamesData/Zorvat/Zorvat-android-ads.txt";
inline const char* kOwnId = "com.granitesquad.assault";
inline const char* kDeveloperPage = "https://play.example.com/store/apps/developer?id=Granite+Squad+Games";

class PromotionTest : public testing_support::RuntimeFixture {
  protected:
    static void SetUpTestSuite() { server = std::make_unique<testing_support::WebTestServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        engine::Log::setEcho(false);
        ASSERT_TRUE(server->running()) << server->startError();
        server->forget(kAndroidCatalogue);
        assets.write("assets/settings/links.json", R"({"storePageBase": "https://play.example.com",
            "developerStoreId": "123", "developerAccountName": "Granite+Squad+Games",
            "tweetIntentBase": "https://twitter.example.com", "feedDialogBase": "https://facebook.example.com",
            "facebookAppId": "42", "sharePictureUrl": "https://pictures.example.com/share.png",
            "promotionServerBase": "https://unused.example.com"})");
        scene("Plain", R"({"objects": [{"name": "Camera"}]})");
        scene("Other", R"({"objects": [{"name": "Elsewhere"}]})");
        startGame(server->https(""));
    }

    // A new run (the data folder is kept) pointed at `base`, its first scene loaded: the start-up
    // hook has made the promotion's objects, and the catalogue download starts on the next frame.
    void startGame(const std::string& base, const std::string& appId = kOwnId,
                   const std::string& firstScene = "Plain") {
        startRuntime({.flags = {{"promotion-server", base}, {"app-id", appId}}});
        web().defaults().caFile = server->caFile();
        web().defaults().connectTimeout = 5;
        engine::Device::clearOpenedUrls();
        ASSERT_TRUE(rt->sceneManager().load(firstScene));
        ASSERT_NE(CheckForUpdate::instance, nullptr);
    }

    engine::WebDownloads& web() const { return *rt->system<engine::WebDownloads>(); }

    // Runs frames (real time passing too, `pauseMs` after each) until `done` holds or `seconds` of
    // real time are over.
    bool runUntil(const std::function<bool()>& done, double seconds = 20, int pauseMs = 1) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            rt->tick(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
        return true;
    }
    // Runs frames until no download is in flight (after at least one frame).
    bool settle(double seconds = 20) {
        rt->tick(1.0 / 60);
        return runUntil([&] { return web().running() == 0; }, seconds);
    }

    // A catalogue entry with its artwork served under /art/ID/.
    static nlohmann::json game(const std::string& id, const std::string& ad1 = "",
                               const std::string& ad2 = "", const std::string& ad3 = "", int version = 0) {
        nlohmann::json g = {{"version", version},
                            {"appId", id},
                            {"appIconUrl", server->https("/art/" + id + "/icon.png")},
                            {"appFGUrl_l", server->https("/art/" + id + "/fg_l.png")},
                            {"appFGUrl_p", server->https("/art/" + id + "/fg_p.png")},
                            {"appUrl", "https://play.example.com/store/apps/details?id=" + id}};
        if (!ad1.empty()) g["ad1"] = ad1;
        if (!ad2.empty()) g["ad2"] = ad2;
        if (!ad3.empty()) g["ad3"] = ad3;
        return g;
    }
    // The bytes served as one image of a game ("icon", "fg_l" or "fg_p").
    static std::string artBytes(const std::string& id, const std::string& kind) {
        std::string bytes = "\x89PNG-not-really " + id + " " + kind + " ";
        for (int i = 0; i < 300; ++i)
            bytes.push_back(static_cast<char>((i * 7 + static_cast<int>(id.size())) & 0xff));
        return bytes;
    }
    static void serveArt(const std::string& id) {
        for (const char* kind : {"icon", "fg_l", "fg_p"})
            server->serveAt("/art/" + id + "/" + kind + ".png", artBytes(id, kind));
    }
    static void serveCatalogue(const nlohmann::json& games) {
        server->serveAt(kAndroidCatalogue, nlohmann::json{{"gameInfo", games}}.dump());
    }

    std::string cached(const std::string& name) const {
        auto r = engine::Files::readAll(engine::Files::dataFile(name));
        return r ? r.data : "<absent>";
    }
    static std::string shown(std::string path) {
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

    static inline std::unique_ptr<testing_support::WebTestServer> server;
};

} // namespace promotion_testing
