/*
 * Holds the storage and reading side of the JSON tree: the arena its nodes live in, the key hash
 * and table lookup, and the JsonValue accessors. Reads go through a JsonView of the value's node,
 * and a child handed out is paired with a shared reference to the arena so it can outlive its
 * parent. The decoder builds dictionary tables with the same hashKey and indexCapacity that
 * findMember uses to search them, so these must change together. toJson walks the tree recursively
 * through views.
 */
#include "sdk/core/JsonValue.h"

#include "sdk/core/JsonView.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "platform/engine/JsonWriter.h"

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
    // Reached only by a value that is none of the enumerators.
    return "null";
}

namespace detail {

// Nine members give 32 slots, 16 also give 32, and 17 give 64. The capacity is not stored with the
// dictionary; findMember computes it again from the member count, so the result must depend on
// that alone.
std::uint32_t indexCapacity(std::uint32_t members) {
    std::uint32_t capacity = 16;
    while (capacity < members * 2u) capacity *= 2;
    return capacity;
}

std::uint32_t hashKey(std::string_view key) {
    // Eight bytes a step with a multiply-and-fold mix, then a final avalanche: keys are short, and the
    // table is kept at most half full, so this spreads them well enough.
    constexpr std::uint64_t kMul = 0xFF51AFD7ED558CCDull;
    // Mixing in the length separates keys that differ only by trailing zero bytes, which the
    // zero-padded tail would otherwise make equal.
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ key.size();
    const char* p = key.data();
    std::size_t left = key.size();
    for (; left >= 8; p += 8, left -= 8) {
        std::uint64_t word;
        // memcpy reads the word at any alignment. Its value follows the machine's byte order, so
        // hashes are meant for tables in memory, not for storing or sending.
        std::memcpy(&word, p, 8);
        hash = (hash ^ word) * kMul;
        hash ^= hash >> 32;
    }
    std::uint64_t tail = 0;
    // The cast to unsigned char keeps bytes from 0x80 up, as in UTF-8 text, from being
    // sign-extended over the other bytes of the tail.
    for (std::size_t i = 0; i < left; ++i) tail |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    hash = (hash ^ tail) * kMul;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    // Table slots come from the low bits of the hash, so the high bits are folded down before the
    // result is cut to 32 bits.
    hash ^= hash >> 33;
    return static_cast<std::uint32_t>(hash);
}

// Header at the start of each allocated block; the usable bytes follow it directly. `next` leads
// to the block made before it.
struct Arena::Block {
    Block* next;
    std::size_t bytes;
};

Arena::Arena(std::size_t firstBlockBytes) : nextBlockBytes_(firstBlockBytes < 256 ? 256 : firstBlockBytes) {}

// Frees the blocks alone and runs no destructors for what was placed in them.
Arena::~Arena() {
    while (blocks_ != nullptr) {
        Block* next = blocks_->next;
        std::free(blocks_);
        blocks_ = next;
    }
}

void Arena::grow(std::size_t atLeast) {
    std::size_t bytes = nextBlockBytes_;
    // The extra bytes cover the worst alignment padding, so the request that caused the growth is
    // sure to fit. With an alignment of 16, a request for 1000 bytes when 256 were planned makes a
    // block of 1016, and the next is planned at 2032.
    if (bytes < atLeast + alignof(std::max_align_t)) bytes = atLeast + alignof(std::max_align_t);
    void* raw = std::malloc(sizeof(Block) + bytes);
    // JsonDecoder::Decode catches this and reports it as a failed decode.
    if (raw == nullptr) throw std::bad_alloc();
    auto* block = static_cast<Block*>(raw);
    block->next = blocks_;
    block->bytes = bytes;
    blocks_ = block;
    // Allocation goes on in the new block; what was left of the previous one stays unused until
    // the arena is destroyed.
    cursor_ = reinterpret_cast<char*>(block + 1);
    end_ = cursor_ + bytes;
    nextBlockBytes_ = bytes * 2;
}

void* Arena::allocateInNewBlock(std::size_t bytes, std::size_t alignment) {
    grow(bytes);
    // Cannot come back here a second time, because grow has made enough room for the bytes and
    // their padding.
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

// The reads are the view's: one code reads a node, and an owning value only adds the tree's ownership to
// the children it hands out.
bool JsonValue::asBool(bool fallback) const noexcept { return view().asBool(fallback); }

double JsonValue::asNumber(double fallback) const noexcept { return view().asNumber(fallback); }

std::string_view JsonValue::asString(std::string_view fallback) const noexcept { return view().asString(fallback); }

std::size_t JsonValue::size() const noexcept { return view().size(); }

// Copies just the child's node; its strings and children stay in the shared arena.
JsonValue JsonValue::owning(JsonView child) const { return JsonValue(tree_, *child.node_); }

JsonValue JsonValue::operator[](std::size_t index) const { return owning(view()[index]); }

namespace detail {

const Member* findMember(const Node& node, std::string_view key) {
    if (node.type != JsonType::Dictionary) return nullptr;
    const Member* members = node.members;
    const std::uint32_t count = node.size;
    // The same limit by which the decoder decides whether to write a table, so a larger count
    // means that one follows the members.
    if (count <= kIndexedAbove) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const Member& m = members[i];
            if (m.keySize == key.size() && std::memcmp(m.key, key.data(), key.size()) == 0) return &m;
        }
        return nullptr;
    }
    const auto* table = reinterpret_cast<const std::uint32_t*>(members + count);
    const std::uint32_t mask = indexCapacity(count) - 1;
    const std::uint32_t hash = hashKey(key);
    // Ends for a missing key too, since at least half of the slots are zero.
    for (std::uint32_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = table[slot];
        if (entry == 0) return nullptr;
        const Member& m = members[entry - 1];
        if (m.hash == hash && m.keySize == key.size() && std::memcmp(m.key, key.data(), key.size()) == 0)
            return &m;
    }
}

}  // namespace detail

