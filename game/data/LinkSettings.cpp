#include "game/data/LinkSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/files/Files.h"
#include "engine/scene/Assets.h"

namespace {

// Holds the running game's settings, read when they are first asked for.
class LinkSettingsSystem : public engine::System {
  public:
    explicit LinkSettingsSystem(engine::Runtime&) {}
    const LinkSettings& settings() {
        if (!settings_) settings_ = LinkSettings::load();
        return *settings_;
    }

  private:
    std::optional<LinkSettings> settings_;
};

GSA_REGISTER_SYSTEM(LinkSettingsSystem, 45);

} // namespace

LinkSettings LinkSettings::load() {
    const std::string path = engine::assetPath("settings/links.json");
    auto file = engine::Files::readAll(path);
    if (!file) {
        engine::Log::warning("Link settings could not be read: {}", file.error);
        return {};
    }
    auto read = engine::readJsonRecord<LinkSettings>(file.data);
    if (!read) {
        engine::Log::warning("Link settings in {} are not usable: {}", path, read.error);
        return {};
    }
    return *read.value;
}

const LinkSettings& LinkSettings::current() {
    static const LinkSettings none;
    if (!engine::Runtime::exists()) return none;
    auto* s = engine::Runtime::current().system<LinkSettingsSystem>();
    return s ? s->settings() : none;
}
