// stb_image's implementation, compiled here and nowhere else, with the formats the engine reads
// (ImageCodec): the library's other decoders (GIF, PSD, HDR, ...) are left out, so that outside bytes
// reach less code. Its own dimension limit is ImageCodec::kMaxSide. Its failure reason is kept per
// thread, but one reason (an unknown PNG chunk) is written into a shared buffer: ImageCodec lets one
// decode run at a time.
//
// On damaged input this release (2.27) shifts its JPEG bit buffer by 32 or more, lets sums of JPEG
// coefficients overflow, and copies zero bytes to a null buffer for an empty PNG data chunk (fixed
// upstream in 2.28); the values so made only reach the pixels of an image that is damaged anyway. The
// sanitizer and fuzz builds therefore compile this one file without those three undefined-behaviour
// checks (CMakeLists.txt); every other check, and AddressSanitizer, stay on. The one memory fault of
// this release reachable from outside bytes, a JPEG Huffman table of more than 256 codes, is refused
// by ImageCodec before the decoder runs.
#include "platform/engine/ImageCodec.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>

static_assert(engine::ImageCodec::kMaxSide == STBI_MAX_DIMENSIONS);
