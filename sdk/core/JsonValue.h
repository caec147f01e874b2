#pragma once
// A value of the tree that JsonDecoder builds: null, boolean, number, text, list or dictionary.
//
// A decoded tree lives in one arena (a few large blocks, holding a copy of the text that the strings
// are slices of) shared by every JsonValue taken from it, so a decode costs a handful of allocations
// whatever the number of values, and a value copied out of the tree keeps the tree alive on its own:
// holding `root["default"]` after `root` is gone is safe. Copying a JsonValue costs a reference count
// and 32 bytes, and so does each child or iteration step it answers (JsonView walks a tree without);
// the tree itself is never copied and never changes, so values may be read from several threads at
// once.
//
// Numbers are always floating point (there is no integer kind): a double, or a single-precision float
// when the decoder was asked for floats. Dictionaries keep their keys in the order in which they first
// appeared; those with more than a few members carry a hash index, so lookups by key stay O(1).
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace MyJson {

class JsonDecoder;

enum class JsonType : std::uint8_t { Null, Bool, Number, String, List, Dictionary };

// "null", "bool", "number", "string", "list" or "dictionary".
const char* toString(JsonType type);

namespace detail {

struct Member;

// One value as stored in the arena. Strings, lists and dictionaries point at arena memory.
struct Node {
    JsonType type = JsonType::Null;
    bool singlePrecision = false;  // a number read as a float
    std::uint32_t size = 0;        // bytes of a string, elements of a list, members of a dictionary
    union {
        bool boolean;
        double number;
        const char* chars;
        const Node* elements;
        const Member* members;
    };
    constexpr Node() : number(0.0) {}
};

struct Member {
    const char* key;
    std::uint32_t keySize;
    std::uint32_t hash;  // filled in dictionaries that carry an index
    Node value;
};

// The null value that a view of nothing points at.
inline constexpr Node kNullNode{};

// Dictionaries with more members than this carry a hash index after their members.
inline constexpr std::uint32_t kIndexedAbove = 8;

// Open-addressing table size for a dictionary of `members` members: a power of two, at least twice
// the member count, so probes stay short.
std::uint32_t indexCapacity(std::uint32_t members);
std::uint32_t hashKey(std::string_view key);
// The member of the dictionary `node` under `key`, or null (also when `node` is no dictionary).
const Member* findMember(const Node& node, std::string_view key);

// Bump allocator in growing blocks; everything is freed together when the last value referring to
// the tree goes away.
class Arena {
public:
    explicit Arena(std::size_t firstBlockBytes);
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // `alignment` is a power of two no larger than that of std::max_align_t.
    void* allocate(std::size_t bytes, std::size_t alignment) {
        const auto address = reinterpret_cast<std::uintptr_t>(cursor_);
        const std::uintptr_t start = (address + alignment - 1) & ~(std::uintptr_t{alignment} - 1);
        if (cursor_ == nullptr || start - address + bytes > static_cast<std::size_t>(end_ - cursor_))
            return allocateInNewBlock(bytes, alignment);
        cursor_ += start - address + bytes;
        return reinterpret_cast<void*>(start);
    }

private:
    struct Block;
    void grow(std::size_t atLeast);
    void* allocateInNewBlock(std::size_t bytes, std::size_t alignment);

    Block* blocks_ = nullptr;
    char* cursor_ = nullptr;
    char* end_ = nullptr;
    std::size_t nextBlockBytes_;
};

}  // namespace detail

class JsonValue;
class JsonView;
class JsonElementIterator;
class JsonMemberIterator;
template <class It>
class JsonRange;

class JsonValue {
public:
    JsonValue() noexcept = default;  // null
    JsonValue(std::nullptr_t) noexcept {}
    explicit JsonValue(bool value) noexcept;
    explicit JsonValue(double value) noexcept;
    JsonValue(const char*) = delete;  // would silently make a boolean

    JsonType type() const noexcept { return node_.type; }
    bool isNull() const noexcept { return node_.type == JsonType::Null; }
    bool isBool() const noexcept { return node_.type == JsonType::Bool; }
    bool isNumber() const noexcept { return node_.type == JsonType::Number; }
    bool isString() const noexcept { return node_.type == JsonType::String; }
    bool isList() const noexcept { return node_.type == JsonType::List; }
    bool isDictionary() const noexcept { return node_.type == JsonType::Dictionary; }

    // The scalar, or `fallback` when the value is of another kind.
    bool asBool(bool fallback = false) const noexcept;
    double asNumber(double fallback = 0.0) const noexcept;
    // True for a number read with the decoder's `parseNumbersAsFloat`; its value is exactly a float.
    bool isSinglePrecision() const noexcept { return isNumber() && node_.singlePrecision; }
    // The text (UTF-8), valid while this value or any value of the same tree lives.
    std::string_view asString(std::string_view fallback = {}) const noexcept;

    // Elements of a list or members of a dictionary; 0 for anything else.
    std::size_t size() const noexcept;
    bool empty() const noexcept { return size() == 0; }

    // The list element at `index`; null when out of range or not a list.
    JsonValue operator[](std::size_t index) const;
    // The dictionary value under `key`; null when missing or not a dictionary (use find() to tell a
    // missing key from a null value).
    JsonValue operator[](std::string_view key) const;
    std::optional<JsonValue> find(std::string_view key) const;
    bool contains(std::string_view key) const;

    // A dictionary's members by position, in insertion order.
    std::string_view keyAt(std::size_t index) const;
    JsonValue valueAt(std::size_t index) const;

    // The elements of a list (empty for anything else).
    JsonRange<JsonElementIterator> elements() const;
    // The members of a dictionary in insertion order (empty for anything else):
    // for (const auto& [key, value] : dict.members()).
    JsonRange<JsonMemberIterator> members() const;

    // A borrowed view of this value, for walking the tree without a reference count per node: valid
    // while this value lives and is not assigned another (see JsonView.h).
    JsonView view() const noexcept;

    // Compact JSON text of the value, for logs and diagnostics. Numbers come out in their shortest
    // round-trip form, a non-finite number as null.
    std::string toJson() const;

private:
    friend class JsonDecoder;
    JsonValue(std::shared_ptr<const detail::Arena> tree, const detail::Node& node) noexcept
        : tree_(std::move(tree)), node_(node) {}
    // A child of this value's tree, holding the tree (a null view gives a null value).
    JsonValue owning(JsonView child) const;
    std::shared_ptr<const detail::Arena> tree_;  // empty for a scalar made on its own
    detail::Node node_;
};

// A dictionary member as iteration yields it.
struct JsonMember {
    std::string_view key;
    JsonValue value;
};

// A range holds its own copy of the value, so iterating the range of a temporary is safe:
// for (JsonValue v : JsonDecoder::DecodeText(text).elements()).
template <class It>
class JsonRange {
public:
    explicit JsonRange(JsonValue owner) : owner_(std::move(owner)) {}
    It begin() const { return It(&owner_, 0); }
    It end() const { return It(&owner_, owner_.size()); }

private:
    JsonValue owner_;
};

class JsonElementIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = JsonValue;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = JsonValue;

    JsonElementIterator() = default;
    JsonValue operator*() const { return (*owner_)[index_]; }
    JsonElementIterator& operator++() { ++index_; return *this; }
    JsonElementIterator operator++(int) { auto old = *this; ++index_; return old; }
    bool operator==(const JsonElementIterator& other) const { return index_ == other.index_; }

private:
    friend class JsonRange<JsonElementIterator>;
    JsonElementIterator(const JsonValue* owner, std::size_t index) : owner_(owner), index_(index) {}
    const JsonValue* owner_ = nullptr;
    std::size_t index_ = 0;
};

class JsonMemberIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = JsonMember;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = JsonMember;

    JsonMemberIterator() = default;
    JsonMember operator*() const { return {owner_->keyAt(index_), owner_->valueAt(index_)}; }
    JsonMemberIterator& operator++() { ++index_; return *this; }
    JsonMemberIterator operator++(int) { auto old = *this; ++index_; return old; }
    bool operator==(const JsonMemberIterator& other) const { return index_ == other.index_; }

private:
    friend class JsonRange<JsonMemberIterator>;
    JsonMemberIterator(const JsonValue* owner, std::size_t index) : owner_(owner), index_(index) {}
    const JsonValue* owner_ = nullptr;
    std::size_t index_ = 0;
};

}  // namespace MyJson
