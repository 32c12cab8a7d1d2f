/*
 * Fills the menu panel's three icons from the image cache, puts a fallback sprite where a file is
 * missing, and opens the store link of a chosen slot. Enabling the panel registers its load with
 * the catalogue fetcher, so a selection can run it again. A load that misses an icon starts a
 * delayed routine that asks the fetcher for a new selection, and the reload that follows can miss
 * again and start the next attempt.
 */
#include "game/promotion/MoreGames.h"

#include "game/promotion/CheckForUpdate.h"
#include "game/promotion/CrossPromotion.h"
#include "game/promotion/DefaultValues.h"
#include "game/promotion/ImageCache.h"
#include "game/promotion/PanelClick.h"
#include "game/promotion/PromotionFailure.h"
#include "game/promotion/PromotionSelection.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/files/Files.h"
#include "engine/prefs/Prefs.h"

GSA_COMPONENT(MoreGames);

using MoreGameKeys::DefaultValues;
namespace ui = engine::ui;

namespace {
// Null when the child or its picture is absent; the load then skips that slot's sprite but still
// checks its file.
ui::Image* pictureOfChild(engine::GameObject& panel, int index) {
    engine::GameObject* child = panel.child(index);
    return child ? child->getComponent<ui::Image>() : nullptr;
}
} // namespace

void MoreGames::awake() {
    appIcon_1 = pictureOfChild(gameObject(), 0);
    appIcon_2 = pictureOfChild(gameObject(), 1);
    appIcon_3 = pictureOfChild(gameObject(), 2);
}

void MoreGames::onEnable() {
    CheckForUpdate::addPanel({this, [this] { LoadMoreGameAdvertismentData(); }});
    UpdateMoreGameIcon();
}

void MoreGames::onDisable() {
    CheckForUpdate::removePanel(this);
}

void MoreGames::start() {
    LoadMoreGameAdvertismentData();
}

void MoreGames::UpdateMoreGameIcon() {
    const int count = gameObject().childCount();
    const int k = engine::Random::range(0, count);
    // With three children and k = 1, only the second stays active; without children nothing
    // happens.
    for (int i = 0; i < count; ++i)
        gameObject().child(i)->setActive(i == k);
}

void MoreGames::LoadMoreGameAdvertismentData() {
    // Cleared first, so a load that finds all three files also calls off a retry still waiting out
    // its delay.
    callForUpdate = false;
    engine::ComponentRef<ui::Image>* icons[] = {&appIcon_1, &appIcon_2, &appIcon_3};
    const engine::SpriteRef* fallbacks[] = {&DefaultValues::icon_1, &DefaultValues::icon_2,
                                            &DefaultValues::icon_3};
    for (int n = 1; n <= 3; ++n) {
        const std::string path = engine::Files::dataFile(iconFileOf(n));
        const std::optional<std::string> bytes = LoadImage(path);
        ui::Image* icon = icons[n - 1]->get();
        if (bytes) {
            if (icon) icon->sprite = promotion::pictureFromCachedFile(path, *bytes);
        } else {
            if (icon) icon->sprite = *fallbacks[n - 1];
            callForUpdate = true;
        }
    }
    // Started after the loop, so one routine covers however many icons this load missed.
    if (callForUpdate) startRoutine(DownloadIconImageAgain());
}

engine::Routine MoreGames::DownloadIconImageAgain() {
    co_await engine::WaitForSeconds{5};
    if (!callForUpdate) co_return;
    try {
        engine::GameObject* holder = engine::find("CheckForUpdate");
        CheckForUpdate* fetcher = holder ? holder->getComponent<CheckForUpdate>() : nullptr;
        if (!fetcher)
            throw PromotionFailure("MissingFetcher",
                                   "No object \"CheckForUpdate\" with the catalogue fetcher",
                                   "MoreGames.DownloadIconImageAgain");
        // Must be set before the call: with an unchanged catalogue version the selection would
        // otherwise request no images.
        fetcher->downloadImageAgain = true;
        fetcher->UpdateGameInfoForUsing();
    } catch (const std::exception& e) {
        // The selection throws when no catalogue was read this run; that ends this attempt with a
        // log line.
        engine::Log::info("{}", e.what());
    }
}

std::optional<std::string> MoreGames::LoadImage(const std::string& path) {
    return promotion::readCachedImage(path, true);
}

void MoreGames::GoToGameStore(int id) {
    if (id < 1 || id > 3) return;
    const std::string* fallbacks[] = {&DefaultValues::icon_1_url, &DefaultValues::icon_2_url,
                                      &DefaultValues::icon_3_url};
    // Slot 2 reads "GameAdAppUrl_2" and falls back to fallbacks[1]; the range check above keeps
    // that index valid.
    std::string address = engine::Prefs::GetString("GameAdAppUrl_" + std::to_string(id), *fallbacks[id - 1]);
    // A slot whose link was never saved has no address of its own: the makers' page stands in.
    if (address.empty()) address = DefaultValues::developerPageLink();
    engine::Device::openUrl(address);
    promotion::playPanelClick();
}

void MoreGames::ShowAd() {
    if (auto* promotion = engine::findObjectOfType<CrossPromotion>()) promotion->ShowAd();
}

void MoreGames::CloseAd() {
    promotion::playPanelClick();
    if (auto* promotion = engine::findObjectOfType<CrossPromotion>()) promotion->CloseAd();
}
