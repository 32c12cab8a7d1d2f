/*
 * Keeps a pool of sounding audios by id and drives the gain of their device voices. The play
 * functions fill in an Audio and hand it to start, which gets a voice and only then gives it an id
 * and a place in the pool. Volume setters push new gains at once, while afterUpdate moves the
 * fades and clears out audios that have ended. Audios leave the pool through finish alone, which
 * erases from the map, so loops that may call it walk over a copy.
 */
#include "packages/sound/SoundManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {
float clamp01(float v) {
    // Clamping would let NaN through and turn infinity into full volume; both become silence here.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
float seconds(float v) {
    // Negative or non-finite durations become 0, which means no fade.
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}
} // namespace

// Starts from the present level, so a fade that interrupts another makes no jump: music stopped at
// 0.4 on its way in fades from 0.4 down to 0.
void Audio::fadeTo(float level, float secs) {
    fadeFrom_ = fadeLevel_;
    fadeTarget_ = level;
    fadeDuration_ = secs;
    fadeElapsed_ = 0;
    if (secs <= 0) fadeLevel_ = level;
}

SoundManager::SoundManager(engine::Runtime& rt) : device_(rt.system<engine::AudioDevice>()) {}

SoundManager& SoundManager::instance() {
    // Needs a current runtime with this system registered, as the result is dereferenced
    // unchecked.
    return *engine::Runtime::current().system<SoundManager>();
}

float SoundManager::kindVolume(AudioType type) const {
    switch (type) {
    case AudioType::Music:
        return music_;
    case AudioType::Sound:
        return sounds_;
    case AudioType::UISound:
        return uiSounds_;
    }
    return 1;
}

void SoundManager::setGlobalVolume(float v) {
    global_ = clamp01(v);
    refreshAll();
}
void SoundManager::setGlobalMusicVolume(float v) {
    music_ = clamp01(v);
    refreshAll();
}
void SoundManager::setGlobalSoundsVolume(float v) {
    sounds_ = clamp01(v);
    refreshAll();
}
void SoundManager::setGlobalUISoundsVolume(float v) {
    uiSounds_ = clamp01(v);
    refreshAll();
}

void SoundManager::refresh(Audio& a) {
    // The factors multiply: volume 0.6, half faded, kind volume 1 and overall volume 0.5 give
    // 0.15.
    a.effective_ = a.volume_ * a.fadeLevel_ * kindVolume(a.type_) * global_;
    if (device_) device_->setGain(a.voice_, a.effective_);
}

void SoundManager::refreshAll() {
    for (auto& [id, a] : audios_)
        refresh(*a);
}

int SoundManager::start(std::shared_ptr<Audio> a) {
    if (!device_) return -1;
    // Works out the gain before the voice exists, so that play starts at the right level and a
    // fade-in begins silent.
    refresh(*a);
    a->voice_ = device_->play(a->clip_, a->effective_, a->loop_);
    if (a->voice_ == 0) return -1; // the device wrote why
    // Ids are handed out only on success and start at 1, so a failed play uses none up.
    a->id_ = nextId_++;
    a->playing_ = true;
    audios_[a->id_] = a;
    return a->id_;
}

int SoundManager::playMusic(const engine::AudioClip& clip, float volume, bool loop, bool persist,
                            float fadeInSeconds, float fadeOutSeconds, float currentMusicFadeOutSeconds,
                            engine::GameObject* source) {
    for (auto& a : playing(AudioType::Music)) // a copy: a stop without fade-out leaves the pool at once
        if (!a->stopping_)
            beginStop(*a, currentMusicFadeOutSeconds < 0 ? a->fadeOutSeconds_ : currentMusicFadeOutSeconds);
    auto a = std::make_shared<Audio>();
    a->type_ = AudioType::Music;
    a->clip_ = clip;
    a->volume_ = clamp01(volume);
    a->loop_ = loop;
    a->persist_ = persist;
    a->fadeInSeconds_ = seconds(fadeInSeconds);
    a->fadeOutSeconds_ = seconds(fadeOutSeconds);
    a->source_ = engine::ObjectRef(source);
    // Must come before fadeTo, which takes the present level as its starting point.
    a->fadeLevel_ = a->fadeInSeconds_ > 0 ? 0.0f : 1.0f;
    a->fadeTo(1, a->fadeInSeconds_);
    return start(std::move(a));
}

int SoundManager::playSound(const engine::AudioClip& clip, float volume, bool loop,
                            engine::GameObject* source) {
    auto a = std::make_shared<Audio>();
    a->type_ = AudioType::Sound;
    a->clip_ = clip;
    a->volume_ = clamp01(volume);
    a->loop_ = loop;
    a->source_ = engine::ObjectRef(source);
    return start(std::move(a));
}

