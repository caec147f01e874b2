/*
 * Builds the game's object tree in code and hands back a Stage of pointers to its main parts.
 * build() goes from the event system, mixer, audio and game root to the canvases, then to the home
 * and in-game screens, the popups and the tutorial overlay, wiring components to one another on
 * the way. It leaves the screens and popups hidden; startInGame() then initializes the game root
 * and opens the in-game screen. Lists filled in theme or slot order are read by index later, so
 * the order of creation matters.
 */
#include "game/StageScene.h"

#include <algorithm>
#include <string>

#include "game/AudioCtrl.h"
#include "game/BtnFeature.h"
#include "game/CheckIpad.h"
#include "game/DataCtrl.h"
#include "game/HomeScreen.h"
#include "game/LightItem.h"
#include "game/QuilbetBtn.h"
#include "game/SettingPopup.h"
#include "game/ShowAdsPopup.h"
#include "game/TutorialCtrl.h"
#include "game/SpeakerTheme.h"
#include "game/ThemeItem.h"
#include "game/GameCtrl.h"
#include "game/InGameScreen.h"
#include "game/QuilbetCtrl.h"
#include "game/QuilbetItem.h"
#include "game/SkillItem.h"
#include "game/TimeLine.h"
#include "game/UICtrl.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/anim/Animation.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIBuild.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;

