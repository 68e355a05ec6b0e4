/*
 * Two wrappers over jsoncpp readers that turn every failure, a thrown one included, into false
 * with value reset to null.
 */
#include "core/services/JsonParse.h"

#include <exception>
#include <memory>

bool ParseJsonValue(const std::string& text, Json::Value& value) {
    try {
        Json::Reader reader;
        // The false argument tells Json::Reader not to collect comments.
        if (reader.parse(text, value, false)) return true;
    } catch (const std::exception&) {
    }
    value = Json::Value();
    return false;
}

bool ParseJsonValueWithBuilderDefaults(const std::string& text, Json::Value& value) {
    try {
        const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        std::string errors;
        if (reader->parse(text.data(), text.data() + text.size(), &value, &errors)) return true;
    } catch (const std::exception&) {
    }
    value = Json::Value();
    return false;
}
