#pragma once
// Decoding of PNG and JPEG images into textures (RGBA, 8 bits a channel, rows from the top), for
// pictures that come from the network or the file cache. Safe on any input and from any thread.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/engine/Files.h"
#include "platform/engine/Result.h"
#include "platform/engine/Texture.h"

namespace engine {

class ImageCodec {
public:
    // The largest width and height a decode accepts unless the caller asks for less: a texture of
    // 16384 x 16384 already takes 1 GiB.
    static constexpr int kMaxSide = 16384;

    // Decodes PNG or JPEG bytes (any channel layout, converted to RGBA). `what` names the input (a file,
    // an address) in the reason. Fails for empty input, another format, a damaged or cut image, and an
    // image wider or taller than `maxSide` (refused from its header, before any pixel is decoded). A
    // failure is also written to the log as a warning, "Image <what> not decoded: <reason>", where the
    // reason is the decoder's own ("bad IHDR len", "unknown image type", ...).
    static Result<Texture2D> decode(std::span<const uint8_t> bytes, std::string_view what, int maxSide = kMaxSide);
    static Result<Texture2D> decode(std::string_view bytes, std::string_view what, int maxSide = kMaxSide);
    // Reads the file with Files::readBytes (a regular file of at most `maxFileBytes`) and decodes it; a
    // file that cannot be read fails and is logged in the same way.
    static Result<Texture2D> decodeFile(const std::filesystem::path& file, int maxSide = kMaxSide,
                                        uint64_t maxFileBytes = Files::kMaxReadBytes);
};

}  // namespace engine
