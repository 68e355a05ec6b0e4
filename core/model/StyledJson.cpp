/*
 * Lays out JSON in a fixed style: objects and long arrays take one member or element per line,
 * indented three spaces per level, and short arrays of plain values take one line.
 * CStyledJsonWriter builds the text in text_, either from a whole Json::Value through WriteValue
 * or from calls made one by one (BeginObject, Member, Element, EndObject), which must nest as the
 * JSON does. With a sink, text may be handed over as objects close and the rest at FinishInto;
 * Finish returns the whole text instead.
 */
#include "core/model/StyledJson.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace {

// The writer's line width: longer arrays of plain values take one line each.
constexpr size_t kRightMargin = 74;
constexpr size_t kIndentSize = 3;

// True for control bytes (a zero byte included), bytes past ASCII, quotes and backslashes; any
// other text is written between quotes as it stands.
bool NeedsEscaping(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') return true;
    return false;
}

// The same test for a zero-terminated name, read up to its terminator.
bool NeedsEscaping(const char* text) {
    for (; *text; ++text) {
        const auto c = static_cast<unsigned char>(*text);
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') return true;
    }
    return false;
}

std::string QuotedText(const std::string& text) {
    if (!NeedsEscaping(text)) return "\"" + text + "\"";
    // valueToQuotedString reads a C string and would stop at a zero byte, so it serves only texts
    // without one.
    if (std::memchr(text.data(), '\0', text.size()) == nullptr) return Json::valueToQuotedString(text.c_str());
    // A zero byte inside the text: the writer itself knows its escape.
    std::string written = Json::StyledWriter().write(Json::Value(text));
    // Drops the newline the StyledWriter puts after its output.
    written.pop_back();
    return written;
}

// Callers send only scalars and empty containers here; WriteValue and OneLineElements route
// non-empty ones elsewhere first.
std::string PlainText(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue: return "null";
        case Json::intValue: return Json::valueToString(value.asLargestInt());
        case Json::uintValue: return Json::valueToString(value.asLargestUInt());
        case Json::realValue: return Json::valueToString(value.asDouble());
        case Json::booleanValue: return value.asBool() ? "true" : "false";
        case Json::stringValue: {
            // Begin and end pointers keep the string's full length, zero bytes included.
            const char* begin = nullptr;
            const char* end = nullptr;
            value.getString(&begin, &end);
            return QuotedText(std::string(begin, end));
        }
        case Json::arrayValue: return "[]";
        case Json::objectValue: return "{}";
    }
    return std::string();
}

}  // namespace

std::string StyledJsonText(const Json::Value& root) {
    CStyledJsonWriter writer;
    writer.WriteValue(root);
    return writer.Finish();
}

std::string QuotedJsonText(const std::string& text) { return QuotedText(text); }

std::string CStyledJsonWriter::Finish() {
    text_ += '\n';
    return std::move(text_);
}

bool CStyledJsonWriter::FinishInto() {
    text_ += '\n';
    Flush();
    return !sinkFailed_;
}

void CStyledJsonWriter::Flush() {
    if (text_.empty()) return;
    // After a refused piece the rest is dropped: the text is lost anyway.
    if (!sinkFailed_ && !sink_(text_)) sinkFailed_ = true;
    // The last character handed over is remembered because text_ is emptied next, and the
    // following WriteIndent depends on what came before.
    lastFlushed_ = text_.back();
    text_.clear();
}

// After " : " (last character a space) the value stays on the member's line. When nothing has been
// written yet, no newline goes first.
void CStyledJsonWriter::WriteIndent() {
    const char last = LastWritten();
    if (last != '\0') {
        if (last == ' ') return;  // already indented
        if (last != '\n') text_ += '\n';
    }
    text_.append(indent_, ' ');
}

void CStyledJsonWriter::WriteWithIndent(char value) {
    WriteIndent();
    text_ += value;
}

