/*
 * Stateless wrappers over engine::Files that turn its status or result into a plain bool or vector
 * and log the error text.
 */
#include "sdk/core/FileHandler.h"

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace mygame::sdk {

bool FileHandler::writeBytes(const std::string& path, const std::vector<uint8_t>& data) {
    engine::Log::debug("mysdk: writeBytes path=" + path);
    const engine::Status written = engine::Files::writeBytes(path, data);
    if (!written) engine::Log::error("mysdk: writeBytes err=" + written.error());
    return written.ok();
}

std::vector<uint8_t> FileHandler::readBytes(const std::string& path) {
    engine::Log::debug("mysdk: readBytes path=" + path);
    auto bytes = engine::Files::readBytes(path);
    if (!bytes) {
        engine::Log::error("mysdk: readBytes err=" + bytes.error());
        // An unreadable file and a file of no bytes give the same answer; a caller that must tell
        // a missing one apart can ask isExist.
        return {};
    }
    // Moved out of the result, so the file's bytes are not copied a second time.
    return std::move(bytes).value();
}

bool FileHandler::isExist(const std::string& path) { return engine::Files::exists(path); }

bool FileHandler::deleteFile(const std::string& path) {
    const engine::Status removed = engine::Files::remove(path);
    if (!removed) engine::Log::error("mysdk: delete err=" + removed.error());
    return removed.ok();
}

}  // namespace mygame::sdk
