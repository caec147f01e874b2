/*
 * Writes lines to a record file and stamps records with the engine's clock; open clears the
 * failure flag that makes append silent after a write goes wrong.
 */
#include "platform/sdks/common/RecordFile.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace vendor {

void RecordFile::open(std::filesystem::path file) {
    file_ = std::move(file);
    // Clearing the flag gives even the same path another try.
    failed_ = false;
}

void RecordFile::append(const std::string& line) {
    if (file_.empty() || failed_) return;
    const engine::Status written = engine::Files::appendLine(file_, line);
    if (!written) {
        failed_ = true;  // one line about it, not one per record
        engine::Log::warning(service_ + ": cannot write " + file_.string() + ": " + written.error());
    }
}

int64_t recordTime() {
    engine::Engine* eng = engine::Engine::current();
    return eng ? eng->clock().utcMillis() : 0;
}

}  // namespace vendor
