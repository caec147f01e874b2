// The cost of a screenshot of a phone screen (1080 x 1920), beside the same number of pixel writes done
// by a plain loop in the same run:
//   - a scene of the game's shape: a full-screen textured background, a translucent panel, 8 tinted
//     sprite slots, a filled bar, 20 buttons with labels, and a line of text on a second canvas;
//   - a plain loop that writes as many pixels (the rasteriser's own count) with one fixed colour.
// Counters: ms per screenshot (the benchmark's time) and ns per pixel written.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIRasterizer.h"
#include "bench/BenchEngine.h"

namespace {

// Both benchmarks create an engine, set the screen size, build the same scene and step one frame
// before any timing starts. The first then rasterises that scene repeatedly into one texture. The
// second renders it once, untimed, to learn the painted pixel count, lets the engine go and
// replays that many four-byte writes over a flat buffer. Both divide by iterations times pixels,
// which makes their ns_per_pixel counters comparable.
engine::RectTransform& place(engine::RectTransform& parent, const std::string& name, float x, float y, float w, float h) {
    auto& rt = engine::RectTransform::create(name, &parent);
    // With both anchors and the pivot at (0, 0), the position is the offset of the rectangle's own
    // corner and the size delta is its full size: Panel covers x 40 to 1040 and y 300 to 1600.
    rt.setAnchors({0, 0}, {0, 0});
    rt.setPivot({0, 0});
    rt.setAnchoredPosition({x, y});
    rt.setSizeDelta({w, h});
    return rt;
}

void buildScene() {
    auto& canvas = engine::GameObject::create("Canvas").addComponent<engine::Canvas>();
    auto& scaler = canvas.gameObject().addComponent<engine::CanvasScaler>();
    scaler.setUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // Equal to the resolution both benchmarks set, so the scale is 1 and the layout numbers below
    // are pixels.
    scaler.setReferenceResolution({1080, 1920});
    engine::RectTransform& root = canvas.rectTransform();

    auto texture = std::make_shared<engine::Texture2D>();
    texture->width = 256;
    texture->height = 256;
    texture->rgba.resize(256 * 256 * 4);
    // The cast keeps the value modulo 256, so the pattern repeats every 64 pixels. Alpha bytes run
    // 21, 49, 77 and so on, never reaching 0 or 255, so no texel is fully transparent or fully
    // opaque.
    for (size_t i = 0; i < texture->rgba.size(); ++i) texture->rgba[i] = static_cast<uint8_t>(i * 7);
    auto sprite = engine::Sprite::fromTexture("bg", texture);

    auto& bg = engine::RectTransform::create("Background", &root);
    bg.stretchToParent();
    bg.gameObject().addComponent<engine::Image>().setSprite(sprite);

    auto& panel = place(root, "Panel", 40, 300, 1000, 1300);
    panel.gameObject().addComponent<engine::Image>().setColor({0, 0, 0, 0.4f});
    panel.gameObject().addComponent<engine::CanvasGroup>().setAlpha(0.9f);
    for (int i = 0; i < 8; ++i) {
        // Four columns by two rows, relative to the panel: slot 5 is column 1, row 1, at (260,
        // 1000). The last slot ends at (960, 1280), inside the 1000 x 1300 panel.
        auto& slot = place(panel, "Slot", 20.0f + 240.0f * static_cast<float>(i % 4), 700.0f + 300.0f * static_cast<float>(i / 4), 220, 280);
        auto& image = slot.gameObject().addComponent<engine::Image>();
        image.setSprite(sprite);
        image.setColor({0.8f, 0.9f, 1.0f, 1.0f});
    }
    auto& bar = place(root, "Bar", 40, 1700, 1000, 40).gameObject().addComponent<engine::Image>();
    bar.setType(engine::Image::Type::Filled);
    bar.setFillAmount(0.6f);
    for (int i = 0; i < 20; ++i) {
        // Five columns by four rows: button 7 lands at (400, 180). The top row ends at y 640,
        // below the slots, which start at 700.
        auto& b = place(panel, "Skill", 20.0f + 190.0f * static_cast<float>(i % 5), 20.0f + 160.0f * static_cast<float>(i / 5), 170, 140);
        b.gameObject().addComponent<engine::Image>().setColor({0.2f, 0.6f, 0.9f, 1});
        b.gameObject().addComponent<engine::Button>();
        auto& label = engine::RectTransform::create("Label", &b);
        label.stretchToParent();
        auto& text = label.gameObject().addComponent<engine::Text>();
        text.setText("Sound " + std::to_string(i));
        text.setFontSize(32);
        text.setAlignment(engine::TextAnchor::MiddleCenter);
    }
    auto& top = engine::GameObject::create("Top").addComponent<engine::Canvas>();
    top.setSortingOrder(10);
    auto& fps = place(top.rectTransform(), "Fps", 20, 1860, 400, 40).gameObject().addComponent<engine::Text>();
    fps.setText("FPS 60.0 (16.7 ms)");
    fps.setFontSize(32);
}

int64_t pixelsOfScene() {
    engine::RenderStats stats;
    engine::UIRasterizer::render(engine::Color::black(), &stats);
    return stats.pixelsPainted;
}

void BM_UIRaster_PhoneScreenshot(benchmark::State& state) {
    BenchEngine b;
    engine::Screen::setResolution(1080, 1920);
    buildScene();
    b.eng->step(1.0 / 60);
    // Kept outside the loop so that iterations can reuse its pixel storage.
    engine::Texture2D target;
    engine::RenderStats stats;
    for (auto _ : state) {
        engine::UIRasterizer::renderInto(target, engine::Color::black(), &stats);
        benchmark::DoNotOptimize(target.rgba.data());
    }
    // The rate divides the total by elapsed seconds and the inversion turns it into seconds per
    // pixel: 100 iterations of 4,000,000 pixels in 2 s give 5e-9, or 5 ns. This relies on
    // pixelsPainted describing one render, not a sum over iterations.
    state.counters["ns_per_pixel"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(stats.pixelsPainted),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UIRaster_PhoneScreenshot)->Unit(benchmark::kMillisecond);

void BM_PlainLoop_SamePixelWrites(benchmark::State& state) {
    int64_t pixels = 0;
    {
        // The inner scope destroys the engine before the timed loop; only the count outlives it.
        BenchEngine b;
        engine::Screen::setResolution(1080, 1920);
        buildScene();
        b.eng->step(1.0 / 60);
        pixels = pixelsOfScene();
    }
    std::vector<uint8_t> buffer(1080 * 1920 * 4);
    const size_t count = buffer.size() / 4;
    for (auto _ : state) {
        size_t at = 0;
        // The index wraps after the last of the 2,073,600 pixels, since the count may exceed one
        // screen: 3,000,000 writes fill the buffer once, then its first 926,400 pixels again.
        // Without the wrap the writes would run past the end.
        for (int64_t i = 0; i < pixels; ++i, at = at + 1 == count ? 0 : at + 1) {
            uint8_t* p = &buffer[at * 4];
            p[0] = 10;
            p[1] = 20;
            p[2] = 30;
            p[3] = 255;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["ns_per_pixel"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(pixels),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainLoop_SamePixelWrites)->Unit(benchmark::kMillisecond);

}  // namespace
