#pragma once
// Whole-file access for the persistent data folder and the product's resources.
// Every operation answers a failure with a reason instead of throwing.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Result.h"

namespace engine {

class Files {
public:
    // The largest file a read takes whole unless the caller says otherwise: the inputs are settings and
    // configuration texts. Sound files, which are larger, pass kMaxSoundBytes.
    static constexpr uint64_t kMaxReadBytes = uint64_t{64} << 20;
    static constexpr uint64_t kMaxSoundBytes = uint64_t{1} << 30;

    // Reads a regular file of at most `maxBytes`; a folder, a device, a pipe or a larger file is refused
    // with a reason that names the file.
    static Result<std::string> readText(const std::filesystem::path& file, uint64_t maxBytes = kMaxReadBytes);
    static Result<std::vector<uint8_t>> readBytes(const std::filesystem::path& file, uint64_t maxBytes = kMaxReadBytes);
    // Writes through a temporary file in the same folder and a rename, so a reader never sees half a file
    // and a failed write leaves the old contents. The folder must exist.
    static Status writeText(const std::filesystem::path& file, std::string_view text);
    static Status writeBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

    // A file being written that takes the place of `file` when done, for writers that write as they go:
    // an open descriptor on a fresh temporary file next to `file`, made with an exclusive create (never an
    // existing file, never through a symlink) under a name of its own, ".<name>.tmp-<pid>-<n>".
    struct Temporary {
        int fd = -1;
        std::filesystem::path path;
    };
    static Result<Temporary> createTemporary(const std::filesystem::path& file);
    // Appends `line` and a newline, creating the file when missing.
    static Status appendLine(const std::filesystem::path& file, std::string_view line);
    static bool exists(const std::filesystem::path& path);
    // Deletes a file or an empty folder; deleting what does not exist succeeds.
    static Status remove(const std::filesystem::path& path);
    // Makes the folder and its missing parents.
    static Status makeDirs(const std::filesystem::path& folder);
    // The names of the entries of a folder, sorted.
    static Result<std::vector<std::string>> list(const std::filesystem::path& folder);
};

}  // namespace engine
