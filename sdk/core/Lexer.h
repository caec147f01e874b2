#pragma once
// The tokenizer of JsonDecoder. It reads UTF-8 text that it does not own: the text must outlive the
// lexer, and a string it answers is valid until its next call.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace MyJson {

class Lexer {
public:
    // None stands for the end of the text and for any character that starts no token.
    enum class Token {
        None = 0,
        Null = 1,
        True = 2,
        False = 3,
        Colon = 4,
        Comma = 5,
        String = 6,
        Number = 7,
        CurlyOpen = 8,
        CurlyClose = 9,
        SquaredOpen = 10,
        SquaredClose = 11,
    };

    explicit Lexer(std::string_view json, bool parseNumbersAsFloat = false);

    // Back to the start of the text: position 0, line 1, no lexical error.
    void Reset();

    // Skips white space, then recognises the token there without consuming it. The white space stays
    // skipped: any later read would skip it anyway, and so each line feed is counted once.
    Token PeekToken() {
        SkipWhiteSpace();
        if (index_ >= json_.size()) return Token::None;
        const Token token = kTokenOf[static_cast<unsigned char>(json_[index_])];
        return token != kWord ? token : WordAt(index_);
    }
    // Skips white space, then recognises and consumes a token. A string or a number token consumes
    // only its first character; ParseString and ParseNumber read them from where they start.
    Token NextToken() {
        const Token token = PeekToken();
        index_ += kTokenLength[static_cast<int>(token)];
        return token;
    }

    // Skips white space, steps over the opening quote (whatever character it is) and reads up to the
    // closing quote, decoding escapes. Answers nullopt and records a lexical error when the text ends
    // inside the string or holds a bad \u escape. The answer points into the text or into the lexer's
    // own buffer.
    std::optional<std::string_view> ParseString();
    // Skips white space and reads the run of digits, signs, points and exponent letters there. A run
    // that is not a number gives 0, with no error.
    double ParseNumber();

    std::size_t index() const { return index_; }
    int lineNumber() const { return lineNumber_; }
    // True until the first lexical error.
    bool success() const { return success_; }
    bool parseNumbersAsFloat() const { return parseNumbersAsFloat_; }

private:
    // Marks a character that may start a word, in kTokenOf.
    static constexpr Token kWord = static_cast<Token>(-1);
    static constexpr std::array<Token, 256> kTokenOf = [] {
        std::array<Token, 256> table{};
        table['"'] = Token::String;
        table['-'] = Token::Number;
        for (char c = '0'; c <= '9'; ++c) table[static_cast<unsigned char>(c)] = Token::Number;
        table[','] = Token::Comma;
        table[':'] = Token::Colon;
        table['{'] = Token::CurlyOpen;
        table['}'] = Token::CurlyClose;
        table['['] = Token::SquaredOpen;
        table[']'] = Token::SquaredClose;
        table['f'] = table['t'] = table['n'] = kWord;
        return table;
    }();
    // Characters a token consumes, by token.
    static constexpr std::size_t kTokenLength[12] = {0, 4, 4, 5, 1, 1, 1, 1, 1, 1, 1, 1};

    void SkipWhiteSpace() {
        // Most tokens follow the previous one directly: answer those without a loop.
        if (index_ < json_.size()) {
            const auto c = static_cast<unsigned char>(json_[index_]);
            if (c > ' ' && c < 0x80) return;
        }
        SkipWhiteSpaceRun();
    }
    void SkipWhiteSpaceRun();
    Token WordAt(std::size_t at) const;
    enum class PlainNumber { Exact, Plain, Other };
    PlainNumber ReadPlainNumber(std::size_t at, double& value, std::size_t& end) const;
    std::optional<std::string_view> LexicalError();

    std::string_view json_;
    std::size_t index_ = 0;
    int lineNumber_ = 1;
    bool success_ = true;
    bool parseNumbersAsFloat_;
    // Collects a string's contents when it holds escapes; strings without escapes are answered
    // straight from the text. Reused from string to string.
    std::string stringBuffer_;
};

}  // namespace MyJson
