// The image decoder (ImageCodec::decode) on any bytes: a texture it answers has a size within the limit
// and a pixel buffer of that size, encodes to PNG and decodes back to the same pixels, and is refused
// from its header under a limit one pixel smaller; a refusal names the input. The limit here is 512 a
// side rather than the product's 16384, so that each input stays fast and small.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/support/FuzzWorld.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/ui/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::ImageCodec;
    using fuzzing_support::check;
    fuzzing_support::FuzzWorld::silenceLog();
    constexpr int kLimit = 512;

    auto decoded = ImageCodec::decode(std::span<const std::uint8_t>(data, size), "fuzz input", kLimit);
    if (!decoded) {
        check(decoded.error().rfind("image fuzz input: ", 0) == 0 && decoded.error().size() > 18,
              "a refusal names the input and gives a reason", size);
        return 0;
    }
    const engine::Texture2D& texture = decoded.value();
    check(texture.width >= 1 && texture.width <= kLimit && texture.height >= 1 && texture.height <= kLimit,
          "a decoded size lies within the limit", size);
    check(texture.rgba.size() == static_cast<std::size_t>(texture.width) * texture.height * 4,
          "the pixel buffer matches the size", size);

    auto png = engine::Png::encode(texture);
    check(png.ok(), "a decoded texture encodes as PNG", size);
    auto again = ImageCodec::decode(png.value(), "re-encoded", kLimit);
    check(again.ok() && again->width == texture.width && again->height == texture.height &&
              again->rgba == texture.rgba,
          "the PNG of a decoded texture decodes to the same pixels", size);

    const int largest = texture.width > texture.height ? texture.width : texture.height;
    if (largest > 1) {
        auto smaller = ImageCodec::decode(std::span<const std::uint8_t>(data, size), "fuzz input", largest - 1);
        check(!smaller.ok() && smaller.error().find("beyond the limit") != std::string::npos,
              "a limit below the image's size refuses it from its header", size);
    }
    return 0;
}
