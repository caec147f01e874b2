#pragma once
// PNG files of RGBA textures (8 bits a channel, rows from the top).
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/engine/Result.h"
#include "platform/engine/Texture.h"

namespace engine {

class Png {
public:
    // Fails, with the reason, for a texture whose size and pixel buffer do not agree.
    static Result<std::vector<uint8_t>> encode(const Texture2D& texture);
    // Written through a temporary file and a rename (see Files::writeBytes); the folder must exist.
    static Status write(const Texture2D& texture, const std::filesystem::path& file);
    // Any PNG (or JPEG), converted to RGBA: ImageCodec::decodeFile, which logs a failure.
    static Result<Texture2D> read(const std::filesystem::path& file);
};

}  // namespace engine
