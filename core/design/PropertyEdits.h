#pragma once
#include <string>
#include <vector>

#include "core/model/PropertyVariant.h"

class CPropertyMap;
class CTsObject;
class CTsProperty;

// What the property pane and the data-item grid do with a committed value or a
// "..." button, on the model: validation, undo steps, writes and the hub events.
// Messages go through the prompt; the caller only sets its row back on refusal.

// A value committed in the property pane for `name`, written into every selected
// object that holds another value: one undo step per changed object. "-" and the
// joined names of a multiple selection change nothing. On refusal the message is
// shown, `restore` gets the refusing object's current value and false is returned
// (objects changed before it stay changed). Raises SetModified and
// RefreshDesignPage after the writes.
bool CommitPropertyValue(const std::vector<CTsObject*>& selection, const std::string& name,
                         const PropertyVariant& value, PropertyVariant& restore);

// A value committed in a data-item grid (no selection, no undo, no refresh). On
// success `nameChanged` tells whether the "name" property took a new text.
bool CommitDataValue(CPropertyMap* map, const std::string& name, const PropertyVariant& value,
                     PropertyVariant& restore, bool& nameChanged);

// Raises the editor event of `property`'s subtype on `map` (EditCode, EditNavData,
// EditLink with `object`, PickIcon); false for subtypes without an editor.
bool RaiseEditorEvent(CPropertyMap& map, const CTsProperty& property, CTsObject* object);

// The "..." button of a dialog-edited property in the pane: the editor runs on the
// first selected object (one undo step, dropped again when the editor changed
// nothing) and its result is copied to every other selected object that differs.
void EditWithPropertyEditor(const std::vector<CTsObject*>& selection, const CTsProperty& property);
