#pragma once
// What the host records of a run, and its demos.
//
//   --wav FILE          the rendered mix of the whole run, 16-bit stereo at 48 kHz
//   --screenshot FILE   a PNG of the screen (the UI rasteriser) at the end of the run
//   --screenshots DIR   one PNG per screen or popup shown, numbered in the order they came up
//   --demo session      a scripted finger plays the whole game (app/Demos.h)
//   --demo stage        a scripted finger opens a phase and plays its stage: places sounds, mutes, solos,
//                       swaps and removes
//   --phase N           the phase the stage demo opens (1 normal, 2 horror; default 1)
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/audio/WavFile.h"

namespace engine {
class Engine;
}

namespace app {

class DemoFinger;
class ScreenShots;

struct RunOptions {
    std::string demo;  // empty, "session" or "stage"
    std::filesystem::path wav;
    std::filesystem::path screenshot;
    std::filesystem::path screenshots;
    int phase = 1;
};

class RunRecording {
public:
    explicit RunRecording(RunOptions options) : options_(std::move(options)) {}
    ~RunRecording();

    // Once the first scene is loaded: starts the WAV recording, the screenshot recorder and the demo's
    // finger. False (with a message on stderr) when the WAV file or the screenshot folder cannot be made.
    bool begin(engine::Engine& engine);
    // After the run: the WAV file completed, the screenshot written. False (with a message) on failure,
    // also when a screenshot of a screen or popup could not be written.
    bool end();
    // " demo=... gestures=... wav=... screenshot=..." for the host's summary line; empty when nothing
    // was asked.
    std::string summary() const;

private:
    RunOptions options_;
    std::unique_ptr<engine::WavWriter> wav_;
    engine::Weak<DemoFinger> finger_;
    engine::Weak<ScreenShots> shots_;
    int64_t framesRecorded_ = 0;
    int placed_ = 0;
    int gestures_ = 0;
    int played_ = 0;
    int shotsWritten_ = 0;
    int shotsFailed_ = 0;
};

}  // namespace app
