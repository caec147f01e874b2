#pragma once
// A borrowed, read-only view of a value of a decoded tree: the same reads as JsonValue, but taking a
// view, a child of a view or a step of its iteration copies one pointer and touches no reference count.
// It is the way to walk a whole tree (JsonValue's children each share the ownership of the tree, which
// costs an atomic count per node).
//
// A view owns nothing: it stays valid while the JsonValue it was taken from lives and is not assigned
// another value; views of its children, while any JsonValue of the same tree lives. Keep a JsonValue
// for anything held beyond that.
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

#include "sdk/core/JsonValue.h"

namespace MyJson {

class JsonView {
public:
    JsonView() noexcept : node_(&detail::kNullNode) {}  // null

    JsonType type() const noexcept { return node_->type; }
    bool isNull() const noexcept { return node_->type == JsonType::Null; }
    bool isBool() const noexcept { return node_->type == JsonType::Bool; }
    bool isNumber() const noexcept { return node_->type == JsonType::Number; }
    bool isString() const noexcept { return node_->type == JsonType::String; }
    bool isList() const noexcept { return node_->type == JsonType::List; }
    bool isDictionary() const noexcept { return node_->type == JsonType::Dictionary; }

    bool asBool(bool fallback = false) const noexcept { return isBool() ? node_->boolean : fallback; }
    double asNumber(double fallback = 0.0) const noexcept { return isNumber() ? node_->number : fallback; }
    bool isSinglePrecision() const noexcept { return isNumber() && node_->singlePrecision; }
    std::string_view asString(std::string_view fallback = {}) const noexcept {
        return isString() ? std::string_view(node_->chars, node_->size) : fallback;
    }

    std::size_t size() const noexcept { return isList() || isDictionary() ? node_->size : 0; }
    bool empty() const noexcept { return size() == 0; }

    // As JsonValue's: null when out of range, missing or not of the kind.
    JsonView operator[](std::size_t index) const noexcept {
        return isList() && index < node_->size ? JsonView(&node_->elements[index]) : JsonView();
    }
    JsonView operator[](std::string_view key) const noexcept;
    std::optional<JsonView> find(std::string_view key) const noexcept;
    bool contains(std::string_view key) const noexcept { return detail::findMember(*node_, key) != nullptr; }
    std::string_view keyAt(std::size_t index) const noexcept;
    JsonView valueAt(std::size_t index) const noexcept;

    class ElementIterator;
    class MemberIterator;
    template <class It>
    struct Range {
        It first, last;
        It begin() const { return first; }
        It end() const { return last; }
    };
    // The elements of a list, the members of a dictionary in insertion order (empty for anything else):
    // for (const auto& [key, value] : view.members()) or for (JsonView element : view.elements()).
    Range<ElementIterator> elements() const noexcept;
    Range<MemberIterator> members() const noexcept;

private:
    friend class JsonValue;
    explicit JsonView(const detail::Node* node) noexcept : node_(node) {}

    const detail::Node* node_;  // never null
};

// A dictionary member as a view's iteration yields it.
struct JsonViewMember {
    std::string_view key;
    JsonView value;
};

class JsonView::ElementIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = JsonView;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = JsonView;

    ElementIterator() = default;
    JsonView operator*() const noexcept { return JsonView(at_); }
    ElementIterator& operator++() noexcept { ++at_; return *this; }
    ElementIterator operator++(int) noexcept { auto old = *this; ++at_; return old; }
    bool operator==(const ElementIterator& other) const noexcept { return at_ == other.at_; }

private:
    friend class JsonView;
    explicit ElementIterator(const detail::Node* at) noexcept : at_(at) {}
    const detail::Node* at_ = nullptr;
};

class JsonView::MemberIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = JsonViewMember;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = JsonViewMember;

    MemberIterator() = default;
    JsonViewMember operator*() const noexcept {
        return {std::string_view(at_->key, at_->keySize), JsonView(&at_->value)};
    }
    MemberIterator& operator++() noexcept { ++at_; return *this; }
    MemberIterator operator++(int) noexcept { auto old = *this; ++at_; return old; }
    bool operator==(const MemberIterator& other) const noexcept { return at_ == other.at_; }

private:
    friend class JsonView;
    explicit MemberIterator(const detail::Member* at) noexcept : at_(at) {}
    const detail::Member* at_ = nullptr;
};

}  // namespace MyJson
