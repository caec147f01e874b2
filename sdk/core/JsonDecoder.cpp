/*
 * Builds a JsonValue tree from text by recursive descent, looking one token ahead in the lexer.
 * Decode copies the text into a new arena and lexes that copy; ParseValue then picks a reader by
 * the peeked token, and ParseObject and ParseArray call it back for their children. Children wait
 * on two stacks shared by all nesting levels until their container closes and is copied into the
 * arena as one block. TriggerError records a failure in errorMessage, which the container readers
 * test after each child to unwind. At the end the root node and the arena leave together in the
 * returned value.
 */
#include "sdk/core/JsonDecoder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

namespace MyJson {

namespace {

constexpr std::string_view kUnableToParseValue = "Unable to parse value";
constexpr std::string_view kInvalidToken = "Invalid token";
constexpr std::string_view kExpectedColon = "Invalid token; expected ':'";
constexpr std::string_view kLexicalError = "Lexical error ocurred";
constexpr std::string_view kTooDeep = "Nesting too deep";
constexpr std::string_view kTooLong = "Text too long";
constexpr std::string_view kOutOfMemory = "Out of memory";

// Nodes and members are copied between the stacks and the arena with memcpy, and the arena frees
// its blocks without running destructors. A field that owns memory would break both.
static_assert(std::is_trivially_copyable_v<detail::Node>);
static_assert(std::is_trivially_copyable_v<detail::Member>);

// The sizes are compared first, so memcmp stays within both keys. Keys match byte by byte, hence
// case matters.
bool sameKey(const detail::Member& a, const detail::Member& b) {
    return a.keySize == b.keySize && std::memcmp(a.key, b.key, a.keySize) == 0;
}

}  // namespace

JsonValue JsonDecoder::DecodeText(std::string_view text) {
    JsonDecoder decoder;
    return decoder.Decode(text);
}

JsonValue JsonDecoder::DecodeText(const char* text) {
    JsonDecoder decoder;
    return decoder.Decode(text);
}

JsonValue JsonDecoder::Decode(const char* text) {
    if (text != nullptr) return Decode(std::string_view(text));
    // A missing text: answered like a text that ends before its value could be read.
    errorMessage.reset();
    // TriggerError asks lexer_ for the line number, so a lexer over an empty text has to be in
    // place while it runs.
    Lexer empty{std::string_view()};
    lexer_ = &empty;
    TriggerError(kLexicalError);
    lexer_ = nullptr;
    return {};
}

JsonValue JsonDecoder::Decode(std::string_view text) {
    // A decoder can be used again. A decode that failed inside a list or dictionary leaves its
    // collected entries on the stacks, so they are emptied here.
    errorMessage.reset();
    arena_.reset();
    elementStack_.clear();
    memberStack_.clear();
    // Room for a configuration's open lists and dictionaries, so the stacks rarely grow.
    elementStack_.reserve(std::min<std::size_t>(64, text.size() / 4 + 4));
    // A text of 100 bytes reserves 100 / 4 + 4 = 29 entries on each stack; the caps of 64 and 256
    // are reached at 240 and 1008 bytes.
    memberStack_.reserve(std::min<std::size_t>(256, text.size() / 4 + 4));

    // The tree keeps its own copy of the text, and strings without escapes are slices of it: most
    // strings then cost neither an allocation nor a copy. The nodes of a configuration text take
    // about one and a half times its size again, so one block usually holds the whole tree.
    textCopy_ = nullptr;
    textSize_ = text.size();
    // Must be set before the first call of arena(), which reads it when it creates the arena. A
    // text of 1000 bytes asks for 3524: 1000 for the copy and 2524 for nodes, members and tables.
    arenaBlockBytes_ = text.size() * 5 / 2 + 1024;
    Lexer lexer(text, parseNumbersAsFloat);
    lexer_ = &lexer;
    detail::Node root;
    try {
        // Tested before the copy is made, so a refused text takes no arena memory.
        if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
            // Sizes are kept in 32 bits; no text the SDK receives comes near that.
            TriggerError(kTooLong);
        } else {
            if (!text.empty()) {
                auto* copy = static_cast<char*>(arena().allocate(text.size(), 1));
                std::memcpy(copy, text.data(), text.size());
                textCopy_ = copy;
                // The lexer moves over to the copy, so that ownText can recognise the slices it
                // returns as arena memory. It is assigned in place, which keeps lexer_ valid.
                lexer = Lexer(std::string_view(copy, text.size()), parseNumbersAsFloat);
            }
            root = ParseValue(0, lexer.PeekToken());
        }
    } catch (const std::bad_alloc&) {
        // A text too big for the memory left is refused like any other bad text.
        TriggerError(kOutOfMemory);
    }
    // The lexer is a local of this call, so the pointer must not outlive it.
    lexer_ = nullptr;

