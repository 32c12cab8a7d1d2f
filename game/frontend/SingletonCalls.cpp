/*
 * Lets front-end code call long-lived singletons that may be absent. Each helper checks the
 * instance at the moment of the call and logs a warning in place of the step, so callers need no
 * check before calling; a caller of ads still has to test the returned pointer.
 */
#include "game/frontend/SingletonCalls.h"

#include "game/ads/AdvertisementManager.h"
#include "game/frontend/AudioController.h"
#include "game/promotion/CrossPromotion.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"

namespace frontend {

void clickSound() {
    if (AudioController::instance)
        AudioController::instance->PlayUIButtonSound();
    else
        engine::Log::warning("AudioController missing: click skipped");
}

AdvertisementManager* ads(std::string_view step) {
    if (!AdvertisementManager::instance)
        engine::Log::warning("AdvertisementManager missing: {} skipped", step);
    return AdvertisementManager::instance;
}

bool crossPromotion(std::string_view operation) {
    // The registered full-screen promotion, made at start-up.
    if (!CrossPromotion::instance || !engine::invokeAction(*CrossPromotion::instance, operation)) {
        // Also reached when the promotion exists but invokeAction returns false for the operation.
        engine::Log::warning("CrossPromotion missing: {} skipped", operation);
        return false;
    }
    return true;
}

} // namespace frontend
