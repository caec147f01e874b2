/*
 * Records a run as a WAV file and a screenshot, and plays the scripted stage demo. begin()
 * connects the audio renderer to the WAV writer and creates the finger, whose update() waits for
 * the stage, taps a phase button, and then works through the timed gestures one after another as
 * pointer input. end() collects the counts, writes the picture and closes the recording, and
 * summary() reports what these left behind, so it belongs after end(). The sink given to the
 * renderer points into the session, which is why both end() and the destructor take it away.
 */
#include "app/StageDemo.h"

#include <cstdio>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "app/content/GameContent.h"
#include "game/BtnFeature.h"
#include "game/HomeScreen.h"
#include "game/InGameScreen.h"
#include "game/QuilbetBtn.h"
#include "game/QuilbetItem.h"
#include "game/SkillItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioRenderer.h"
#include "platform/engine/ui/Input.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIRasterizer.h"

namespace app {

namespace {

using engine::Vector2;

// One touch of the scripted finger.
struct Gesture {
    enum class Kind { Drag, Tap };
    // update() looks at the next gesture alone, so the list has to be in ascending order of this
    // time. One that is overdue starts once the one before it has ended.
    double at;  // seconds of frame time from the moment the in-game screen appeared
    Kind kind;
    std::string what;
    // Called when the gesture starts, not when the script is made, so the target is taken where
    // the layout has put it by then.
    std::function<Vector2()> from;  // drag: where the finger goes down; tap: where it taps
    std::function<Vector2()> to;    // drag: where it lets go
};

// A missing object, or one without a RectTransform, gives Vector2{}; a gesture without a target is
// still played, at that point, and still counted.
Vector2 centreOf(const engine::GameObject* object) {
    const auto* rect = object ? engine::RectTransform::of(*object) : nullptr;
    return rect ? rect->worldRect().center() : Vector2{};
}

// Plays a list of gestures as a finger would: down, a move every frame, up; or a tap.
class DemoFinger : public engine::Component {
public:
    // A drag takes 15 updates: the press, 13 moves at 1/14 to 13/14 of the way, and the release.
    static constexpr int kDragFrames = 14;

    using Script = std::function<std::vector<Gesture>(const StageScene::Stage&)>;

    explicit DemoFinger(Script script) : script_(std::move(script)) {}

    int played() const { return played_; }
    // Stays 0 until the in-game screen is up, because the script is not made before that.
    int scripted() const { return static_cast<int>(gestures_.size()); }

    void update() override {
        if (!started_) {
            // The game is shown when the splash ends: the finger first taps the phase's button on the home
            // screen, and the script's clock starts once the in-game screen is up.
            const StageScene::Stage* stage = sceneStage();
            if (!stage || !stage->homeScreen || !stage->inGameScreen) return;
            // tapped_ is tested as well, so that an in-game screen that is active before the
            // finger's own tap does not start the script.
            if (stage->inGameScreen->gameObject().activeInHierarchy() && tapped_) {
                gestures_ = script_(*stage);
                origin_ = engine::Time::time();
                started_ = true;
            } else {
                if (tapped_ || !stage->homeScreen->gameObject().activeInHierarchy()) return;
                const QuilbetBtn* button = phaseButton(*stage->homeScreen);
                if (!button) return;
                engine::Log::debug("stage demo: tap phase " + std::to_string(button->quilbetSO->id));
                const Vector2 p = centreOf(&button->gameObject());
                engine::Input::tap(p.x, p.y);
                tapped_ = true;
                return;
            }
        }
        const double now = engine::Time::time() - origin_;
        if (frame_ < 0) {
            // The small tolerance lets a gesture start in the frame whose time falls a rounding
            // error short of `at`; otherwise it would slip by a frame.
            if (next_ >= gestures_.size() || now + 1e-9 < gestures_[next_].at) return;
            const Gesture& g = gestures_[next_];
            engine::Log::debug("stage demo: " + g.what);
            from_ = g.from();
            if (g.kind == Gesture::Kind::Tap) {
                engine::Input::tap(from_.x, from_.y);
                finish();
                return;
            }
            // Reached by drags alone: a tap's `to` is an empty function, and calling it would
            // throw.
            to_ = g.to();
            engine::Input::pointerDown(0, from_.x, from_.y);
            frame_ = 1;
            return;
        }
        const float t = static_cast<float>(frame_) / kDragFrames;
        const Vector2 p = Vector2::lerp(from_, to_, t);
        if (frame_ < kDragFrames) {
            engine::Input::pointerMove(0, p.x, p.y);
            ++frame_;
        } else {
            // The release is at to_ itself, so the drop point is the exact target and not an
            // interpolated one.
            engine::Input::pointerUp(0, to_.x, to_.y);
            finish();
        }
    }

private:
    // Gives the turn to the next gesture. A gesture counts as played whatever its input hit, since
    // the finger does not learn the outcome.
    void finish() {
        frame_ = -1;
        ++next_;
        ++played_;
    }

