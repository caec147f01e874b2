#pragma once
// A 2D image in memory: RGBA, 8 bits a channel, rows from the top.
#include <cstdint>
#include <vector>

namespace engine {

struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

}  // namespace engine