int SoundManager::playUISound(const engine::AudioClip& clip, float volume) {
    auto a = std::make_shared<Audio>();
    a->type_ = AudioType::UISound;
    a->clip_ = clip;
    a->volume_ = clamp01(volume);
    // This flag is what makes sceneUnloading spare the sound.
    a->persist_ = true;
    return start(std::move(a));
}

std::shared_ptr<Audio> SoundManager::getAudio(int id) const {
    auto it = audios_.find(id);
    return it == audios_.end() ? nullptr : it->second;
}

// The returned handles share ownership, so callers can finish audios while looping over the
// result.
std::vector<std::shared_ptr<Audio>> SoundManager::playing(AudioType type) const {
    std::vector<std::shared_ptr<Audio>> out;
    for (auto& [id, a] : audios_)
        if (a->type_ == type) out.push_back(a);
    return out;
}

void SoundManager::beginStop(Audio& a, float fadeOutSeconds) {
    const float secs = seconds(fadeOutSeconds);
    // Without a fade the audio is gone from the pool when this returns; otherwise afterUpdate
    // finishes it once the level reaches 0.
    if (secs <= 0) {
        finish(a);
        return;
    }
    a.stopping_ = true;
    a.fadeTo(0, secs);
}

// Ends an audio now; it leaves the pool (its id stops resolving).
void SoundManager::finish(Audio& a) {
    // The caller must hold its own handle to the audio, because the erase below may drop the
    // pool's last one while the reference is still in use.
    if (device_) device_->stop(a.voice_);
    a.playing_ = false;
    a.stopping_ = false;
    a.effective_ = 0;
    audios_.erase(a.id_);
}

void SoundManager::stop(int id) {
    auto a = getAudio(id);
    if (!a) return;
    if (a->type_ == AudioType::Music)
        beginStop(*a, a->fadeOutSeconds_);
    else
        finish(*a);
}

void SoundManager::stopAllMusic() {
    for (auto& a : playing(AudioType::Music))
        if (!a->stopping_) beginStop(*a, a->fadeOutSeconds_);
}

// Unlike the version without an argument, this also takes over fades already under way, from the
// level they have reached.
void SoundManager::stopAllMusic(float fadeOutSeconds) {
    for (auto& a : playing(AudioType::Music))
        beginStop(*a, fadeOutSeconds);
}

void SoundManager::stopAllSounds() {
    for (auto& a : playing(AudioType::Sound))
        finish(*a);
}

void SoundManager::stopAllUISounds() {
    for (auto& a : playing(AudioType::UISound))
        finish(*a);
}

void SoundManager::stopAll() {
    stopAllMusic();
    stopAllSounds();
    stopAllUISounds();
}

void SoundManager::afterUpdate() {
    // Fades run in real time, so a paused game still fades its music.
    const float dt = engine::Runtime::current().timeState().unscaledDelta;
    // Collected first and finished after the loop, since erasing an entry during the walk would
    // invalidate the iterator.
    std::vector<std::shared_ptr<Audio>> ended;
    for (auto& [id, a] : audios_) {
        if (!device_ || !device_->isPlaying(a->voice_)) {
            ended.push_back(a); // a clip that came to its end
            continue;
        }
        if (a->fadeLevel_ != a->fadeTarget_) {
            a->fadeElapsed_ += dt;
            const float t = a->fadeDuration_ > 0 ? std::min(1.0f, a->fadeElapsed_ / a->fadeDuration_) : 1.0f;
            // Linear from start to target: 0.5 s into a 2 s fade from 0.8 to 0 the level is 0.6.
            // At t = 1 a fade to 0 lands exactly on 0, which the check below relies on.
            a->fadeLevel_ = a->fadeFrom_ + (a->fadeTarget_ - a->fadeFrom_) * t;
        }
        if (a->stopping_ && a->fadeLevel_ <= 0)
            ended.push_back(a);
        else
            refresh(*a);
    }
    for (auto& a : ended)
        finish(*a);
}

void SoundManager::sceneUnloading(engine::Scene& scene) {
    if (scene.persistent()) return;
    for (auto& [id, a] : std::map<int, std::shared_ptr<Audio>>(audios_)) {
        engine::GameObject* src = a->sourceObject();
        // Persistence doesn't save an audio whose source object belongs to the scene going away.
        if (!a->persist_ || (src && src->scene() == &scene)) finish(*a);
    }
}

GSA_REGISTER_SYSTEM(SoundManager, 110);

} // namespace sound
