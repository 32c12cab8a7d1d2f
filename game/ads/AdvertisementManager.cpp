/*
 * Turns finished rewarded videos into rewards, and passes banner, interstitial and share requests
 * on to the mediation layer and the device. A rewarded request first stores its reward and screen
 * in the manager; when the video ends, the callback returns through `instance` to CompleteMethod,
 * which picks the payer by the stored reward. The payers keep their results in Prefs and reach the
 * mission, the menu and the player through RewardTargets, logging a warning when the one they need
 * is absent.
 */
#include "game/ads/AdvertisementManager.h"

#include "game/ads/GameAnalyticsWithFirebase.h"
#include "game/ads/RewardTargets.h"
#include "game/ads/ShareLinks.h"
#include "game/data/LinkSettings.h"
#include "game/data/CashSum.h"
#include "game/data/StaticKey.h"

#include "packages/mediation/Mediation.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/GameBoundary.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <climits>

GSA_COMPONENT(AdvertisementManager);

namespace {

using engine::Log;
using engine::Prefs;

mediation::Mediation& ads() {
    return mediation::Mediation::instance();
}

// The whole label as a decimal integer (surrounding spaces allowed).
bool parseShownInteger(const std::string& text, int& value) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Blank text has to leave here, or npos would be used as an offset below.
    if (first == std::string::npos) return false;
    const auto last = text.find_last_not_of(" \t\r\n");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Both checks are needed: from_chars stops at the first character that is not a digit, so
    // "1,200" parses as 1 with ptr short of end and is refused. A number too large for int fails
    // through ec, and value then keeps what it held.
    return ec == std::errc() && ptr == end;
}

} // namespace

void AdvertisementManager::awake() {
    // A later copy that is alone on its object takes the object with it, so no empty namesake is
    // left in the scene in front of the surviving one.
    const bool alone = gameObject().components().size() == 1 && gameObject().childCount() == 0;
    engine::registerSingleton(instance, this, alone);
}

void AdvertisementManager::onDestroy() {
    // A discarded copy is destroyed too, and must not clear the pointer to the surviving manager.
    if (instance == this) instance = nullptr;
}

void AdvertisementManager::start() {
    // Seeds the count of videos towards the AK-47 only when the key is missing, so progress
    // outlives a restart. payAK47 falls back to the same 3.
    if (!Prefs::HasKey(StaticKey::Rewarded_Video_AK47)) Prefs::SetInt(StaticKey::Rewarded_Video_AK47, 3);
}

void AdvertisementManager::update() {
    RewardedVideoReady = ads().isRewardVideoAvailable();
}

void AdvertisementManager::ShowBanner() {
    ads().showBanner(mediation::BannerPosition::Bottom, mediation::BannerSize::Adaptive);
}

void AdvertisementManager::HideBanner() {
    ads().hideBanner();
}

void AdvertisementManager::ShowInterstitial() {
    // The callback goes through the registered manager, so it never reaches a discarded one.
    ads().showInterstitial([] {
        if (instance) instance->InterstitialClosed();
    });
}

void AdvertisementManager::InterstitialClosed() {
    if (ads().debug()) Log::info("Interstitial closed -> Resume Game ");
}

void AdvertisementManager::ShowRewardedVideo(engine::GameObject* obj, RewardType rew) {
    // Both are set before the video is requested: the callback brings back only the completed
    // flag, so CompleteMethod has nothing else to tell it what to pay.
    rewardScreen = obj;
    currentRewardType = rew;
    // A video that pays nothing (the pause and quit adverts) shows no reward countdown.
    ads().showRewardedVideo(
        [](bool completed) {
            if (instance) instance->CompleteMethod(completed);
        },
        rew != RewardType::NoReward);
}

void AdvertisementManager::showRewardedVideoOfType(int rew) {
    // A number outside the enum still plays a video, but ends in CompleteMethod's default case and
    // pays nothing. With a null screen, showRewardScreen does nothing.
    ShowRewardedVideo(nullptr, static_cast<RewardType>(rew));
}

void AdvertisementManager::CompleteMethod(bool completed) {
    if (completed) {
        switch (currentRewardType) {
        case RewardType::NoReward:
            break;
        case RewardType::DoubleReward:
            payDoubleReward();
            break;
        case RewardType::FreeCash:
            payFreeCash();
            break;
        case RewardType::HealthPack:
            payHealthPack();
            break;
        case RewardType::AK47:
            payAK47();
            break;
        case RewardType::Level:
            payLevel();
            break;
        default:
            Log::warning("Rewarded video completed with unknown reward type {}; nothing paid",
                         static_cast<int>(currentRewardType));
            break;
        }
    }
    if (ads().debug()) Log::info("Completed {}", completed ? "True" : "False");
}

bool AdvertisementManager::DoubleRewardPaid() const {
    // Compares mission objects instead of keeping a flag, so a new mission starts unpaid with
    // nothing to reset. Without a registered mission the answer is false.
    RewardTargets::MissionPayout mission;
    return RewardTargets::MissionManager(mission) && doubledMission_.get() == mission.mission;
}

