/*
 * Reads definition texts with a jsoncpp CharReader and looks members and elements up without
 * throwing. Every lookup that misses returns a reference to one static null value, so callers may
 * keep the reference and chain lookups, such as Member on the result of Element. StringMember and
 * StringElement pass what they find through ScalarText.
 */
#include "core/services/DefinitionJson.h"

#include <exception>
#include <memory>

namespace {

const Json::Value& NullValue() {
    static const Json::Value null;
    return null;
}

}  // namespace

bool ParseDefinitionText(const std::string& text, Json::Value& value, std::string& error) {
    // Both outputs are reset first so that a failure never leaves an earlier value or message
    // behind.
    value = Json::Value();
    error.clear();
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try {
        const char* begin = text.data();
        const char* const end = text.data() + text.size();
        // rfind from position 0 tests only the very start, so the three bytes are skipped only
        // there and nowhere else in the text.
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) begin += 3;  // a UTF-8 byte-order mark
        if (reader->parse(begin, end, &value, &error)) return true;
    } catch (const std::exception& failure) {
        // The reader refuses nesting deeper than its stack limit by throwing.
        error = failure.what();
    }
    // A failed parse that left no message still gets one, so a caller can show error whenever
    // false comes back.
    if (error.empty()) error = "malformed JSON";
    return false;
}

const Json::Value& Member(const std::string& key, const Json::Value& object) {
    if (!object.isObject()) return NullValue();
    // find with a begin and end pointer compares the whole key, zero bytes included, and gives
    // null for a missing member.
    const Json::Value* member = object.find(key.data(), key.data() + key.size());
    return member ? *member : NullValue();
}

std::string ScalarText(const Json::Value& value) {
    if (value.isString()) return value.asString();
    // Numbers and flags become text through asString, e.g. true gives "true" and 3 gives "3";
    // null, arrays and objects fall through to the empty text.
    if (value.isBool() || value.isNumeric()) return value.asString();
    return std::string();
}

std::string StringMember(const std::string& key, const Json::Value& object) {
    return ScalarText(Member(key, object));
}

const Json::Value& Element(Json::ArrayIndex index, const Json::Value& array) {
    // An index at or past the size yields the null value instead of reading past the end.
    if (!array.isArray() || index >= array.size()) return NullValue();
    return array[index];
}

std::string StringElement(Json::ArrayIndex index, const Json::Value& array) {
    return ScalarText(Element(index, array));
}
