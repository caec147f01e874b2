/*
 * Routes sound requests to weakly held players, looked up at the moment of use, so a player that
 * is gone turns the call into a no-op. The by-name overloads find the clip in a container and hand
 * it to the clip overloads. One-shots are gated by the stored sound setting when requested, while
 * music starts either way and is muted through its volume. Looping sounds get their own source on
 * this object, tracked by clip until a stop call destroys it.
 */
#include "game/AudioCtrl.h"

#include <string>
#include <utility>

#include "platform/engine/FirstInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/Time.h"

namespace {

using First = engine::FirstInstance<AudioCtrl>;

void playOnce(const engine::Weak<engine::AudioSource>& player, const engine::AudioClipPtr& clip, float volume) {
    if (auto* source = player.get()) source->playOneShot(clip, volume);
}

void stop(const engine::Weak<engine::AudioSource>& player) {
    if (auto* source = player.get()) source->stop();
}

}  // namespace

AudioCtrl* AudioCtrl::Instance() { return First::get(); }

void AudioCtrl::awake() {
    First::claim(*this);
    engine::dontDestroyOnLoad(gameObject());
}

int AudioCtrl::SoundSetting() { return engine::PlayerPrefs::getInt(kSoundSettingKey, 1); }
void AudioCtrl::SetSoundSetting(int value) { engine::PlayerPrefs::setInt(kSoundSettingKey, value); }
int AudioCtrl::MusicSetting() { return engine::PlayerPrefs::getInt(kMusicSettingKey, 1); }
void AudioCtrl::SetMusicSetting(int value) { engine::PlayerPrefs::setInt(kMusicSettingKey, value); }

void AudioCtrl::PlayOneShot(engine::AudioClipPtr audioClip, float volume, float delay, const void* target) {
    if (SoundSetting() != 1 || !audioClip) return;
    // The sound setting was checked above and is not read again when the delay ends. A negative
    // delay also goes through the routine, which finds no time left and plays at its first step.
    if (delay != 0.0f) {
        startRoutine(IEDeplayPlayOneShot(std::move(audioClip), volume, delay, target));
        return;
    }
    playOnce(soundPlayer, audioClip, volume);
}

void AudioCtrl::PlayOneShot(std::string_view clipName, float volume, float delay, const void* target) {
    // Checked before the lookup so that an unknown name logs no error while sound is off.
    if (SoundSetting() != 1) return;
    auto clip = commonSound.GetClip(clipName);
    if (!clip) return;
    PlayOneShot(std::move(clip), volume, delay, target);
}

engine::Routine AudioCtrl::IEDeplayPlayOneShot(engine::AudioClipPtr audioClip, float volume, float delay,
                                               const void* /*target*/) {
    // While time is left: this frame's time is taken off and the routine waits for the next frame; the
    // first step that finds none left plays. Summed frame times carry rounding (thirty frames of 1/60 s
    // are not exactly 0.5 s), so a remainder within 1e-9 s counts as none.
    double remaining = delay;
    // With a delay of 0.02 s and frames of 1/60 s, the first step leaves about 0.0033 s, the
    // second goes below zero, and the third plays.
    while (remaining > 1e-9) {
        remaining -= engine::Time::deltaTime();
        co_await engine::nextFrame();
    }
    playOnce(soundPlayer, audioClip, volume);
}

void AudioCtrl::PlayMusic(std::string_view clipName, float volume, bool isLoop) {
    auto clip = musics.GetClip(clipName);
    if (!clip) return;
    PlayMusic(std::move(clip), volume, isLoop);
}

void AudioCtrl::PlayMusic(engine::AudioClipPtr clip, float volume, bool isLoop) {
    if (!clip) return;
    auto* player = musicPlayer.get();
    if (!player) return;
    player->setClip(std::move(clip));
    player->setLoop(isLoop);
    // Muted music still runs at volume 0, so EnableMusic can make it audible without restarting
    // the clip.
    player->setVolume(MusicSetting() == 1 ? volume : 0.0f);
    player->play();
}

void AudioCtrl::PlaySoundQuil(engine::AudioClipPtr audioClip, float volume) {
    if (SoundSetting() == 1 && audioClip) playOnce(soundQuil, audioClip, volume);
}

void AudioCtrl::PlaySoundWithLoop(engine::AudioClipPtr clip, float volume) {
    if (!clip) return;
    auto found = loopingSounds.find(clip);
    // An entry can outlive its player, since the map holds it weakly. Such an entry counts as
    // none: a new source is made and replaces it under the same clip.
    engine::AudioSource* player = found != loopingSounds.end() ? found->second.get() : nullptr;
    if (!player) {
        player = &gameObject().addComponent<engine::AudioSource>();
        player->setClip(clip);
        player->setLoop(true);
        loopingSounds[clip] = engine::Weak<engine::AudioSource>(player);
    }
    player->setVolume(volume);
    player->play();
}

void AudioCtrl::StopSoundLoop(const engine::AudioClipPtr& audioClip) {
    const auto found = loopingSounds.find(audioClip);
    if (found == loopingSounds.end()) {
        // A null clip lands here too, because PlaySoundWithLoop never stores one; it is reported
        // with an empty name.
        engine::Log::warning("No looping sound found for '" + (audioClip ? audioClip->name() : std::string()) + "'.");
        return;
    }
    if (auto* player = found->second.get()) {
        player->stop();
        engine::destroy(*player);
    }
    // The entry goes even when its player was already gone, so the next PlaySoundWithLoop for this
    // clip starts with a new source.
    loopingSounds.erase(found);
}

void AudioCtrl::StopAllLoopingSounds() {
    for (auto& [clip, weak] : loopingSounds) {
        if (auto* player = weak.get()) {
            player->stop();
            engine::destroy(*player);
        }
    }
    // Cleared after the loop, because erasing entries inside it would invalidate the iteration.
    loopingSounds.clear();
}

// Covers music and interface one-shots only; soundQuil and the looping players have their own stop
// calls.
void AudioCtrl::StopAll() {
    stop(musicPlayer);
    stop(soundPlayer);
}

void AudioCtrl::StopMusic() { stop(musicPlayer); }
void AudioCtrl::StopSound() { stop(soundPlayer); }
void AudioCtrl::StopSoundQuil() { stop(soundQuil); }

void AudioCtrl::ResumeMusic() {
    if (auto* player = musicPlayer.get()) player->play();
}

void AudioCtrl::EnableMusic(bool status) {
    SetMusicSetting(status ? 1 : 0);
    if (auto* player = musicPlayer.get()) player->setVolume(MusicSetting() == 1 ? 1.0f : 0.0f);
}

// Only stores the setting: later one-shots read it, and sounds already playing carry on.
void AudioCtrl::EnableSound(bool status) { SetSoundSetting(status ? 1 : 0); }

void AudioCtrl::SetValueSound(int id, float value) {
    if (!audioMixer) {
        engine::Log::warning("AudioCtrl has no mixer: SoundQuil" + std::to_string(id) + " is not set");
        return;
    }
    audioMixer->setFloat("SoundQuil" + std::to_string(id), value);
}
