#include "sdk/core/Lexer.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "platform/engine/Unicode.h"

namespace MyJson {

namespace unicode = engine::unicode;

namespace {

// The first '"' or '\\' in [p, end), or end. Eight bytes at a time: strings are most of a remote
// configuration text.
const char* findQuoteOrBackslash(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHigh = 0x8080808080808080ull;
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            const std::uint64_t quote = word ^ (kOnes * '"');
            const std::uint64_t slash = word ^ (kOnes * '\\');
            // Marks bytes that are zero; the lowest mark is always exact.
            const std::uint64_t found =
                ((quote - kOnes) & ~quote & kHigh) | ((slash - kOnes) & ~slash & kHigh);
            if (found != 0) return p + (std::countr_zero(found) >> 3);
            p += 8;
        }
    }
    while (p < end && *p != '"' && *p != '\\') ++p;
    return p;
}

// Bytes of Unicode white space at p (0 when there is none): the ASCII controls 9 to 13, space, and
// the UTF-8 forms of U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
std::size_t whiteSpaceAt(const unsigned char* p, std::size_t left) {
    const unsigned char c = p[0];
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (c < 0xC2) return 0;
    if (c == 0xC2) return left >= 2 && (p[1] == 0x85 || p[1] == 0xA0) ? 2 : 0;
    if (left < 3) return 0;
    if (c == 0xE1) return p[1] == 0x9A && p[2] == 0x80 ? 3 : 0;
    if (c == 0xE2) {
        if (p[1] == 0x80) return (p[2] >= 0x80 && p[2] <= 0x8A) || p[2] == 0xA8 || p[2] == 0xA9 || p[2] == 0xAF ? 3 : 0;
        return p[1] == 0x81 && p[2] == 0x9F ? 3 : 0;
    }
    if (c == 0xE3) return p[1] == 0x80 && p[2] == 0x80 ? 3 : 0;
    return 0;
}

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// A number in the invariant form: one sign, in front or (when `trailingSign`) behind, then digits
// with an optional decimal point and exponent. Anything else, and anything out of range, is 0.
template <class Float>
Float convert(std::string_view run, bool trailingSign) {
    bool negative = false;
    if (!run.empty() && (run.front() == '-' || run.front() == '+')) {
        negative = run.front() == '-';
        run.remove_prefix(1);
    } else if (trailingSign && !run.empty() && (run.back() == '-' || run.back() == '+')) {
        negative = run.back() == '-';
        run.remove_suffix(1);
    }
    if (run.empty() || run.front() == '-' || run.front() == '+') return 0;
    Float value = 0;
    const auto [end, error] = std::from_chars(run.data(), run.data() + run.size(), value, std::chars_format::general);
    if (error != std::errc() || end != run.data() + run.size()) return 0;
    return negative ? -value : value;
}

}  // namespace

Lexer::Lexer(std::string_view json, bool parseNumbersAsFloat)
    : json_(json), parseNumbersAsFloat_(parseNumbersAsFloat) {}

void Lexer::Reset() {
    index_ = 0;
    lineNumber_ = 1;
    success_ = true;
}

void Lexer::SkipWhiteSpaceRun() {
    const auto* data = reinterpret_cast<const unsigned char*>(json_.data());
    const std::size_t size = json_.size();
    while (index_ < size) {
        const unsigned char c = data[index_];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++index_;
        } else if (c == '\n') {
            ++index_;
            ++lineNumber_;
        } else {
            const std::size_t width = whiteSpaceAt(data + index_, size - index_);
            if (width == 0) return;
            index_ += width;
        }
    }
}

// The words are recognised by their letters alone: what follows them is not examined, so "truex"
// reads as true followed by a character that starts no token.
Lexer::Token Lexer::WordAt(std::size_t at) const {
    const std::string_view rest = json_.substr(at);
    if (rest.starts_with("false")) return Token::False;
    if (rest.starts_with("true")) return Token::True;
    if (rest.starts_with("null")) return Token::Null;
    return Token::None;
}

std::optional<std::string_view> Lexer::LexicalError() {
    success_ = false;
    index_ = json_.size();
    return std::nullopt;
}

std::optional<std::string_view> Lexer::ParseString() {
    SkipWhiteSpace();
    if (index_ >= json_.size()) return LexicalError();
    ++index_;  // the opening quote

    const char* const data = json_.data();
    const char* const end = data + json_.size();
    const char* const begin = data + index_;
    const char* p = findQuoteOrBackslash(begin, end);
    if (p == end) return LexicalError();
    if (*p == '"') {
        index_ = static_cast<std::size_t>(p + 1 - data);
        return std::string_view(begin, static_cast<std::size_t>(p - begin));
    }

    stringBuffer_.assign(begin, p);
    for (;;) {
        if (p == end) return LexicalError();
        if (*p == '"') {
            index_ = static_cast<std::size_t>(p + 1 - data);
            return std::string_view(stringBuffer_);
        }
        ++p;  // the backslash
        if (p == end) return LexicalError();
        const char letter = *p++;
        if (const char plain = unicode::simpleEscape(letter)) {
            stringBuffer_ += plain;
        } else if (letter == 'u') {
            if (end - p < 4) return LexicalError();
            const int unit = unicode::hex4(p);
            if (unit < 0) return LexicalError();
            p += 4;
            std::uint32_t cp = static_cast<std::uint32_t>(unit);
            if (unicode::isHighSurrogate(cp)) {
                // A high surrogate makes one code point with a low one escaped right after it.
                const int low = end - p >= 6 && p[0] == '\\' && p[1] == 'u' ? unicode::hex4(p + 2) : -1;
                if (low >= 0 && unicode::isLowSurrogate(static_cast<std::uint32_t>(low))) {
                    cp = unicode::combineSurrogates(cp, static_cast<std::uint32_t>(low));
                    p += 6;
                } else {
                    cp = 0xFFFD;
                }
            } else if (unicode::isLowSurrogate(cp)) {
                cp = 0xFFFD;
            }
            unicode::appendUtf8(stringBuffer_, cp);
        }
        // An unknown escape is dropped with its backslash.
        const char* next = findQuoteOrBackslash(p, end);
        stringBuffer_.append(p, next);
        p = next;
    }
}

