#include "core/model/TolerantJsonParser.h"

#include <locale.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// How many of the kBlankWindow bytes at `at` are spaces or line ends before the
// first other byte (all of them when there is none): an indentation's bytes. A
// tab or carriage return stops the count; the caller passes it on its own.
constexpr ptrdiff_t kBlankWindow = 32;
#if defined(__SSE2__)
ptrdiff_t LeadingIndentation(const char* at) {
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i lineEnd = _mm_set1_epi8('\n');
    const auto indentation = [&](const char* from) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(bytes, lineEnd))));
    };
    const unsigned others = ~(indentation(at) | indentation(at + 16) << 16);
    return others ? __builtin_ctz(others) : kBlankWindow;
}
#else
ptrdiff_t LeadingIndentation(const char* at) {
    ptrdiff_t count = 0;
    while (count < kBlankWindow && (at[count] == ' ' || at[count] == '\n')) ++count;
    return count;
}
#endif

// The first quote or backslash in [from, end), or `end` when there is none.
#if defined(__SSE2__)
const char* QuoteOrBackslash(const char* from, const char* end) {
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    for (; end - from >= 16; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const unsigned hits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash))));
        if (hits) return from + __builtin_ctz(hits);
    }
    while (from != end && *from != '"' && *from != '\\') ++from;
    return from;
}
#else
const char* QuoteOrBackslash(const char* from, const char* end) {
    while (from != end && *from != '"' && *from != '\\') ++from;
    return from;
}
#endif

int WholeNumberOf(double value) {
    // A fraction within range is cut to its whole part; anything else reads as 0.
    if (value >= INT_MIN && value <= INT_MAX) return static_cast<int>(value);
    return 0;
}

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

bool HexValue(char c, unsigned& value) {
    if (c >= '0' && c <= '9') value = value * 16 + static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') value = value * 16 + static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') value = value * 16 + static_cast<unsigned>(c - 'A' + 10);
    else return false;
    return true;
}

bool DecodeEscapedUnit(const char*& current, const char* end, unsigned& unit) {
    if (end - current < 4) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i)
        if (!HexValue(*current++, unit)) return false;
    return true;
}

// A \u escape, joined with the following one when it is a leading surrogate; the
// second half is taken by its low ten bits, unchecked.
bool DecodeCodePoint(const char*& current, const char* end, unsigned& codePoint) {
    if (!DecodeEscapedUnit(current, end, codePoint)) return false;
    if (codePoint < 0xD800 || codePoint > 0xDBFF) return true;
    if (end - current < 6) return false;
    if (*current++ != '\\' || *current++ != 'u') return false;
    unsigned low = 0;
    if (!DecodeEscapedUnit(current, end, low)) return false;
    codePoint = 0x10000 + ((codePoint & 0x3FF) << 10) + (low & 0x3FF);
    return true;
}

void AppendUtf8(unsigned cp, std::string& out) {
    if (cp <= 0x7F) {
        out += static_cast<char>(cp);
    } else if (cp <= 0x7FF) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0xFFFF) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool EscapedChar(char escape, char& decoded) {
    switch (escape) {
        case '"': decoded = '"'; return true;
        case '/': decoded = '/'; return true;
        case '\\': decoded = '\\'; return true;
        case 'b': decoded = '\b'; return true;
        case 'f': decoded = '\f'; return true;
        case 'n': decoded = '\n'; return true;
        case 'r': decoded = '\r'; return true;
        case 't': decoded = '\t'; return true;
        default: return false;
    }
}

}  // namespace

namespace {

// Text that is there from the start, not cut anywhere.
class CViewText final : public IArrivingText {
public:
    explicit CViewText(std::string_view text) : text_(text) {}
    std::string_view After(size_t) override { return text_; }
    size_t ExpectedSize() const override { return text_.size(); }
    bool Complete() override { return true; }
    void Release() override {}

private:
    std::string_view text_;
};

}  // namespace

// The steps taken at nearly every token come first, inline: the compiler makes
// them part of the reading of objects and arrays instead of calls.

// Most tokens are followed by no blank or a single one: that much is looked at
// where a token is read, the rest of a longer run elsewhere.
inline void CTolerantJsonParser::SkipSpaces() {
    if (end_ - current_ >= 2) {
        if (!IsBlank(current_[0])) return;
        if (!IsBlank(current_[1])) {
            ++current_;
            return;
        }
    }
    SkipBlankRun();
}

inline bool CTolerantJsonParser::TakeChar(char c) {
    SkipSpaces();
    if (!Ahead(1) || *current_ != c) return false;
    ++current_;
    return true;
}

