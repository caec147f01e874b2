/*
 * Reads one JSON object or array in a single pass and returns its top-level entries in order.
 * String entries are decoded, while other values are checked by recursive descent and returned as
 * the slice of source text they cover. Helpers share one read position and signal failure with an
 * empty optional plus a stored message, to which the top-level methods add the offset.
 */
#include "platform/sdks/common/JsonText.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/engine/Unicode.h"

namespace vendor::json {

namespace {

// Bounds the recursion, and so the stack. A top-level entry's value counts as depth 1; anything at
// depth 257, even a plain number, is refused.
constexpr int kMaxDepth = 256;

struct KeyHash {
    size_t operator()(const std::string& key) const { return std::hash<std::string_view>{}(key); }
};

// Counts the comparisons the key index makes; null counters mean no counting.
struct KeyEqual {
    ReadCounters* counters;
    bool operator()(const std::string& a, const std::string& b) const {
        if (counters) ++counters->keyComparisons;
        return a == b;
    }
};

// Serves one read: the position is not rewound. It views the text without owning it, so the text
// must outlive the reader.
class Reader {
public:
    Reader(std::string_view text, ReadCounters* counters) : text_(text), counters_(counters) {}

    // {"a":"x","b":[1, 2]} gives a as String with text x, and b as Array with text [1, 2], its
    // inner space kept.
    engine::Result<std::vector<Member>> object() {
        skipSpace();
        if (!consume('{')) return fail("expected '{'");
        std::vector<Member> members;
        // Each key's place in `members`, so that a repeated key is found without a scan.
        std::unordered_map<std::string, size_t, KeyHash, KeyEqual> index(0, KeyHash{}, KeyEqual{counters_});
        skipSpace();
        if (consume('}')) return finish(std::move(members));
        while (true) {
            skipSpace();
            if (peek() != '"') return fail("expected a member name");
            auto key = string();
            if (!key) return fail(error_);
            skipSpace();
            if (!consume(':')) return fail("expected ':'");
            skipSpace();
            Member member;
            member.key = std::move(*key);
            if (peek() == '"') {
                auto value = string();
                if (!value) return fail(error_);
                member.kind = Kind::String;
                member.text = std::move(*value);
            } else {
                const size_t start = pos_;
                // Validates and advances without building anything; the text from start to the new
                // position is the value.
                auto kind = value(1);
                if (!kind) return fail(error_);
                member.kind = *kind;
                member.text = std::string(text_.substr(start, pos_ - start));
            }
            // A repeated key keeps its first place and takes the later value.
            const auto [at, added] = index.try_emplace(member.key, members.size());
            // The index holds its own copy of the key, so the member can be moved.
            // {"a":1,"b":2,"a":3} gives a with 3, then b with 2.
            if (added) members.push_back(std::move(member));
            else members[at->second] = std::move(member);
            skipSpace();
            // Going round again demands another name, so a trailing comma is refused.
            if (consume(',')) continue;
            if (consume('}')) return finish(std::move(members));
            return fail("expected ',' or '}'");
        }
    }

    // Works like object() without an index; the elements' keys are left unset.
    engine::Result<std::vector<Member>> array() {
        skipSpace();
        if (!consume('[')) return fail("expected '['");
        std::vector<Member> elements;
        skipSpace();
        if (consume(']')) return finish(std::move(elements));
        while (true) {
            skipSpace();
            Member element;
            if (peek() == '"') {
                auto text = string();
                if (!text) return fail(error_);
                element.kind = Kind::String;
                element.text = std::move(*text);
            } else {
                const size_t start = pos_;
                auto kind = value(1);
                if (!kind) return fail(error_);
                element.kind = *kind;
                element.text = std::string(text_.substr(start, pos_ - start));
            }
            elements.push_back(std::move(element));
            skipSpace();
            if (consume(',')) continue;
            if (consume(']')) return finish(std::move(elements));
            return fail("expected ',' or ']'");
        }
    }

private:
    // Only white space may follow the closing bracket: "{} x" fails at offset 3.
    engine::Result<std::vector<Member>> finish(std::vector<Member> members) {
        skipSpace();
        if (pos_ != text_.size()) return fail("text after the value");
        return members;
    }

