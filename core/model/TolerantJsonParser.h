#pragma once
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/services/ArrivingText.h"

// What a parse reports, in text order. The parser decodes a string only when the
// receiver wants its text; a number arrives as the whole number a site file's
// integer member reads it as (0 when it is not one). Members arrive as a Key event
// followed by the member's value. The text of a key or a string is valid during
// the call only.
class IJsonEvents {
public:
    virtual ~IJsonEvents() = default;
    virtual void Key(std::string_view key) = 0;
    virtual void StartObject() = 0;
    virtual void EndObject() = 0;
    virtual void StartArray() = 0;
    virtual void EndArray() = 0;
    virtual bool WantsText() const = 0;
    virtual void Text(std::string_view text) = 0;  // only when WantsText()
    virtual void SkippedText() = 0;                // a string whose text was not wanted
    virtual void Number(int wholeNumber) = 0;
    virtual void Literal() = 0;                    // true, false or null
};

// Another parse of the same text that may have read the rest of an array already.
class IArrayRest {
public:
    static constexpr size_t kNotRead = static_cast<size_t>(-1);
    virtual ~IArrayRest() = default;
    // Asked after each separator of an array at `depth`, `offset` bytes into the
    // text: the offset just past the array's closing bracket when the elements
    // from there on have been read elsewhere and their events given, or kNotRead.
    virtual size_t ReadElsewhere(int depth, size_t offset) = 0;
};

// Reads JSON text with exactly the rules site files have always been read by:
// comments (// and /* */) where a value, a member name or a separator may follow;
// a token after a comment that follows a member's value is taken as the separator
// whatever it is; raw control characters in strings; numbers such as "-", "01"
// and "1."; the second half of a surrogate pair taken without checking; anything
// after the root value ignored; values nested deeper than 1000 refused. The root
// must be an object. Events stop at the first fault, which refuses the whole text.
class CTolerantJsonParser {
public:
    static constexpr int kMaxDepth = 1000;

    // True when `text` is a root object read without fault.
    bool Parse(std::string_view text, IJsonEvents& events);
    // The same for text still arriving: the parse waits for the bytes it needs and
    // reads no further than the root value.
    bool Parse(IArrivingText& text, IJsonEvents& events, IArrayRest* rest = nullptr);
    // Reads the elements of an array at `depth` from `offset` (just after one of
    // its separators) up to its closing bracket, as Parse would read them there.
    // Gives the offset just past the bracket, or kNotRead on a fault or once
    // `stop` is set (checked between elements).
    size_t ParseArrayRest(IArrivingText& text, size_t offset, int depth, IJsonEvents& events,
                          const std::atomic<bool>& stop);

private:
    enum class TokenType {
        ObjectBegin, ObjectEnd, ArrayBegin, ArrayEnd, String, Number, True, False, Null,
        ArraySeparator, MemberSeparator, Comment, EndOfStream, Error
    };
    struct Token {
        TokenType type = TokenType::Error;
        const char* start = nullptr;
        const char* end = nullptr;
        bool escaped = true;  // a string that may hold escapes (false: its text as it stands)
    };

    bool ReadValue(int depth);
    bool ReadObject(int depth);
    void Start(IArrivingText& text, IJsonEvents& events);
    bool ReadArray(int depth);
    bool ReadElements(int depth, const std::atomic<bool>* stop);
    bool TakeRestReadElsewhere(int depth);
    bool ReadToken(Token& token);
    // ReadToken where a string is the likeliest token (a member name, a value):
    // a string is read without asking which token comes.
    bool ReadStringFirst(Token& token);
    bool SkipCommentTokens(Token& token);
    // Whether `count` more bytes are there, waiting for them while the text arrives.
    bool Ahead(ptrdiff_t count) { return end_ - current_ >= count || WaitFor(count); }
    bool WaitFor(ptrdiff_t count);
    void SkipSpaces();
    void SkipBlankRun();
    char NextChar();
    // Takes `c` when it is the next byte after blanks: a token of one byte, read
    // as ReadToken would read it.
    bool TakeChar(char c);
    bool Match(const char* pattern, int length);
    bool ReadString(bool& escaped);
    bool ReadComment();
    bool ReadCStyleComment();
    void ReadCppStyleComment();
    void ReadNumber();
    bool DecodeNumber(const Token& token, int& wholeNumber) const;
    static bool DecodeDouble(const Token& token, int& wholeNumber);
    // Decodes into `out` when it is not null; validates only otherwise.
    static bool DecodeString(const Token& token, std::string* out);
    // A string's text: the token's own bytes when it holds no escape, else
    // decoded into decoded_. False when it cannot be decoded.
    bool StringText(const Token& token, std::string_view& text);

    IArrivingText* text_ = nullptr;
    IArrayRest* rest_ = nullptr;
    const char* begin_ = nullptr;
    const char* current_ = nullptr;
    const char* end_ = nullptr;
    IJsonEvents* events_ = nullptr;
    std::string decoded_;
};
