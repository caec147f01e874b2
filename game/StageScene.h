#pragma once
// The in-game stage assembled in code: the scene content of the in-game screen and the objects around
// it that the stage needs.
//
//   GameCtrl      GameCtrl (game root), QuilbetCtrl (loop clock)
//   AudioCtrl     AudioCtrl with its interface, music and character players, and the stage mixer: one
//                 group per slot under a "Stage" group, its level exposed as "SoundQuil{i}"
//   UICtrl        UICtrl; "GameCanvas" with the in-game screen (background, title, period bar, the two
//                 content groups, the slots in rows of four, the skill list); "DragCanvas" in front of
//                 it with the drag layer
//   EventSystem   made when the scene has none
//
// The slots are initialised with their indices, as the in-game screen's start-up does. The clock is not:
// the game root initialises it once the screens exist (callers here call QuilbetCtrl::Initialize).
// openPhase shows a phase on the stage: the slots take its theme and the skill list is rebuilt with one
// item per sound, as the in-game screen does when a phase is opened.
//
// Layout units are those of a 1080 x 1920 portrait screen (the canvases scale to the real one).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/AudioContainerSO.h"
#include "game/CharacterGraphic.h"
#include "game/QuilbetSO.h"
#include "game/Theme.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/ui/Geometry.h"
#include "platform/engine/ui/Sprite.h"

class AudioCtrl;
class GameCtrl;
class InGameScreen;
class QuilbetCtrl;
class QuilbetItem;
class SkillItem;
class UICtrl;

namespace engine {
class EventSystem;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// The character a slot shows in one theme: its skins and animations, and how its skins are drawn.
struct StageCharacter {
    std::shared_ptr<const engine::SkeletonData> data;
    std::shared_ptr<const CharacterGraphic::Palette> palette;
};

class StageScene {
public:
    static constexpr int kSlotsPerRow = 4;
    static constexpr engine::Vector2 kReferenceResolution{1080.0f, 1920.0f};
    static constexpr engine::Vector2 kSlotSize{250.0f, 540.0f};
    static constexpr engine::Vector2 kSkillCell{150.0f, 150.0f};

    struct Options {
        int slotCount = 8;
        std::string skinDefault = "default";
        // By theme. A missing character gets baseCharacter().
        std::array<StageCharacter, kThemeCount> characters;
        std::array<engine::Color, kThemeCount> stageColors{engine::Color::rgba8(34, 44, 78),
                                                           engine::Color::rgba8(28, 12, 24)};
        std::array<engine::SpritePtr, kThemeCount> skillBackgrounds;  // none: plain squares
        AudioContainerSO commonSound;
        AudioContainerSO musics;
    };

    // What build made.
    struct Stage {
        GameCtrl* gameCtrl = nullptr;
        QuilbetCtrl* quilbetCtrl = nullptr;
        AudioCtrl* audioCtrl = nullptr;
        UICtrl* uiCtrl = nullptr;
        InGameScreen* inGameScreen = nullptr;
        engine::EventSystem* eventSystem = nullptr;
        engine::AudioMixerPtr mixer;
        engine::RectTransform* contentSkill = nullptr;  // parent of the skill items
        engine::Image* background = nullptr;
        engine::Text* title = nullptr;
        std::array<engine::Color, kThemeCount> stageColors;
        std::array<engine::SpritePtr, kThemeCount> skillBackgrounds;
    };

    static Stage build(const Options& options);

    // Shows `phase` on the stage: background and title, every slot switched to its theme, the previous
    // skill items destroyed, one new skill item per sound (initialised with the phase's theme).
    static void openPhase(const Stage& stage, const QuilbetSO& phase);

    // A character with the skin "default" and the slot's base animations ("Base/Pick",
    // "Base/Idle_1_base" to "Base/Idle_3_base"), to which content adds its skins and skill animations.
    static std::shared_ptr<engine::SkeletonData> baseCharacter(std::string name);

    // The slots of the stage, in index order.
    static std::vector<QuilbetItem*> slots(const Stage& stage);
    static std::vector<SkillItem*> skillItems(const Stage& stage);
};
