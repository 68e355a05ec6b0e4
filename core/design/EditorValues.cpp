/*
 * Maps a code kind word to an editor mode and stores dialog results. A result goes through the
 * owning object when the edited property map belongs to a tree object.
 */
#include "core/design/EditorValues.h"

#include "core/model/TsObject.h"
#include "core/services/TextCompare.h"

int CodeEditorMode(const std::string& kind) {
    if (EqualsNoCase(kind, "Javascript")) return 1;
    if (EqualsNoCase(kind, "CSS")) return 2;
    return 0;
}

CTsObject* OwnerOfMap(CTsObject* root, const CPropertyMap* map) {
    if (!root || !map) return nullptr;
    if (&root->properties == map) return root;
    for (CTsObject* child : root->children)
        if (CTsObject* owner = OwnerOfMap(child, map)) return owner;
    return nullptr;
}

bool StoreEditedValue(CTsObject* root, CPropertyMap& map, const std::string& name, const std::string& value) {
    CTsProperty* property = map.Find(name);
    if (!property) return false;
    // The value is first set on a copy of the property, so a text that converts to the value
    // already in effect counts as no change and nothing is written.
    CTsProperty converted = *property;
    converted.SetValue(value);
    if (converted.GetValue() == property->GetValue()) return false;
    if (CTsObject* owner = OwnerOfMap(root, &map)) owner->SetProperty(name, value);
    else property->SetValue(value);
    return true;
}
