#include "game/StageScene.h"

#include <algorithm>
#include <string>

#include "game/AudioCtrl.h"
#include "game/BtnFeature.h"
#include "game/GameCtrl.h"
#include "game/InGameScreen.h"
#include "game/QuilbetCtrl.h"
#include "game/QuilbetItem.h"
#include "game/SkillItem.h"
#include "game/TimeLine.h"
#include "game/UICtrl.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;

namespace {

constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr float kTitleTop = 30.0f;
constexpr float kBarTop = 112.0f;
constexpr float kStageTop = 180.0f;
constexpr float kRowGap = 20.0f;
constexpr float kSlotPitch = 262.0f;
constexpr int kSkillColumns = 6;

// A child of `parent` whose anchors meet at `anchor`, with its pivot at `pivot`.
RectTransform& node(const std::string& name, RectTransform& parent, Vector2 anchor, Vector2 pivot, Vector2 position,
                    Vector2 size) {
    RectTransform& rect = RectTransform::create(name, &parent);
    rect.setAnchors(anchor, anchor);
    rect.setPivot(pivot);
    rect.setAnchoredPosition(position);
    rect.setSizeDelta(size);
    return rect;
}

RectTransform& stretched(const std::string& name, RectTransform& parent) {
    RectTransform& rect = RectTransform::create(name, &parent);
    rect.stretchToParent();
    return rect;
}

Image& image(RectTransform& rect, Color color, bool raycast = true) {
    Image& img = rect.gameObject().addComponent<Image>();
    img.setColor(color);
    img.setRaycastTarget(raycast);
    return img;
}

Text& text(RectTransform& rect, std::string value, float size, Color color,
           engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    Text& t = rect.gameObject().addComponent<Text>();
    t.setText(std::move(value));
    t.setFontSize(size);
    t.setColor(color);
    t.setAlignment(alignment);
    t.setRaycastTarget(false);
    t.setHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    return t;
}

engine::Canvas& canvas(const std::string& name, GameObject& parent, int sortingOrder) {
    GameObject& object = GameObject::create(name, &parent);
    auto& c = object.addComponent<engine::Canvas>();
    c.setSortingOrder(sortingOrder);
    auto& scaler = object.addComponent<engine::CanvasScaler>();
    scaler.setUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.setReferenceResolution(StageScene::kReferenceResolution);
    scaler.setMatchWidthOrHeight(0.0f);
    return c;
}

// A feature button: a plate, the button, and (when given) an on and an off look with their labels.
BtnFeature& featureButton(const std::string& name, RectTransform& parent, float x, Color plate,
                          const char* onLabel, Color onColor, const char* offLabel, Color offColor, bool startOn) {
    RectTransform& rect = node(name, parent, kCentre, kCentre, {x, 0.0f}, {76.0f, 76.0f});
    image(rect, plate);
    rect.gameObject().addComponent<engine::Button>();
    BtnFeature& feature = rect.gameObject().addComponent<BtnFeature>();
    if (onLabel) {
        for (int i = 0; i < 2; ++i) {
            RectTransform& look = node(i == 0 ? "On" : "Off", rect, kCentre, kCentre, {0.0f, 0.0f}, {68.0f, 68.0f});
            image(look, i == 0 ? onColor : offColor, false);
            RectTransform& label = stretched("Label", look);
            text(label, i == 0 ? onLabel : offLabel, 20.0f, Color::white());
            feature.ON_OFF.emplace_back(&look.gameObject());
        }
    } else {
        RectTransform& label = stretched("Label", rect);
        text(label, offLabel, 30.0f, offColor);
    }
    feature.isActive = startOn;
    return feature;
}

QuilbetItem& makeSlot(int index, RectTransform& stage, Vector2 position, const StageScene::Options& options,
                      const std::array<StageCharacter, kThemeCount>& characters,
                      const engine::AudioMixerGroupPtr& group) {
    RectTransform& rect = node("Slot" + std::to_string(index), stage, kTop, kCentre, position, StageScene::kSlotSize);
    GameObject& object = rect.gameObject();
    object.setTag(QuilbetItem::kTag);
    image(rect, Color(1.0f, 1.0f, 1.0f, 0.07f));
    object.addComponent<engine::Button>();
    auto& source = object.addComponent<engine::AudioSource>();
    source.setOutputAudioMixerGroup(group);
    auto& slot = object.addComponent<QuilbetItem>();
    slot.audioSource = &source;
    slot.skinDefault = options.skinDefault;

    RectTransform& floor = node("Floor", rect, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 8.0f}, {220.0f, 34.0f});
    image(floor, Color(0.0f, 0.0f, 0.0f, 0.35f), false);
    RectTransform& number = node("Number", rect, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 12.0f}, {60.0f, 26.0f});
    text(number, std::to_string(index), 24.0f, Color(1.0f, 1.0f, 1.0f, 0.6f));

    for (int t = 0; t < kThemeCount; ++t) {
        RectTransform& body = node(t == 0 ? "CharacterNormal" : "CharacterHorror", rect, kTop, {0.5f, 0.0f},
                                   QuilbetItem::kCharacterPosition, {180.0f, 300.0f});
        auto& skeleton = body.gameObject().addComponent<engine::SkeletonAnimation>(characters[t].data);
        auto& graphic = body.gameObject().addComponent<CharacterGraphic>();
        graphic.palette = characters[t].palette;
        slot.skeletonGraphics.emplace_back(&skeleton);
        body.gameObject().setActive(t == 0);
    }
    slot.curSkeletonGraphic = slot.skeletonGraphics.front();

    RectTransform& feature = node("Feature", rect, kTop, kTop, {0.0f, -14.0f}, {246.0f, 80.0f});
    slot.btnMute = &featureButton("Mute", feature, -84.0f, Color(0.1f, 0.1f, 0.12f, 0.9f), "SND",
                                  Color::rgba8(40, 160, 90), "OFF", Color::rgba8(170, 50, 50), true);
    slot.btnPlayOnlyOne = &featureButton("Solo", feature, 0.0f, Color(0.1f, 0.1f, 0.12f, 0.9f), "SOLO",
                                         Color::rgba8(220, 170, 30), "SOLO", Color::rgba8(80, 80, 90), false);
    slot.btnOffEff = &featureButton("Remove", feature, 84.0f, Color::rgba8(120, 30, 40, 230), nullptr, Color(),
                                    "X", Color::white(), false);
    slot.contentFeature = &feature.gameObject();
    return slot;
}

}  // namespace

