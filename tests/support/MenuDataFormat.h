#pragma once
#include <string>

#include "core/model/PropertyMap.h"
#include "core/model/TsProperty.h"

// The data format of a menu item: "name" (default "link"), "url" and the Int
// "level" (default 1).
inline CPropertyMap MenuDataFormat() {
    CPropertyMap format;
    auto add = [&format](const std::string& name, const std::string& type, const std::string& value) {
        CPropertyDefinition definition;
        definition.name = name;
        definition.type = type;
        definition.defaultValue = value;
        format.SetOwn(name, CTsProperty::FromDefinition(definition));
    };
    add("name", "String", "link");
    add("url", "String", "");
    add("level", "Int", "1");
    return format;
}
