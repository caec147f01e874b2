#include "sdk/core/JsonValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace MyJson {

const char* toString(JsonType type) {
    switch (type) {
        case JsonType::Null: return "null";
        case JsonType::Bool: return "bool";
        case JsonType::Number: return "number";
        case JsonType::String: return "string";
        case JsonType::List: return "list";
        case JsonType::Dictionary: return "dictionary";
    }
    return "null";
}

namespace detail {

std::uint32_t indexCapacity(std::uint32_t members) {
    std::uint32_t capacity = 16;
    while (capacity < members * 2u) capacity *= 2;
    return capacity;
}

std::uint32_t hashKey(std::string_view key) {
    // Eight bytes a step with a multiply-and-fold mix, then a final avalanche: keys are short, and the
    // table is kept at most half full, so this spreads them well enough.
    constexpr std::uint64_t kMul = 0xFF51AFD7ED558CCDull;
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ key.size();
    const char* p = key.data();
    std::size_t left = key.size();
    for (; left >= 8; p += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        hash = (hash ^ word) * kMul;
        hash ^= hash >> 32;
    }
    std::uint64_t tail = 0;
    for (std::size_t i = 0; i < left; ++i) tail |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    hash = (hash ^ tail) * kMul;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 33;
    return static_cast<std::uint32_t>(hash);
}

struct Arena::Block {
    Block* next;
    std::size_t bytes;
};

Arena::Arena(std::size_t firstBlockBytes) : nextBlockBytes_(firstBlockBytes < 256 ? 256 : firstBlockBytes) {}

Arena::~Arena() {
    while (blocks_ != nullptr) {
        Block* next = blocks_->next;
        std::free(blocks_);
        blocks_ = next;
    }
}

void Arena::grow(std::size_t atLeast) {
    std::size_t bytes = nextBlockBytes_;
    if (bytes < atLeast + alignof(std::max_align_t)) bytes = atLeast + alignof(std::max_align_t);
    void* raw = std::malloc(sizeof(Block) + bytes);
    if (raw == nullptr) throw std::bad_alloc();
    auto* block = static_cast<Block*>(raw);
    block->next = blocks_;
    block->bytes = bytes;
    blocks_ = block;
    cursor_ = reinterpret_cast<char*>(block + 1);
    end_ = cursor_ + bytes;
    nextBlockBytes_ = bytes * 2;
}

void* Arena::allocateInNewBlock(std::size_t bytes, std::size_t alignment) {
    grow(bytes);
    return allocate(bytes, alignment);
}

}  // namespace detail

JsonValue::JsonValue(bool value) noexcept {
    node_.type = JsonType::Bool;
    node_.boolean = value;
}

JsonValue::JsonValue(double value) noexcept {
    node_.type = JsonType::Number;
    node_.number = value;
}

bool JsonValue::asBool(bool fallback) const noexcept { return isBool() ? node_.boolean : fallback; }

double JsonValue::asNumber(double fallback) const noexcept { return isNumber() ? node_.number : fallback; }

std::string_view JsonValue::asString(std::string_view fallback) const noexcept {
    return isString() ? std::string_view(node_.chars, node_.size) : fallback;
}

std::size_t JsonValue::size() const noexcept {
    return isList() || isDictionary() ? node_.size : 0;
}

JsonValue JsonValue::operator[](std::size_t index) const {
    if (!isList() || index >= node_.size) return {};
    return JsonValue(tree_, node_.elements[index]);
}

const detail::Member* JsonValue::findMember(std::string_view key) const {
    if (!isDictionary()) return nullptr;
    const detail::Member* members = node_.members;
    const std::uint32_t count = node_.size;
    if (count <= detail::kIndexedAbove) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const detail::Member& m = members[i];
            if (m.keySize == key.size() && std::memcmp(m.key, key.data(), key.size()) == 0) return &m;
        }
        return nullptr;
    }
    const auto* table = reinterpret_cast<const std::uint32_t*>(members + count);
    const std::uint32_t mask = detail::indexCapacity(count) - 1;
    const std::uint32_t hash = detail::hashKey(key);
    for (std::uint32_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = table[slot];
        if (entry == 0) return nullptr;
        const detail::Member& m = members[entry - 1];
        if (m.hash == hash && m.keySize == key.size() && std::memcmp(m.key, key.data(), key.size()) == 0)
            return &m;
    }
}

JsonValue JsonValue::operator[](std::string_view key) const {
    const detail::Member* m = findMember(key);
    return m != nullptr ? JsonValue(tree_, m->value) : JsonValue();
}

std::optional<JsonValue> JsonValue::find(std::string_view key) const {
    const detail::Member* m = findMember(key);
    if (m == nullptr) return std::nullopt;
    return JsonValue(tree_, m->value);
}

bool JsonValue::contains(std::string_view key) const { return findMember(key) != nullptr; }

std::string_view JsonValue::keyAt(std::size_t index) const {
    if (!isDictionary() || index >= node_.size) return {};
    const detail::Member& m = node_.members[index];
    return {m.key, m.keySize};
}

JsonValue JsonValue::valueAt(std::size_t index) const {
    if (!isDictionary() || index >= node_.size) return {};
    return JsonValue(tree_, node_.members[index].value);
}

JsonRange<JsonElementIterator> JsonValue::elements() const {
    return JsonRange<JsonElementIterator>(isList() ? *this : JsonValue());
}

JsonRange<JsonMemberIterator> JsonValue::members() const {
    return JsonRange<JsonMemberIterator>(isDictionary() ? *this : JsonValue());
}

namespace {

void writeString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void writeNumber(std::string& out, double value, bool single) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    const auto result = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                               : std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void write(std::string& out, const JsonValue& value) {
    switch (value.type()) {
        case JsonType::Null: out += "null"; break;
        case JsonType::Bool: out += value.asBool() ? "true" : "false"; break;
        case JsonType::Number: writeNumber(out, value.asNumber(), value.isSinglePrecision()); break;
        case JsonType::String: writeString(out, value.asString()); break;
        case JsonType::List: {
            out += '[';
            bool first = true;
            for (JsonValue element : value.elements()) {
                if (!first) out += ',';
                first = false;
                write(out, element);
            }
            out += ']';
            break;
        }
        case JsonType::Dictionary: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : value.members()) {
                if (!first) out += ',';
                first = false;
                writeString(out, key);
                out += ':';
                write(out, member);
            }
            out += '}';
            break;
        }
    }
}

}  // namespace

std::string JsonValue::toJson() const {
    std::string out;
    write(out, *this);
    return out;
}

}  // namespace MyJson