void AdvertisementManager::payDoubleReward() {
    RewardTargets::MissionPayout mission;
    engine::ui::Text* label = RewardTargets::MissionManager(mission) ? mission.totalScore : nullptr;
    if (!label) {
        Log::warning("Double reward not paid: no total-score label on \"GameManager\"");
        return;
    }
    // A mission's payout is doubled once: a further video in the same mission pays nothing.
    if (DoubleRewardPaid()) {
        Log::info("Double reward already paid for this mission");
        return;
    }
    int r = 0;
    // Read before anything is written, so an unreadable label leaves the cash, the button and the
    // doubled mark as they were.
    if (!parseShownInteger(label->text, r)) {
        Log::warning("Double reward not paid: the total-score label reads \"{}\"", label->text);
        return;
    }
    Log::info("reward_ {}", r);
    const int c = Prefs::GetInt(StaticKey::GameCash, 0);
    Log::info("tempCash_ {}", c);
    // The shown payout is added to the cash once, while the label goes to twice its value: with
    // 1000 in cash and a label of 250, the cash becomes 1250 and the label 500.
    const int cash = addCash(c, r);
    Prefs::SetInt(StaticKey::GameCash, cash);
    Log::info("finalCash_ {}", cash);
    const int shown = addCash(r, r);
    label->text = std::to_string(shown);
    Log::info("finalRewarded_ {}", shown);
    // From here the label holds the doubled sum, so a second pass would pay 500 where the first
    // paid 250; this mark is what stops it.
    doubledMission_ = mission.mission;
    if (mission.doubleRewardButton) mission.doubleRewardButton->interactable = false;
}

void AdvertisementManager::payFreeCash() {
    Prefs::SetInt(StaticKey::GameCash, addCash(Prefs::GetInt(StaticKey::GameCash, 0), 100));
    // The cash is already stored, so without a menu only the refresh is lost.
    if (!RewardTargets::RefreshMenuCash()) Log::warning("Free cash paid, but no menu shows the cash");
    GameAnalyticsWithFirebase::logIfPresent("Rewarded_Free_Cash");
    showRewardScreen();
}

void AdvertisementManager::payHealthPack() {
    // Looked up at payout, so it is the player present when the video ends.
    shooter::FpsPlayer* player = RewardTargets::ScenePlayer();
    if (player)
        shooter::setHealthRegeneration(*player, true);
    else
        Log::warning("Health reward not paid: no player in the scene");
    Log::info("Rewarded Ad Completed Handler For Health Up");
    GameAnalyticsWithFirebase::logIfPresent("Rewarded_Video_HealthPack");
}

void AdvertisementManager::payAK47() {
    const int a = Prefs::GetInt(StaticKey::Rewarded_Video_AK47, 3);
    Log::info("Rewarded Ak_47 {}", a);
    // Counts down one per video: from 3, the first leaves 2, the second leaves 1, and the third
    // finds 1 and grants the weapon. The earlier videos change only this count, with no event and
    // no screen.
    if (a > 1) {
        Prefs::SetInt(StaticKey::Rewarded_Video_AK47, a - 1);
    } else {
        // The offer's flag and the weapon together: never the button gone without the AK-47.
        engine::PrefsTransaction grant;
        Prefs::SetInt(StaticKey::AK47RewardedButton, 1);
        Prefs::SetInt(StaticKey::ForSlot(StaticKey::HaseWeapon, WeaponSlot::AK47), 1);
        // The event and the screen wait for the commit. The count stays at 1 either way, so after
        // a failed commit the next video tries the grant again.
        if (grant.commit().taken()) {
            GameAnalyticsWithFirebase::logIfPresent("Rewarded_Video_AK47");
            showRewardScreen();
        }
    }
    Log::info("Rewarded Ad Completed Handler For Ak_47");
}

void AdvertisementManager::payLevel() {
    Log::info("Rewarded Ad Completed Handler For Level Complete");
    const int a = Prefs::GetInt(StaticKey::LevelCompleteByUser, 0);
    // The count of completed levels stops at 20: 19 becomes 20, while at 20 nothing is written,
    // shown or logged as an event.
    if (a <= 19) {
        Prefs::SetInt(StaticKey::LevelCompleteByUser, a + 1);
        showRewardScreen();
        GameAnalyticsWithFirebase::logIfPresent("Rewarded_Video_LevelUnlock");
    }
}

void AdvertisementManager::showRewardScreen() {
    // Null when the video was requested without a screen, as showRewardedVideoOfType does.
    if (engine::GameObject* screen = rewardScreen.get()) screen->setActive(true);
}

bool AdvertisementManager::CheckInternet() {
    return engine::Device::reachability() != engine::NetworkReachability::NotReachable;
}

void AdvertisementManager::shareOnTwitter() {
    // Offline, neither the page is opened nor the event logged.
    if (!CheckInternet()) return;
    engine::Device::openUrl(
        ShareLinks::TweetAddress(LinkSettings::get(), engine::Device::applicationIdentifier()));
    GameAnalyticsWithFirebase::logIfPresent("B_Twitter_Share");
}

void AdvertisementManager::shareOnFacebook() {
    if (!CheckInternet()) return;
    engine::Device::openUrl(
        ShareLinks::FeedDialogAddress(LinkSettings::get(), engine::Device::applicationIdentifier()));
    GameAnalyticsWithFirebase::logIfPresent("B_Facebook_Share");
}
