#pragma once
#include <string>

class CTsObject;

// Reading and writing an object's values for one viewport by number (0 the base
// layout, k >= 1 the k-th viewport of the site), whatever viewport the document
// shows: a viewport's value is its list's entry where the list holds the name,
// the base value otherwise.

// The number of viewports the object has lists for.
int ViewportCount(const CTsObject& object);
// The text of `name` in effect for `viewport`; empty when the object lacks it.
std::string TextIn(const CTsObject& object, int viewport, const std::string& name);
// Stores `text` as the value of `name` for `viewport` only: into the viewport's
// list when it holds the name, into the base value for viewport 0. False (and
// nothing written) when that entry does not exist, so a property with one value
// for all viewports is never changed through a viewport.
bool SetTextIn(CTsObject& object, int viewport, const std::string& name, const std::string& text);
