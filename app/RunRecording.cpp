/*
 * Starts the outputs and the demo that the options ask for, then gathers their results when the
 * run is over. begin hooks a WAV writer into the audio renderer's sink and creates the screenshot
 * recorder and the finger as engine objects. end copies their counts, takes the final picture and
 * closes the WAV file, and summary formats the stored counts, so the demo and screenshot figures
 * are still zero if it is called before end.
 */
#include "app/RunRecording.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "app/DemoFinger.h"
#include "app/Demos.h"
#include "app/ScreenShots.h"
#include "app/content/GameContent.h"
#include "game/QuilbetItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/audio/AudioRenderer.h"
#include "platform/engine/ui/UIRasterizer.h"

namespace app {

namespace {

bool makeFolder(const std::filesystem::path& folder) {
    // A bare file name such as "out.wav" has an empty parent path, so there is nothing to create.
    if (folder.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "loopstage: cannot make the folder '%s': %s\n", folder.string().c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

// The sink holds this object and its writer, so it must be detached before the members are
// destroyed, including when end never ran.
RunRecording::~RunRecording() {
    if (auto* renderer = engine::AudioRenderer::current()) renderer->setSink({});
}

bool RunRecording::begin(engine::Engine& /*engine*/) {
    if (!options_.wav.empty()) {
        if (!makeFolder(options_.wav.parent_path())) return false;
        wav_ = std::make_unique<engine::WavWriter>();
        auto& renderer = engine::AudioRenderer::get();
        const auto opened = wav_->open(options_.wav, engine::AudioRenderer::kChannels, renderer.sampleRate());
        if (!opened) {
            std::fprintf(stderr, "loopstage: %s\n", opened.error().c_str());  // the writer's reasons name the file
            return false;
        }
        engine::WavWriter* writer = wav_.get();
        // The raw writer pointer stays valid because wav_ is released only after the sink has been
        // cleared. Frames are counted rather than single samples, so a stereo block of 480 frames
        // adds 480, not 960.
        renderer.setSink([this, writer](const float* samples, size_t frames) {
            writer->write(samples, frames);
            framesRecorded_ += static_cast<int64_t>(frames);
        });
    }
    if (!options_.screenshots.empty()) {
        if (!makeFolder(options_.screenshots)) return false;
        auto& object = engine::GameObject::create("ScreenShots");
        engine::dontDestroyOnLoad(object);
        shots_ = &object.addComponent<ScreenShots>(options_.screenshots, gameViews());
    }
    // The finger waits for the game's screens, which come up when the splash ends.
    if (options_.demo == "session") {
        finger_ = &engine::GameObject::create("DemoFinger").addComponent<DemoFinger>(sessionScript);
    } else if (options_.demo == "stage") {
        // The phase is copied into the callback so that it does not depend on this object's
        // lifetime.
        const int phase = options_.phase;
        finger_ = &engine::GameObject::create("DemoFinger").addComponent<DemoFinger>([phase] { return stageScript(phase); });
    }
    return true;
}

bool RunRecording::end() {
    // A failed step only clears this flag; the later steps still run, so a bad screenshot path
    // does not leave the WAV file unfinished.
    bool ok = true;
    // The handles are weak: if the finger or the recorder is absent, its counts keep their earlier
    // values.
    if (finger_) {
        played_ = finger_->played();
        gestures_ = finger_->scripted();
    }
    if (shots_) {
        shotsWritten_ = shots_->written();
        shotsFailed_ = shots_->failed();
        if (shotsFailed_ > 0) {
            std::fprintf(stderr, "loopstage: %d screenshot(s) could not be written to '%s'\n", shotsFailed_,
                         options_.screenshots.string().c_str());
            ok = false;
        }
    }
    if (const StageScene::Stage* stage = sceneStage()) {
        placed_ = 0;
        for (const QuilbetItem* slot : StageScene::slots(*stage))
            if (slot && slot->soundQuilbet) ++placed_;
    }
    if (!options_.screenshot.empty()) {
        if (!makeFolder(options_.screenshot.parent_path())) {
            ok = false;
        } else if (const auto written = engine::UIRasterizer::screenshot(options_.screenshot, engine::Color::black());
                   !written) {
            std::fprintf(stderr, "loopstage: cannot write '%s': %s\n", options_.screenshot.string().c_str(),
                         written.error().c_str());
            ok = false;
        }
    }
    if (wav_) {
        // The sink goes first, so that no audio block reaches the writer once it is closed.
        if (auto* renderer = engine::AudioRenderer::current()) renderer->setSink({});
        if (const auto closed = wav_->close(); !closed) {
            std::fprintf(stderr, "loopstage: %s\n", closed.error().c_str());
            ok = false;
        }
        wav_.reset();
    }
    return ok;
}

std::string RunRecording::summary() const {
    std::string out;
    if (!options_.demo.empty()) {
        // Gives, for example, " demo=stage gestures=12/14 placed=7": gestures played out of those
        // scripted, then the stage slots holding a sound when end ran.
        out += " demo=" + options_.demo + " gestures=" + std::to_string(played_) + "/" + std::to_string(gestures_) +
               " placed=" + std::to_string(placed_);
    }
    if (!options_.wav.empty())
        out += " wav=" + options_.wav.string() + " (" + std::to_string(framesRecorded_) + " frames)";
    if (!options_.screenshot.empty()) out += " screenshot=" + options_.screenshot.string();
    if (!options_.screenshots.empty())
        out += " screenshots=" + options_.screenshots.string() + " (" + std::to_string(shotsWritten_) + ")";
    return out;
}

}  // namespace app
