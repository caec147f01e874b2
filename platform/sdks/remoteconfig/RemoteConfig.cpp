/*
 * Moves configuration texts through three sets: served_ is what the server would answer, fetched_
 * the last successful fetch, active_ what getValue and keys read. finishFetch copies the first
 * into the second and activateAsync the second into the third, both inside posted main-thread
 * completions, so a new value is readable only once both have run. One mutex guards this state,
 * and tasks are completed or cancelled after it is released.
 */
#include "platform/sdks/remoteconfig/RemoteConfig.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/sdks/common/JsonText.h"

namespace vendor::remoteconfig {

namespace {

// Without a running engine the time is 0, so a fetch finished then is stamped like one that never
// happened.
int64_t nowMillis() {
    engine::Engine* eng = engine::Engine::current();
    return eng ? eng->clock().utcMillis() : 0;
}

std::optional<double> parseDouble(std::string_view text) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing characters such as "12px", and isfinite is needed because
    // from_chars also accepts "inf" and "nan".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string notANumber(const std::string& text) { return "remote value '" + text + "' is not a number"; }

// Number parsing must consume the whole text, so a file's final newline would turn "5" into a
// non-number. Leading space is kept.
std::string trimTrailingSpace(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

}  // namespace

const char* toString(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success: return "Success";
        case LastFetchStatus::Failure: return "Failure";
        case LastFetchStatus::Pending: return "Pending";
    }
    return "Pending";
}

int64_t ConfigValue::longValue() const {
    if (text_.empty()) return 0;
    int64_t value = 0;
    const char* first = text_.data();
    const char* last = first + text_.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    // Plain integers are settled here without passing through a double, which would round values
    // above 2^53 such as 9007199254740993.
    if (ec == std::errc() && end == last) return value;
    // A number written with a fraction or an exponent counts when it is whole and fits.
    const auto number = parseDouble(text_);
    // The bounds are -2^63 inclusive and 2^63 exclusive, because a cast outside them is undefined.
    // "1e3" gives 1000, while "2.5" fails the floor test and throws.
    if (number && std::floor(*number) == *number && *number >= -9.2233720368547758e18 && *number < 9.2233720368547758e18)
        return static_cast<int64_t>(*number);
    throw ValueError(notANumber(text_));
}

double ConfigValue::doubleValue() const {
    if (text_.empty()) return 0.0;
    const auto number = parseDouble(text_);
    if (!number) throw ValueError(notANumber(text_));
    return *number;
}

void RemoteConfig::serve(Values values) {
    std::lock_guard<std::mutex> lock(mutex_);
    served_ = std::move(values);
}

void RemoteConfig::serveFailure() {
    std::lock_guard<std::mutex> lock(mutex_);
    served_.reset();
}

// Collects into a local map and calls serve only at the end, so an early error return leaves
// served_ untouched. A path that cannot be examined counts as no directory and takes the file
// branch.
engine::Status RemoteConfig::serveFromPath(const std::filesystem::path& path) {
    std::error_code ec;
    Values values;
    if (std::filesystem::is_directory(path, ec)) {
        auto names = engine::Files::list(path);
        if (!names) return names.propagate();
        for (const auto& name : *names) {
            const std::filesystem::path file = path / name;
            if (file.extension() != ".json" || !std::filesystem::is_regular_file(file, ec)) continue;
            auto text = engine::Files::readText(file);
            if (!text) return text.propagate();
            // The file name without its extension is the key: "speed.json" holding "5" and a
            // newline gives speed = "5".
            values[file.stem().string()] = trimTrailingSpace(std::move(text).value());
        }
    } else {
        auto text = engine::Files::readText(path);
        if (!text) return text.propagate();
        auto members = json::readObject(*text);
        if (!members) return members.propagate(path.string());
        for (auto& m : members.value()) values[m.key] = m.kind == json::Kind::Null ? std::string() : std::move(m.text);
    }
    serve(std::move(values));
    return engine::Status::success();
}

void RemoteConfig::holdFetches() {
    std::lock_guard<std::mutex> lock(mutex_);
    hold_ = true;
}

void RemoteConfig::releaseFetches() {
    std::vector<PendingFetch> held;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hold_ = false;
        // Taking the list out under the lock leaves held_ empty and lets the posting below run
        // unlocked.
        held.swap(held_);
    }
    // A weak pointer keeps a waiting completion from extending the service's life; if the service
    // is gone, the task is cancelled rather than left pending.
    std::weak_ptr<RemoteConfig> self = weak_from_this();
    for (auto& fetch : held)
        MainThreadCompletions::post([self, fetch] {
            if (auto service = self.lock()) service->finishFetch(fetch);
            else fetch.task.cancel();
        });
}

