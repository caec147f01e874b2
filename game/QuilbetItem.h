#pragma once
// A stage slot: one place on the in-game stage where the player drops a sound character.
//
// An empty slot shows an idle character. An occupied slot wears the sound's skin, plays the sound's clip
// once per loop period when the loop clock restarts it, animates and moves while sounding, and shows its
// three feature buttons (mute, solo, remove). Each slot has its own audio player routed to its own mixer
// channel, whose level is the mixer parameter "SoundQuil{idx}".
//
// The slot's object is a button (a tap removes the sound), carries the tag "Quilbet" by which a dragged
// skill finds it, and has the rectangle that the dip motion moves. Main thread only.
//
// A slot refuses a new sound while its removal by RefreshAll is pending or while it dips: the pending
// removal would clear the new sound, or take the clock's entry for it away and leave an occupied slot the
// clock does not count.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/SoundQuilbet.h"
#include "game/Theme.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Geometry.h"
#include "platform/engine/ui/RectTransform.h"

class BtnFeature;
class QuilbetCtrl;

class QuilbetItem : public engine::Component {
public:
    static constexpr const char* kTag = "Quilbet";
    static constexpr float kSoundingDb = 0.0f;
    static constexpr float kMutedDb = -80.0f;
    // The mute button shows "sounding" above this level.
    static constexpr float kMuteButtonDb = -8.0f;
    // The dip: down by this much, then back, each leg this long.
    static constexpr float kDipDistance = 450.0f;
    static constexpr double kDipLeg = 0.5;
    // The cross-fade of every animation change.
    static constexpr double kMixDuration = 0.1;
    // Where the character stands in the slot when reset.
    static constexpr engine::Vector2 kCharacterPosition{0.0f, -493.0f};
    static constexpr const char* kPickAnimation = "Base/Pick";

    int idx = 0;  // 1-based, set by Initialize
    engine::Weak<engine::AudioSource> audioSource;  // routed to the channel of "SoundQuil{idx}"
    SoundQuilbetPtr soundQuilbet;                   // none while empty
    std::string skinDefault = "default";            // the skin of an empty slot
    std::vector<engine::Weak<engine::SkeletonAnimation>> skeletonGraphics;  // one character per theme
    engine::Weak<engine::SkeletonAnimation> curSkeletonGraphic;
    engine::Weak<BtnFeature> btnMute;         // on: sounding
    engine::Weak<BtnFeature> btnPlayOnlyOne;  // on: this slot plays alone
    engine::Weak<BtnFeature> btnOffEff;       // remove
    engine::Weak<engine::GameObject> contentFeature;  // the three buttons; shown while occupied
    std::array<engine::Color, 2> colors{engine::Color::white(), engine::Color(0.35f, 0.35f, 0.4f, 1.0f)};
    bool isMove = false;       // the sounding motion has been started
    bool isPauseAnim = false;  // muted, animation paused
    double timeAnim = 0.0;     // the placed clip's length
    double curTimeAnim = 0.0;  // time left of the skill animation of the current play
    bool isPlay = false;       // the current animation was set to loop

    void Initialize(int index);
    // Places a sound (an occupied slot gives its old one back first). Answers false, changing nothing,
    // when the slot refuses: no sound or clip, a pending refresh removal, a dip under way, or no running
    // loop clock to count it.
    bool SetInfo(SoundQuilbetPtr sound);
    void PlaySound();
    void StopSound();
    void ClearSound();
    // ClearSound when the placed sound has this very clip; answers whether it did.
    bool StopSoundByClip(const engine::AudioClipPtr& clip);
    void SetValueSound(float value);
    void OnMute();
    void PlayOnlyOne();
    void RemoveSound(bool move);
    void Move();
    void SetDefault();
    void SetDefault(int state);
    void SwitchTheme(Theme theme);
    void SetSkin(std::string_view skinName);
    void RandomAnimDefault();
    void SetAnim(std::string_view animName, double transitionDuration, bool loop);
    void OnMove();
    void SetActiveBtnFeature(bool state);

    // Whether a dropped sound would be taken now.
    bool CanReceiveSound() const { return pendingRemovals_ == 0 && !dipping_; }
    bool IsRemovalPending() const { return pendingRemovals_ > 0; }
    bool IsDipping() const { return dipping_; }
    // Marks set and cleared by the loop clock's RefreshAll, one per removal routine.
    void BeginRemovalPending() { ++pendingRemovals_; }
    void EndRemovalPending() {
        if (pendingRemovals_ > 0) --pendingRemovals_;
    }

    void update() override;
    void onDisable() override;

private:
    QuilbetCtrl* clock() const;
    engine::RectTransform* characterRect() const;

    int pendingRemovals_ = 0;
    bool dipping_ = false;
    engine::Vector2 restPosition_;  // where the slot's rectangle sits when no dip moves it
    engine::UIEvent::ListenerId tapListener_ = 0;
};
