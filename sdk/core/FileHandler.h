#pragma once
// Whole-file operations beside the download utility, answering failures instead of throwing.
#include <cstdint>
#include <string>
#include <vector>

namespace mygame::sdk {

class FileHandler {
public:
    // Replaces the file with `data` through a temporary file and a rename; false (logged) on failure.
    static bool writeBytes(const std::string& path, const std::vector<uint8_t>& data);
    // The whole file; empty (logged) when it cannot be read.
    static std::vector<uint8_t> readBytes(const std::string& path);
    static bool isExist(const std::string& path);
    // Deletes the file; false (logged) on failure. Deleting what does not exist succeeds.
    static bool deleteFile(const std::string& path);
};

}  // namespace mygame::sdk
