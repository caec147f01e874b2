// The remote-configuration object reader (vendor::json::readObject) and the service's serve-from-file
// path on any text. Each member must read back from its own text: a string member quoted again, any
// other member's JSON text as it was kept. A file holding the text is served exactly when the reader
// takes it, and once fetched and activated the service answers each member's text under its key.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzWorld.h"
#include "platform/engine/JsonWriter.h"
#include "platform/sdks/common/JsonText.h"
#include "platform/sdks/remoteconfig/RemoteConfig.h"

namespace {

using fuzzing_support::check;
namespace json = vendor::json;
using vendor::remoteconfig::RemoteConfig;

// A file in a folder of this process's own, removed at exit; in memory (/dev/shm) where there is one,
// since rewriting a file on a disk file system makes it flush at every input. The path is never freed,
// so the exit handler may still read it.
const std::filesystem::path& scratchFile() {
    static const std::filesystem::path* const file = [] {
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        const auto folder = base / ("loopstage-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchFile().parent_path(), ec);
        });
        return new std::filesystem::path(folder / "values.json");
    }();
    return *file;
}

// A member's value read back on its own, wrapped in an object of one member.
void memberReadsBack(const json::Member& member, std::size_t size) {
    const std::string value = member.kind == json::Kind::String ? engine::JsonWriter::quote(member.text) : member.text;
    const auto again = json::readObject("{\"k\":" + value + "}");
    check(again.ok() && again->size() == 1, "a member's own text reads back", size);
    check((*again)[0].kind == member.kind, "a member reads back as the same kind", size);
    // The writer replaces invalid UTF-8 (which the reader lets through) by U+FFFD, so a string reads back
    // as the text the writer wrote for it.
    if (member.kind == json::Kind::String)
        check(engine::JsonWriter::quote((*again)[0].text) == value, "a string member reads back as written", size);
    else
        check((*again)[0].text == member.text, "a member reads back as the same text", size);
    if (member.kind == json::Kind::Object) check(json::readObject(member.text).ok(), "an object member reads alone", size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing_support::FuzzWorld& world = fuzzing_support::FuzzWorld::get();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto members = json::readObject(text);
    std::map<std::string, std::string, std::less<>> expected;
    if (members) {
        for (const json::Member& member : *members) {
            check(expected.find(member.key) == expected.end(), "a key appears once", size);
            expected[member.key] = member.kind == json::Kind::Null ? std::string() : member.text;
            memberReadsBack(member, size);
        }
    } else {
        check(members.error().find(" at offset ") != std::string::npos, "a refusal names its offset", size);
    }

    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    auto service = std::make_shared<RemoteConfig>();
    const auto status = service->serveFromPath(scratchFile());
    check(status.ok() == members.ok(), "the file is served exactly when its object reads", size);
    if (!status.ok()) return 0;

    bool fetched = false;
    service->fetchAsync(0).continueWithOnMainThread([&](const vendor::Task<vendor::Done>& t) { fetched = t.isCompleted(); });
    world.step();
    world.step();
    check(fetched, "a fetch of served values completes", size);
    service->activateAsync();
    world.step();
    world.step();
    check(service->keys().size() == expected.size(), "the service holds every member", size);
    for (const auto& [key, value] : expected)
        check(service->getValue(key).stringValue() == value, "the service answers a member's text", size);
    return 0;
}
