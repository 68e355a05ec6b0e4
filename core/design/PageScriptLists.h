#pragma once
#include <string>
#include <vector>

class CTsObject;

// What page script may ask about the open site: its page files and its extra fonts.

// The file name of each page of `site` in site order: the trimmed name and ".htm".
std::vector<std::string> PageFileNames(const CTsObject& site);

// "name/name;" for each distinct font name of the site's "external-font" list
// (first occurrence counts, letter case ignored); empty without fonts.
std::string CustomFontListText(const CTsObject& site);