void CStyledJsonWriter::WriteValue(const Json::Value& value) {
    if (value.isArray() && !value.empty()) return WriteArray(value);
    if (value.isObject() && !value.empty()) return WriteObject(value);
    text_ += PlainText(value);
}

void CStyledJsonWriter::BeginObject() {
    WriteWithIndent('{');
    indent_ += kIndentSize;
}

// The trailing space of " : " makes the value's WriteIndent keep it on this line.
void CStyledJsonWriter::Member(const char* name, bool first) {
    if (!first) text_ += ',';
    WriteIndent();
    if (NeedsEscaping(name)) {
        text_ += Json::valueToQuotedString(name);
    } else {
        text_ += '"';
        text_ += name;
        text_ += '"';
    }
    text_ += " : ";
}

void CStyledJsonWriter::WriteQuoted(const std::string& text) {
    if (NeedsEscaping(text)) {
        text_ += QuotedText(text);
        return;
    }
    text_ += '"';
    text_ += text;
    text_ += '"';
}

void CStyledJsonWriter::WriteInt(long long value) {
    // Twenty-four characters hold any long long (at most 20 with its sign). to_chars writes no
    // terminator, so only the characters up to result.ptr are appended.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text_.append(digits, result.ptr);
}

// The indent drops before the brace so that it lines up with its opening brace.
void CStyledJsonWriter::EndObject() {
    indent_ -= kIndentSize;
    WriteWithIndent('}');
    FlushWhenFull();
}

void CStyledJsonWriter::BeginArray() {
    WriteWithIndent('[');
    indent_ += kIndentSize;
}

void CStyledJsonWriter::Element(bool first) {
    if (!first) text_ += ',';
    WriteIndent();
}

void CStyledJsonWriter::EndArray() {
    indent_ -= kIndentSize;
    WriteWithIndent(']');
}

void CStyledJsonWriter::WriteObject(const Json::Value& value) {
    BeginObject();
    const auto end = value.end();
    bool first = true;
    for (auto member = value.begin(); member != end; ++member) {
        // Member names are quoted up to a zero byte, as the writer does.
        Member(member.name().c_str(), first);
        first = false;
        WriteValue(*member);
    }
    EndObject();
}

bool CStyledJsonWriter::OneLineElements(const Json::Value& value, std::vector<std::string>& elements) {
    const Json::ArrayIndex size = value.size();
    // An array of 25 or more elements (25 × 3 = 75 ≥ 74) never fits on one line, whatever its
    // elements are.
    if (size * 3 >= kRightMargin) return false;
    // By index: an array's storage skips the elements never assigned.
    for (Json::ArrayIndex i = 0; i < size; ++i) {
        const Json::Value& element = value[i];
        if ((element.isArray() || element.isObject()) && !element.empty()) return false;
    }
    // Four characters for "[ " and " ]", two for each ", ". Size is at least 1 because WriteValue
    // sends only non-empty arrays here. For [1,2,3]: 4 + 4 + 3 = 11, under the margin, giving "[
    // 1, 2, 3 ]".
    size_t lineLength = 4 + (size - 1) * 2;
    for (Json::ArrayIndex i = 0; i < size; ++i) {
        elements.push_back(PlainText(value[i]));
        lineLength += elements.back().size();
    }
    return lineLength < kRightMargin;
}

void CStyledJsonWriter::WriteArray(const Json::Value& value) {
    std::vector<std::string> elements;
    // On false, the collected texts are unused and each element is written again on its own line.
    if (OneLineElements(value, elements)) {
        text_ += "[ ";
        for (size_t i = 0; i < elements.size(); ++i) {
            if (i > 0) text_ += ", ";
            text_ += elements[i];
        }
        text_ += " ]";
        return;
    }
    BeginArray();
    const Json::ArrayIndex size = value.size();
    for (Json::ArrayIndex i = 0; i < size; ++i) {
        Element(i == 0);
        WriteValue(value[i]);
    }
    EndArray();
}
