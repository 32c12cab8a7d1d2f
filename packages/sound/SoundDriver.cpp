// Automation driver command of the sound manager: volumes and every playing audio.
#include "engine/automation/Driver.h"
#include "engine/core/Runtime.h"
#include "packages/sound/SoundManager.h"

namespace sound {

namespace {

using nlohmann::json;

const char* typeName(AudioType t) {
    switch (t) {
    case AudioType::Music:
        return "music";
    case AudioType::Sound:
        return "sound";
    case AudioType::UISound:
        return "ui";
    }
    // Reached only by a value outside the three kinds; leaving out a default case lets the
    // compiler warn when a new kind is not handled.
    return "?";
}

// Builds a snapshot as JSON and changes nothing; the command's arguments are ignored.
json cmdState(engine::Runtime& rt, const json&) {
    auto* sm = rt.system<SoundManager>();
    auto* device = rt.system<engine::AudioDevice>();
    // Both systems are needed, as the manager knows the audios and the device knows their voices.
    if (!sm || !device) throw engine::DriverError("no sound in this game");
    json playing = json::array();
    // Entries come out grouped by kind, and oldest first within a kind.
    for (AudioType t : {AudioType::Music, AudioType::Sound, AudioType::UISound}) {
        for (const auto& a : sm->playing(t)) {
            // "effective" is the gain the manager worked out, while "output" is what the device
            // reports for the same voice, so the two can be compared.
            playing.push_back({{"id", a->id()},
                               {"type", typeName(t)},
                               {"clip", a->clip().name()},
                               {"volume", a->volume()},
                               {"fadeLevel", a->fadeLevel()},
                               {"effective", a->effectiveVolume()},
                               {"output", device->outputGain(a->voice())},
                               {"position", device->position(a->voice())},
                               {"loop", a->loop()},
                               {"persist", a->persist()},
                               {"stopping", a->isStopping()}});
        }
    }
    return {{"silentDevice", device->silent()},
            {"master", device->masterVolume()},
            {"global", sm->globalVolume()},
            {"music", sm->globalMusicVolume()},
            {"sounds", sm->globalSoundsVolume()},
            {"uiSounds", sm->globalUISoundsVolume()},
            {"playing", playing}};
}

} // namespace

GSA_DRIVER_COMMAND("sound.state", cmdState);

} // namespace sound
