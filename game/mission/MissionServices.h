#pragma once
// The long-lived singletons a mission calls. Each lookup writes a warning naming what is skipped
// when the singleton does not exist, so a scene played on its own never crashes for want of one.
#include <string_view>

class AdvertisementManager;
class AudioController;

namespace mission {

AudioController* audio(std::string_view skipped);
AdvertisementManager* adverts(std::string_view skipped);

} // namespace mission
