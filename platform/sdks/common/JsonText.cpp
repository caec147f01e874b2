#include "platform/sdks/common/JsonText.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

namespace vendor::json {

namespace {

constexpr int kMaxDepth = 256;

struct KeyHash {
    size_t operator()(const std::string& key) const { return std::hash<std::string_view>{}(key); }
};

struct KeyEqual {
    ReadCounters* counters;
    bool operator()(const std::string& a, const std::string& b) const {
        if (counters) ++counters->keyComparisons;
        return a == b;
    }
};

class Reader {
public:
    Reader(std::string_view text, ReadCounters* counters) : text_(text), counters_(counters) {}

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
                auto kind = value(1);
                if (!kind) return fail(error_);
                member.kind = *kind;
                member.text = std::string(text_.substr(start, pos_ - start));
            }
            // A repeated key keeps its first place and takes the later value.
            const auto [at, added] = index.try_emplace(member.key, members.size());
            if (added) members.push_back(std::move(member));
            else members[at->second] = std::move(member);
            skipSpace();
            if (consume(',')) continue;
            if (consume('}')) return finish(std::move(members));
            return fail("expected ',' or '}'");
        }
    }

private:
    engine::Result<std::vector<Member>> finish(std::vector<Member> members) {
        skipSpace();
        if (pos_ != text_.size()) return fail("text after the object");
        return members;
    }

    engine::Error fail(const std::string& what) const {
        return engine::Error{what + " at offset " + std::to_string(pos_)};
    }

    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    bool consume(char c) {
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

    static void appendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    std::optional<uint32_t> hex4() {
        if (pos_ + 4 > text_.size()) return std::nullopt;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<uint32_t>(c - 'A' + 10);
            else return std::nullopt;
        }
        return v;
    }

    std::optional<std::string> string() {
        ++pos_;  // the opening quote
        std::string out;
        while (true) {
            if (pos_ >= text_.size()) return error("unterminated string");
            const char c = text_[pos_++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) return error("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) return error("unterminated string");
            const char e = text_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    auto cp = hex4();
                    if (!cp) return error("bad \\u escape");
                    if (*cp >= 0xD800 && *cp <= 0xDBFF) {
                        if (!literal("\\u")) return error("lone surrogate");
                        auto low = hex4();
                        if (!low || *low < 0xDC00 || *low > 0xDFFF) return error("lone surrogate");
                        *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
                    } else if (*cp >= 0xDC00 && *cp <= 0xDFFF) {
                        return error("lone surrogate");
                    }
                    appendUtf8(out, *cp);
                    break;
                }
                default: return error("bad escape");
            }
        }
    }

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

}  // namespace vendor::json
