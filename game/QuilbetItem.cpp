/*
 * Runs one stage slot from the drop of a sound to its removal. SetInfo dresses the character and
 * hands the clip to the loop clock, whose restarts call PlaySound; that replays the clip and
 * rearms the animation time that update counts down. Removal runs the other way: RemoveSound asks
 * the clock, which comes back through StopSoundByClip to ClearSound, and then the slot dips. The
 * character's motion and the dip are tweens on two different rectangles.
 */
#include "game/QuilbetItem.h"

#include <string>
#include <utility>

#include "game/AudioCtrl.h"
#include "game/BtnFeature.h"
#include "game/GameCtrl.h"
#include "game/InGameScreen.h"
#include "game/QuilbetCtrl.h"
#include "game/SkillItem.h"
#include "game/UICtrl.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/anim/Tween.h"
#include "sdk/config/FIRhelper.h"

namespace {

void setFeatureState(const engine::Weak<BtnFeature>& button, bool state) {
    if (auto* b = button.get()) b->SetOn_OFF(state);
}

bool featureState(const engine::Weak<BtnFeature>& button) {
    const auto* b = button.get();
    return b && b->isActive;
}

}  // namespace

QuilbetCtrl* QuilbetItem::clock() const {
    GameCtrl* game = GameCtrl::Instance();
    return game ? game->quilbetCtrl.get() : nullptr;
}

engine::RectTransform* QuilbetItem::characterRect() const {
    auto* character = curSkeletonGraphic.get();
    return character ? engine::RectTransform::of(character->gameObject()) : nullptr;
}

void QuilbetItem::Initialize(int index) {
    idx = index;
    engine::Weak<QuilbetItem> self(this);
    if (auto* button = getComponent<engine::Button>()) {
        // A repeated Initialize must drop the earlier listener first, or one tap would call
        // RemoveSound twice.
        if (tapListener_ != 0) button->onClick().removeListener(tapListener_);
        tapListener_ = button->onClick().addListener([self] {
            if (auto* s = self.get()) s->RemoveSound(false);
        });
    }
    if (auto* b = btnMute.get()) b->Initialize([self] {
            if (auto* s = self.get()) s->OnMute();
        });
    if (auto* b = btnPlayOnlyOne.get()) b->Initialize([self] {
            if (auto* s = self.get()) s->PlayOnlyOne();
        });
    if (auto* b = btnOffEff.get()) b->Initialize([self] {
            if (auto* s = self.get()) s->RemoveSound(false);
        });
    SetActiveBtnFeature(false);
    isMove = false;
    if (auto* rect = engine::RectTransform::of(gameObject())) restPosition_ = rect->anchoredPosition();
}

bool QuilbetItem::SetInfo(SoundQuilbetPtr sound) {
    if (!sound || !sound->sound) {
        engine::Log::warning("Slot " + std::to_string(idx) + " was given no sound to play");
        return false;
    }
    if (!CanReceiveSound()) {
        engine::Log::debug("Slot " + std::to_string(idx) + " refuses sound " + std::to_string(sound->id) +
                           (dipping_ ? ": it is dipping" : ": its refresh removal is pending"));
        return false;
    }
    QuilbetCtrl* ctrl = clock();
    if (!ctrl || !ctrl->IsInitialized()) {
        engine::Log::warning("Slot " + std::to_string(idx) + " refuses sound " + std::to_string(sound->id) +
                             ": no running loop clock");
        return false;
    }
    SetDefault();
    // The clock finds slots by their clip, so this must run while soundQuilbet still holds the old
    // sound. Any other slot holding the same clip is cleared with it.
    if (soundQuilbet) ctrl->RemoveAudioClip(soundQuilbet->sound);
    soundQuilbet = std::move(sound);
    mygame::sdk::FIRhelper::logEvent("choose_character_" + std::to_string(soundQuilbet->id));
    SetSkin(soundQuilbet->nameSkin);
    timeAnim = soundQuilbet->sound->length();
    ctrl->AddAudioClip(soundQuilbet->sound);
    SetActiveBtnFeature(true);
    SetValueSound(kSoundingDb);
    return true;
}

void QuilbetItem::PlaySound() {
    if (!soundQuilbet) return;
    if (auto* player = audioSource.get()) {
        player->stop();
        player->setClip(soundQuilbet->sound);
        player->setLoop(false);
        player->play();
    }
    curTimeAnim = timeAnim;
    SetAnim(soundQuilbet->nameSkill, kMixDuration, soundQuilbet->loopAnim);
    // The motion repeats endlessly once started, so later restarts of the loop leave it running
    // instead of adding another tween.
    if (!isMove) {
        OnMove();
        isMove = true;
    }
}

void QuilbetItem::StopSound() {
    if (auto* player = audioSource.get()) player->stop();
}

