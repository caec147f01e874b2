/*
 * Keeps a capped queue of events in memory and mirrors it to a text file. load() turns lines into
 * entries through parseLine, while append() and rewrite() turn entries into lines through toLine,
 * so both directions must agree on field order and escaping. stale_ links them: while it is set,
 * append() rewrites the whole file instead of adding a line. load() and append() hand out the
 * serials that remove() and find() look for. remove() leaves the file alone, so a rewrite() has to
 * follow for the disk to match.
 */
#include "sdk/services/EventQueue.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSeparator = ";s;";

// The whole text must be one number: "12x" stops before the end and is refused, as is a value
// outside T, such as 3000000000 for int32_t. Signed types accept a leading minus.
template <typename T>
std::optional<T> parseDecimal(std::string_view text) {
    T value{};
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') return std::nullopt;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) return std::nullopt;
    return value;
}

// Empty pieces are kept, so n separators give n + 1 pieces: "7;s;0;s;u;s;" gives "7", "0", "u" and
// "". The pieces are views into the line and must not outlive its text.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = line.find(kSeparator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(line.substr(start));
            return pieces;
        }
        pieces.push_back(line.substr(start, at - start));
        start = at + kSeparator.size();
    }
}

// The event path of a queued address ("login" of ".../login?..."), for log lines.
std::string_view eventOf(const ObjectLog& entry) {
    const std::string_view url = entry.url;
    // The query is cut off first, so a slash inside a parameter value cannot be taken for the last
    // one of the path.
    const size_t query = url.find('?');
    const std::string_view path = url.substr(0, query);
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void logDropped(const ObjectLog& entry, std::string_view why) {
    engine::Log::warning("mysdk: log.dat event " + std::string(eventOf(entry)) + " of " +
                         std::to_string(entry.logId) + " dropped: " + std::string(why));
}

}  // namespace

EventQueue::EventQueue(std::filesystem::path file) : file_(std::move(file)) {}

// The percent sign is escaped too, or a value that already holds "%3B" would come back as ";". The
// text "a;s;b" becomes "a%3Bs%3Bb", which splitFields no longer cuts.
std::string EventQueue::escapeField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '%': out += "%25"; break;
            case ';': out += "%3B"; break;
            case '\n': out += "%0A"; break;
            case '\r': out += "%0D"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

std::optional<std::string> EventQueue::unescapeField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ';' || c == '\n' || c == '\r') return std::nullopt;  // never written unescaped
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const std::string_view code = text.substr(i + 1, 2);
        if (code == "25") out.push_back('%');
        else if (code == "3B" || code == "3b") out.push_back(';');
        else if (code == "0A" || code == "0a") out.push_back('\n');
        else if (code == "0D" || code == "0d") out.push_back('\r');
        else return std::nullopt;
        // Skips the two code characters, and the loop's own step passes the percent sign. A
        // decoded "%" is not read again, so "%253B" gives "%3B".
        i += 2;
    }
    return out;
}

std::string EventQueue::toLine(const ObjectLog& entry) {
    std::string line = std::to_string(entry.logId);
    line += kSeparator;
    line += std::to_string(entry.tryCount);
    line += kSeparator;
    line += escapeField(entry.url);
    line += kSeparator;
    line += escapeField(entry.jsonData);
    return line;
}

std::optional<ObjectLog> EventQueue::parseLine(std::string_view line) {
    const std::vector<std::string_view> pieces = splitFields(line);
    if (pieces.size() != 4) return std::nullopt;
    const std::optional<int64_t> logId = parseDecimal<int64_t>(pieces[0]);
    const std::optional<int32_t> tryCount = parseDecimal<int32_t>(pieces[1]);
    std::optional<std::string> url = unescapeField(pieces[2]);
    std::optional<std::string> body = unescapeField(pieces[3]);
    if (!logId || !tryCount || !url || !body) return std::nullopt;
    ObjectLog entry;
    entry.logId = *logId;
    entry.tryCount = *tryCount;
    entry.url = std::move(*url);
    entry.jsonData = std::move(*body);
    return entry;
}

std::string EventQueue::loggedLine(std::string_view line) {
    constexpr std::string_view kKey = "deviceid=";
    constexpr size_t kKept = 4;
    std::string out;
    size_t start = 0;
    while (true) {
        const size_t at = line.find(kKey, start);
        if (at == std::string_view::npos) break;
        const size_t value = at + kKey.size();
        // In a queue line the value ends at "&" or at the ";" of the next separator.
        // "deviceid=abcdef&v=1" is logged as "deviceid=abcd&v=1"; a value shorter than four
        // characters stays whole.
        size_t end = line.find_first_of("&;", value);
        if (end == std::string_view::npos) end = line.size();
        out.append(line.substr(start, value - start));
        out.append(line.substr(value, std::min(kKept, end - value)));
        start = end;
    }
    out.append(line.substr(start));
    return out;
}

