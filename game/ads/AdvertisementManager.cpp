#include "game/ads/AdvertisementManager.h"

#include "engine/core/Objects.h"

GSA_COMPONENT(AdvertisementManager);

void AdvertisementManager::awake() {
    engine::registerSingleton(instance, this);
}

void AdvertisementManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void AdvertisementManager::ShowBanner() {}
void AdvertisementManager::HideBanner() {}
void AdvertisementManager::ShowInterstitial() {}
void AdvertisementManager::InterstitialClosed() {}
void AdvertisementManager::ShowRewardedVideo(engine::GameObject* obj, RewardType rew) {
    rewardScreen = obj;
    currentRewardType = rew;
}
void AdvertisementManager::CompleteMethod(bool) {}
bool AdvertisementManager::CheckInternet() {
    return false;
}
void AdvertisementManager::shareOnTwitter() {}
void AdvertisementManager::shareOnFacebook() {}