namespace {

// Anchor and pivot points are fractions of a rectangle counted from its lower left corner, so kTop
// is the middle of the top edge and positions below it have a negative y.
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr float kTitleTop = 30.0f;
constexpr float kBarTop = 112.0f;
constexpr float kStageTop = 180.0f;
constexpr float kRowGap = 20.0f;
constexpr float kSlotPitch = 262.0f;
// Six columns leave five gaps of 20 units in the 1040-unit skill list, so a cell can be at most
// 940 / 6, about 156 units wide, before a row outgrows it.
constexpr int kSkillColumns = 6;

using engine::uibuild::image;
using engine::uibuild::node;
using engine::uibuild::stretched;

// A canvas scaled from the reference resolution, matching the height on tablets.
engine::Canvas& canvas(const std::string& name, GameObject& parent, int sortingOrder) {
    engine::Canvas& c = engine::uibuild::scaledCanvas(name, parent, sortingOrder, StageScene::kReferenceResolution);
    c.gameObject().addComponent<CheckIpad>();
    return c;
}

// A labelled button: a plate with the button on it and its label.
engine::Button& labelButton(const std::string& name, RectTransform& parent, Vector2 anchor, Vector2 position,
                            Vector2 size, const std::string& label, Color plate) {
    // The anchor also serves as the pivot, so the position is the gap between that corner of the
    // parent and the same corner of the button: {1, 1} with {-90, -70} sits 90 units in from the
    // right and 70 down.
    RectTransform& rect = node(name, parent, anchor, anchor, position, size);
    image(rect, plate);
    auto& button = rect.gameObject().addComponent<engine::Button>();
    RectTransform& labelRect = stretched("Label", rect);
    engine::uibuild::label(labelRect, label, 30.0f, Color::white());
    return button;
}

// A popup's look: a dim layer over the screens (it takes the touches) and a panel whose scale the show
// and hide clips animate.
RectTransform& popupPanel(PopupUI& popup, RectTransform& root, Vector2 size, Color color) {
    RectTransform& dim = stretched("Dim", root);
    image(dim, Color(0.0f, 0.0f, 0.0f, 0.6f));
    RectTransform& panel = node("Panel", root, kCentre, kCentre, {0.0f, 0.0f}, size);
    image(panel, color);
    auto& anim = root.gameObject().addComponent<engine::Animation>();
    RectTransform* panelPtr = &panel;
    // The clips animate a single number, applied to x and y alike while z stays 1. The closure
    // keeps a plain pointer to the panel, so the panel must live as long as the root's Animation
    // can play.
    anim.bindProperty("scale", [panelPtr](float v) { panelPtr->setLocalScale({v, v, 1.0f}); });
    auto show = engine::AnimationClip::create("PopupShow", 0.2);
    show->addCurve("scale", {{0.0, 0.85f}, {0.2, 1.0f}});
    auto hide = engine::AnimationClip::create("PopupHide", 0.15);
    hide->addCurve("scale", {{0.0, 1.0f}, {0.15, 0.85f}});
    popup.showAnimationClip = show;
    popup.hideAnimationClip = hide;
    return panel;
}

// A feature button: a plate, the button, and (when given) an on and an off look with their labels.
BtnFeature& featureButton(const std::string& name, RectTransform& parent, float x, Color plate,
                          const char* onLabel, Color onColor, const char* offLabel, Color offColor, bool startOn) {
    RectTransform& rect = node(name, parent, kCentre, kCentre, {x, 0.0f}, {76.0f, 76.0f});
    image(rect, plate);
    rect.gameObject().addComponent<engine::Button>();
    BtnFeature& feature = rect.gameObject().addComponent<BtnFeature>();
    // A null onLabel means a button with one look: ON_OFF stays empty, onColor is unused and
    // offLabel is drawn in offColor. Otherwise the list receives the on look at index 0 and the
    // off look at index 1.
    if (onLabel) {
        for (int i = 0; i < 2; ++i) {
            RectTransform& look = node(i == 0 ? "On" : "Off", rect, kCentre, kCentre, {0.0f, 0.0f}, {68.0f, 68.0f});
            image(look, i == 0 ? onColor : offColor, false);
            RectTransform& label = stretched("Label", look);
            engine::uibuild::label(label, i == 0 ? onLabel : offLabel, 20.0f, Color::white());
            feature.ON_OFF.emplace_back(&look.gameObject());
        }
    } else {
        RectTransform& label = stretched("Label", rect);
        engine::uibuild::label(label, offLabel, 30.0f, offColor);
    }
    feature.isActive = startOn;
    return feature;
}

// Builds one slot: its touch plate, audio source, a character per theme and the three feature
// buttons. The index counts from 1, and the caller passes the mixer group created for the same
// number.
QuilbetItem& makeSlot(int index, RectTransform& stage, Vector2 position, const StageScene::Options& options,
                      const std::array<StageCharacter, kThemeCount>& characters,
                      const engine::AudioMixerGroupPtr& group) {
    RectTransform& rect = node("Slot" + std::to_string(index), stage, kTop, kCentre, position, StageScene::kSlotSize);
    GameObject& object = rect.gameObject();
    // SkillItem::slotUnder() checks the tag and then asks the same object for a QuilbetItem, so
    // the tag, the plate image and the component belong together on this object. Without the tag a
    // dropped sound would find no slot.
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
    engine::uibuild::label(number, std::to_string(index), 24.0f, Color(1.0f, 1.0f, 1.0f, 0.6f));

    for (int t = 0; t < kThemeCount; ++t) {
        // The pivot is the bottom centre, so kCharacterPosition is where the character's base
        // stands, measured from the middle of the slot's top edge.
        RectTransform& body = node(t == 0 ? "CharacterNormal" : "CharacterHorror", rect, kTop, {0.5f, 0.0f},
                                   QuilbetItem::kCharacterPosition, {180.0f, 300.0f});
        auto& skeleton = body.gameObject().addComponent<engine::SkeletonAnimation>(characters[t].data);
        auto& graphic = body.gameObject().addComponent<CharacterGraphic>();
        graphic.palette = characters[t].palette;
        slot.skeletonGraphics.emplace_back(&skeleton);
        body.gameObject().setActive(t == 0);
    }
    // The first body is the one the loop leaves active, so the current skeleton and the visible
    // one agree from the start. front() needs kThemeCount to be at least 1.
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

// Makes the skeleton used when the options bring none for a theme: a default skin, the pick
// animation and three idles of different lengths, so idles do not repeat at the same pace.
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
    // A copy, because the options are const and missing skeletons are filled in here. A theme
    // without data gets a skeleton of its own; data supplied by the caller is kept.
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
    // A negative count is treated as zero, which gives a stage with no slot groups, no slots and
    // no rows.
    const int slotCount = std::max(0, options.slotCount);
    std::vector<engine::AudioMixerGroupPtr> slotGroups;
    // Slot channels hang under the Stage group, while Sound and Music stay apart from it. The
    // number is the slot's index counted from 1: slot 1 gets the group "Slot1" and the volume name
    // "SoundQuil1", and its group lands at entry 0 of slotGroups.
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
    // Makes an audio source on a child object of AudioCtrl, routes it to the group and returns a
    // weak reference, so AudioCtrl's field does not own it.
    auto player = [&](const char* name, const engine::AudioMixerGroupPtr& group) {
        auto& source = GameObject::create(name, &audioObject).addComponent<engine::AudioSource>();
        source.setOutputAudioMixerGroup(group);
        return engine::Weak<engine::AudioSource>(&source);
    };
    audio.soundPlayer = player("SoundPlayer", soundGroup);
    audio.musicPlayer = player("MusicPlayer", musicGroup);
    audio.soundQuil = player("SoundQuil", soundGroup);
    stage.audioCtrl = &audio;

    // The game root carries GameCtrl, QuilbetCtrl and DataCtrl on one object. Their references are
    // set by hand here, and the phases are handed over before startInGame() calls Initialize().
    GameObject& root = GameObject::create("GameCtrl");
    stage.gameCtrl = &root.addComponent<GameCtrl>();
    stage.quilbetCtrl = &root.addComponent<QuilbetCtrl>();
    stage.dataCtrl = &root.addComponent<DataCtrl>();
    stage.dataCtrl->quilbetSOs = options.phases;
    stage.gameCtrl->quilbetCtrl = stage.quilbetCtrl;
    stage.gameCtrl->dataCtrl = stage.dataCtrl;

    GameObject& uiObject = GameObject::create("UICtrl");
    stage.uiCtrl = &uiObject.addComponent<UICtrl>();
    stage.gameCtrl->uiCtrl = stage.uiCtrl;
    // The canvases are stacked by sorting order: screens at 0, the dragged icon at 10, popups at
    // 20 and the tutorial at 30. A dragged icon thus passes over the slots, while a popup covers
    // it.
    engine::Canvas& gameCanvas = canvas("GameCanvas", uiObject, 0);
    engine::Canvas& dragCanvas = canvas("DragCanvas", uiObject, 10);
    engine::Canvas& popupCanvas = canvas("PopupCanvas", uiObject, 20);

    // ---- The home screen ----
    RectTransform& homeRect = stretched("HomeScreen", gameCanvas.rectTransform());
    HomeScreen& home = homeRect.gameObject().addComponent<HomeScreen>();
    stage.homeScreen = &home;
    image(homeRect, Color::rgba8(24, 30, 56), false);
    RectTransform& homeTitle = node("Title", homeRect, kTop, kTop, {0.0f, -140.0f}, {1000.0f, 120.0f});
    engine::uibuild::label(homeTitle, "LOOPSTAGE", 96.0f, Color::rgba8(250, 200, 60));
    RectTransform& homeHint = node("Hint", homeRect, kTop, kTop, {0.0f, -280.0f}, {1000.0f, 50.0f});
    engine::uibuild::label(homeHint, "CHOOSE A PHASE", 36.0f, Color(1.0f, 1.0f, 1.0f, 0.8f));
    home.btnSetting = &labelButton("BtnSetting", homeRect, {1.0f, 1.0f}, {-90.0f, -70.0f}, {140.0f, 80.0f}, "SET",
                                   Color::rgba8(70, 80, 120));
    RectTransform& phases = node("Content", homeRect, kTop, kTop, {0.0f, -380.0f}, {900.0f, 1400.0f});
    auto& phaseGrid = phases.gameObject().addComponent<engine::GridLayoutGroup>();
    // One column of cells 320 high with 60 between them, so a phase button starts 380 units below
    // the one before it.
    phaseGrid.setCellSize({840.0f, 320.0f});
    phaseGrid.setSpacing({0.0f, 60.0f});
    phaseGrid.setConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    phaseGrid.setConstraintCount(1);
    phaseGrid.setChildAlignment(engine::TextAnchor::UpperCenter);
    home.content = &phases;
    // The prefab is a function that builds a new button per call. It captures nothing, and a null
    // parent is allowed: the button is then created without a parent rectangle. The name label
    // starts empty, while the sticker's text is fixed.
    home.quilbetBtnPrf = std::make_shared<engine::Prefab>(engine::Prefab{
        "QuilbetBtn", [](GameObject* parent) -> GameObject& {
            RectTransform* parentRect = parent ? RectTransform::of(*parent) : nullptr;
            RectTransform& rect = RectTransform::create("QuilbetBtn", parentRect);
            rect.setSizeDelta({840.0f, 320.0f});
            QuilbetBtn& btn = rect.gameObject().addComponent<QuilbetBtn>();
            btn.iconBg = &image(rect, Color::white());
            btn.button = &rect.gameObject().addComponent<engine::Button>();
            RectTransform& icon = node("Icon", rect, {0.0f, 0.5f}, {0.0f, 0.5f}, {40.0f, 0.0f}, {240.0f, 240.0f});
            btn.iconQuilbet = &image(icon, Color::white(), false);
            RectTransform& name = node("Name", rect, {0.0f, 0.5f}, {0.0f, 0.5f}, {320.0f, 0.0f}, {480.0f, 80.0f});
            btn.nameQuil = &engine::uibuild::label(name, "", 44.0f, Color::white(), engine::TextAnchor::MiddleLeft);
            RectTransform& sticker = node("Sticker", rect, {1.0f, 1.0f}, {1.0f, 1.0f}, {-16.0f, -16.0f}, {128.0f, 64.0f});
            btn.iconSticker = &image(sticker, Color::white(), false);
            RectTransform& stickerLabel = stretched("Label", sticker);
            engine::uibuild::label(stickerLabel, "NEW", 28.0f, Color::white());
            return rect.gameObject();
        }});

    // ---- The in-game screen ----
    RectTransform& screenRect = stretched("InGameScreen", gameCanvas.rectTransform());
    InGameScreen& screen = screenRect.gameObject().addComponent<InGameScreen>();
    stage.inGameScreen = &screen;
    stage.background = &image(screenRect, Color::white(), false);
    auto& backgroundTheme = screenRect.gameObject().addComponent<ThemeItem>();
    // The sprite list follows the theme index, 0 for the normal background and 1 for horror. The
    // colour is held by a small solid sprite, so the image's own tint stays white.
    for (int t = 0; t < kThemeCount; ++t)
        backgroundTheme.sprites.push_back(engine::Sprite::solid(t == 0 ? "stage_bg_normal" : "stage_bg_horror", 4, 4,
                                                                options.stageColors[static_cast<size_t>(t)]));
    stage.background->setSprite(backgroundTheme.sprites.front());
    screen.themeItems.emplace_back(&backgroundTheme);

    // Rounded up, so a partly filled last row still counts: if a row held 4 slots, 7 slots would
    // give (7 + 3) / 4 = 2 rows. Zero slots give zero rows, and stageBottom then equals kStageTop.
    const int rows = (slotCount + kSlotsPerRow - 1) / kSlotsPerRow;
    const float stageBottom = kStageTop + static_cast<float>(rows) * (kSlotSize.y + kRowGap);

    // Behind the slots: the speakers of each theme, the lights (one per phase id) and the snow.
    RectTransform& speakers = stretched("Speakers", screenRect);
    auto& speakerTheme = speakers.gameObject().addComponent<SpeakerTheme>();
    for (int t = 0; t < kThemeCount; ++t) {
        RectTransform& set = stretched(t == 0 ? "SpeakersNormal" : "SpeakersHorror", speakers);
        const Color box = t == 0 ? Color::rgba8(60, 70, 110) : Color::rgba8(60, 30, 40);
        const Color cone = t == 0 ? Color::rgba8(140, 150, 190) : Color::rgba8(150, 40, 50);
        for (float side : {-1.0f, 1.0f}) {
            // The speakers stand at x -500 and 500, halfway down the slot area. For a stageBottom
            // of 900 that is y = -(180 + 720 * 0.5) = -540.
            RectTransform& body = node(side < 0 ? "Left" : "Right", set, kTop, kCentre,
                                       {side * 500.0f, -(kStageTop + (stageBottom - kStageTop) * 0.5f)}, {70.0f, 260.0f});
            image(body, box, false);
            for (float y : {-70.0f, 50.0f}) {
                RectTransform& c = node("Cone", body, kCentre, kCentre, {0.0f, y}, {50.0f, 50.0f});
                image(c, cone, false);
            }
        }
        // SwitchTheme() shows the entry whose position equals the theme index, so the sets must be
        // added in theme order.
        speakerTheme.themeObjs.emplace_back(&set.gameObject());
    }
    screen.speakerTheme = &speakerTheme;
    RectTransform& lights = stretched("Lights", screenRect);
    auto& lightItem = lights.gameObject().addComponent<LightItem>();
    const Color lightColors[] = {Color(1.0f, 0.9f, 0.5f, 0.25f), Color(0.6f, 1.0f, 0.6f, 0.25f), Color(0.8f, 0.5f, 1.0f, 0.25f)};
    for (int i = 0; i < 3; ++i) {
        RectTransform& light = node("Light" + std::to_string(i + 1), lights, kTop, kTop,
                                    {static_cast<float>(i - 1) * 300.0f, -kStageTop + 24.0f}, {260.0f, 60.0f});
        image(light, lightColors[i], false);
        light.gameObject().setActive(false);
        lightItem.objs.emplace_back(&light.gameObject());
    }
    screen.lightItems.emplace_back(&lightItem);
    RectTransform& snow = stretched("FxSnow", screenRect);
    for (int i = 0; i < 24; ++i) {
        // The remainders scatter the flakes without random numbers, so the pattern is the same on
        // each run. Flake 1 lands at x = 397 - 500 = -103 and y = -(60 + 613) = -673; x stays
        // within -500 to 499 and y within -60 to -1859.
        const float x = static_cast<float>((i * 397) % 1000) - 500.0f;
        const float y = -static_cast<float>(60 + (i * 613) % 1800);
        RectTransform& flake = node("Flake", snow, kTop, kCentre, {x, y}, {10.0f, 10.0f});
        image(flake, Color(1.0f, 1.0f, 1.0f, 0.5f), false);
    }
    screen.fxSnowObj = &snow.gameObject();

    RectTransform& title = node("Title", screenRect, kTop, kTop, {0.0f, -kTitleTop}, {600.0f, 60.0f});
    stage.title = &engine::uibuild::label(title, "", 40.0f, Color::white());
    screen.title = stage.title;
    screen.btnback = &labelButton("BtnBack", screenRect, {0.0f, 1.0f}, {80.0f, -44.0f}, {130.0f, 60.0f}, "BACK",
                                  Color::rgba8(70, 80, 120));
    screen.btnRefresh = &labelButton("BtnRefresh", screenRect, {0.0f, 1.0f}, {225.0f, -44.0f}, {130.0f, 60.0f}, "NEW",
                                     Color::rgba8(70, 80, 120));
    screen.btnSetting = &labelButton("BtnSetting", screenRect, {1.0f, 1.0f}, {-80.0f, -44.0f}, {130.0f, 60.0f}, "SET",
                                     Color::rgba8(70, 80, 120));

    RectTransform& bar = node("TimeLine", screenRect, kTop, kTop, {0.0f, -kBarTop}, {900.0f, 36.0f});
    image(bar, Color(0.0f, 0.0f, 0.0f, 0.45f), false);
    RectTransform& fillRect = stretched("Fill", bar);
    Image& fill = image(fillRect, Color::rgba8(250, 200, 60), false);
    // A filled image draws a share of its width, so progress is shown by changing the fill amount
    // alone; it starts empty at 0.
    fill.setType(Image::Type::Filled);
    fill.setFillMethod(Image::FillMethod::Horizontal);
    fill.setFillAmount(0.0f);
    TimeLine& timeLine = bar.gameObject().addComponent<TimeLine>();
    timeLine.fillImg = &fill;
    screen.timeLine = &timeLine;

    // Shown while the loop plays: a lamp at each end of the bar. While it does not: a hint.
    for (float side : {-1.0f, 1.0f}) {
        // The bar reaches 450 units to either side and a lamp centred at 490 covers 468 to 512, so
        // the two do not touch. The lamp is 8 units taller than the bar and starts 4 higher, which
        // centres both at the same height.
        RectTransform& lamp = node(side < 0 ? "LampLeft" : "LampRight", screenRect, kTop, kTop,
                                   {side * 490.0f, -kBarTop + 4.0f}, {44.0f, 44.0f});
        image(lamp, Color::rgba8(255, 90, 60), false);
        screen.ContentActive.emplace_back(&lamp.gameObject());
    }
    RectTransform& hint = node("Hint", screenRect, kTop, kTop, {0.0f, -stageBottom + 8.0f}, {1000.0f, 36.0f});
    engine::uibuild::label(hint, "DRAG A SOUND ONTO THE STAGE", 28.0f, Color(1.0f, 1.0f, 1.0f, 0.8f));
    screen.ContentDeactive.emplace_back(&hint.gameObject());

    RectTransform& stageRect = stretched("Stage", screenRect);
    for (int i = 0; i < slotCount; ++i) {
        const int row = i / kSlotsPerRow;
        // The last row may hold fewer slots, and its own count is used so that it is centred too.
        // If a row held 4, then for 7 slots row 1 would have min(4, 7 - 4) = 3.
        const int inRow = std::min(kSlotsPerRow, slotCount - row * kSlotsPerRow);
        const int column = i % kSlotsPerRow;
        // Centres the row on x = 0: three slots stand at -262, 0 and 262, two at -131 and 131.
        const float x = (static_cast<float>(column) - (static_cast<float>(inRow) - 1.0f) * 0.5f) * kSlotPitch;
        const float y = -(kStageTop + static_cast<float>(row) * (kSlotSize.y + kRowGap) + kSlotSize.y * 0.5f);
        QuilbetItem& slot = makeSlot(i + 1, stageRect, {x, y}, options, characters, slotGroups[static_cast<size_t>(i)]);
        screen.quilbetItems.emplace_back(&slot);
    }

    // The list starts 40 units below stageBottom and ends 1900 below the top edge whatever the
    // number of rows, so more rows of slots make it shorter.
    RectTransform& skills = node("ContentSkill", screenRect, kTop, kTop, {0.0f, -(stageBottom + 40.0f)},
                                 {1040.0f, 1920.0f - stageBottom - 60.0f});
    auto& grid = skills.gameObject().addComponent<engine::GridLayoutGroup>();
    grid.setCellSize(kSkillCell);
    grid.setSpacing({20.0f, 20.0f});
    grid.setConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid.setConstraintCount(kSkillColumns);
    grid.setChildAlignment(engine::TextAnchor::UpperCenter);
    stage.contentSkill = &skills;
    screen.contentSkill = &skills;
    // A copy for the closure: the prefab outlives this call, and the caller's options may be gone
    // when an item is made.
    const std::array<engine::SpritePtr, kThemeCount> skillBackgrounds = options.skillBackgrounds;
    screen.skillItemPrf = std::make_shared<engine::Prefab>(engine::Prefab{
        "SkillItem", [skillBackgrounds](GameObject* parent) -> GameObject& {
            RectTransform* parentRect = parent ? RectTransform::of(*parent) : nullptr;
            RectTransform& itemRect = RectTransform::create("Skill", parentRect);
            itemRect.setSizeDelta(kSkillCell);
            image(itemRect, Color::white());
            SkillItem& item = itemRect.gameObject().addComponent<SkillItem>();
            // The centre anchor lets SkillItem use {0, 0} to put the icon back in the middle of
            // its cell, and lets a local point of the drag layer serve as the icon's position.
            RectTransform& icon = node("Icon", itemRect, kCentre, kCentre, {0.0f, 0.0f}, {124.0f, 124.0f});
            item.iconSkill = &image(icon, Color::white());
            RectTransform& lock = node("Lock", itemRect, {1.0f, 1.0f}, {1.0f, 1.0f}, {-2.0f, -2.0f}, {60.0f, 44.0f});
            image(lock, Color::rgba8(240, 190, 40));
            item.lockBtn = &lock.gameObject().addComponent<engine::Button>();
            RectTransform& label = stretched("Label", lock);
            engine::uibuild::label(label, "AD", 24.0f, Color::rgba8(60, 30, 0));
            item.sprites.assign(skillBackgrounds.begin(), skillBackgrounds.end());
            return itemRect.gameObject();
        }});

    // The drag layer: its pivot in the middle, so that a local point is an anchored position of a
    // centre-anchored icon.
    RectTransform& dragLayer = stretched("ParentSkill", dragCanvas.rectTransform());
    dragLayer.setPivot(kCentre);
    // SkillItem::Initialize() reads the layer from UICtrl, so it must be set before items are
    // initialized; without it the icon would not follow the pointer.
    stage.uiCtrl->parentSkill = &dragLayer;
    stage.uiCtrl->screens.emplace_back(&home);
    stage.uiCtrl->screens.emplace_back(&screen);

    // ---- The popups ----
    RectTransform& settingRect = stretched("SettingPopup", popupCanvas.rectTransform());
    SettingPopup& setting = settingRect.gameObject().addComponent<SettingPopup>();
    stage.settingPopup = &setting;
    RectTransform& settingPanel = popupPanel(setting, settingRect, {760.0f, 820.0f}, Color::rgba8(40, 48, 84));
    RectTransform& settingTitle = node("Title", settingPanel, kTop, kTop, {0.0f, -40.0f}, {700.0f, 80.0f});
    engine::uibuild::label(settingTitle, "SETTINGS", 56.0f, Color::white());
    setting.iconBgBtns = {engine::Sprite::solid("switch_off", 8, 8, Color::rgba8(110, 110, 120)),
                          engine::Sprite::solid("switch_on", 8, 8, Color::rgba8(40, 170, 90))};
    const char* rowNames[] = {"SOUND", "MUSIC", "VIBRATE"};
    // Addresses of the popup's weak references, in the same order as rowNames, let one loop build
    // a row and store its switch in the right member. The rows are centred at y -200, -370 and
    // -540.
    engine::Weak<engine::Button>* switches[] = {&setting.btnSound, &setting.btnMusic, &setting.btnVibrate};
    for (int i = 0; i < 3; ++i) {
        const float y = -200.0f - static_cast<float>(i) * 170.0f;
        RectTransform& label = node(std::string("Label") + rowNames[i], settingPanel, kTop, kCentre, {-150.0f, y},
                                    {360.0f, 80.0f});
        engine::uibuild::label(label, rowNames[i], 44.0f, Color::white(), engine::TextAnchor::MiddleLeft);
        RectTransform& sw = node(std::string("Btn") + rowNames[i], settingPanel, kTop, kCentre, {220.0f, y}, {200.0f, 100.0f});
        image(sw, Color::white());
        *switches[i] = &sw.gameObject().addComponent<engine::Button>();
    }
    setting.btnClose = &labelButton("BtnClose", settingPanel, {1.0f, 1.0f}, {-60.0f, -60.0f}, {90.0f, 90.0f}, "X",
                                    Color::rgba8(170, 50, 50));

    RectTransform& adsRect = stretched("ShowAdsPopup", popupCanvas.rectTransform());
    ShowAdsPopup& ads = adsRect.gameObject().addComponent<ShowAdsPopup>();
    stage.showAdsPopup = &ads;
    RectTransform& adsPanel = popupPanel(ads, adsRect, {860.0f, 300.0f}, Color::rgba8(40, 48, 84));
    RectTransform& adsText = stretched("Text", adsPanel);
    ads.desText = &engine::uibuild::label(adsText, "", 44.0f, Color::white());
    stage.uiCtrl->popups.emplace_back(&setting);
    stage.uiCtrl->popups.emplace_back(&ads);

    // The tap-guide overlay, above everything: the dark layer, the layer that holds a guided button's
    // copy, and the pointing hand; all hidden until a guide starts.
    engine::Canvas& tutorialCanvas = canvas("TutorialCanvas", uiObject, 30);
    TutorialCtrl& tutorial = tutorialCanvas.gameObject().addComponent<TutorialCtrl>();
    stage.tutorialCtrl = &tutorial;
    tutorial.canvas = &tutorialCanvas;
    RectTransform& dark = stretched("Fill", tutorialCanvas.rectTransform());
    tutorial.fillImage = &image(dark, Color(0.0f, 0.0f, 0.0f, 0.7f));
    RectTransform& guideLayer = stretched("GuideButtonClick", tutorialCanvas.rectTransform());
    tutorial.guideButtonClick = &guideLayer;
    RectTransform& hand = node("Hand", tutorialCanvas.rectTransform(), kCentre, kCentre, {0.0f, 0.0f}, {90.0f, 90.0f});
    image(hand, Color::rgba8(255, 230, 200), false);
    tutorial.handRectTransform = &hand;

    // Everything waits hidden for the game root's start-up.
    screen.stateContent = true;
    // The flag was just set opposite to the value passed here, so this call is a change of state
    // and not a repeat.
    screen.SetActiveContent(false);
    // Hiding comes last, once the components are attached and wired. The tutorial's parts are
    // hidden one by one, because its canvas, which carries TutorialCtrl, stays active.
    for (GameObject* object : {&homeRect.gameObject(), &screenRect.gameObject(), &settingRect.gameObject(),
                               &adsRect.gameObject(), &dark.gameObject(), &guideLayer.gameObject(),
                               &hand.gameObject()})
        object->setActive(false);
    return stage;
}

// Initializes the game root first and then asks UICtrl for the in-game screen by its type. A part
// missing from the Stage is skipped.
void StageScene::startInGame(const Stage& stage) {
    if (stage.gameCtrl) stage.gameCtrl->Initialize();
    if (stage.uiCtrl) stage.uiCtrl->ActiveScreen<InGameScreen>();
}

// The list's order is kept, so entry i is slot i + 1. A destroyed slot leaves a null in its place,
// so callers must check entries before use.
std::vector<QuilbetItem*> StageScene::slots(const Stage& stage) {
    std::vector<QuilbetItem*> out;
    if (stage.inGameScreen)
        for (const auto& weak : stage.inGameScreen->quilbetItems) out.push_back(weak.get());
    return out;
}

// Gives an empty list while the screen has no skillItems list to read. As in slots(), an item that
// is gone appears as null and the others keep their positions.
std::vector<SkillItem*> StageScene::skillItems(const Stage& stage) {
    std::vector<SkillItem*> out;
    if (stage.inGameScreen && stage.inGameScreen->skillItems)
        for (const auto& weak : *stage.inGameScreen->skillItems) out.push_back(weak.get());
    return out;
}
