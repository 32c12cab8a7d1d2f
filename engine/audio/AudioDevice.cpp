/*
 * Plays clips as voices on a backend that can be swapped, with a silent one standing in when no
 * device opens, so callers need no special case. play loads the clip through clipLength, starts it
 * and files a Voice under a new id; later calls look that id up and do nothing, or return zero or
 * false, once the voice is gone. Each frame afterUpdate replaces a lost backend, advances the
 * voices' clocks and drops those that ended. The voices are kept here and not in the backend, so
 * ids survive a swap and only the handles change.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// NaN and infinity become 0. std::clamp alone would let NaN through, because its comparisons with
// NaN are false.
float clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
} // namespace

AudioDevice::AudioDevice(Runtime& rt) : rt_(rt) {
    const std::string mode = rt.options().flag("audio");
    const bool wantSound = !rt.options().headless && mode != "off" && mode != "silent" && mode != "0";
    if (wantSound) {
        std::string why;
        backend_ = makeMixerBackend(why);
        if (!backend_) Log::warning("Audio device could not be opened ({}); playing silently", why);
    }
    // Taken before the fallback fills backend_, which from here on is not null.
    silent_ = !backend_;
    if (!backend_) backend_ = makeSilentBackend();
}

AudioDevice::~AudioDevice() {
    // Handles belong to the backend, so the voices are stopped while it still exists.
    for (auto& [id, v] : voices_)
        backend_->stop(v.handle);
    voices_.clear();
    backend_.reset();
}

AudioDevice* AudioDevice::current() {
    return Runtime::exists() ? Runtime::current().system<AudioDevice>() : nullptr;
}

void AudioDevice::setMasterVolume(float volume) {
    master_ = clamp01(volume);
    for (auto& [id, v] : voices_)
        apply(v);
}

// Returns a negative length for an empty clip or one that does not load. Failures are cached as
// well, so a missing file is tried and warned about once, not on every play.
double AudioDevice::clipLength(const AudioClip& clip) {
    if (!clip) return -1;
    if (auto it = lengths_.find(clip.file); it != lengths_.end()) return it->second;
    const double length = backend_->load(clip.file);
    if (length < 0) Log::warning("Audio clip {} could not be loaded", clip.file);
    lengths_[clip.file] = length;
    return length;
}

// Returns 0 when the clip cannot be loaded or the backend gives no handle; no voice is stored
// then.
VoiceId AudioDevice::play(const AudioClip& clip, float gain, bool loop) {
    const double length = clipLength(clip);
    if (length < 0) return 0;
    reapEnded(); // frees mixer channels before one is picked, so an ended voice never shares one
    Voice v;
    v.file = clip.file;
    v.gain = clamp01(gain);
    v.loop = loop;
    v.length = length;
    v.handle = backend_->start(clip.file, loop);
    if (v.handle < 0) return 0;
    apply(v);
    const VoiceId id = nextId_++;
    voices_.emplace(id, std::move(v));
    return id;
}

void AudioDevice::apply(Voice& v) {
    backend_->setVolume(v.handle, v.gain * master_);
}

void AudioDevice::setGain(VoiceId voice, float gain) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.gain = clamp01(gain);
    apply(it->second);
}

void AudioDevice::setPan(VoiceId voice, float pan) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.pan = std::clamp(pan, -1.0f, 1.0f);
    backend_->setPan(it->second.handle, it->second.pan);
}

float AudioDevice::pan(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.pan;
}

float AudioDevice::gain(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.gain;
}

// A voice with gain 0.5 under a master volume of 0.4 gives 0.2; an unknown voice gives 0.
float AudioDevice::outputGain(VoiceId voice) const {
    return gain(voice) * master_;
}

void AudioDevice::stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    backend_->stop(it->second.handle);
    voices_.erase(it);
}

bool AudioDevice::isPlaying(VoiceId voice) const {
    return voices_.count(voice) > 0;
}

double AudioDevice::position(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0;
    const Voice& v = it->second;
    // A loop wraps: 7.5 seconds into a 3 second clip is position 1.5. Other sounds stop at their
    // length. The length check keeps fmod from dividing by zero, which would give NaN.
    return v.loop && v.length > 0 ? std::fmod(v.elapsed, v.length) : std::min(v.elapsed, v.length);
}

// A backend that keeps time is asked whether the voice still sounds. For any other, the elapsed
// time decides, and a loop then ends only through stop.
void AudioDevice::reapEnded() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        const Voice& v = it->second;
        const bool ended =
            backend_->keepsTime() ? !backend_->sounding(v.handle) : (!v.loop && v.elapsed >= v.length);
        if (ended) {
            backend_->stop(v.handle);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

// The voices are stopped on the old backend before it is replaced, as their handles mean nothing
// to the new one. Each is then started again from its file under the same id.
void AudioDevice::useBackend(std::unique_ptr<AudioBackend> backend, bool silent) {
    for (auto& [id, v] : voices_)
        backend_->stop(v.handle);
    backend_ = std::move(backend);
    silent_ = silent;
    for (auto& [id, v] : voices_) {
        v.handle = backend_->start(v.file, v.loop);
        apply(v);
    }
}

void AudioDevice::recoverFromLostDevice(
    const std::function<std::unique_ptr<AudioBackend>(std::string& why)>& reopen) {
    // The short sounds were cut off with the device; the music starts again on the new one.
    for (auto it = voices_.begin(); it != voices_.end();)
        it = it->second.loop ? std::next(it) : voices_.erase(it);
    // The loops start again from the beginning, so position() has to count from 0 too.
    for (auto& [id, v] : voices_)
        v.elapsed = 0;
    std::string why;
    backend_.reset(); // the lost device closes before another opens
    // useBackend first stops the voices on the current backend, so a silent one takes those calls
    // in place of the closed device.
    backend_ = makeSilentBackend();
    if (auto fresh = reopen(why)) {
        useBackend(std::move(fresh), false);
        Log::warning("Audio device lost; reopened it and the music goes on");
    } else {
        useBackend(makeSilentBackend(), true);
        Log::warning("Audio device lost and none could be opened again ({}); playing silently", why);
    }
}

void AudioDevice::afterUpdate() {
    // Done before reapEnded: a lost device that keeps its own time could report the loops as no
    // longer sounding, and they would be dropped, not restarted.
    if (backend_->lost()) recoverFromLostDevice(makeMixerBackend);
    // Audio plays in real time: a paused game (time scale 0) does not hold it.
    const double dt = rt_.timeState().unscaledDelta;
    for (auto& [id, v] : voices_)
        v.elapsed += dt;
    reapEnded();
}

GSA_REGISTER_SYSTEM(AudioDevice, 100);

} // namespace engine
