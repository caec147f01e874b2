#pragma once
// The backend event log's offline queue: the events not yet acknowledged, oldest first, mirrored in the
// text file "log.dat" of the persistent data folder, one line per entry:
//     logId;s;tryCount;s;url;s;jsonData
// A field's "%", ";", line feed and carriage return are written "%25", "%3B", "%0A" and "%0D", so no value
// can split its line or forge another one; a field without those characters reads as written.
//
// A new entry is appended to the file; every other change rewrites the whole file through a temporary
// file and a rename (flushed to the disk), so a killed process leaves either the old or the new file, never
// half of one; an empty queue removes the file. A
// failed write keeps the queue in memory and marks the file stale: the next write is a whole rewrite,
// until one succeeds. The queue holds at most `cap()` entries; a new one past the cap drops the oldest
// with a log line. Without a file (no data folder) the queue lives in memory only. Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mygame::sdk {

// One queued event.
struct ObjectLog {
    int64_t logId = 0;     // device clock in Unix milliseconds when the event was made
    int32_t tryCount = 0;  // resend attempts so far; 0 when queued
    std::string url;       // the request address with its query, as built when the event was made
    std::string jsonData;  // the body, unchanged
    uint64_t serial = 0;   // identity in memory (not stored): entries are removed by it
};

class EventQueue {
public:
    static constexpr size_t kDefaultCap = 1000;
    // An entry read at start is dropped only after this many attempts and when older than kDropAgeMs.
    static constexpr int32_t kDropTries = 4;
    static constexpr int64_t kDropAgeMs = 259'200'000;  // 3 days

    // `file` empty: the queue lives in memory only.
    explicit EventQueue(std::filesystem::path file = {});

    // The line of an entry, without its line break.
    static std::string toLine(const ObjectLog& entry);
    // An entry from a line (without its line break): exactly 4 fields, a signed 64-bit logId and a signed
    // 32-bit tryCount in plain decimal, fields escaped as toLine writes them; none otherwise.
    static std::optional<ObjectLog> parseLine(std::string_view line);
    static std::string escapeField(std::string_view text);
    static std::optional<std::string> unescapeField(std::string_view text);
    // The line as the start-up log shows it: the value of "deviceid=" cut to its first four characters.
    static std::string loggedLine(std::string_view line);

    // Replaces the queue with the file's entries (start-up): writes "readlog: memog=" + each line (id cut)
    // to the debug log; a line that does not parse, or that `accept` refuses, is dropped with a log line;
    // an entry with at least kDropTries attempts older than kDropAgeMs at `nowMs` is dropped; past the cap
    // the oldest are dropped with a log line. The file is not written here; when it differs from the queue
    // read, the next write rewrites it whole. A file that cannot be read (too large, not a file) is
    // renamed "log.dat.unreadable-<nowMs>" with a log line and the queue starts empty.
    void load(int64_t nowMs, const std::function<bool(const ObjectLog&)>& accept = {});

    // Queues a new entry (tryCount 0) at the end and writes it; answers its serial. The entry stays queued
    // in memory when the file cannot be written.
    uint64_t append(int64_t logId, std::string url, std::string jsonData);
    // Removes the entry from memory and marks the file stale (it changes at the next rewrite); false when
    // it is not queued.
    bool remove(uint64_t serial);
    ObjectLog* find(uint64_t serial);
    ObjectLog* head() { return entries_.empty() ? nullptr : &entries_.front(); }
    const std::deque<ObjectLog>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Rewrites the whole file from the queue; false (logged "mysdk: ex=" + the reason) when it failed.
    bool rewrite();
    // True while the file is known not to match the queue (a write failed, or the file read had lines
    // that were dropped).
    bool stale() const { return stale_; }

    size_t cap() const { return cap_; }
    // At least 1; a smaller queue is cut at the next append.
    void setCap(size_t cap) { cap_ = cap < 1 ? 1 : cap; }

    const std::filesystem::path& file() const { return file_; }

private:
    std::string serialize() const;

    std::filesystem::path file_;
    std::deque<ObjectLog> entries_;
    size_t cap_ = kDefaultCap;
    uint64_t nextSerial_ = 1;
    bool stale_ = false;
};

}  // namespace mygame::sdk
