#pragma once
// A stage for the game's tests: the game built as the product builds it (StageScene) on a test world,
// started as the splash end starts it and switched to the in-game screen, and every rendered output
// sample kept.
//
// Marker clips make the mix readable: a clip starts with one sample of 1.0 on its channel and holds a
// small level of its own after it, so a restart shows as the marker, and each slot can be told apart
// by its channel or its level.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/AudioCtrl.h"
#include "game/BtnFeature.h"
#include "game/GameCtrl.h"
#include "game/InGameScreen.h"
#include "game/QuilbetCtrl.h"
#include "game/QuilbetItem.h"
#include "game/SkillItem.h"
#include "game/StageScene.h"
#include "game/TimeLine.h"
#include "game/UICtrl.h"
#include "platform/engine/Random.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/audio/AudioRenderer.h"
#include "platform/engine/ui/Input.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace stage_test {

constexpr int kRate = engine::AudioRenderer::kDefaultSampleRate;

// `seconds` of stereo: a first sample of 1.0 then `level` on the channels chosen, 0 on the others.
inline engine::AudioClipPtr markerClip(const std::string& name, double seconds, float leftLevel, float rightLevel) {
    const auto frames = static_cast<size_t>(std::llround(seconds * kRate));
    std::vector<float> data(frames * 2, 0.0f);
    for (size_t i = 0; i < frames; ++i) {
        if (leftLevel != 0.0f) data[2 * i] = i == 0 ? 1.0f : leftLevel;
        if (rightLevel != 0.0f) data[2 * i + 1] = i == 0 ? 1.0f : rightLevel;
    }
    return engine::AudioClip::create(name, 2, kRate, std::move(data)).value();
}

inline SoundQuilbetPtr makeSound(int id, engine::AudioClipPtr clip, BuyType buy = BuyType::FREE,
                                 TypeMove move = TypeMove::NONE) {
    auto s = std::make_shared<SoundQuilbet>();
    s->id = id;
    s->sound = std::move(clip);
    s->nameSkin = "default";
    s->nameSkill = "Skill/Play";
    s->buyType = buy;
    if (buy == BuyType::ADS) s->keySave = "test_unlock_" + std::to_string(id);
    s->typeMove = move;
    s->valueMoveMin = move == TypeMove::ROT ? -10.0f : QuilbetItem::kCharacterPosition.y - 20.0f;
    s->valueMoveMax = move == TypeMove::ROT ? 10.0f : QuilbetItem::kCharacterPosition.y + 20.0f;
    s->dur = 0.5f;
    s->iconUIOn = engine::Sprite::solid("on", 8, 8, engine::Color::white());
    s->iconUIOff = engine::Sprite::solid("off", 8, 8, engine::Color::gray());
    return s;
}

inline StageScene::Options stageOptions(int slotCount) {
    StageScene::Options options;
    options.slotCount = slotCount;
    for (auto& character : options.characters) {
        auto data = StageScene::baseCharacter("Test");
        data->addAnimation("Skill/Play", 0.5);
        character.data = data;
    }
    return options;
}

class StageWorld {
public:
    explicit StageWorld(int slotCount = 4, int fps = 60) : dt(1.0 / fps) {
        engine::Random::seed(1234);
        // No countdown popup muting the stage in the middle of a long test.
        engine::PlayerPrefs::setInt(InGameScreen::kIntervalKey, 1000000);
        stage = StageScene::build(stageOptions(slotCount));
        StageScene::startInGame(stage);
        // Made before the first frame: output sample 0 is the first sample of frame 1.
        engine::AudioRenderer::get().setSink([this](const float* s, size_t frames) { mix.insert(mix.end(), s, s + frames * 2); });
    }

    QuilbetCtrl& clock() { return *stage.quilbetCtrl; }
    QuilbetItem& slot(int idx) { return *StageScene::slots(stage).at(static_cast<size_t>(idx - 1)); }
    InGameScreen& screen() { return *stage.inGameScreen; }

    // A phase of these sounds opened on the stage (its skill list made), and a frame for the layout.
    void open(std::vector<SoundQuilbetPtr> sounds, Theme theme = Theme::NORMAL) {
        phase.theme = theme;
        phase.soundQuilbets = std::move(sounds);
        screen().SetInfo(phase);
        step();
    }
    SkillItem& skill(size_t i) { return *StageScene::skillItems(stage).at(i); }

    void step() { world.step(dt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    void seconds(double s) { world.advance(s, static_cast<int>(std::lround(1.0 / dt))); }
    int64_t frame() const { return engine::Time::frameCount(); }
    int64_t samplesPerFrame() const { return std::llround(dt * kRate); }

    float left(size_t frame) const { return mix.at(2 * frame); }
    float right(size_t frame) const { return mix.at(2 * frame + 1); }
    size_t renderedFrames() const { return mix.size() / 2; }
    // The output frames at which a channel holds the marker (1.0 and above).
    std::vector<int64_t> markers(int channel) const {
        std::vector<int64_t> out;
        for (size_t i = 0; i < renderedFrames(); ++i)
            if (mix[2 * i + static_cast<size_t>(channel)] >= 0.999f) out.push_back(static_cast<int64_t>(i));
        return out;
    }

    // The screen point of an object's centre.
    static engine::Vector2 centre(const engine::GameObject& object) {
        return engine::RectTransform::of(object)->worldRect().center();
    }
    // A finger: down at `from`, through `via` (a frame each), up at `to`; a frame after each event.
    void drag(engine::Vector2 from, std::vector<engine::Vector2> via, engine::Vector2 to) {
        engine::Input::pointerDown(0, from.x, from.y);
        step();
        for (engine::Vector2 p : via) {
            engine::Input::pointerMove(0, p.x, p.y);
            step();
        }
        engine::Input::pointerUp(0, to.x, to.y);
        step();
    }
    void drag(const SkillItem& item, const QuilbetItem& target) {
        const engine::Vector2 from = centre(item.iconSkill->gameObject());
        const engine::Vector2 to = centre(target.gameObject());
        drag(from, {engine::Vector2::lerp(from, to, 0.5f)}, to);
    }
    void tap(const engine::GameObject& object) {
        const engine::Vector2 p = centre(object);
        engine::Input::tap(p.x, p.y);
        step();
    }

    testing_support::TestWorld world;
    double dt;
    StageScene::Stage stage;
    QuilbetSO phase;
    std::vector<float> mix;
};

// The level of a slot's mixer parameter, in dB.
inline float levelOf(const StageScene::Stage& stage, int idx) {
    float value = 1234.0f;
    stage.mixer->getFloat("SoundQuil" + std::to_string(idx), value);
    return value;
}

}  // namespace stage_test