inline bool CTolerantJsonParser::ReadString(bool& escaped) {
    const char* const start = current_;
    // Most strings hold no backslash: they end at their first quote.
    const char* first = QuoteOrBackslash(start, end_);
    escaped = first == end_ || *first != '"';
    if (!escaped) {
        current_ = first + 1;
        return true;
    }
    // Up to the first quote that no backslash escapes: one after an even run of
    // backslashes (each escapes the next character, whatever it is).
    for (const char* from = start;;) {
        const auto* quote = static_cast<const char*>(std::memchr(from, '"', static_cast<size_t>(end_ - from)));
        if (!quote) {
            // None yet: on with the rest of the text as it arrives.
            from = current_ = end_;
            if (!Ahead(1)) break;
            continue;
        }
        const char* run = quote;
        while (run != start && run[-1] == '\\') --run;
        from = quote + 1;
        if ((quote - run) % 2 == 0) {
            current_ = from;
            return true;
        }
    }
    return false;
}

inline bool CTolerantJsonParser::ReadStringFirst(Token& token) {
    SkipSpaces();
    if (!Ahead(1) || *current_ != '"') return ReadToken(token);
    token.start = current_++;
    token.type = TokenType::String;
    const bool ok = ReadString(token.escaped);
    if (!ok) token.type = TokenType::Error;
    token.end = current_;
    return ok;
}

bool CTolerantJsonParser::Parse(std::string_view text, IJsonEvents& events) {
    CViewText view(text);
    return Parse(view, events);
}

void CTolerantJsonParser::Start(IArrivingText& text, IJsonEvents& events) {
    text_ = &text;
    const std::string_view arrived = text.After(0);
    begin_ = current_ = arrived.data();
    end_ = arrived.data() + arrived.size();
    events_ = &events;
}

bool CTolerantJsonParser::Parse(IArrivingText& text, IJsonEvents& events, IArrayRest* rest) {
    rest_ = rest;
    Start(text, events);
    Token token;
    if (!SkipCommentTokens(token) || token.type != TokenType::ObjectBegin) return false;
    events_->StartObject();
    if (!ReadObject(1)) return false;
    events_->EndObject();
    // Whatever follows the root value is not read.
    return true;
}

bool CTolerantJsonParser::ReadValue(int depth) {
    if (depth > kMaxDepth) return false;
    Token token;
    SkipCommentTokens(token);
    switch (token.type) {
        case TokenType::ObjectBegin:
            events_->StartObject();
            if (!ReadObject(depth)) return false;
            events_->EndObject();
            return true;
        case TokenType::ArrayBegin:
            events_->StartArray();
            if (!ReadArray(depth)) return false;
            events_->EndArray();
            return true;
        case TokenType::Number: {
            int wholeNumber = 0;
            if (!DecodeNumber(token, wholeNumber)) return false;
            events_->Number(wholeNumber);
            return true;
        }
        case TokenType::String:
            if (events_->WantsText()) {
                std::string_view text;
                if (!StringText(token, text)) return false;
                events_->Text(text);
            } else {
                if (!DecodeString(token, nullptr)) return false;
                events_->SkippedText();
            }
            return true;
        case TokenType::True:
        case TokenType::False:
        case TokenType::Null:
            events_->Literal();
            return true;
        default:
            return false;
    }
}

bool CTolerantJsonParser::ReadObject(int depth) {
    // Only the name before it decides whether a '}' may close the object where a
    // member name is due: after a member with an empty name it may.
    bool lastNameEmpty = true;
    Token name;
    while (ReadStringFirst(name)) {
        bool ok = true;
        while (name.type == TokenType::Comment && ok) ok = ReadToken(name);
        if (!ok) break;
        if (name.type == TokenType::ObjectEnd && lastNameEmpty) return true;
        if (name.type != TokenType::String) break;
        std::string_view key;
        if (!StringText(name, key)) return false;
        lastNameEmpty = key.empty();
        if (!TakeChar(':')) return false;
        events_->Key(key);
        if (!ReadValue(depth + 1)) return false;
        // Mostly the separator or the end follows at once.
        if (TakeChar(',')) continue;
        if (TakeChar('}')) return true;
        Token comma;
        if (!ReadToken(comma) || (comma.type != TokenType::ObjectEnd && comma.type != TokenType::ArraySeparator &&
                                  comma.type != TokenType::Comment))
            return false;
        // After comments, the next token stands for the separator, whatever it is.
        bool finalOk = true;
        while (comma.type == TokenType::Comment && finalOk) finalOk = ReadToken(comma);
        if (comma.type == TokenType::ObjectEnd) return true;
    }
    return false;
}