// Empties the slot and switches the sound's skill item active again. The clock's count is not
// touched here, so removal normally goes through RemoveAudioClip.
void QuilbetItem::ClearSound() {
    StopSound();
    if (!soundQuilbet) return;
    SetSkin(skinDefault);
    SetActiveBtnFeature(false);
    RandomAnimDefault();
    const SoundQuilbetPtr sound = std::move(soundQuilbet);
    soundQuilbet.reset();
    UICtrl* ui = UICtrl::Instance();
    if (InGameScreen* screen = ui ? ui->GetScreen<InGameScreen>() : nullptr)
        if (SkillItem* item = screen->GetSkillItemBySound(sound)) item->SetActiveSkill(true);
}

// Compares the clip objects, not their lengths: two different clips of 4 s each do not match.
bool QuilbetItem::StopSoundByClip(const engine::AudioClipPtr& clip) {
    if (!soundQuilbet || !clip || soundQuilbet->sound != clip) return false;
    ClearSound();
    return true;
}

// Two thresholds apply: the mute button shows off at -8 dB or less, while the muted colour, time
// scale 0 and the solo button going off need -80 dB or less. At -20 dB the mute button is off but
// the character keeps its normal look.
void QuilbetItem::SetValueSound(float value) {
    if (!soundQuilbet) return;
    setFeatureState(btnMute, value > kMuteButtonDb);
    const bool muted = value <= kMutedDb;
    if (auto* character = curSkeletonGraphic.get()) {
        character->setColor(colors[muted ? 1 : 0]);
        character->setTimeScale(muted ? 0.0 : 1.0);
    }
    isPauseAnim = muted;
    if (muted) setFeatureState(btnPlayOnlyOne, false);
    if (AudioCtrl* audio = AudioCtrl::Instance()) audio->SetValueSound(idx, value);
}

void QuilbetItem::OnMute() { SetValueSound(featureState(btnMute) ? kMutedDb : kSoundingDb); }

void QuilbetItem::PlayOnlyOne() {
    QuilbetCtrl* ctrl = clock();
    if (!ctrl) return;
    // Leaving solo puts every occupied slot at 0 dB, even one muted by hand before. That level
    // does not touch solo buttons, so this one is switched off separately.
    if (featureState(btnPlayOnlyOne)) {
        ctrl->PlayAll(static_cast<int>(kSoundingDb));
        setFeatureState(btnPlayOnlyOne, false);
    } else {
        // Sends the other occupied slots to -80 dB, which through SetValueSound also turns off a
        // solo button lit on one of them.
        ctrl->PlayOnlyOne(idx);
        setFeatureState(btnPlayOnlyOne, true);
    }
}

// The flag matters only for an empty slot, which dips on true and does nothing on false. An
// occupied slot is cleared by way of the clock, or by itself when there is no clock.
void QuilbetItem::RemoveSound(bool move) {
    if (soundQuilbet) {
        if (QuilbetCtrl* ctrl = clock())
            ctrl->RemoveAudioClip(soundQuilbet->sound);
        else
            ClearSound();
    } else if (!move) {
        return;
    }
    if (auto* button = getComponent<engine::Button>()) button->setInteractable(false);
    Move();
}

// Lowers the slot by 450 and raises it again, 0.5 s each way: a slot resting at y = 100 goes to
// -350 and back. While dipping_ is set, SetInfo refuses new sounds. The callbacks hold a weak
// reference because the slot may be gone before a leg ends.
void QuilbetItem::Move() {
    SetDefault();
    auto* rect = engine::RectTransform::of(gameObject());
    if (!rect) return;
    // A dip that starts while another is under way starts again from the slot's place, so that the slot
    // comes back where it belongs.
    if (dipping_)
        engine::Tween::kill(*rect);
    else
        restPosition_ = rect->anchoredPosition();
    rect->setAnchoredPosition(restPosition_);
    dipping_ = true;
    const engine::Vector2 rest = restPosition_;
    engine::Weak<QuilbetItem> self(this);
    engine::Tween::moveAnchored(*rect, engine::Vector2{rest.x, rest.y - kDipDistance}, kDipLeg)
        .onComplete([self, rest] {
            QuilbetItem* s = self.get();
            if (!s) return;
            // The look changes at the lowest point. SetSkin also empties the animation track,
            // hence the fresh idle animation once the slot is back up.
            s->SetSkin(s->skinDefault);
            s->SetActiveBtnFeature(false);
            auto* r = engine::RectTransform::of(s->gameObject());
            if (!r) return;
            engine::Tween::moveAnchored(*r, rest, kDipLeg).onComplete([self] {
                QuilbetItem* s2 = self.get();
                if (!s2) return;
                if (auto* button = s2->getComponent<engine::Button>()) button->setInteractable(true);
                s2->RandomAnimDefault();
                if (auto* r2 = engine::RectTransform::of(s2->gameObject())) engine::Tween::kill(*r2);
                s2->dipping_ = false;
            });
        });
}

