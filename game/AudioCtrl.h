#pragma once
// The game's audio service: interface sounds and music by name, the stored sound and music settings,
// looping sounds on demand, and the per-slot levels of the stage's mixer.
//
// A scene component whose object survives scene loads; Instance() is the first one created. The stage
// slots play their own loops through their own players (the sound setting does not gate them) and set
// their level here, through the mixer parameter "SoundQuil{id}".
#include <map>
#include <string_view>

#include "game/AudioContainerSO.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"

class AudioCtrl : public engine::Component {
public:
    static constexpr const char* kSoundSettingKey = "sound_setting";
    static constexpr const char* kMusicSettingKey = "music_setting";

    // The first controller created; null when there is none.
    static AudioCtrl* Instance();

    AudioContainerSO commonSound;  // interface sounds ("click")
    AudioContainerSO musics;       // music ("noel")
    engine::Weak<engine::AudioSource> soundPlayer;  // interface one-shots
    engine::Weak<engine::AudioSource> musicPlayer;
    engine::Weak<engine::AudioSource> soundQuil;    // character one-shots
    engine::AudioMixerPtr audioMixer;               // one exposed level per stage slot
    // Looping players made on demand, at most one per clip.
    std::map<engine::AudioClipPtr, engine::Weak<engine::AudioSource>> loopingSounds;

    void awake() override;

    // Stored settings, read on every use: 1 on, anything else off (default 1).
    static int SoundSetting();
    static void SetSoundSetting(int value);
    static int MusicSetting();
    static void SetMusicSetting(int value);

    // Nothing when the sound setting is not 1 or there is no clip; a `delay` other than 0 waits that long
    // in frame time first. `target` has no effect.
    void PlayOneShot(engine::AudioClipPtr audioClip, float volume, float delay, const void* target = nullptr);
    // The clip is commonSound's clip of that name; the lookup happens only when the sound setting is 1.
    void PlayOneShot(std::string_view clipName, float volume, float delay, const void* target = nullptr);
    engine::Routine IEDeplayPlayOneShot(engine::AudioClipPtr audioClip, float volume, float delay,
                                        const void* target = nullptr);

    // musicPlayer takes the clip and the loop flag, at `volume` when the music setting is 1 (else 0), and starts.
    void PlayMusic(std::string_view clipName, float volume, bool isLoop);
    void PlayMusic(engine::AudioClipPtr clip, float volume, bool isLoop);
    void PlaySoundQuil(engine::AudioClipPtr audioClip, float volume);

    // A new looping player for the clip on this object, started. A clip that already has one restarts it
    // at the new volume instead: there is never more than one player per clip.
    void PlaySoundWithLoop(engine::AudioClipPtr clip, float volume);
    void StopSoundLoop(const engine::AudioClipPtr& audioClip);
    void StopAllLoopingSounds();

    void StopAll();
    void StopMusic();
    void StopSound();
    void StopSoundQuil();
    void ResumeMusic();
    void EnableMusic(bool status);
    void EnableSound(bool status);

    // The mixer parameter "SoundQuil{id}", in dB (-80: silence).
    void SetValueSound(int id, float value);
};