    // The offset is where reading stopped, which can be just past the offending character, as with
    // a bad escape.
    engine::Error fail(const std::string& what) const {
        return engine::Error{what + " at offset " + std::to_string(pos_)};
    }

    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    bool consume(char c) {
        // peek() gives a NUL at the end of the text as well, so the position is tested too.
        if (peek() != c || pos_ >= text_.size()) return false;
        ++pos_;
        return true;
    }
    void skipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }
    bool literal(std::string_view word) {
        // substr() shortens at the end of the text, so a cut-off word simply fails to match. The
        // position moves only on a match.
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    // Any value; strings are validated and skipped.
    std::optional<Kind> value(int depth) {
        if (depth > kMaxDepth) return error("nesting too deep");
        const char c = peek();
        if (c == '"') {
            if (!string()) return std::nullopt;
            return Kind::String;
        }
        // Names inside nested objects are checked as strings but not indexed, so repeated ones
        // stay in the returned text.
        if (c == '{') {
            ++pos_;
            skipSpace();
            if (consume('}')) return Kind::Object;
            while (true) {
                skipSpace();
                if (peek() != '"') return error("expected a member name");
                if (!string()) return std::nullopt;
                skipSpace();
                if (!consume(':')) return error("expected ':'");
                skipSpace();
                if (!value(depth + 1)) return std::nullopt;
                skipSpace();
                if (consume(',')) continue;
                if (consume('}')) return Kind::Object;
                return error("expected ',' or '}'");
            }
        }
        if (c == '[') {
            ++pos_;
            skipSpace();
            if (consume(']')) return Kind::Array;
            while (true) {
                skipSpace();
                if (!value(depth + 1)) return std::nullopt;
                skipSpace();
                if (consume(',')) continue;
                if (consume(']')) return Kind::Array;
                return error("expected ',' or ']'");
            }
        }
        // What follows the word is left to the caller: "nulls" passes here and fails on the s,
        // where a comma or bracket is due.
        if (literal("true") || literal("false")) return Kind::Bool;
        if (literal("null")) return Kind::Null;
        if (c == '-' || (c >= '0' && c <= '9')) return numberValue();
        return error("expected a value");
    }

    std::optional<Kind> numberValue() {
        auto digits = [&] {
            const size_t start = pos_;
            while (peek() >= '0' && peek() <= '9') ++pos_;
            return pos_ > start;
        };
        consume('-');
        // A leading zero stands alone. "01" is read as 0, and the caller then refuses the 1. "-",
        // "1." and "1e" fail here for want of digits.
        if (peek() == '0') {
            ++pos_;
        } else if (!digits()) {
            return error("bad number");
        }
        if (consume('.') && !digits()) return error("bad number");
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            if (peek() == '+' || peek() == '-') ++pos_;
            if (!digits()) return error("bad number");
        }
        return Kind::Number;
    }

    std::optional<uint32_t> hex4() {
        // Checked first because the helper gets a bare pointer with no length.
        if (pos_ + 4 > text_.size()) return std::nullopt;
        const int unit = engine::unicode::hex4(text_.data() + pos_);
        if (unit < 0) return std::nullopt;
        pos_ += 4;
        return static_cast<uint32_t>(unit);
    }

    // The caller must have seen the opening quote, which is skipped unchecked. Returns the decoded
    // text, without quotes.
    std::optional<std::string> string() {
        ++pos_;  // the opening quote
        std::string out;
        while (true) {
            if (pos_ >= text_.size()) return error("unterminated string");
            const char c = text_[pos_++];
            if (c == '"') return out;
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // and count as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return error("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) return error("unterminated string");
            const char e = text_[pos_++];
            if (const char plain = engine::unicode::simpleEscape(e)) {
                out += plain;
                continue;
            }
            if (e != 'u') return error("bad escape");
            auto cp = hex4();
            if (!cp) return error("bad \\u escape");
            if (engine::unicode::isHighSurrogate(*cp)) {
                if (!literal("\\u")) return error("lone surrogate");
                auto low = hex4();
                if (!low || !engine::unicode::isLowSurrogate(*low)) return error("lone surrogate");
                *cp = engine::unicode::combineSurrogates(*cp, *low);
            } else if (engine::unicode::isLowSurrogate(*cp)) {
                return error("lone surrogate");
            }
            engine::unicode::appendUtf8(out, *cp);
        }
    }

    // Returning nullopt_t lets one helper serve the optional kinds and the optional strings alike.
    std::nullopt_t error(const char* what) {
        error_ = what;
        return std::nullopt;
    }

    std::string_view text_;
    ReadCounters* counters_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

engine::Result<std::vector<Member>> readObject(std::string_view text, ReadCounters* counters) {
    return Reader(text, counters).object();
}

// Passes no counters, as an array read compares no keys.
engine::Result<std::vector<Member>> readArray(std::string_view text) { return Reader(text, nullptr).array(); }

}  // namespace vendor::json
