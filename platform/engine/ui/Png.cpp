/*
 * Turns RGBA textures into PNG bytes with stb_image_write and leaves file access and decoding to
 * Files and ImageCodec. A texture that encode refuses never reaches the disk, because write stops
 * at the failed result.
 */
#include "platform/engine/ui/Png.h"

#include <limits>
#include <string>

#include "platform/engine/Files.h"
#include "platform/engine/ImageCodec.h"

// The encoder's implementation is compiled here, and only here (the decoder's is in ImageCodec.cpp).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

namespace {
// The context is encode's output vector. Appending at its end keeps the bytes in order however
// many pieces stb hands over.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

Result<std::vector<uint8_t>> Png::encode(const Texture2D& texture) {
    if (texture.width <= 0 || texture.height <= 0)
        return Error{"empty texture (" + std::to_string(texture.width) + "x" + std::to_string(texture.height) + ")"};
    // The row stride given to stb is width * 4 as an int, which a larger width would overflow.
    if (texture.width > std::numeric_limits<int>::max() / 4)
        return Error{"texture too wide: " + std::to_string(texture.width)};
    const size_t expected = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4;
    // stb is not told the buffer's length, so a short one would be read past its end. A 2x3
    // texture must hold 24 bytes.
    if (texture.rgba.size() != expected)
        return Error{"texture of " + std::to_string(texture.width) + "x" + std::to_string(texture.height) + " holds " +
                     std::to_string(texture.rgba.size()) + " bytes instead of " + std::to_string(expected)};
    std::vector<uint8_t> out;
    // A starting guess of a quarter of the raw size; the vector still grows when the image
    // compresses less.
    out.reserve(expected / 4);
    if (!stbi_write_png_to_func(appendBytes, &out, texture.width, texture.height, 4, texture.rgba.data(), texture.width * 4))
        return Error{"PNG encoding failed"};
    return out;
}

Status Png::write(const Texture2D& texture, const std::filesystem::path& file) {
    auto bytes = encode(texture);
    if (!bytes) return bytes.propagate("PNG " + file.string());
    return Files::writeBytes(file, bytes.value());
}

Result<Texture2D> Png::read(const std::filesystem::path& file) { return ImageCodec::decodeFile(file); }

}  // namespace engine