namespace {

// Eight ASCII digits at p, as one little-endian word: all digits, and their value.
bool eightDigits(const char* p, std::uint64_t& value) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if ((((word & 0xF0F0F0F0F0F0F0F0ull) | (((word + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4))) !=
        0x3333333333333333ull)
        return false;
    word = ((word & 0x0F0F0F0F0F0F0F0Full) * 2561) >> 8;
    word = ((word & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
    value = ((word & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32;
    return true;
}

}  // namespace

// Reads, from `at`, a number of the plain form: digits, an optional fraction and an optional exponent,
// ending where the run of number characters ends. Most numbers of a configuration have at most 19
// digits making an integer up to 2^53, scaled by at most 10^22: both are then exact as doubles, so one
// multiplication or division, rounded once, gives the correctly rounded value, the same as the general
// conversion (Exact, with `value`). Other plain numbers are converted from [at, end) (Plain); anything
// else takes the general path with its sign rules (Other).
Lexer::PlainNumber Lexer::ReadPlainNumber(std::size_t at, double& value, std::size_t& end) const {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const std::size_t size = json_.size();
    const char* const data = json_.data();
    auto digit = [&](std::size_t k) { return k < size && data[k] >= '0' && data[k] <= '9'; };

    // Digits past the 19th are still read for the end of the number, but the value is then converted.
    std::uint64_t mantissa = 0;
    int digits = 0;
    auto readDigits = [&](std::size_t& i) {
        const std::size_t from = i;
        std::uint64_t chunk;
        while (digits <= 11 && size - i >= 8 && eightDigits(data + i, chunk)) {
            mantissa = mantissa * 100000000 + chunk;
            digits += 8;
            i += 8;
        }
        for (; digit(i); ++i, ++digits)
            if (digits < 19) mantissa = mantissa * 10 + static_cast<std::uint64_t>(data[i] - '0');
        return static_cast<int>(i - from);
    };

    std::size_t i = at;
    if (readDigits(i) == 0) return PlainNumber::Other;
    int exponent = 0;
    if (i < size && data[i] == '.') {
        ++i;
        const int fraction = readDigits(i);
        if (fraction == 0) return PlainNumber::Other;
        exponent = -fraction;
    }
    bool smallExponent = true;
    if (i < size && (data[i] == 'e' || data[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < size && (data[i] == '-' || data[i] == '+')) negativeExponent = data[i++] == '-';
        if (!digit(i)) return PlainNumber::Other;
        int written = 0;
        for (int count = 0; digit(i); ++i, ++count) {
            if (count < 4) written = written * 10 + (data[i] - '0');
            else smallExponent = false;
        }
        exponent += negativeExponent ? -written : written;
    }
    if (i < size && isNumberChar(data[i])) return PlainNumber::Other;  // the run goes on
    end = i;
    if (digits > 19 || !smallExponent || mantissa > (std::uint64_t{1} << 53) || exponent < -22 || exponent > 22)
        return PlainNumber::Plain;
    const auto exact = static_cast<double>(mantissa);
    value = exponent >= 0 ? exact * kPowers[exponent] : exact / kPowers[-exponent];
    return PlainNumber::Exact;
}

double Lexer::ParseNumber() {
    SkipWhiteSpace();
    const std::size_t start = index_;
    const std::size_t size = json_.size();
    const char* const data = json_.data();
    std::size_t i = start;
    const bool negative = i < size && data[i] == '-';
    if (negative) ++i;
    const std::size_t firstDigit = i;

    if (!parseNumbersAsFloat_) {
        double value = 0;
        std::size_t end = 0;
        switch (ReadPlainNumber(firstDigit, value, end)) {
            case PlainNumber::Exact:
                index_ = end;
                return negative ? -value : value;
            case PlainNumber::Plain: {
                index_ = end;
                const auto [stop, error] = std::from_chars(data + firstDigit, data + end, value, std::chars_format::general);
                if (error != std::errc() || stop != data + end) return 0;
                return negative ? -value : value;
            }
            case PlainNumber::Other: break;
        }
    } else {
        // Plain integers of up to 15 digits are exact as doubles, and a float rounded from such a
        // double is the same as one rounded from the text.
        std::uint64_t digits = 0;
        while (i < size && data[i] >= '0' && data[i] <= '9' && i - firstDigit < 15) {
            digits = digits * 10 + static_cast<std::uint64_t>(data[i] - '0');
            ++i;
        }
        if (i > firstDigit && (i == size || !isNumberChar(data[i]))) {
            index_ = i;
            const double value = static_cast<float>(static_cast<double>(digits));
            return negative ? -value : value;
        }
    }

    while (i < size && isNumberChar(data[i])) ++i;
    index_ = i;
    const std::string_view run(data + start, i - start);
    if (parseNumbersAsFloat_) return static_cast<double>(convert<float>(run, false));
    return convert<double>(run, true);
}

}  // namespace MyJson
