#pragma once
// The SDK's JSON reader. It turns a text into a tree of JsonValue that callers walk by hand, and is
// lenient the way the remote values need: commas between members and elements are optional (leading,
// repeated and trailing ones are accepted), only the first value of the text is read, and a repeated
// key replaces the earlier value in its place.
//
// It never throws on bad input: a failed decode answers null and leaves `errorMessage` as
// "Error: '<what>' at line <n>", <what> being "Unable to parse value", "Invalid token",
// "Invalid token; expected ':'", "Lexical error ocurred" (spelt so on purpose: log readers match this exact text),
// "Nesting too deep", "Text too long" or "Out of memory". A decode of the text null answers null too,
// with no error message.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/JsonValue.h"
#include "sdk/core/Lexer.h"

namespace MyJson {

class JsonDecoder {
public:
    // Lists and dictionaries nested deeper than this fail the decode instead of exhausting the stack.
    static constexpr int kMaxDepth = 256;

    // Decodes `text` with a fresh decoder whose numbers are doubles; the root value, or null on
    // failure. Safe on any thread. A null pointer is a missing text and fails like a lexical error.
    static JsonValue DecodeText(std::string_view text);
    static JsonValue DecodeText(const char* text);

    JsonDecoder() = default;

    // Clears errorMessage and reads the first value of `text`.
    JsonValue Decode(std::string_view text);
    JsonValue Decode(const char* text);

    // Read it after a decode: the failure, or nullopt after a successful decode.
    std::optional<std::string> errorMessage;
    // Set it before a decode: numbers become single-precision floats.
    bool parseNumbersAsFloat = false;

private:
    // Reads the value that starts with the token `next`, just peeked.
    detail::Node ParseValue(int depth, Lexer::Token next);
    detail::Node ParseObject(int depth);
    detail::Node ParseArray(int depth);
    // Reads a string with the lexer; a lexical error fails the decode.
    std::optional<std::string_view> ParseString();
    void TriggerError(std::string_view message);

    detail::Arena& arena();
    // `text` as memory of the tree: itself when it is a slice of the tree's copy of the text.
    const char* ownText(std::string_view text);
    void closeDictionary(detail::Node& node, std::size_t first);

    Lexer* lexer_ = nullptr;  // the lexer of the decode in progress
    std::shared_ptr<detail::Arena> arena_;
    std::size_t arenaBlockBytes_ = 0;
    const char* textCopy_ = nullptr;
    std::size_t textSize_ = 0;
    // Elements and members of the lists and dictionaries still open, innermost last. Each one is
    // copied into the arena in one go when it closes.
    std::vector<detail::Node> elementStack_;
    std::vector<detail::Member> memberStack_;
    std::vector<std::uint32_t> indexScratch_;
};

}  // namespace MyJson
