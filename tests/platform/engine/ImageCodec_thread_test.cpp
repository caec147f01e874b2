// Images decoded on several threads at once (a download's thread next to the main thread), among
// them inputs whose failure reason the decoder writes into a shared buffer. Run under ThreadSanitizer
// by the test command.
#include "platform/engine/ImageCodec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/ui/Png.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(ImageCodecThreads, DecodesOnSeveralThreadsAtOnceGiveEachItsOwnResult) {
    testing_support::LogCapture log;
    engine::Texture2D texture;
    texture.width = 6;
    texture.height = 5;
    for (int i = 0; i < 6 * 5 * 4; ++i) texture.rgba.push_back(static_cast<uint8_t>(i * 11));
    auto png = engine::Png::encode(texture);
    ASSERT_TRUE(png);
    // A header, then a chunk of an unknown critical type: refused with a reason naming the type.
    std::vector<uint8_t> unknownChunk(png.value().begin(), png.value().begin() + 33);
    for (uint8_t b : std::vector<uint8_t>{0, 0, 0, 0, 'Q', 'Z', 'X', 'W', 0, 0, 0, 0}) unknownChunk.push_back(b);

    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                if ((round + t) % 2 == 0) {
                    auto decoded = engine::ImageCodec::decode(png.value(), "good");
                    if (!decoded || decoded->rgba != texture.rgba) wrong.fetch_add(1);
                } else {
                    auto decoded = engine::ImageCodec::decode(unknownChunk, "odd");
                    if (decoded || decoded.error().find("QZXW") == std::string::npos) wrong.fetch_add(1);
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(log.containing("Image odd not decoded: QZXW").size(), 400u);
}

}  // namespace
