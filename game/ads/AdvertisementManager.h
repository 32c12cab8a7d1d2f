#pragma once
// The one place through which the game shows advertising and pays rewarded videos.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {
class GameObject;
}

class AdvertisementManager : public engine::Component {
  public:
    enum class RewardType : int { NoReward = 0, Level = 1, AK47 = 2, HealthPack = 3, FreeCash = 4, DoubleReward = 5 };

    static inline AdvertisementManager* instance = nullptr;

    bool RewardedVideoReady = false;
    RewardType currentRewardType = RewardType::NoReward;
    engine::GameObject* rewardScreen = nullptr;

    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    void InterstitialClosed();
    void ShowRewardedVideo(engine::GameObject* obj, RewardType rew);
    void CompleteMethod(bool completed);
    bool CheckInternet();
    void shareOnTwitter();
    void shareOnFacebook();

    static void reflect(engine::Reflect<AdvertisementManager>& r) {
        r.field("RewardedVideoReady", &AdvertisementManager::RewardedVideoReady)
            .action("ShowBanner", &AdvertisementManager::ShowBanner)
            .action("HideBanner", &AdvertisementManager::HideBanner)
            .action("ShowInterstitial", &AdvertisementManager::ShowInterstitial)
            .action("shareOnTwitter", &AdvertisementManager::shareOnTwitter)
            .action("shareOnFacebook", &AdvertisementManager::shareOnFacebook);
    }

  protected:
    void awake() override;
    void onDestroy() override;
};