    textCopy_ = nullptr;
    // Moving the arena out leaves the decoder with no hold on the tree: a later decode starts a
    // new arena, and on failure this one is freed on return.
    std::shared_ptr<detail::Arena> tree = std::move(arena_);
    if (errorMessage) return {};
    if (root.type != JsonType::String && root.type != JsonType::List && root.type != JsonType::Dictionary)
        tree.reset();  // a scalar needs no tree
    return JsonValue(std::move(tree), root);
}

// `next` is peeked but not yet consumed, so each case takes its own token from the lexer. A
// failure gives back a null node, which is also what a valid null gives, so callers have to test
// errorMessage to tell them apart.
detail::Node JsonDecoder::ParseValue(int depth, Lexer::Token next) {
    detail::Node node;
    switch (next) {
        case Lexer::Token::Null:
            lexer_->NextToken();
            return node;
        case Lexer::Token::True:
        case Lexer::Token::False:
            node.type = JsonType::Bool;
            // One call both consumes the token and tells true from false.
            node.boolean = lexer_->NextToken() == Lexer::Token::True;
            return node;
        case Lexer::Token::String: {
            const std::optional<std::string_view> text = ParseString();
            if (!text) return node;
            node.type = JsonType::String;
            node.size = static_cast<std::uint32_t>(text->size());
            node.chars = ownText(*text);
            return node;
        }
        case Lexer::Token::Number: {
            const double value = lexer_->ParseNumber();
            if (!lexer_->success()) {
                TriggerError(kLexicalError);
                return node;
            }
            node.type = JsonType::Number;
            node.number = value;
            // The value is stored as a double either way; this flag lets the JSON writer print it
            // with float precision.
            node.singlePrecision = parseNumbersAsFloat;
            return node;
        }
        // The outermost container has depth 1, so 256 nested levels are read and the 257th fails.
        case Lexer::Token::CurlyOpen: return ParseObject(depth + 1);
        case Lexer::Token::SquaredOpen: return ParseArray(depth + 1);
        // Closing brackets, colons and commas end up here too: in {"a":,1} the comma after the
        // colon is an error, although commas between members are skipped.
        default:
            TriggerError(kUnableToParseValue);
            return node;
    }
}

