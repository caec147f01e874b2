#pragma once
// One sound the player can put on the stage: its loop, the icons of its skill item, the skin and
// animation its character shows on a slot, its motion, and whether it must be unlocked first.
//
// Records are shared, read-only data of a phase (QuilbetSO): the stage and the skill list point at the
// very record, so "the same sound" means the same SoundQuilbetPtr.
#include <memory>
#include <string>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/ui/Sprite.h"

enum class BuyType : int {
    FREE = 0,
    ADS = 1,  // unlocked for good by a rewarded ad
};

enum class TypeMove : int {
    NONE = 0,
    POS = 1,  // bobbing on Y
    ROT = 2,  // swinging around Z
};

struct SoundQuilbet {
    int id = 0;                 // sound number, used in the analytics event "choose_character_{id}"
    std::string keySave;        // settings key of the unlock flag (int 1 = unlocked; absent counts as 0)
    engine::SpritePtr iconUIOn;   // skill icon while the sound is available
    engine::SpritePtr iconUIOff;  // skill icon while the sound is on the stage
    engine::AudioClipPtr sound;   // the loop a slot plays
    std::string nameSkin;       // character skin worn on a slot
    std::string nameSkill;      // character animation played with the clip
    BuyType buyType = BuyType::FREE;
    TypeMove typeMove = TypeMove::NONE;
    float valueMoveMax = 0.0f;  // second end of the motion (Y position or degrees)
    float valueMoveMin = 0.0f;  // first end of the motion
    float dur = 0.0f;           // seconds of one leg of the motion
    bool loopAnim = false;      // the skill animation loops for the clip's length

    // True for a FREE sound, or when the int stored under keySave (default 0) is 1.
    bool isUnlock() const;
    // Stores 1 (true) or 0 (false) under keySave. A record without a key stores nothing (log line).
    void setIsUnlock(bool value) const;
};

using SoundQuilbetPtr = std::shared_ptr<const SoundQuilbet>;
