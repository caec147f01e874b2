// The game's content: the phases and their sounds as the stage needs them (whole bars at 120 beats per
// minute, every kind of part, locked sounds with keys of their own, skins the characters have), made
// the same on every run; and the first scene's stage with a phase opened, played by a finger.
#include "app/content/GameContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "ads/orchestration/AdsNativeObject.h"
#include "ads/orchestration/AdsNativeWrapper.h"
#include "game/HomeScreen.h"
#include "game/InGameScreen.h"
#include "game/QuilbetBtn.h"
#include "game/QuilbetCtrl.h"
#include "game/QuilbetItem.h"
#include "game/SkillItem.h"
#include "platform/engine/audio/AudioRenderer.h"
#include "platform/engine/ui/Input.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "sdk/core/SDKManager.h"
#include "tests/support/TestWorld.h"

namespace {

using app::GameContent;
using app::SoundCategory;

// The id and key sets live outside the phase loop, so uniqueness is checked across both phases;
// the parts and the locked count start afresh for each phase, so each must cover the parts and
// hold a locked sound by itself.
TEST(StageContent, TwoPhasesOfTwelveOrMoreSoundsCoverEveryPartInWholeBars) {
    const GameContent& content = GameContent::get();
    ASSERT_EQ(content.phases.size(), 2u);
    EXPECT_EQ(content.phases[0]->theme, Theme::NORMAL);
    EXPECT_EQ(content.phases[1]->theme, Theme::HORROR);
    std::set<int> ids;
    std::set<std::string> keys;
    for (const auto& phase : content.phases) {
        SCOPED_TRACE(phase->nameQuil);
        EXPECT_GE(phase->soundQuilbets.size(), 12u);
        std::set<SoundCategory> parts;
        int locked = 0;
        // The character is chosen by the phase's theme, so the skin and animation names below are
        // looked up in the one character that phase uses.
        const auto& character = content.characters[static_cast<size_t>(themeIndex(phase->theme))];
        for (const auto& s : phase->soundQuilbets) {
            SCOPED_TRACE(s->id);
            EXPECT_TRUE(ids.insert(s->id).second) << "ids are unique";
            parts.insert(content.category(s->id));
            // An ASSERT, because the lines below dereference the clip; a failure leaves the whole
            // test, not just this sound.
            ASSERT_TRUE(s->sound);
            EXPECT_EQ(s->sound->frequency(), 48000);
            EXPECT_EQ(s->sound->channels(), 2);
            // One or two bars of 2.0 s, to the sample.
            EXPECT_TRUE(s->sound->samples() == 96000 || s->sound->samples() == 192000) << s->sound->samples();
            double sum = 0.0;
            float peak = 0.0f;
            for (float v : s->sound->data()) {
                sum += static_cast<double>(v) * v;
                peak = std::max(peak, std::fabs(v));
            }
            EXPECT_NEAR(peak, 0.25f, 1e-4f);
            // The peak alone would accept a clip with a single spike: one value of 0.25 among the
            // 192000 floats of a stereo bar gives a root mean square of about 0.0006, well under
            // 0.003.
            EXPECT_GT(std::sqrt(sum / static_cast<double>(s->sound->data().size())), 0.003) << "not silent";
            EXPECT_TRUE(character.data->hasSkin(s->nameSkin)) << s->nameSkin;
            EXPECT_NE(character.data->findAnimation(s->nameSkill), nullptr) << s->nameSkill;
            EXPECT_TRUE(s->iconUIOn && s->iconUIOff);
            if (s->buyType == BuyType::ADS) {
                ++locked;
                EXPECT_FALSE(s->keySave.empty());
                EXPECT_TRUE(keys.insert(s->keySave).second) << "every locked sound has its own key";
            }
        }
        // The set drops repeats, so a size of five means five different categories occur, however
        // many sounds share one.
        EXPECT_EQ(parts.size(), 5u) << "beats, bass, melody, effects and voices";
        EXPECT_GE(locked, 1);
        // Strictly less, so at least one sound in the phase is not locked behind an ad.
        EXPECT_LT(locked, static_cast<int>(phase->soundQuilbets.size()));
    }
    EXPECT_TRUE(content.commonSound.GetClip("click"));
    EXPECT_TRUE(content.musics.GetClip("noel"));
}

// Compares the shared content with a freshly made one, sound by sound in list order, so a change
// of order or length fails as well as a change of samples.
TEST(StageContent, IsTheSameOnEveryRun) {
    const GameContent& first = GameContent::get();
    const GameContent second = GameContent::make();
    ASSERT_EQ(first.phases.size(), second.phases.size());
    for (size_t p = 0; p < first.phases.size(); ++p) {
        const auto& a = first.phases[p]->soundQuilbets;
        const auto& b = second.phases[p]->soundQuilbets;
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i]->sound->data().size(), b[i]->sound->data().size());
            // Compares bit patterns rather than values, so even 0.0 against -0.0 counts as a
            // difference. The sizes asserted equal above keep the read within both buffers.
            EXPECT_EQ(std::memcmp(a[i]->sound->data().data(), b[i]->sound->data().data(),
                                  a[i]->sound->data().size_bytes()),
                      0)
                << a[i]->id;
        }
    }
}