    // The button of the host's phase, else the first one.
    static const QuilbetBtn* phaseButton(const HomeScreen& home) {
        // Buttons that are gone or have no phase are passed over, so update() can read the
        // answer's quilbetSO. Null means that none is usable yet, and update() tries again in the
        // next frame.
        const QuilbetBtn* first = nullptr;
        for (const auto& weak : home.quilbetBtns) {
            const QuilbetBtn* button = weak.get();
            if (!button || !button->quilbetSO) continue;
            if (!first) first = button;
            if (button->quilbetSO->id == openingPhase()) return button;
        }
        return first;
    }

    Script script_;
    bool tapped_ = false;
    bool started_ = false;
    double origin_ = 0;
    std::vector<Gesture> gestures_;
    size_t next_ = 0;
    int frame_ = -1;  // -1: between gestures
    int played_ = 0;
    Vector2 from_, to_;
};


// The script: the stage fills up one slot at a time, a locked sound is tried (its lock asks for an ad, and
// dragging it does nothing), then the finger mutes, solos, swaps and removes.
std::vector<Gesture> script(const StageScene::Stage& stage) {
    const auto skills = StageScene::skillItems(stage);
    const auto slots = StageScene::slots(stage);
    // These helpers return functions that hold their own copies of the lists, since they are
    // called after script() has returned. An index past the end or an empty entry gives Vector2{}.
    auto skill = [skills](size_t i) {
        return [skills, i] { return i < skills.size() && skills[i] ? centreOf(&skills[i]->iconSkill->gameObject()) : Vector2{}; };
    };
    auto lockOf = [skills](size_t i) {
        return [skills, i] { return i < skills.size() && skills[i] && skills[i]->lockBtn ? centreOf(&skills[i]->lockBtn->gameObject()) : Vector2{}; };
    };
    auto slot = [slots](size_t i) {
        return [slots, i] { return i < slots.size() && slots[i] ? centreOf(&slots[i]->gameObject()) : Vector2{}; };
    };
    // The member pointer picks which of a slot's buttons is meant, so mute, solo and remove share
    // one lookup.
    auto feature = [slots](size_t i, engine::Weak<BtnFeature> QuilbetItem::*button) {
        return [slots, i, button] {
            if (i >= slots.size() || !slots[i]) return Vector2{};
            const BtnFeature* b = (slots[i]->*button).get();
            return b ? centreOf(&b->gameObject()) : Vector2{};
        };
    };
    auto soundName = [skills](size_t i) {
        return i < skills.size() && skills[i] && skills[i]->soundQuilbet() ? std::to_string(skills[i]->soundQuilbet()->id)
                                                                           : std::string("?");
    };
    std::vector<Gesture> g;
    auto drag = [&](double at, size_t from, size_t to) {
        g.push_back({at, Gesture::Kind::Drag, "drag sound " + soundName(from) + " to slot " + std::to_string(to + 1),
                     skill(from), slot(to)});
    };
    // Beats, bass, melody, voice and an effect, one slot each.
    const size_t order[] = {0, 1, 2, 4, 6, 7, 12, 10};
    // The first drag is due at 0.3 s and the eighth at 0.3 + 0.7 * 7 = 5.2 s. A drag of 15 updates
    // lasts about 0.25 s at 60 frames a second, so it is over before the next is due. With fewer
    // than eight slots the later sounds are left out.
    for (size_t i = 0; i < std::size(order) && i < slots.size(); ++i) drag(0.3 + 0.7 * static_cast<double>(i), order[i], i);
    g.push_back({6.2, Gesture::Kind::Tap, "tap the lock of sound " + soundName(3), lockOf(3), {}});
    drag(6.6, 3, 1);  // locked: the item does not move
    g.push_back({8.0, Gesture::Kind::Tap, "mute slot 8", feature(7, &QuilbetItem::btnMute), {}});
    g.push_back({12.0, Gesture::Kind::Tap, "solo slot 5", feature(4, &QuilbetItem::btnPlayOnlyOne), {}});
    g.push_back({16.0, Gesture::Kind::Tap, "solo slot 5 off", feature(4, &QuilbetItem::btnPlayOnlyOne), {}});
    drag(18.0, 8, 2);  // the third sound is replaced, its item comes back
    // Solo off brought every slot back to 0 dB, slot 8 too.
    g.push_back({20.0, Gesture::Kind::Tap, "mute slot 8 again", feature(7, &QuilbetItem::btnMute), {}});
    g.push_back({24.0, Gesture::Kind::Tap, "remove the sound of slot 6", feature(5, &QuilbetItem::btnOffEff), {}});
    return g;
}

// Held weakly because the game object owns the finger; end() tests it before reading the counts.
engine::Weak<DemoFinger> finger;

bool makeParent(const std::filesystem::path& file) {
    // A bare file name lies in the working directory, so there is nothing to make.
    if (!file.has_parent_path()) return true;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "loopstage: cannot make the folder '%s': %s\n", file.parent_path().string().c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

StageSession::~StageSession() {
    // The sink holds `this` and a bare pointer to the writer, so it has to go before the members
    // do, also when end() was not called.
    if (auto* renderer = engine::AudioRenderer::current()) renderer->setSink({});
}

bool StageSession::begin(engine::Engine& /*engine*/) {
    if (!options_.wav.empty()) {
        if (!makeParent(options_.wav)) return false;
        wav_ = std::make_unique<engine::WavWriter>();
        auto& renderer = engine::AudioRenderer::get();
        const auto opened = wav_->open(options_.wav, engine::AudioRenderer::kChannels, renderer.sampleRate());
        if (!opened) {
            std::fprintf(stderr, "loopstage: %s\n", opened.error().c_str());  // the writer's reasons name the file
            return false;
        }
        engine::WavWriter* writer = wav_.get();
        renderer.setSink([this, writer](const float* samples, size_t frames) {
            writer->write(samples, frames);
            framesRecorded_ += static_cast<int64_t>(frames);
        });
    }
    if (options_.demo == "stage") {
        // The finger waits for the stage, which the first scene builds when its splash ends.
        finger = &engine::GameObject::create("DemoFinger").addComponent<DemoFinger>(script);
    }
    return true;
}

bool StageSession::end() {
    bool ok = true;
    if (finger) {
        played_ = finger->played();
        gestures_ = finger->scripted();
    }
    // Counted from the slots themselves, so the summary tells what is on the stage at the end, not
    // how many drags were tried.
    if (const StageScene::Stage* stage = sceneStage()) {
        placed_ = 0;
        for (const QuilbetItem* slot : StageScene::slots(*stage))
            if (slot && slot->soundQuilbet) ++placed_;
    }
    if (!options_.screenshot.empty()) {
        // A failed screenshot only clears `ok`, because the recording below still has to be
        // closed.
        if (!makeParent(options_.screenshot)) {
            ok = false;
        } else if (const auto written = engine::UIRasterizer::screenshot(options_.screenshot, engine::Color::black());
                   !written) {
            std::fprintf(stderr, "loopstage: cannot write '%s': %s\n", options_.screenshot.string().c_str(),
                         written.error().c_str());
            ok = false;
        }
    }
    if (wav_) {
        // Disconnected first: a block rendered after close() would go to a finished writer, and
        // after reset() to a destroyed one.
        if (auto* renderer = engine::AudioRenderer::current()) renderer->setSink({});
        if (const auto closed = wav_->close(); !closed) {
            std::fprintf(stderr, "loopstage: %s\n", closed.error().c_str());
            ok = false;
        }
        wav_.reset();
    }
    return ok;
}

std::string StageSession::summary() const {
    std::string out;
    // Every part begins with a space so that it can be appended to a line. The parts follow the
    // options and not wav_, which end() has already reset.
    if (options_.demo == "stage") {
        out += " demo=stage gestures=" + std::to_string(played_) + "/" + std::to_string(gestures_) +
               " placed=" + std::to_string(placed_);
    }
    if (!options_.wav.empty())
        out += " wav=" + options_.wav.string() + " (" + std::to_string(framesRecorded_) + " frames)";
    if (!options_.screenshot.empty()) out += " screenshot=" + options_.screenshot.string();
    return out;
}

}  // namespace app
