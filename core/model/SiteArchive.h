#pragma once
#include <string>

#include "core/model/JsonArchive.h"

class CTsObject;
class CPropertyMap;
class CTsProperty;
class CPropertyValue;

// The symmetrical Serialize of each level of a site file. The archive's mode picks
// the direction: storing writes the variables, loading fills them.

// The document level: "version" (written as 1, accepted whatever it is) and the
// site object. A loading archive that did not parse, or whose site has more than
// kMaxViewports viewports (logged), is not read and gives false. Objects stored
// without a name are given unique ones.
bool SerializeSite(CTsObject& site, CJsonArchive& archive);

// One object with its properties, type and children; on the site also the shared
// groups. Loading fills an object that already carries its definition's
// properties, creating the children from their stored types; the file's names
// are kept as they are (an object stored without one is left without).
void Serialize(CTsObject& object, CJsonArchive& archive, int version);

// The own values of a map (never "margin", "padding" or "border-width") and its
// viewport lists, read and written without viewport redirection.
void Serialize(CPropertyMap& map, CJsonArchive& archive);

void Serialize(CPropertyValue& value, CJsonArchive& archive);

// The site's shared groups as lists of member names. Members on no page are
// written as null; on reading, unknown names are skipped and groups of fewer than
// two members dropped.
void SerializeSharedGroups(CTsObject& site, CJsonArchive& archive);

// True for the names the site file never holds.
bool IsUnstoredProperty(const std::string& name);
// Whether a property of a map goes into the file: not one of those names, and
// not an entry without a type (a write to a name that the object's definition
// lacks leaves one, holding no value), which reading would report as unknown.
bool IsStoredProperty(const std::string& name, const CTsProperty& property);