TEST(StageContent, TheFirstScenesGameShowsHomeAtTheSplashEndAndAPhaseButtonOpensTheStage) {
    testing_support::TestWorld world;
    const StageScene::Stage stage = app::addGameContent();
    std::vector<float> mix;
    // The sink receives n stereo frames, so it copies 2 * n interleaved floats; sizes and indexes
    // of mix therefore count floats, not frames.
    engine::AudioRenderer::get().setSink([&](const float* s, size_t n) { mix.insert(mix.end(), s, s + 2 * n); });
    world.step();
    ASSERT_EQ(app::sceneStage()->gameCtrl, stage.gameCtrl);
    EXPECT_FALSE(stage.homeScreen->gameObject().activeSelf()) << "hidden until the splash ends";
    EXPECT_FALSE(stage.quilbetCtrl->IsInitialized());
    // Raised by hand in place of a finished splash, so the test need not wait one out; the step
    // after it lets the scene respond before the screens are checked.
    mygame::sdk::SDKManager::CBFinishloadDing.raise();
    world.step();
    ASSERT_TRUE(stage.homeScreen->gameObject().activeInHierarchy());
    EXPECT_FALSE(stage.inGameScreen->gameObject().activeSelf());
    ASSERT_EQ(stage.homeScreen->quilbetBtns.size(), 2u);
    // The home native slot: its view a direct child, clear of the phase and settings buttons.
    const mygame::sdk::AdsNativeWrapper* native = stage.homeScreen->nativeSlot.get();
    ASSERT_TRUE(native);
    EXPECT_EQ(native->placementKey(), "nt_main");
    ASSERT_TRUE(native->adNativeObject);
    EXPECT_EQ(native->adNativeObject->gameObject().parent(), &native->gameObject());
    EXPECT_EQ(native->adNativeObject->parentAd.get(), native);
    const engine::Rect slotRect = engine::RectTransform::of(native->gameObject())->worldRect();
    std::vector<const engine::GameObject*> buttons{&stage.homeScreen->btnSetting->gameObject()};
    for (const auto& b : stage.homeScreen->quilbetBtns) buttons.push_back(&b->gameObject());
    for (const engine::GameObject* button : buttons) {
        const engine::Rect r = engine::RectTransform::of(*button)->worldRect();
        // Two rectangles are apart when one ends before the other begins on either axis. Touching
        // edges count as apart: spans 0 to 100 and 100 to 200 pass.
        const bool apart = r.xMax() <= slotRect.xMin() || slotRect.xMax() <= r.xMin() || r.yMax() <= slotRect.yMin() ||
                           slotRect.yMax() <= r.yMin();
        EXPECT_TRUE(apart) << button->name();
    }
    // Position 1 in the button list, but id 2: the phase(2) lookup further down goes by id, not by
    // position.
    const QuilbetBtn* horror = stage.homeScreen->quilbetBtns[1].get();
    ASSERT_EQ(horror->quilbetSO->id, 2);
    EXPECT_EQ(horror->nameQuil->text(), "MIDNIGHT MANOR");
    const auto at = engine::RectTransform::of(horror->gameObject())->worldRect().center();
    // The tap goes through the input at the button's centre, so the button must really be
    // reachable there for the stage to open.
    engine::Input::tap(at.x, at.y);
    world.step();
    ASSERT_TRUE(stage.inGameScreen->gameObject().activeInHierarchy());
    EXPECT_FALSE(stage.homeScreen->gameObject().activeSelf());
    world.step();
    const auto slots = StageScene::slots(stage);
    const auto skills = StageScene::skillItems(stage);
    EXPECT_EQ(slots.size(), 8u);
    EXPECT_EQ(skills.size(), GameContent::get().phase(2)->soundQuilbets.size());
    EXPECT_EQ(stage.title->text(), "MIDNIGHT MANOR");
    EXPECT_EQ(slots[0]->curSkeletonGraphic, slots[0]->skeletonGraphics[1]) << "the horror character";
    EXPECT_TRUE(stage.quilbetCtrl->IsInitialized());

    // Both ends are measured before the press, so the path stays fixed even if the icon moves
    // during the drag.
    const auto from = engine::RectTransform::of(skills[0]->iconSkill->gameObject())->worldRect().center();
    const auto to = engine::RectTransform::of(slots[5]->gameObject())->worldRect().center();
    engine::Input::pointerDown(0, from.x, from.y);
    world.step();
    // A step after each point gives the drag separate frames at a quarter, half and three quarters
    // of the way; the release covers the last quarter.
    for (float t : {0.25f, 0.5f, 0.75f}) {
        const auto p = engine::Vector2::lerp(from, to, t);
        engine::Input::pointerMove(0, p.x, p.y);
        world.step();
    }
    engine::Input::pointerUp(0, to.x, to.y);
    world.step();
    EXPECT_EQ(slots[5]->soundQuilbet, skills[0]->soundQuilbet());
    // Marks where the mix stands after the drop, so the peak is taken only from the half second
    // rendered afterwards.
    const size_t before = mix.size();
    world.advance(0.5);
    float peak = 0.0f;
    for (size_t i = before; i < mix.size(); ++i) peak = std::max(peak, std::fabs(mix[i]));
    EXPECT_GT(peak, 0.05f) << "the placed sound is heard";
}

}  // namespace