JsonValue JsonValue::operator[](std::string_view key) const { return owning(view()[key]); }

std::optional<JsonValue> JsonValue::find(std::string_view key) const {
    const std::optional<JsonView> child = view().find(key);
    if (!child) return std::nullopt;
    return owning(*child);
}

bool JsonValue::contains(std::string_view key) const { return view().contains(key); }

std::string_view JsonValue::keyAt(std::size_t index) const { return view().keyAt(index); }

JsonValue JsonValue::valueAt(std::size_t index) const { return owning(view().valueAt(index)); }

JsonView JsonValue::view() const noexcept { return JsonView(&node_); }

JsonRange<JsonElementIterator> JsonValue::elements() const {
    // A null value has size 0, so the loop body does not run. Without the test a dictionary would
    // yield one null for each of its members, as its size is not 0.
    return JsonRange<JsonElementIterator>(isList() ? *this : JsonValue());
}

JsonRange<JsonMemberIterator> JsonValue::members() const {
    return JsonRange<JsonMemberIterator>(isDictionary() ? *this : JsonValue());
}

namespace {

// Calls itself once per nesting level; JsonDecoder::kMaxDepth bounds that depth for decoded trees.
void write(engine::JsonWriter& out, JsonView value) {
    switch (value.type()) {
        case JsonType::Null: out.null(); break;
        case JsonType::Bool: out.value(value.asBool()); break;
        case JsonType::Number:
            // Narrowing restores the float that was read, so its shortest form is printed: 0.1
            // rather than the 0.10000000149011612 of the widened double.
            if (value.isSinglePrecision()) out.value(static_cast<float>(value.asNumber()));
            else out.value(value.asNumber());
            break;
        case JsonType::String: out.value(value.asString()); break;
        case JsonType::List:
            out.beginArray();
            for (JsonView element : value.elements()) write(out, element);
            out.endArray();
            break;
        case JsonType::Dictionary:
            out.beginObject();
            for (const auto& [key, member] : value.members()) {
                out.key(key);
                write(out, member);
            }
            out.endObject();
            break;
    }
}

}  // namespace

std::string JsonValue::toJson() const {
    engine::JsonWriter out;
    write(out, view());
    return std::move(out).text();
}

}  // namespace MyJson
