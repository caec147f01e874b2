// A cache hit of the image loader against decoding the same file with stb_image alone, on a 128 x 128
// PNG written by the bench into a fresh data folder (the cache file of an icon address).
//   - loader: ImageLoader::loadImageTexture of the cached address, frames stepped until its callback ran
//     (the queue, the one-frame hand-over, the cache name, the file read and the decode);
//   - name_read_decode: the cache name from the address, the existence check and ImageCodec::decodeFile,
//     the loader's own work without the frame;
//   - stb_image: stbi_load of the same file to RGBA (the peer), then freed.
// Each reports decoded images per second (items_per_second).
#include <benchmark/benchmark.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchSummary.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Png.h"
#include "sdk/core/DownLoadUtil.h"
#include "sdk/core/ImageLoader.h"

namespace {

namespace fs = std::filesystem;
using mygame::sdk::DownLoadUtil;
using mygame::sdk::ImageLoader;

constexpr int kSide = 128;
const std::string kUrl = "https://cdn.example.com/promo/icons/game_icon_128.png";

// A running engine on a data folder of its own, with a loader and the cached picture.
struct CacheWorld {
    engine::ManualClock clock;
    fs::path root;
    std::unique_ptr<engine::Engine> eng;
    fs::path file;

    CacheWorld() {
        char pattern[] = "/tmp/loopstage-web-cache-XXXXXX";
        if (!::mkdtemp(pattern)) std::abort();
        root = pattern;
        engine::Engine::Options options;
        options.clock = &clock;
        options.persistentDataPath = root;
        eng = std::make_unique<engine::Engine>(options);
        // The loader's debug lines would measure the log sink.
        engine::Log::setMinimumLevel(engine::LogLevel::Warning);
        engine::GameObject::create("ImageLoader").addComponent<ImageLoader>();
        // A gradient with some noise, so the PNG's filters and deflate have real work.
        engine::Texture2D texture{kSide, kSide, std::vector<uint8_t>(size_t(kSide * kSide * 4))};
        uint32_t seed = 12345;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                seed = seed * 1664525u + 1013904223u;
                uint8_t* p = &texture.rgba[size_t((y * kSide + x) * 4)];
                p[0] = uint8_t(x * 2);
                p[1] = uint8_t(y * 2);
                p[2] = uint8_t(seed >> 24);
                p[3] = 255;
            }
        if (!DownLoadUtil::checkDirecCache()) std::abort();
        file = fs::path(DownLoadUtil::pathCache()) / ImageLoader::url2nameData(kUrl, 1);
        if (!engine::Png::write(texture, file)) std::abort();
    }
    ~CacheWorld() {
        eng.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void step() {
        clock.advanceSeconds(1.0 / 60.0);
        eng->step(1.0 / 60.0);
    }
};

CacheWorld& world() {
    static CacheWorld w;
    return w;
}

void BM_CacheHit_loader(benchmark::State& state) {
    CacheWorld& w = world();
    for (auto _ : state) {
        int width = 0;
        ImageLoader::loadImageTexture(kUrl, kSide, kSide,
                                      [&](std::shared_ptr<const engine::Texture2D> t) { width = t ? t->width : -1; });
        for (int frames = 0; width == 0 && frames < 10; ++frames) w.step();
        if (width != kSide) {
            state.SkipWithError("the cached image did not come back");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CacheHit_loader);

void BM_CacheHit_name_read_decode(benchmark::State& state) {
    world();
    for (auto _ : state) {
        const fs::path file = fs::path(DownLoadUtil::pathCache()) / ImageLoader::url2nameData(kUrl, 1);
        if (!engine::Files::exists(file)) {
            state.SkipWithError("no cache file");
            break;
        }
        auto texture = engine::ImageCodec::decodeFile(file);
        benchmark::DoNotOptimize(texture);
        if (!texture) {
            state.SkipWithError("not decoded");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CacheHit_name_read_decode);

void BM_CacheHit_stb_image(benchmark::State& state) {
    const std::string path = world().file.string();
    for (auto _ : state) {
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
        benchmark::DoNotOptimize(pixels);
        if (!pixels) {
            state.SkipWithError("stb_image did not decode");
            break;
        }
        stbi_image_free(pixels);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CacheHit_stb_image);

class SummaryReporter : public BenchSummary {
protected:
    void summarize() override {
        const double stb = nanoseconds("BM_CacheHit_stb_image");
        if (stb <= 0) return;
        std::printf("\nImage cache hit, %d x %d PNG of %llu bytes (time per image; ratio = the time / stb_image's)\n",
                    kSide, kSide, static_cast<unsigned long long>(fs::file_size(world().file)));
        for (const char* name : {"BM_CacheHit_loader", "BM_CacheHit_name_read_decode", "BM_CacheHit_stb_image"}) {
            const double ns = nanoseconds(name);
            if (ns > 0) std::printf("    %-30s %10.1f us   ratio %.2f\n", name + 12, ns / 1e3, ns / stb);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