bool CTolerantJsonParser::ReadArray(int depth) {
    SkipSpaces();
    if (Ahead(1) && *current_ == ']') {
        ++current_;
        return true;
    }
    return ReadElements(depth, nullptr);
}

bool CTolerantJsonParser::ReadElements(int depth, const std::atomic<bool>* stop) {
    for (;;) {
        if (!ReadValue(depth + 1)) return false;
        if (!TakeChar(',')) {
            if (TakeChar(']')) return true;
            Token token;
            bool ok = ReadToken(token);
            while (token.type == TokenType::Comment && ok) ok = ReadToken(token);
            if (!ok || (token.type != TokenType::ArraySeparator && token.type != TokenType::ArrayEnd)) return false;
            if (token.type == TokenType::ArrayEnd) return true;
        }
        if (stop && stop->load(std::memory_order_relaxed)) return false;
        if (rest_ && TakeRestReadElsewhere(depth)) return true;
    }
}

bool CTolerantJsonParser::TakeRestReadElsewhere(int depth) {
    const size_t after = rest_->ReadElsewhere(depth, static_cast<size_t>(current_ - begin_));
    if (after == IArrayRest::kNotRead) return false;
    current_ = begin_ + after;
    return true;
}

size_t CTolerantJsonParser::ParseArrayRest(IArrivingText& text, size_t offset, int depth, IJsonEvents& events,
                                           const std::atomic<bool>& stop) {
    Start(text, events);
    if (!Ahead(static_cast<ptrdiff_t>(offset))) return IArrayRest::kNotRead;
    current_ += offset;
    if (!ReadElements(depth, &stop)) return IArrayRest::kNotRead;
    return static_cast<size_t>(current_ - begin_);
}

bool CTolerantJsonParser::SkipCommentTokens(Token& token) {
    bool ok;
    do {
        ok = ReadStringFirst(token);
    } while (token.type == TokenType::Comment);
    return ok;
}

bool CTolerantJsonParser::WaitFor(ptrdiff_t count) {
    while (end_ - current_ < count) {
        const auto have = static_cast<size_t>(end_ - begin_);
        const std::string_view arrived = text_->After(have);
        if (arrived.size() <= have) return false;
        end_ = begin_ + arrived.size();
    }
    return true;
}

void CTolerantJsonParser::SkipBlankRun() {
    // The text is read once, front to back: the bytes a little further on are
    // asked for now, as the processor's own look-ahead stops at a page's end.
    __builtin_prefetch(current_ + 2048);
    for (;;) {
        // A saved file is indented: runs of spaces and line ends are passed a
        // window at a time, any other blank on its own.
        while (end_ - current_ >= kBlankWindow) {
            const ptrdiff_t blanks = LeadingIndentation(current_);
            current_ += blanks;
            if (blanks == kBlankWindow) continue;
            if (!IsBlank(*current_)) return;
            ++current_;
        }
        if (!Ahead(1) || !IsBlank(*current_)) return;
        ++current_;
    }
}

char CTolerantJsonParser::NextChar() { return Ahead(1) ? *current_++ : '\0'; }

bool CTolerantJsonParser::Match(const char* pattern, int length) {
    if (!Ahead(length)) return false;
    for (int i = 0; i < length; ++i)
        if (current_[i] != pattern[i]) return false;
    current_ += length;
    return true;
}

bool CTolerantJsonParser::ReadToken(Token& token) {
    SkipSpaces();
    token.start = current_;
    bool ok = true;
    switch (NextChar()) {
        case '{': token.type = TokenType::ObjectBegin; break;
        case '}': token.type = TokenType::ObjectEnd; break;
        case '[': token.type = TokenType::ArrayBegin; break;
        case ']': token.type = TokenType::ArrayEnd; break;
        case '"': token.type = TokenType::String; ok = ReadString(token.escaped); break;
        case '/': token.type = TokenType::Comment; ok = ReadComment(); break;
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
        case '-': token.type = TokenType::Number; ReadNumber(); break;
        case 't': token.type = TokenType::True; ok = Match("rue", 3); break;
        case 'f': token.type = TokenType::False; ok = Match("alse", 4); break;
        case 'n': token.type = TokenType::Null; ok = Match("ull", 3); break;
        case ',': token.type = TokenType::ArraySeparator; break;
        case ':': token.type = TokenType::MemberSeparator; break;
        case '\0': token.type = TokenType::EndOfStream; break;
        default: ok = false; break;
    }
    if (!ok) token.type = TokenType::Error;
    token.end = current_;
    return ok;
}

