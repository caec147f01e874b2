/*
 * Looks up members and elements of a decoded tree by wrapping the addresses of nodes already in
 * it, without copying them. Reads that miss answer with a null view, nullopt, an empty key or an
 * empty range.
 */
#include "sdk/core/JsonView.h"

namespace MyJson {

JsonView JsonView::operator[](std::string_view key) const noexcept {
    const detail::Member* m = detail::findMember(*node_, key);
    return m != nullptr ? JsonView(&m->value) : JsonView();
}

std::optional<JsonView> JsonView::find(std::string_view key) const noexcept {
    const detail::Member* m = detail::findMember(*node_, key);
    // Tells a missing key from a member whose value is null, which operator[] answers alike.
    if (m == nullptr) return std::nullopt;
    return JsonView(&m->value);
}

std::string_view JsonView::keyAt(std::size_t index) const noexcept {
    if (!isDictionary() || index >= node_->size) return {};
    const detail::Member& m = node_->members[index];
    return {m.key, m.keySize};
}

JsonView JsonView::valueAt(std::size_t index) const noexcept {
    if (!isDictionary() || index >= node_->size) return {};
    return JsonView(&node_->members[index].value);
}

JsonView::Range<JsonView::ElementIterator> JsonView::elements() const noexcept {
    // Both default iterators hold nullptr and compare equal, so a loop over the range ends at
    // once.
    if (!isList() || node_->size == 0) return {};
    return {ElementIterator(node_->elements), ElementIterator(node_->elements + node_->size)};
}

JsonView::Range<JsonView::MemberIterator> JsonView::members() const noexcept {
    if (!isDictionary() || node_->size == 0) return {};
    return {MemberIterator(node_->members), MemberIterator(node_->members + node_->size)};
}

}  // namespace MyJson
