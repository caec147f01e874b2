#pragma once
// The game assembled in code: the scene content of the home and in-game screens, the popups and the
// objects around them.
//
//   GameCtrl      GameCtrl (game root), QuilbetCtrl (loop clock), DataCtrl (the phases)
//   AudioCtrl     AudioCtrl with its interface, music and character players, and the stage mixer: one
//                 group per slot under a "Stage" group, its level exposed as "SoundQuil{i}"
//   UICtrl        UICtrl; "GameCanvas" with the home screen (title, one phase button per phase from a
//                 template, settings button) and the in-game screen (background and stage colours as
//                 theme images, speakers per theme, lights, snow, title, back, refresh and settings
//                 buttons, period bar, the two content groups, the slots in rows of four, the skill list
//                 from a template); "DragCanvas" in front with the drag layer; "PopupCanvas" above both
//                 with the settings popup and the countdown popup, each with short show and hide clips
//   EventSystem   made when the scene has none
//
// Both screens and both popups start hidden and nothing is initialised: the game root does that when the
// splash ends (GameCtrl::Initialize, raised by SDKManager::CBFinishloadDing), showing the home screen.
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
class DataCtrl;
class GameCtrl;
class HomeScreen;
class SettingPopup;
class ShowAdsPopup;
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
        std::vector<QuilbetSOPtr> phases;  // the home screen's phases, in order
    };

    // What build made.
    struct Stage {
        GameCtrl* gameCtrl = nullptr;
        QuilbetCtrl* quilbetCtrl = nullptr;
        DataCtrl* dataCtrl = nullptr;
        HomeScreen* homeScreen = nullptr;
        SettingPopup* settingPopup = nullptr;
        ShowAdsPopup* showAdsPopup = nullptr;
        AudioCtrl* audioCtrl = nullptr;
        UICtrl* uiCtrl = nullptr;
        InGameScreen* inGameScreen = nullptr;
        engine::EventSystem* eventSystem = nullptr;
        engine::AudioMixerPtr mixer;
        engine::RectTransform* contentSkill = nullptr;  // parent of the skill items
        engine::Image* background = nullptr;
        engine::Text* title = nullptr;
    };

    static Stage build(const Options& options);

    // The game started as the splash end starts it (GameCtrl::Initialize), then the in-game screen shown
    // in place of the home screen: for callers that play on the stage without a phase button.
    static void startInGame(const Stage& stage);

    // A character with the skin "default" and the slot's base animations ("Base/Pick",
    // "Base/Idle_1_base" to "Base/Idle_3_base"), to which content adds its skins and skill animations.
    static std::shared_ptr<engine::SkeletonData> baseCharacter(std::string name);

    // The slots of the stage, in index order.
    static std::vector<QuilbetItem*> slots(const Stage& stage);
    static std::vector<SkillItem*> skillItems(const Stage& stage);
};