std::shared_ptr<engine::SkeletonData> StageScene::baseCharacter(std::string name) {
    auto data = std::make_shared<engine::SkeletonData>(std::move(name));
    data->addSkin("default")
        .addAnimation(QuilbetItem::kPickAnimation, 0.6)
        .addAnimation("Base/Idle_1_base", 2.0)
        .addAnimation("Base/Idle_2_base", 2.4)
        .addAnimation("Base/Idle_3_base", 1.6);
    return data;
}

StageScene::Stage StageScene::build(const Options& options) {
    Stage stage;
    stage.stageColors = options.stageColors;
    stage.skillBackgrounds = options.skillBackgrounds;
    std::array<StageCharacter, kThemeCount> characters = options.characters;
    for (auto& character : characters)
        if (!character.data) character.data = baseCharacter("Character");

    if (!engine::EventSystem::current())
        stage.eventSystem = &GameObject::create("EventSystem").addComponent<engine::EventSystem>();
    else
        stage.eventSystem = engine::EventSystem::current();

    // The mixer: every slot on a channel of its own, its level exposed by the slot's index.
    stage.mixer = engine::AudioMixer::create("GameMixer");
    auto musicGroup = stage.mixer->addGroup("Music");
    auto soundGroup = stage.mixer->addGroup("Sound");
    auto stageGroup = stage.mixer->addGroup("Stage");
    const int slotCount = std::max(0, options.slotCount);
    std::vector<engine::AudioMixerGroupPtr> slotGroups;
    for (int i = 1; i <= slotCount; ++i) {
        auto group = stage.mixer->addGroup("Slot" + std::to_string(i), stageGroup);
        stage.mixer->exposeVolume("SoundQuil" + std::to_string(i), group);
        slotGroups.push_back(std::move(group));
    }

    GameObject& audioObject = GameObject::create("AudioCtrl");
    AudioCtrl& audio = audioObject.addComponent<AudioCtrl>();
    audio.commonSound = options.commonSound;
    audio.musics = options.musics;
    audio.audioMixer = stage.mixer;
    auto player = [&](const char* name, const engine::AudioMixerGroupPtr& group) {
        auto& source = GameObject::create(name, &audioObject).addComponent<engine::AudioSource>();
        source.setOutputAudioMixerGroup(group);
        return engine::Weak<engine::AudioSource>(&source);
    };
    audio.soundPlayer = player("SoundPlayer", soundGroup);
    audio.musicPlayer = player("MusicPlayer", musicGroup);
    audio.soundQuil = player("SoundQuil", soundGroup);
    stage.audioCtrl = &audio;

    GameObject& root = GameObject::create("GameCtrl");
    stage.gameCtrl = &root.addComponent<GameCtrl>();
    stage.quilbetCtrl = &root.addComponent<QuilbetCtrl>();
    stage.gameCtrl->quilbetCtrl = stage.quilbetCtrl;

    GameObject& uiObject = GameObject::create("UICtrl");
    stage.uiCtrl = &uiObject.addComponent<UICtrl>();
    engine::Canvas& gameCanvas = canvas("GameCanvas", uiObject, 0);
    engine::Canvas& dragCanvas = canvas("DragCanvas", uiObject, 10);

    // The in-game screen.
    RectTransform& screenRect = stretched("InGameScreen", gameCanvas.rectTransform());
    InGameScreen& screen = screenRect.gameObject().addComponent<InGameScreen>();
    stage.inGameScreen = &screen;
    stage.background = &image(screenRect, options.stageColors[0], false);

    RectTransform& title = node("Title", screenRect, kTop, kTop, {0.0f, -kTitleTop}, {1000.0f, 60.0f});
    stage.title = &text(title, "", 48.0f, Color::white());

    RectTransform& bar = node("TimeLine", screenRect, kTop, kTop, {0.0f, -kBarTop}, {900.0f, 36.0f});
    image(bar, Color(0.0f, 0.0f, 0.0f, 0.45f), false);
    RectTransform& fillRect = stretched("Fill", bar);
    Image& fill = image(fillRect, Color::rgba8(250, 200, 60), false);
    fill.setType(Image::Type::Filled);
    fill.setFillMethod(Image::FillMethod::Horizontal);
    fill.setFillAmount(0.0f);
    TimeLine& timeLine = bar.gameObject().addComponent<TimeLine>();
    timeLine.fillImg = &fill;
    screen.timeLine = &timeLine;

    // Shown while the loop plays: a lamp at each end of the bar. While it does not: a hint.
    for (float side : {-1.0f, 1.0f}) {
        RectTransform& lamp = node(side < 0 ? "LampLeft" : "LampRight", screenRect, kTop, kTop,
                                   {side * 490.0f, -kBarTop + 4.0f}, {44.0f, 44.0f});
        image(lamp, Color::rgba8(255, 90, 60), false);
        screen.ContentActive.emplace_back(&lamp.gameObject());
    }
    const int rows = (slotCount + kSlotsPerRow - 1) / kSlotsPerRow;
    const float stageBottom = kStageTop + static_cast<float>(rows) * (kSlotSize.y + kRowGap);
    RectTransform& hint = node("Hint", screenRect, kTop, kTop, {0.0f, -stageBottom + 8.0f}, {1000.0f, 36.0f});
    text(hint, "DRAG A SOUND ONTO THE STAGE", 28.0f, Color(1.0f, 1.0f, 1.0f, 0.8f));
    screen.ContentDeactive.emplace_back(&hint.gameObject());

    RectTransform& stageRect = stretched("Stage", screenRect);
    for (int i = 0; i < slotCount; ++i) {
        const int row = i / kSlotsPerRow;
        const int inRow = std::min(kSlotsPerRow, slotCount - row * kSlotsPerRow);
        const int column = i % kSlotsPerRow;
        const float x = (static_cast<float>(column) - (static_cast<float>(inRow) - 1.0f) * 0.5f) * kSlotPitch;
        const float y = -(kStageTop + static_cast<float>(row) * (kSlotSize.y + kRowGap) + kSlotSize.y * 0.5f);
        QuilbetItem& slot = makeSlot(i + 1, stageRect, {x, y}, options, characters, slotGroups[i]);
        screen.quilbetItems.emplace_back(&slot);
    }

    RectTransform& skills = node("ContentSkill", screenRect, kTop, kTop, {0.0f, -(stageBottom + 40.0f)},
                                 {1040.0f, 1920.0f - stageBottom - 60.0f});
    auto& grid = skills.gameObject().addComponent<engine::GridLayoutGroup>();
    grid.setCellSize(kSkillCell);
    grid.setSpacing({20.0f, 20.0f});
    grid.setConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid.setConstraintCount(kSkillColumns);
    grid.setChildAlignment(engine::TextAnchor::UpperCenter);
    stage.contentSkill = &skills;

    // The drag layer: its pivot in the middle, so that a local point is an anchored position of a
    // centre-anchored icon.
    RectTransform& dragLayer = stretched("ParentSkill", dragCanvas.rectTransform());
    dragLayer.setPivot(kCentre);
    stage.uiCtrl->parentSkill = &dragLayer;
    stage.uiCtrl->screens.emplace_back(&screen);

    screen.stateContent = true;
    screen.SetActiveContent(false);
    for (size_t i = 0; i < screen.quilbetItems.size(); ++i) screen.quilbetItems[i]->Initialize(static_cast<int>(i) + 1);
    return stage;
}

