// Skill items through injected pointer input, as a finger drags them: the icon in the drag layer, the
// slot under the finger with its vibration, the drop, the locked sounds and their unlock by a rewarded
// ad, and the drops a slot refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/SettingsStore.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "tests/game/StageFixture.h"
#include "tests/support/ScriptedJava.h"

namespace {

using engine::Vector2;
using stage_test::makeSound;
using stage_test::markerClip;
using stage_test::StageWorld;

// Returns the name of the animation on track 0, or an empty string when nothing plays there. An
// empty name also fails the later searches for "Base/Idle_", so a slot without any animation
// cannot pass as idle.
std::string animationOf(const QuilbetItem& slot) {
    const auto entry = slot.curSkeletonGraphic->current(0);
    return entry ? entry->animationName() : std::string();
}

// A game root whose rewarded ad answers what the test says: the reward (action1), or nothing.
class ScriptedGameCtrl : public GameCtrl {
public:
    bool rewards = false;
    bool later = false;  // keep the reward until the test gives it
    std::function<void()> pendingReward;
    std::vector<std::string> asked;
    // Records each request as placement and level, so the lock's request reads "skill_item/99".
    // `later` is tested first and wins over `rewards`: the reward is then only kept, and the test
    // has to call it. With both flags false the request ends without any callback, like an ad
    // closed early. The second callback is not used.
    int ShowAdsGift(const std::string& placement, int level, std::function<void()> action1,
                    std::function<void()>) override {
        asked.push_back(placement + "/" + std::to_string(level));
        if (later) pendingReward = action1;
        else if (rewards && action1) action1();
        return 0;
    }
};

// The stage with a locked and a free sound, and the device facade on a scripted Java side (to count
// vibrations).
struct SkillWorld {
    // The body runs after all members are initialised, so the three sounds already exist when they
    // are opened. Their order fixes the item indices used by the tests: 0 is the free sound, 1 the
    // locked one, 2 the other free one.
    SkillWorld() {
        engine::GameObject::create("MainThreadDispatcher").addComponent<mygame::sdk::MainThreadDispatcher>();
        engine::GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();
        w.open({free, locked, other});
    }
    // Adds 1 for each recorded Java call to "vibrate". The count is a running total since the
    // world was made and is not reset between drags.
    int vibrations() const {
        int n = 0;
        for (const auto& call : java.calls()) n += call.member == "vibrate";
        return n;
    }
    SkillItem& item(size_t i) { return w.skill(i); }

