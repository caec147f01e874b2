#pragma once
// The game's content: the phases and their sounds (synthesised at 120 beats per minute, loops of one or
// two bars), the characters that wear the sounds' skins, the interface sounds and the home music, and
// the scene content that puts the in-game stage into the first scene.
//
// The content is made once per process, the same on every run, and shared: clips, sprites and
// character data are immutable.
#include <memory>
#include <string>
#include <vector>

#include "game/AudioContainerSO.h"
#include "game/QuilbetSO.h"
#include "game/StageScene.h"

class HomeScreen;

namespace engine {
class ResourceRegistry;
}

namespace mygame::sdk {
class AdsNativeWrapper;
}

namespace app {

// The kind of part a sound plays in a mix.
enum class SoundCategory { Beats, Bass, Melody, Effects, Voices };

struct GameContent {
    // The phases in home-screen order: the NORMAL one first (id 1), then the HORROR one (id 2).
    std::vector<QuilbetSOPtr> phases;
    // The category of every sound, by sound id.
    std::vector<std::pair<int, SoundCategory>> categories;
    std::array<StageCharacter, kThemeCount> characters;
    std::array<engine::SpritePtr, kThemeCount> skillBackgrounds;
    AudioContainerSO commonSound;  // "click"
    AudioContainerSO musics;       // "noel"

    // The content, made on first use.
    static const GameContent& get();
    static GameContent make();

    const QuilbetSO* phase(int id) const;
    SoundCategory category(int soundId) const;
    StageScene::Options stageOptions(int slotCount = 8) const;
};

// The game's built-in resources: the text "cfadsplacement", the ad manager's per-placement rules when no
// remote rules are stored: every placement the game asks for is shown by default.
void registerGameResources(engine::ResourceRegistry& resources);

// Scene content of the first scene: the whole game (StageScene::build) with the content's phases and
// `slotCount` slots and the home screen's native-ad slot, hidden until the game root starts it at the
// splash end.
StageScene::Stage addGameContent(int slotCount = 8);

// The home screen's native-ad slot (placement "nt_main", its view a card of the ad's texts and pictures)
// below the phase buttons; addGameContent adds it. Null when the home screen has no rectangle.
mygame::sdk::AdsNativeWrapper* addHomeNativeSlot(HomeScreen& home);

// The game the last addGameContent made, while its scene lives; null before.
const StageScene::Stage* sceneStage();

}  // namespace app