void StageScene::openPhase(const Stage& stage, const QuilbetSO& phase) {
    InGameScreen* screen = stage.inGameScreen;
    if (!screen) return;
    const int theme = themeIndex(phase.theme);
    if (stage.background && theme >= 0 && theme < kThemeCount) stage.background->setColor(stage.stageColors[theme]);
    if (stage.title) stage.title->setText(phase.nameQuil);
    for (const auto& weak : screen->quilbetItems)
        if (auto* slot = weak.get()) slot->SwitchTheme(phase.theme);
    if (screen->skillItems) {
        for (const auto& weak : *screen->skillItems)
            if (auto* item = weak.get()) engine::destroy(item->gameObject());
        screen->skillItems->clear();
    } else {
        screen->skillItems.emplace();
    }
    if (!stage.contentSkill) return;
    for (const auto& sound : phase.soundQuilbets) {
        RectTransform& itemRect = RectTransform::create("Skill" + std::to_string(sound->id), stage.contentSkill);
        itemRect.setSizeDelta(kSkillCell);
        image(itemRect, Color::white());
        SkillItem& item = itemRect.gameObject().addComponent<SkillItem>();
        RectTransform& icon = node("Icon", itemRect, kCentre, kCentre, {0.0f, 0.0f}, {124.0f, 124.0f});
        item.iconSkill = &image(icon, Color::white());
        RectTransform& lock = node("Lock", itemRect, {1.0f, 1.0f}, {1.0f, 1.0f}, {-2.0f, -2.0f}, {60.0f, 44.0f});
        image(lock, Color::rgba8(240, 190, 40));
        item.lockBtn = &lock.gameObject().addComponent<engine::Button>();
        RectTransform& label = stretched("Label", lock);
        text(label, "AD", 24.0f, Color::rgba8(60, 30, 0));
        item.sprites.assign(stage.skillBackgrounds.begin(), stage.skillBackgrounds.end());
        item.Initialize(sound, phase.theme);
        screen->skillItems->emplace_back(&item);
    }
}

std::vector<QuilbetItem*> StageScene::slots(const Stage& stage) {
    std::vector<QuilbetItem*> out;
    if (stage.inGameScreen)
        for (const auto& weak : stage.inGameScreen->quilbetItems) out.push_back(weak.get());
    return out;
}

std::vector<SkillItem*> StageScene::skillItems(const Stage& stage) {
    std::vector<SkillItem*> out;
    if (stage.inGameScreen && stage.inGameScreen->skillItems)
        for (const auto& weak : *stage.inGameScreen->skillItems) out.push_back(weak.get());
    return out;
}
