#pragma once
// What the host records of a run, and the stage demo.
//
//   --wav FILE         the rendered mix of the whole run, 16-bit stereo at 48 kHz
//   --screenshot FILE  a PNG of the screen (the UI rasteriser) at the end of the run
//   --demo stage       after the splash a scripted finger taps the phase's button on the home screen,
//                      then places sounds on the stage by dragging their skill items (pointer input
//                      through the event system), then mutes, solos and swaps some
//   --phase N          the phase the demo opens (1 normal, 2 horror; default 1)
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/audio/WavFile.h"

namespace engine {
class Engine;
}

namespace app {

struct StageRunOptions {
    std::string demo;  // empty, or "stage"
    std::filesystem::path wav;
    std::filesystem::path screenshot;
    int phase = 1;
};

class StageSession {
public:
    explicit StageSession(StageRunOptions options) : options_(std::move(options)) {}
    ~StageSession();

    // Once the first scene is loaded: starts the WAV recording and the demo's finger. False (with a
    // message on stderr) when the WAV file cannot be opened or the demo has no stage to play on.
    bool begin(engine::Engine& engine);
    // After the run: the WAV file completed, the screenshot written. False (with a message) on failure.
    bool end();
    // "wav=... screenshot=... placed=N" for the host's summary line; empty when nothing was asked.
    std::string summary() const;

private:
    StageRunOptions options_;
    std::unique_ptr<engine::WavWriter> wav_;
    int64_t framesRecorded_ = 0;
    int placed_ = 0;
    int gestures_ = 0;
    int played_ = 0;
};

}  // namespace app
