#pragma once
// The one place through which the game shows advertising: the menu's banner, interstitials between
// scenes, and rewarded videos whose reward it pays when one has been watched to the end. It also
// holds the two share operations. One manager lives for the whole run (created in the splash scene).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <array>

namespace engine {
class GameObject;
}

class AdvertisementManager : public engine::Component {
  public:
    enum class RewardType : int {
        NoReward = 0,
        Level = 1,
        AK47 = 2,
        HealthPack = 3,
        FreeCash = 4,
        DoubleReward = 5
    };
    friend constexpr std::array<engine::EnumChoice<RewardType>, 6> enumChoices(RewardType) {
        return {{{"NoReward", RewardType::NoReward},
                 {"Level", RewardType::Level},
                 {"AK47", RewardType::AK47},
                 {"HealthPack", RewardType::HealthPack},
                 {"FreeCash", RewardType::FreeCash},
                 {"DoubleReward", RewardType::DoubleReward}}};
    }

    static inline AdvertisementManager* instance = nullptr;

    // A rewarded video is ready on some network; refreshed every frame.
    bool RewardedVideoReady = false;
    // The reward and the screen of the most recent rewarded-video request.
    RewardType currentRewardType = RewardType::NoReward;
    engine::ObjectRef rewardScreen;

    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    void InterstitialClosed();
    void ShowRewardedVideo(engine::GameObject* obj, RewardType rew);
    void CompleteMethod(bool completed);
    bool CheckInternet();
    void shareOnTwitter();
    void shareOnFacebook();

    // The double reward has been paid for the mission now on screen.
    bool DoubleRewardPaid() const;

    static void reflect(engine::Reflect<AdvertisementManager>& r) {
        r.field("RewardedVideoReady", &AdvertisementManager::RewardedVideoReady)
            .field("currentRewardType", &AdvertisementManager::currentRewardType)
            .field("rewardScreen", &AdvertisementManager::rewardScreen)
            .action("ShowBanner", &AdvertisementManager::ShowBanner)
            .action("HideBanner", &AdvertisementManager::HideBanner)
            .action("ShowInterstitial", &AdvertisementManager::ShowInterstitial)
            .action("InterstitialClosed", &AdvertisementManager::InterstitialClosed)
            .action("ShowRewardedVideo", &AdvertisementManager::showRewardedVideoOfType)
            .action("CompleteMethod", &AdvertisementManager::completeMethodFlag)
            .action("CheckInternet", &AdvertisementManager::CheckInternet)
            .action("shareOnTwitter", &AdvertisementManager::shareOnTwitter)
            .action("shareOnFacebook", &AdvertisementManager::shareOnFacebook);
    }

  protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    // By name (the driver, a button): a rewarded video for that reward with no screen to show.
    void showRewardedVideoOfType(int rew);
    // By name: true (or non-zero) means watched to the end.
    void completeMethodFlag(int completed) { CompleteMethod(completed != 0); }

    void payDoubleReward();
    void payFreeCash();
    void payHealthPack();
    void payAK47();
    void payLevel();
    void showRewardScreen();

    // The mission manager whose payout has been doubled; a new mission brings a new one.
    engine::ObjectRef doubledMission_;
};