bool CTolerantJsonParser::ReadComment() {
    const char c = NextChar();
    if (c == '*') return ReadCStyleComment();
    if (c == '/') {
        ReadCppStyleComment();
        return true;
    }
    return false;
}

bool CTolerantJsonParser::ReadCStyleComment() {
    while (Ahead(2)) {
        const char c = *current_++;
        if (c == '*' && *current_ == '/') break;
    }
    return NextChar() == '/';
}

void CTolerantJsonParser::ReadCppStyleComment() {
    while (Ahead(1)) {
        const char c = *current_++;
        if (c == '\n') break;
        if (c == '\r') {
            if (Ahead(1) && *current_ == '\n') ++current_;
            break;
        }
    }
}

void CTolerantJsonParser::ReadNumber() {
    // Digits, then optionally '.' and digits, then optionally an exponent; every
    // part may be empty (the value decides later whether it reads).
    const auto skipDigits = [this] {
        while (Ahead(1) && IsDigit(*current_)) ++current_;
    };
    skipDigits();
    if (Ahead(1) && *current_ == '.') {
        ++current_;
        skipDigits();
    }
    if (Ahead(1) && (*current_ == 'e' || *current_ == 'E')) {
        ++current_;
        if (Ahead(1) && (*current_ == '+' || *current_ == '-')) ++current_;
        skipDigits();
    }
}

bool CTolerantJsonParser::DecodeNumber(const Token& token, int& wholeNumber) const {
    const char* current = token.start;
    const bool negative = *current == '-';
    if (negative) ++current;
    const uint64_t maximum = negative ? static_cast<uint64_t>(INT64_MAX) + 1 : UINT64_MAX;
    const uint64_t threshold = maximum / 10;
    uint64_t value = 0;
    while (current < token.end) {
        const char c = *current++;
        if (!IsDigit(c)) return DecodeDouble(token, wholeNumber);
        const auto digit = static_cast<uint64_t>(c - '0');
        // Beyond 64 bits the number is read as a fraction.
        if (value >= threshold && (value > threshold || current != token.end || digit > maximum % 10))
            return DecodeDouble(token, wholeNumber);
        value = value * 10 + digit;
    }
    if (negative)
        wholeNumber = value <= static_cast<uint64_t>(INT_MAX) + 1 ? static_cast<int>(-static_cast<int64_t>(value)) : 0;
    else
        wholeNumber = value <= static_cast<uint64_t>(INT_MAX) ? static_cast<int>(value) : 0;
    return true;
}

bool CTolerantJsonParser::DecodeDouble(const Token& token, int& wholeNumber) {
    // The whole token must read as a finite number, in the C locale whatever the
    // program's locale is.
    const std::string buffer(token.start, token.end);
    char* stop = nullptr;
    const double value = strtod_l(buffer.c_str(), &stop, CLocale());
    if (stop == buffer.c_str() || *stop != '\0' || std::isinf(value)) return false;
    wholeNumber = WholeNumberOf(value);
    return true;
}

bool CTolerantJsonParser::StringText(const Token& token, std::string_view& text) {
    if (!token.escaped) {
        text = std::string_view(token.start + 1, static_cast<size_t>(token.end - token.start - 2));
        return true;
    }
    decoded_.clear();
    if (!DecodeString(token, &decoded_)) return false;
    text = decoded_;
    return true;
}

bool CTolerantJsonParser::DecodeString(const Token& token, std::string* out) {
    const char* current = token.start + 1;
    const char* const end = token.end - 1;
    if (!token.escaped) {
        if (out) out->assign(current, end);
        return true;
    }
    if (out) out->reserve(static_cast<size_t>(end - current));
    // The token holds no quote that a backslash does not escape.
    while (current != end) {
        const char* plain = current;
        const void* backslash = std::memchr(current, '\\', static_cast<size_t>(end - current));
        current = backslash ? static_cast<const char*>(backslash) : end;
        if (out) out->append(plain, current);
        if (current == end) break;
        ++current;  // the backslash
        if (current == end) return false;
        const char escape = *current++;
        if (escape == 'u') {
            unsigned codePoint = 0;
            if (!DecodeCodePoint(current, end, codePoint)) return false;
            if (out) AppendUtf8(codePoint, *out);
            continue;
        }
        char decoded = '\0';
        if (!EscapedChar(escape, decoded)) return false;
        if (out) *out += decoded;
    }
    return true;
}
