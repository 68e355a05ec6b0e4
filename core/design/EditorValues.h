#pragma once
#include <string>

class CPropertyMap;
class CTsObject;

// What the editing dialogs (code, data, link) do with the value they return.

// The code editor's mode for the kind word of an EditCode request: 1 for
// "Javascript", 2 for "CSS" (any case), 0 (HTML) for anything else.
int CodeEditorMode(const std::string& kind);

// The object of the tree under `root` (itself included) whose property map is
// `map`, or null (a data item's map belongs to no object).
CTsObject* OwnerOfMap(CTsObject* root, const CPropertyMap* map);

// Stores a dialog's result under `name` in `map` (viewport redirection applies).
// A map of an object of `root`'s tree is written through the object's SetProperty,
// so a new "viewport" text rebuilds the viewport lists and the document is marked
// modified; any other map is written directly. Returns false, storing nothing,
// when the value is already the one in effect or the map lacks the name.
bool StoreEditedValue(CTsObject* root, CPropertyMap& map, const std::string& name, const std::string& value);