void EventQueue::load(int64_t nowMs, const std::function<bool(const ObjectLog&)>& accept) {
    entries_.clear();
    stale_ = false;
    if (file_.empty() || !engine::Files::exists(file_)) return;
    const engine::Result<std::string> text = engine::Files::readText(file_);
    if (!text) {
        engine::Log::error("mysdk: ex=" + text.error());
        // Kept aside rather than overwritten by the next write: what it holds is not ours to throw away.
        fs::path aside = file_;
        aside += ".unreadable-" + std::to_string(nowMs);
        std::error_code ec;
        fs::rename(file_, aside, ec);
        if (ec) stale_ = true;
        engine::Log::warning("mysdk: log.dat could not be read, " +
                             (ec ? "nor moved aside: " + ec.message() : "moved aside to " + aside.filename().string()));
        return;
    }
    std::string_view rest = *text;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        // A last line without its line break counts as a cut write and is dropped even if it would
        // parse, because its last field may be short.
        const bool complete = end != std::string_view::npos;
        const std::string_view line = rest.substr(0, complete ? end : rest.size());
        rest = complete ? rest.substr(end + 1) : std::string_view{};
        SdkUtil::logd("readlog: memog=" + loggedLine(line));
        std::optional<ObjectLog> entry = complete ? parseLine(line) : std::nullopt;
        if (!entry || (accept && !accept(*entry))) {
            engine::Log::warning(std::string("mysdk: log.dat line dropped: ") +
                                 (complete ? "it does not parse" : "it was cut") + ": " + loggedLine(line));
            continue;
        }
        // logId doubles as the creation time, so the difference is the age. With 4 tries, an entry
        // aged 259,200,000 ms stays and one aged 259,200,001 ms goes; with 3 tries both stay.
        if (entry->tryCount >= kDropTries && nowMs - entry->logId > kDropAgeMs) {
            logDropped(*entry, "tried " + std::to_string(entry->tryCount) + " times and older than 3 days");
            continue;
        }
        SdkUtil::logd("readlog: add lis");
        // nextSerial_ is not reset by a reload, so a serial from before load() cannot match a
        // different entry afterwards.
        entry->serial = nextSerial_++;
        entries_.push_back(std::move(*entry));
    }
    while (entries_.size() > cap_) {
        logDropped(entries_.front(), "the queue holds at most " + std::to_string(cap_) + " events");
        entries_.pop_front();
    }
    // Comparing the bytes catches more than dropped lines: a lower-case "%3b" or a number with
    // leading zeros parses, yet is written back differently.
    stale_ = serialize() != *text;
}

uint64_t EventQueue::append(int64_t logId, std::string url, std::string jsonData) {
    bool dropped = false;
    // Makes room before the new entry goes in: with a cap of 1000 and 1000 queued, one is dropped.
    // Looping also shrinks a queue left larger by a lowered cap.
    while (entries_.size() >= cap_) {
        logDropped(entries_.front(), "the queue holds at most " + std::to_string(cap_) + " events");
        entries_.pop_front();
        dropped = true;
    }
    ObjectLog entry;
    entry.logId = logId;
    entry.url = std::move(url);
    entry.jsonData = std::move(jsonData);
    entry.serial = nextSerial_++;
    entries_.push_back(std::move(entry));
    const uint64_t serial = entries_.back().serial;
    if (file_.empty()) return serial;
    // Adding a line cannot take dropped entries out of the file or mend one that already differs.
    // The new entry is in entries_ by now, so the rewrite includes it.
    if (dropped || stale_) {
        (void)rewrite();
        return serial;
    }
    const engine::Status written = engine::Files::appendLine(file_, toLine(entries_.back()));
    if (!written) {
        engine::Log::error("mysdk: ex=" + written.error());
        // A cut append may have left part of a line: only a whole rewrite makes the file right again.
        stale_ = true;
    }
    return serial;
}

// Marking the file instead of writing it lets several removals share one rewrite. Without a file,
// stale_ stays false.
bool EventQueue::remove(uint64_t serial) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->serial != serial) continue;
        entries_.erase(it);
        stale_ = !file_.empty();
        return true;
    }
    return false;
}

// The pointer leads into entries_, so changing tryCount through it neither writes the file nor
// sets stale_; call rewrite() afterwards. Do not keep it across remove() or load(), which can
// invalidate it.
ObjectLog* EventQueue::find(uint64_t serial) {
    for (ObjectLog& entry : entries_)
        if (entry.serial == serial) return &entry;
    return nullptr;
}

std::string EventQueue::serialize() const {
    std::string text;
    for (const ObjectLog& entry : entries_) {
        text += toLine(entry);
        text.push_back('\n');
    }
    return text;
}

bool EventQueue::rewrite() {
    if (file_.empty()) return true;
    // An empty queue (the usual case while the backend answers) removes the file: one step that a kill
    // cannot cut, without the flushes of a rewrite.
    const engine::Status written =
        entries_.empty() ? engine::Files::remove(file_) : engine::Files::writeText(file_, serialize());
    if (!written) {
        engine::Log::error("mysdk: ex=" + written.error());
        stale_ = true;
        return false;
    }
    stale_ = false;
    return true;
}

}  // namespace mygame::sdk
