#include "platform/engine/ImageCodec.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <string>

#include "platform/engine/Log.h"

// The decoder itself is compiled in StbImage.cpp.
#include <stb_image.h>

namespace engine {

namespace {

// Held while the decoder runs and its reason is copied: the decoder is not safe on two threads at once.
std::mutex decodeMutex;

std::string reason() {
    const char* text = stbi_failure_reason();
    // The unknown-chunk reason starts with the chunk's type, which may hold a 0 byte.
    if (!text || !*text) return "damaged or unsupported data";
    return text;
}

// The decoder of this stb_image release (2.27) trusts the code counts of a JPEG Huffman table: counts
// summing to more than 256 write past the end of its tables (fixed upstream in 2.28). Every "FF C4"
// pair of the input is read as the decoder would read a table segment there (every table segment it
// parses, before a frame, between scans or after them, starts at such a pair), and an input with one
// such table is refused before the decoder sees it. Only JPEG input is read so (the decoder takes as
// JPEG only what starts with a start-of-image marker, FF..FF D8); a stray pair inside other data of a
// JPEG can at worst refuse an image the decoder would have taken.
bool hasOversizedHuffmanTable(std::span<const uint8_t> bytes) {
    const size_t size = bytes.size();
    size_t first = 0;
    while (first < size && bytes[first] == 0xFF) ++first;
    if (first == 0 || first == size || bytes[first] != 0xD8) return false;
    auto at = [&](size_t i) -> int { return i < size ? bytes[i] : 0; };  // the decoder reads 0 past the end
    for (size_t marker = 0; marker + 1 < size; ++marker) {
        if (bytes[marker] != 0xFF || bytes[marker + 1] != 0xC4) continue;
        size_t pos = marker + 2;
        long left = ((at(pos) << 8) | at(pos + 1)) - 2;
        pos += 2;
        while (left > 0 && pos < size) {
            const int q = at(pos++);
            if ((q >> 4) > 1 || (q & 15) > 3) break;  // the decoder stops here: "bad DHT header"
            long count = 0;
            for (int i = 0; i < 16; ++i) count += at(pos++);
            if (count > 256) return true;
            pos += static_cast<size_t>(count);
            left -= 17 + count;
        }
    }
    return false;
}

Error refuse(std::string_view what, const std::string& why) {
    Log::warning("Image " + std::string(what) + " not decoded: " + why);
    return Error{"image " + std::string(what) + ": " + why};
}

// A PNG whose chunk claims more bytes than the input holds. The decoder grows its buffer for the image data
// to each chunk's claimed length before reading it, so a few bytes claiming 2 GiB would make it allocate
// 2 GiB; such an image cannot decode anyway. The walk stops at the image's end chunk.
bool hasChunkBeyondInput(std::span<const uint8_t> bytes) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return false;
    size_t pos = 8;
    while (pos + 8 <= bytes.size()) {
        const uint64_t length = (uint64_t{bytes[pos]} << 24) | (uint64_t{bytes[pos + 1]} << 16) |
                                (uint64_t{bytes[pos + 2]} << 8) | uint64_t{bytes[pos + 3]};
        const bool end = bytes[pos + 4] == 'I' && bytes[pos + 5] == 'E' && bytes[pos + 6] == 'N' && bytes[pos + 7] == 'D';
        if (pos + 12 + length > bytes.size()) return !end || length > 0;
        if (end) return false;
        pos += 12 + static_cast<size_t>(length);
    }
    return false;
}

}  // namespace

Result<Texture2D> ImageCodec::decode(std::span<const uint8_t> bytes, std::string_view what, int maxSide) {
    if (bytes.empty()) return refuse(what, "no bytes");
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return refuse(what, std::to_string(bytes.size()) + " bytes, too many to decode");
    if (maxSide <= 0 || maxSide > kMaxSide) maxSide = kMaxSide;
    const auto length = static_cast<int>(bytes.size());

    if (hasOversizedHuffmanTable(bytes)) return refuse(what, "bad DHT header (a Huffman table of more than 256 codes)");
    if (hasChunkBeyondInput(bytes)) return refuse(what, "a PNG chunk longer than the bytes left");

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
