#pragma once
#include <string>

class CTsObject;

// What page script gets for the open site's extra fonts: "name/name;" for each
// distinct font name of the site's "external-font" list (the first occurrence
// counts, letter case ignored); empty without fonts.
std::string CustomFontListText(const CTsObject& site);