detail::Node JsonDecoder::ParseObject(int depth) {
    detail::Node node;
    if (depth > kMaxDepth) {
        TriggerError(kTooDeep);
        return node;
    }
    lexer_->NextToken();  // '{'
    // Members of this dictionary start here. A nested dictionary pushes above them and cuts the
    // stack back when it closes, so after each value the top is this dictionary's again.
    const std::size_t first = memberStack_.size();
    for (;;) {
        switch (lexer_->PeekToken()) {
            case Lexer::Token::Comma:
                lexer_->NextToken();
                continue;
            case Lexer::Token::CurlyClose:
                lexer_->NextToken();
                closeDictionary(node, first);
                return node;
            // Only a closing brace ends a dictionary, so None fails the decode instead of being
            // tried as a key.
            case Lexer::Token::None:
                TriggerError(kInvalidToken);
                return node;
            default:
                break;
        }
        const std::optional<std::string_view> key = ParseString();
        if (!key) return node;
        const auto keySize = static_cast<std::uint32_t>(key->size());
        const char* keyChars = ownText(*key);  // before the value reuses the lexer's buffer
        if (lexer_->NextToken() != Lexer::Token::Colon) {
            TriggerError(kExpectedColon);
            return node;
        }
        // The depth is passed on unchanged, as ParseValue adds the level when it meets another
        // container.
        const detail::Node value = ParseValue(depth, lexer_->PeekToken());
        if (errorMessage) return node;
        // The hash stays 0 until closeDictionary fills it in, which it does for large
        // dictionaries.
        memberStack_.push_back(detail::Member{keyChars, keySize, 0, value});
    }
}

detail::Node JsonDecoder::ParseArray(int depth) {
    detail::Node node;
    if (depth > kMaxDepth) {
        TriggerError(kTooDeep);
        return node;
    }
    lexer_->NextToken();  // '['
    // Kept as an index because nested lists push onto the same vector and may reallocate it. In
    // [1,[2,3],4] the inner list starts at 1, copies two elements out and cuts the stack back to
    // 1; its own node then goes to position 1, and the outer list closes with three.
    const std::size_t first = elementStack_.size();
    for (;;) {
        const Lexer::Token next = lexer_->PeekToken();
        switch (next) {
            case Lexer::Token::Comma:
                lexer_->NextToken();
                continue;
            case Lexer::Token::SquaredClose: {
                lexer_->NextToken();
                const std::size_t count = elementStack_.size() - first;
                node.type = JsonType::List;
                node.size = static_cast<std::uint32_t>(count);
                node.elements = nullptr;
                if (count > 0) {
                    auto* elements = static_cast<detail::Node*>(
                        arena().allocate(count * sizeof(detail::Node), alignof(detail::Node)));
                    // A flat copy is enough: children that are containers or strings point at
                    // memory outside the stack, so their pointers stay valid.
                    std::memcpy(elements, elementStack_.data() + first, count * sizeof(detail::Node));
                    node.elements = elements;
                }
                elementStack_.resize(first);
                return node;
            }
            case Lexer::Token::None:
                TriggerError(kInvalidToken);
                return node;
            default: {
                const detail::Node value = ParseValue(depth, next);
                if (errorMessage) return node;
                elementStack_.push_back(value);
            }
        }
    }
}