// Kills the character's tween before the reset, since the endless swing would otherwise overwrite
// it. Clearing isMove lets the next PlaySound start a motion again.
void QuilbetItem::SetDefault() {
    if (auto* rect = characterRect()) {
        engine::Tween::kill(*rect);
        rect->setAnchoredPosition(kCharacterPosition);
        rect->setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    }
    if (auto* character = curSkeletonGraphic.get()) character->setColor(colors[0]);
    isMove = false;
}

// Changes only an empty slot, so a placed sound's animation is left alone: 0 or less gives an
// idle, above 0 the pick animation.
void QuilbetItem::SetDefault(int state) {
    if (soundQuilbet) return;
    if (state <= 0)
        RandomAnimDefault();
    else
        SetAnim(kPickAnimation, kMixDuration, true);
}

void QuilbetItem::SwitchTheme(Theme theme) {
    const int index = themeIndex(theme);
    // Checked before anything is hidden, so a theme without a character leaves the current one
    // showing.
    if (index < 0 || index >= static_cast<int>(skeletonGraphics.size()) || !skeletonGraphics[index]) {
        engine::Log::warning("Slot " + std::to_string(idx) + " has no character for theme " + std::to_string(index));
        return;
    }
    for (const auto& weak : skeletonGraphics)
        if (auto* character = weak.get()) character->gameObject().setActive(false);
    curSkeletonGraphic = skeletonGraphics[index];
    curSkeletonGraphic->gameObject().setActive(true);
    SetSkin(skinDefault);
    RandomAnimDefault();
}

// Leaves track 0 empty, so a caller has to set an animation afterwards. After SetInfo that happens
// at the next PlaySound.
void QuilbetItem::SetSkin(std::string_view skinName) {
    auto* character = curSkeletonGraphic.get();
    if (!character) return;
    character->setSkin(skinName);
    character->apply();
    character->setToSetupPose();
    character->clearTrack(0);
}

void QuilbetItem::RandomAnimDefault() {
    SetAnim("Base/Idle_" + std::to_string(engine::Random::range(1, 4)) + "_base", kMixDuration, true);
}

void QuilbetItem::SetAnim(std::string_view animName, double transitionDuration, bool loop) {
    auto* character = curSkeletonGraphic.get();
    if (!character) return;
    if (auto entry = character->setAnimation(0, animName, loop)) entry->setMixDuration(transitionDuration);
    isPlay = loop;
}

// Moves the character to valueMoveMin first, then swings it between there and valueMoveMax, each
// leg taking dur. With -500 and -450, it goes from y = -493 to -500 and then back and forth
// between -500 and -450.
void QuilbetItem::OnMove() {
    if (!soundQuilbet) return;
    auto* rect = characterRect();
    if (!rect) return;
    const float dur = soundQuilbet->dur;
    const float to = soundQuilbet->valueMoveMax;
    switch (soundQuilbet->typeMove) {
        case TypeMove::POS:
            engine::Tween::moveAnchoredY(*rect, soundQuilbet->valueMoveMin, dur).onComplete([rect, to, dur] {
                engine::Tween::moveAnchoredY(*rect, to, dur)
                    .setLoops(-1, engine::LoopType::Yoyo)
                    .setEase(engine::Ease::InOutBack);
            });
            break;
        case TypeMove::ROT:
            engine::Tween::rotateZ(*rect, soundQuilbet->valueMoveMin, dur).onComplete([rect, to, dur] {
                engine::Tween::rotateZ(*rect, to, dur)
                    .setLoops(-1, engine::LoopType::Yoyo)
                    .setEase(engine::Ease::InOutBack);
            });
            break;
        case TypeMove::NONE:
            break;
    }
}

void QuilbetItem::SetActiveBtnFeature(bool state) {
    if (auto* content = contentFeature.get()) content->setActive(state);
}

void QuilbetItem::update() {
    const double dt = engine::Time::deltaTime();
    if (isPauseAnim)
        if (auto* character = curSkeletonGraphic.get()) character->update(dt);
    // Stops a looping animation when its clip has run out. If a 4 s clip shares the stage with an
    // 8 s one, the loop restarts about every 7.925 s, so the animation ends about 4 s in and
    // PlaySound sets it again. Clearing isPlay makes this happen once per play.
    if (soundQuilbet && soundQuilbet->loopAnim) {
        if (curTimeAnim > 0.0) curTimeAnim -= dt;
        if (curTimeAnim <= 0.0 && isPlay) {
            isPlay = false;
            if (auto* character = curSkeletonGraphic.get()) character->clearTrack(0);
        }
    }
}

void QuilbetItem::onDisable() { SetDefault(); }
