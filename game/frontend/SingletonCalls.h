#pragma once
// The front end reaches the long-lived singletons through their instance. Each of these calls skips
// the step with a warning line when the singleton does not exist (a scene opened on its own).
#include <string_view>

class AdvertisementManager;

namespace frontend {

// The interface click of the audio controller.
void clickSound();
// The advertising manager, or null after a warning naming the skipped step.
AdvertisementManager* ads(std::string_view step);
// Runs an operation of the registered full-screen cross-promotion (CrossPromotion::instance); false
// after a warning when there is none.
bool crossPromotion(std::string_view operation);

} // namespace frontend