// Moves the members collected since `first` into the arena, the later of two equal keys replacing
// the value of the earlier one in its place. Large dictionaries get their hash index here too.
void JsonDecoder::closeDictionary(detail::Node& node, std::size_t first) {
    // Duplicates are removed in place. `kept` never passes `i`, so no unread member is
    // overwritten, and nothing is pushed meanwhile that could move the array.
    detail::Member* members = memberStack_.data() + first;
    const auto count = static_cast<std::uint32_t>(memberStack_.size() - first);
    std::uint32_t kept = 0;
    std::uint32_t tableCapacity = 0;

    if (count <= detail::kIndexedAbove) {
        // With a:1, b:2, a:3 the third member matches position 0, so its value goes there and
        // `kept` stays 2, giving a:3, b:2.
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t j = 0;
            while (j < kept && !sameKey(members[j], members[i])) ++j;
            if (j < kept)
                members[j].value = members[i].value;
            else
                members[kept++] = members[i];
        }
    } else {
        tableCapacity = detail::indexCapacity(count);
        const std::uint32_t mask = tableCapacity - 1;
        // Zero marks a free slot. The table has at least twice as many slots as members, so every
        // probe below reaches a match or a free slot.
        indexScratch_.assign(tableCapacity, 0);
        for (std::uint32_t i = 0; i < count; ++i) {
            detail::Member& member = members[i];
            member.hash = detail::hashKey(std::string_view(member.key, member.keySize));
            for (std::uint32_t slot = member.hash & mask;; slot = (slot + 1) & mask) {
                const std::uint32_t entry = indexScratch_[slot];
                if (entry == 0) {
                    members[kept] = member;
                    indexScratch_[slot] = ++kept;  // table entries are positions plus one
                    break;
                }
                detail::Member& earlier = members[entry - 1];
                // Comparing the hashes first avoids most key comparisons.
                if (earlier.hash == member.hash && sameKey(earlier, member)) {
                    earlier.value = member.value;
                    break;
                }
            }
        }
    }

    node.type = JsonType::Dictionary;
    node.size = kept;
    node.members = nullptr;
    if (kept > 0) {
        // Decided by the members left after removing duplicates, because findMember knows only
        // that number: nine members with one repeated key are stored as eight without a table.
        const bool indexed = kept > detail::kIndexedAbove;
        const std::uint32_t keptCapacity = indexed ? detail::indexCapacity(kept) : 0;
        const std::size_t memberBytes = kept * sizeof(detail::Member);
        auto* stored = static_cast<detail::Member*>(
            arena().allocate(memberBytes + keptCapacity * sizeof(std::uint32_t), alignof(detail::Member)));
        std::memcpy(stored, members, memberBytes);
        if (indexed) {
            auto* table = reinterpret_cast<std::uint32_t*>(stored + kept);
            // The scratch table holds positions among the kept members, so it can be copied as it
            // is when the sizes agree. With 17 members and one repeat they differ: 64 slots for
            // 17, but 32 for 16.
            if (keptCapacity == tableCapacity) {
                std::memcpy(table, indexScratch_.data(), tableCapacity * sizeof(std::uint32_t));
            } else {
                // Repeated keys shrank the dictionary enough to change the table size: rebuild it.
                std::memset(table, 0, keptCapacity * sizeof(std::uint32_t));
                const std::uint32_t mask = keptCapacity - 1;
                // The keys are distinct by now and their hashes stored, so each member just takes
                // the first free slot.
                for (std::uint32_t i = 0; i < kept; ++i) {
                    std::uint32_t slot = stored[i].hash & mask;
                    while (table[slot] != 0) slot = (slot + 1) & mask;
                    table[slot] = i + 1;
                }
            }
        }
        node.members = stored;
    }
    memberStack_.resize(first);
}

// The text may lie in the lexer's buffer, so callers pass it to ownText before they read on.
std::optional<std::string_view> JsonDecoder::ParseString() {
    std::optional<std::string_view> text = lexer_->ParseString();
    if (!lexer_->success()) {
        TriggerError(kLexicalError);
        return std::nullopt;
    }
    return text;
}

void JsonDecoder::TriggerError(std::string_view message) {
    if (errorMessage) return;  // the first failure is the one reported
    std::string text = "Error: '";
    text += message;
    text += "' at line ";
    text += std::to_string(lexer_->lineNumber());
    errorMessage = std::move(text);
}

// Created on first use, so a decode that stores nothing makes no arena.
detail::Arena& JsonDecoder::arena() {
    if (!arena_) arena_ = std::make_shared<detail::Arena>(arenaBlockBytes_);
    return *arena_;
}

const char* JsonDecoder::ownText(std::string_view text) {
    // A slice of the tree's copy of the text is already owned by the tree.
    const auto at = reinterpret_cast<std::uintptr_t>(text.data());
    // Compared as integers, since ordering pointers into unrelated memory is not defined by the
    // language. The upper bound is inclusive to accept an empty slice at the very end of the copy.
    const auto copy = reinterpret_cast<std::uintptr_t>(textCopy_);
    if (textCopy_ != nullptr && at >= copy && at - copy <= textSize_) return text.data();
    if (text.empty()) return "";
    auto* chars = static_cast<char*>(arena().allocate(text.size(), 1));
    std::memcpy(chars, text.data(), text.size());
    return chars;
}

}  // namespace MyJson
