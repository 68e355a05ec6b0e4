#pragma once
#include <json/json.h>

#include <string>

// Reading a JSON text held in a property value. A text that is no JSON, or that
// nests deeper than the reader allows, counts as malformed: false, with `value`
// null. The reader refuses such nesting by throwing; here that never leaves.

// The lenient reader that property values have always been read with (comments
// are skipped, not kept).
bool ParseJsonValue(const std::string& text, Json::Value& value);
// The reader Json::CharReaderBuilder makes with its defaults.
bool ParseJsonValueWithBuilderDefaults(const std::string& text, Json::Value& value);
