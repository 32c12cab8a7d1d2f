/*
 * Hands out two singletons from their static instance pointers, logging a warning that names the
 * skipped work when the pointer is null.
 */
#include "game/mission/MissionServices.h"

#include "game/ads/AdvertisementManager.h"
#include "game/frontend/AudioController.h"

#include "engine/core/Log.h"

namespace mission {

AudioController* audio(std::string_view skipped) {
    if (!AudioController::instance) engine::Log::warning("No audio controller: {} skipped", skipped);
    // Null is still returned after the warning, so the caller must test the result.
    return AudioController::instance;
}

AdvertisementManager* adverts(std::string_view skipped) {
    if (!AdvertisementManager::instance) engine::Log::warning("No advertising manager: {} skipped", skipped);
    return AdvertisementManager::instance;
}

} // namespace mission