// hold_ is not cleared, so later fetches are still held until releaseFetches.
void RemoteConfig::cancelPendingFetches() {
    std::vector<PendingFetch> held;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held.swap(held_);
    }
    for (auto& fetch : held) fetch.task.cancel();
}

Task<Done> RemoteConfig::fetchAsync(int64_t cacheExpirationSeconds) {
    PendingFetch fetch{Task<Done>{}, cacheExpirationSeconds};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded for each call, including fetches that are held or later answered from the
        // cache.
        requests_.push_back(cacheExpirationSeconds);
        if (hold_) {
            held_.push_back(fetch);
            return fetch.task;
        }
    }
    std::weak_ptr<RemoteConfig> self = weak_from_this();
    MainThreadCompletions::post([self, fetch] {
        if (auto service = self.lock()) service->finishFetch(fetch);
        else fetch.task.cancel();
    });
    return fetch.task;
}

// Decides the outcome when the completion runs, not when the fetch was asked for, so a serve or
// serveFailure made in between counts.
void RemoteConfig::finishFetch(const PendingFetch& fetch) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const int64_t now = nowMillis();
        // With an expiry of 3600 and a success at 1000000 ms, a fetch at 4599999 is cached
        // (3599999 < 3600000) and one at 4600000 asks again. A failure ends caching, since the
        // last status must be Success.
        const bool cached = fetch.cacheExpirationSeconds > 0 && info_.lastFetchStatus == LastFetchStatus::Success &&
                            now - info_.fetchTimeMillis < fetch.cacheExpirationSeconds * 1000;
        if (!cached) {
            if (served_) {
                fetched_ = *served_;
                // Set even when the new values equal the old ones; the next activation then
                // compares them and reports false.
                fetchedActivated_ = false;
                info_.lastFetchStatus = LastFetchStatus::Success;
                info_.fetchTimeMillis = now;
            } else {
                // The earlier fetched_ values and fetch time survive a failure, so values not yet
                // activated can still be activated.
                info_.lastFetchStatus = LastFetchStatus::Failure;
            }
        }
    }
    // The task completes on failure too; callers must read info() to learn the outcome.
    fetch.task.complete(Done{});
}

Task<bool> RemoteConfig::activateAsync() {
    Task<bool> task;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counts calls, not changes: an activation that finds nothing new is included.
        activations_ += 1;
    }
    std::weak_ptr<RemoteConfig> self = weak_from_this();
    MainThreadCompletions::post([self, task] {
        auto service = self.lock();
        if (!service) {
            task.cancel();
            return;
        }
        bool changed = false;
        {
            std::lock_guard<std::mutex> lock(service->mutex_);
            if (service->fetched_ && !service->fetchedActivated_) {
                // Must be compared before the assignment below, after which the two sets are
                // equal.
                changed = service->active_ != *service->fetched_;
                service->active_ = *service->fetched_;
                service->fetchedActivated_ = true;
            }
        }
        task.complete(changed);
    });
    return task;
}

FetchInfo RemoteConfig::info() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return info_;
}

ConfigValue RemoteConfig::getValue(std::string_view key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = active_.find(key);
    // A missing key yields an empty text marked StaticValue, whereas a key held with an empty text
    // is marked RemoteValue.
    if (it == active_.end()) return ConfigValue();
    return ConfigValue(it->second, ValueSource::RemoteValue);
}

std::vector<std::string> RemoteConfig::keys() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    // The map is ordered, so the keys come out sorted.
    for (const auto& [key, value] : active_) out.push_back(key);
    return out;
}

std::vector<int64_t> RemoteConfig::fetchRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

int RemoteConfig::activations() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return activations_;
}

}  // namespace vendor::remoteconfig