    // Declared before the stage so that it is destroyed after it: members go in reverse order, and
    // the stage never outlives the Java side it may call.
    testing_support::ScriptedJava java;
    StageWorld w{4};
    SoundQuilbetPtr free = makeSound(1, markerClip("free", 2.0, 0.01f, 0.0f));
    SoundQuilbetPtr locked = makeSound(2, markerClip("locked", 2.0, 0.01f, 0.0f), BuyType::ADS);
    SoundQuilbetPtr other = makeSound(3, markerClip("other", 1.0, 0.01f, 0.0f));
};

TEST(SkillItem, ADragThroughTheEventSystemCarriesTheIconAndDropsTheSoundOnTheSlot) {
    SkillWorld s;
    SkillItem& item = s.item(0);
    auto& icon = item.iconSkill->rectTransform();
    // Both centres are read before the press, because the icon leaves its place in the list once
    // the drag starts.
    const Vector2 from = StageWorld::centre(icon.gameObject());
    const Vector2 to = StageWorld::centre(s.w.slot(3).gameObject());
    engine::Input::pointerDown(0, from.x, from.y);
    s.w.step();
    const Vector2 mid = Vector2::lerp(from, to, 0.5f);
    engine::Input::pointerMove(0, mid.x, mid.y);
    s.w.step();
    EXPECT_EQ(engine::RectTransform::of(icon.gameObject())->parent(), s.w.stage.uiCtrl->parentSkill.get())
        << "the icon is in the drag layer";
    EXPECT_NEAR(icon.worldRect().center().x, mid.x, 0.5f);
    EXPECT_NEAR(icon.worldRect().center().y, mid.y, 0.5f);
    // The finger jumps from the midpoint to slot 3 with the release itself, with no move event
    // there. The drop therefore has to find its slot from the release position, not from the last
    // move.
    engine::Input::pointerUp(0, to.x, to.y);
    s.w.step();

    EXPECT_EQ(s.w.slot(3).soundQuilbet, s.free);
    EXPECT_EQ(icon.parent(), engine::RectTransform::of(item.gameObject())) << "back in the list";
    EXPECT_EQ(icon.anchoredPosition(), (Vector2{0, 0}));
    EXPECT_FALSE(item.active);
    EXPECT_EQ(item.iconSkill->sprite(), s.free->iconUIOff);
    EXPECT_EQ(item.getComponent<engine::Image>()->color(), item.colors[1]);
    // The item must forget the slot under the finger once the drop is done, or a later drag could
    // start with a stale target.
    EXPECT_FALSE(item.curQuilbetItem);

    // In use: a second drag does nothing.
    s.w.drag(item, s.w.slot(1));
    EXPECT_FALSE(s.w.slot(1).soundQuilbet);
}

// An ad sound counts as unlocked only with a stored 1: a missing key and a stored 0 both keep the
// lock shown and the slot empty. Each case gets a fresh stage, so no placed sound carries over to
// the next one.
TEST(SkillItem, FreeSoundsAndUnlockedOnesCanBeDraggedLockedOnesCannot) {
    struct Case {
        const char* name;
        BuyType buy;
        int storedFlag;  // -1: nothing stored
        bool lockShown, placed;
    };
    const Case cases[] = {
        {"a free sound", BuyType::FREE, -1, false, true},
        {"an ad sound whose flag is 1", BuyType::ADS, 1, false, true},
        {"an ad sound without a flag", BuyType::ADS, -1, true, false},
        {"an ad sound whose flag is 0", BuyType::ADS, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageWorld w;
        auto sound = makeSound(7, markerClip("s", 2.0, 0.01f, 0.0f), c.buy);
        // The key is the one makeSound builds from the id, "test_unlock_" plus 7. It is written
        // before the phase is opened, so the item is made with the flag already in place.
        if (c.storedFlag >= 0) engine::PlayerPrefs::setInt("test_unlock_7", c.storedFlag);
        w.open({sound});
        EXPECT_EQ(w.skill(0).lockBtn->gameObject().activeSelf(), c.lockShown);
        w.drag(w.skill(0), w.slot(1));
        EXPECT_EQ(w.slot(1).soundQuilbet != nullptr, c.placed);
        // `active` means available, so it is the opposite of `placed`: a sound in a slot takes its
        // item out of use, a refused drag leaves it as it was.
        EXPECT_EQ(w.skill(0).active, !c.placed);
    }
}

// Uses the stage's own GameCtrl, which has no ad manager here. The request must then be a plain
// refusal: a log line, no stored flag and the lock still showing.
TEST(SkillItem, TheLockAsksForARewardedAdAndWithoutAnAdManagerTheSoundStaysLocked) {
    SkillWorld s;
    SkillItem& item = s.item(1);
    s.w.tap(item.lockBtn->gameObject());
    EXPECT_TRUE(s.w.world.log().contains("GameCtrl ShowAdsGift skill_item lv=99: no ad manager, nothing granted"));
    // Asks for the key itself rather than its value, since a stored 0 would also read as locked.
    EXPECT_FALSE(engine::PlayerPrefs::hasKey("test_unlock_2"));
    EXPECT_TRUE(item.lockBtn->gameObject().activeSelf());
    s.w.drag(item, s.w.slot(1));
    EXPECT_FALSE(s.w.slot(1).soundQuilbet);
}

TEST(SkillItem, ARewardedAdThatRewardsUnlocksTheSoundForGood) {
    struct Case {
        const char* name;
        bool rewards;
    };
    for (const Case c : {Case{"rewarded", true}, Case{"closed without the reward", false}}) {
        SCOPED_TRACE(c.name);
        StageWorld w;
        // The scripted root takes the place of the stage's own one.
        engine::GameObject& root = w.stage.gameCtrl->gameObject();
        // Only the component is destroyed; its object stays and receives the scripted root. The
        // step in between lets the destruction finish, so that Instance() resolves to the new
        // component, which the assertion below makes sure of.
        engine::destroy(*w.stage.gameCtrl);
        w.step();
        auto& game = root.addComponent<ScriptedGameCtrl>();
        game.rewards = c.rewards;
        // A component added by hand has none of the links the scene builder sets, so the stage's
        // QuilbetCtrl is passed on.
        game.quilbetCtrl = w.stage.quilbetCtrl;
        ASSERT_EQ(GameCtrl::Instance(), &game);
        auto sound = makeSound(5, markerClip("s", 2.0, 0.01f, 0.0f), BuyType::ADS);
        w.open({sound});
        w.tap(w.skill(0).lockBtn->gameObject());
        EXPECT_EQ(game.asked, (std::vector<std::string>{"skill_item/99"}));
        // The default of -1 tells "nothing stored" from a stored 0: an ad closed without the
        // reward must not write the key at all.
        EXPECT_EQ(engine::PlayerPrefs::getInt("test_unlock_5", -1), c.rewards ? 1 : -1);
        EXPECT_EQ(w.skill(0).lockBtn->gameObject().activeSelf(), !c.rewards);
        w.drag(w.skill(0), w.slot(1));
        EXPECT_EQ(w.slot(1).soundQuilbet == sound, c.rewards);
        if (!c.rewards) continue;
        // The flag is stored: after a restart of the app the sound is unlocked.
        w.world.restart();
        EXPECT_TRUE(sound->isUnlock());
    }
}

TEST(SkillItem, DraggingOverThreeSlotsInTurnVibratesThreeTimesAndEachLeftSlotGoesBackToIdle) {
    SkillWorld s;
    const Vector2 from = StageWorld::centre(s.item(0).iconSkill->gameObject());
    std::vector<Vector2> via;
    // The targets are slots 1 to 3, read before the press. via[k] is the centre of slot k + 1,
    // which the index sums in the loop below rely on.
    for (int i : {1, 2, 3}) via.push_back(StageWorld::centre(s.w.slot(i).gameObject()));
    engine::Input::pointerDown(0, from.x, from.y);
    s.w.step();
    for (size_t k = 0; k < via.size(); ++k) {
        engine::Input::pointerMove(0, via[k].x, via[k].y);
        s.w.step();
        EXPECT_EQ(animationOf(s.w.slot(static_cast<int>(k) + 1)), QuilbetItem::kPickAnimation);
        // At step k the finger is over slot k + 1 and has just left slot k. For k = 1 that means
        // slot 2 shows the pick animation and slot 1 is idle again; at k = 0 no slot has been left
        // yet.
        if (k > 0) {
            EXPECT_NE(animationOf(s.w.slot(static_cast<int>(k))).find("Base/Idle_"), std::string::npos);
        }
        // Moving within the same slot: no new vibration.
        engine::Input::pointerMove(0, via[k].x + 5, via[k].y + 5);
        s.w.step();
    }
    // Six moves were sent, two per slot, and only the one entering a slot counts: 3 vibrations.
    EXPECT_EQ(s.vibrations(), 3);
    // Out of every slot, then let go there: nothing placed, the item stays available.
    const Vector2 away = StageWorld::centre(s.w.screen().gameObject()) + Vector2{0, 930};
    engine::Input::pointerMove(0, away.x, away.y);
    s.w.step();
    EXPECT_NE(animationOf(s.w.slot(3)).find("Base/Idle_"), std::string::npos);
    engine::Input::pointerUp(0, away.x, away.y);
    s.w.step();
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(s.w.slot(i).soundQuilbet) << i;
    EXPECT_TRUE(s.item(0).active);
    EXPECT_EQ(s.item(0).iconSkill->rectTransform().parent(), engine::RectTransform::of(s.item(0).gameObject()));
    // Leaving the last slot and letting go outside must not add a vibration, so the total is
    // unchanged.
    EXPECT_EQ(s.vibrations(), 3);
}

TEST(SkillItem, NoVibrationWhenTheVibrationSettingIsOff) {
    SkillWorld s;
    // Written when the stage is already open, so the setting has to be honoured without a restart.
    engine::PlayerPrefs::setInt("key_config_vibrate", 0);
    s.w.drag(s.item(0), s.w.slot(2));
    // The drop succeeding proves that the finger did reach the slot, so the zero below comes from
    // the setting and not from a missed target.
    EXPECT_EQ(s.w.slot(2).soundQuilbet, s.free);
    EXPECT_EQ(s.vibrations(), 0);
}

// A slot holds one sound. When the second drop replaces the first, the item of the replaced sound
// has to become available again with its "on" icon, otherwise that sound could not be dragged any
// more.
TEST(SkillItem, ADropOnAnOccupiedSlotGivesItsSoundBackToItsItem) {
    SkillWorld s;
    s.w.drag(s.item(0), s.w.slot(1));
    ASSERT_FALSE(s.item(0).active);
    s.w.drag(s.item(2), s.w.slot(1));
    EXPECT_EQ(s.w.slot(1).soundQuilbet, s.other);
    EXPECT_TRUE(s.item(0).active);
    EXPECT_EQ(s.item(0).iconSkill->sprite(), s.free->iconUIOn);
    EXPECT_FALSE(s.item(2).active);
}

TEST(SkillItem, ADropOnASlotThatIsBeingRemovedIsRefusedAndTheItemStaysAvailable) {
    SkillWorld s;
    s.w.drag(s.item(0), s.w.slot(1));
    s.w.clock().RefreshAll();
    // Pending: the drop is refused (a drag takes three frames; a removal is due within 21 and dips for 60).
    ASSERT_TRUE(s.w.slot(2).IsRemovalPending());
    s.w.drag(s.item(2), s.w.slot(2));
    // The removal may fall due during the three frames of the drag, so either state is accepted
    // here; both must refuse the drop.
    ASSERT_TRUE(s.w.slot(2).IsRemovalPending() || s.w.slot(2).IsDipping());
    EXPECT_FALSE(s.w.slot(2).soundQuilbet);
    EXPECT_TRUE(s.item(2).active);
    // Dipping: refused too.
    while (!s.w.slot(3).IsDipping()) s.w.step();
    s.w.drag(s.item(2), s.w.slot(3));
    EXPECT_FALSE(s.w.slot(3).soundQuilbet);
    EXPECT_TRUE(s.item(2).active);
    // The refused drops must leave no entry in the clock's set, and the sound dropped on slot 1
    // has lost its own entry by now.
    EXPECT_TRUE(s.w.clock().sortedSetTime->empty());
    // Once the slots are back, the same drop is taken.
    s.w.seconds(1.5);
    // The wait of 1.5 s is 90 frames at 60 fps, more than the 21 + 60 = 81 frames a removal can
    // take from request to end.
    s.w.drag(s.item(2), s.w.slot(3));
    EXPECT_EQ(s.w.slot(3).soundQuilbet, s.other);
    EXPECT_EQ(s.w.clock().sortedSetTime->size(), 1u);
}

TEST(SkillItem, ARewardEarnedAfterTheItemIsGoneStillUnlocksTheSound) {
    StageWorld w;
    engine::GameObject& root = w.stage.gameCtrl->gameObject();
    engine::destroy(*w.stage.gameCtrl);
    w.step();
    auto& game = root.addComponent<ScriptedGameCtrl>();
    game.later = true;
    game.quilbetCtrl = w.stage.quilbetCtrl;
    auto sound = makeSound(6, markerClip("s", 2.0, 0.01f, 0.0f), BuyType::ADS);
    w.open({sound});
    w.tap(w.skill(0).lockBtn->gameObject());
    // Stops the test if no reward was kept, because calling an empty std::function throws.
    ASSERT_TRUE(game.pendingReward);
    // The step after this call completes the destruction, so the reward really arrives without its
    // item. The callback may then use only what outlives the item, such as the sound and its key.
    engine::destroy(w.skill(0).gameObject());  // the item goes while the ad shows
    w.step();
    game.pendingReward();
    EXPECT_EQ(engine::PlayerPrefs::getInt("test_unlock_6", -1), 1);
    EXPECT_TRUE(sound->isUnlock());
}

}  // namespace
