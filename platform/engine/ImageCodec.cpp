#include "platform/engine/ImageCodec.h"

#include <limits>
#include <mutex>
#include <string>

#include "platform/engine/Log.h"

// The decoder's implementation is compiled here, and only here, with the formats the engine reads:
// the other decoders of the library (GIF, PSD, HDR, ...) are left out, so outside bytes reach less code.
// Its own dimension limit matches kMaxSide. Its failure reason is kept per thread, but one reason (an
// unknown PNG chunk) is written into a shared buffer, so decodes take turns (see decodeMutex).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>

namespace engine {

static_assert(ImageCodec::kMaxSide == STBI_MAX_DIMENSIONS);

namespace {

// Held while the decoder runs and its reason is copied: the decoder is not safe on two threads at once.
std::mutex decodeMutex;

std::string reason() {
    const char* text = stbi_failure_reason();
    // The unknown-chunk reason starts with the chunk's type, which may hold a 0 byte.
    if (!text || !*text) return "damaged or unsupported data";
    return text;
}

Error refuse(std::string_view what, const std::string& why) {
    Log::warning("Image " + std::string(what) + " not decoded: " + why);
    return Error{"image " + std::string(what) + ": " + why};
}

}  // namespace

Result<Texture2D> ImageCodec::decode(std::span<const uint8_t> bytes, std::string_view what, int maxSide) {
    if (bytes.empty()) return refuse(what, "no bytes");
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return refuse(what, std::to_string(bytes.size()) + " bytes, too many to decode");
    if (maxSide <= 0 || maxSide > kMaxSide) maxSide = kMaxSide;
    const auto length = static_cast<int>(bytes.size());

    std::unique_lock lock(decodeMutex);
    // The header first: an image too large is refused before the decoder allocates for it.
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        const std::string why = reason();
        lock.unlock();
        return refuse(what, why);
    }
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        lock.unlock();
        return refuse(what, "size " + std::to_string(width) + "x" + std::to_string(height) + " beyond the limit of " +
                                std::to_string(maxSide) + "x" + std::to_string(maxSide));
    }
    int w = 0, h = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (!pixels) {
        const std::string why = reason();
        lock.unlock();
        return refuse(what, why);
    }
    lock.unlock();
    if (w != width || h != height) {
        stbi_image_free(pixels);
        return refuse(what, "size changed while decoding");
    }
    Texture2D texture;
    texture.width = w;
    texture.height = h;
    texture.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return texture;
}

Result<Texture2D> ImageCodec::decode(std::string_view bytes, std::string_view what, int maxSide) {
    return decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), what, maxSide);
}

Result<Texture2D> ImageCodec::decodeFile(const std::filesystem::path& file, int maxSide, uint64_t maxFileBytes) {
    auto bytes = Files::readBytes(file, maxFileBytes);
    if (!bytes) {
        Log::warning("Image not decoded: " + bytes.error());
        return bytes.propagate();
    }
    return decode(std::span<const uint8_t>(bytes.value()), file.string(), maxSide);
}

}  // namespace engine
