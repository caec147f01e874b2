#pragma once
// Stand-in for the remote-configuration service: fetch, activate, and values by key.
//
// What the server holds is given to it: serve(values) makes the server reachable with those values
// (none at all is a valid answer), serveFailure() makes every fetch fail, and a service given nothing
// fails its fetches too. A fetch completes in a later frame; its outcome is then read as the last
// fetch status. Fetched values take effect only when activated. Values are texts; the number views
// convert the text and fail on a text that is not a number. Make it with std::make_shared: a completion
// that finds its service gone ends canceled.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Result.h"
#include "platform/sdks/common/Installed.h"
#include "platform/sdks/common/Task.h"

namespace vendor::remoteconfig {

enum class LastFetchStatus { Success, Failure, Pending };
// "Success", "Failure" or "Pending".
const char* toString(LastFetchStatus status);

enum class ValueSource { StaticValue, RemoteValue };

// Raised by a number view of a value whose text is not a number.
class ValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    // The text; empty for a key the active values do not hold.
    const std::string& stringValue() const { return text_; }
    // The text as a 64-bit integer (an integral decimal, or a number with no fraction); 0 for an empty
    // text. Raises ValueError for anything else.
    int64_t longValue() const;
    // The text as a number; 0 for an empty text. Raises ValueError for anything else.
    double doubleValue() const;
    ValueSource source() const { return source_; }

private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

struct FetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    int64_t fetchTimeMillis = 0;  // wall clock of the last successful fetch; 0 before one
};

using Values = std::map<std::string, std::string, std::less<>>;

class RemoteConfig : public std::enable_shared_from_this<RemoteConfig> {
public:
    using Installation = Installed<RemoteConfig>::Installation;
    [[nodiscard]] static Installation install(std::shared_ptr<RemoteConfig> service) {
        return Installed<RemoteConfig>::install(std::move(service));
    }
    // The service's default instance: the installed stand-in, or null when there is none.
    static std::shared_ptr<RemoteConfig> defaultInstance() { return Installed<RemoteConfig>::current(); }

    // ---- What the server holds (host, tests) ----
    void serve(Values values);
    void serveFailure();
    // Reads the values to serve: a file holding one JSON object (a string member is the value's text,
    // any other member its JSON text, null an empty value), or a folder in which every "<key>.json"
    // file holds the text of one value. On failure nothing changes.
    engine::Status serveFromPath(const std::filesystem::path& path);
    // While held, fetches stay pending; releasing completes them in the next frame with what is served
    // then, cancelling ends them canceled (their status stays what it was).
    void holdFetches();
    void releaseFetches();
    void cancelPendingFetches();

    // ---- What the system calls (main thread) ----
    // Fetches the server's values into the fetched set. With cacheExpirationSeconds above 0 and a
    // successful fetch younger than that, the cached values answer without asking the server.
    Task<Done> fetchAsync(int64_t cacheExpirationSeconds);
    // Makes the fetched values the active ones; true when that changed the active set.
    Task<bool> activateAsync();
    FetchInfo info() const;
    ConfigValue getValue(std::string_view key) const;
    std::vector<std::string> keys() const;

    // ---- Records ----
    std::vector<int64_t> fetchRequests() const;  // the cache expiries asked for, in order
    int activations() const;

private:
    struct PendingFetch {
        Task<Done> task;
        int64_t cacheExpirationSeconds = 0;
    };
    void finishFetch(const PendingFetch& fetch);

    mutable std::mutex mutex_;
    std::optional<Values> served_;  // empty: the server cannot be reached
    bool hold_ = false;
    std::vector<PendingFetch> held_;
    std::optional<Values> fetched_;
    bool fetchedActivated_ = true;
    Values active_;
    FetchInfo info_;
    std::vector<int64_t> requests_;
    int activations_ = 0;
};

}  // namespace vendor::remoteconfig
