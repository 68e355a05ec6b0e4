#pragma once
#include <string>

// One start tag of a page's markup, as written ("<img src=... />"), read and
// changed attribute by attribute.

// The value of an attribute (quoted or bare, the name in any case); empty when
// absent. `present` tells an empty value from a missing attribute.
std::string TagAttribute(const std::string& tag, const std::string& name, bool* present = nullptr);
// The tag with the attribute set to `value` (written in double quotes, which
// the value must not hold): replaced where it stands, else added before the end.
std::string WithTagAttribute(const std::string& tag, const std::string& name, const std::string& value);
// The tag with a bare attribute (such as "defer") added unless it has it.
std::string WithBareAttribute(const std::string& tag, const std::string& name);
// The tag's element name in lower case ("img" of "<IMG src=x>"); empty for a
// closing tag, a comment or a declaration.
std::string TagName(const std::string& tag);
