#pragma once
#include <string>

#include "core/design/PropertyListing.h"

// What the property grid's value cell shows for values stored as JSON: a link as
// "about.htm, new window", a list of records as "5 menu items". The exact value
// stays in the property and in the editor behind the row's "..." button.

// The summary of the row's value, or empty text when the value is shown as it is
// (any other kind, differing values, or a text that does not read as expected).
std::string ValueSummary(const PROPERTYROW& row);

// Whether the row asks the user for a value: a picture's description ("alt") that
// is empty although the widget ships one, as after another picture was chosen.
bool NeedsAttention(const PROPERTYROW& row);
