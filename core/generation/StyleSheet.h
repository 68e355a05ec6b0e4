#pragma once
#include <string>

#include "core/generation/PageForm.h"

class CConfigLoader;
class CTsObject;

// The rules of an object and all its descendants. The export form writes the
// object's base rules followed by the rules of everything below it, then one
// "@media" block per enabled viewport of the site holding the object's rules for
// that viewport and again the rules below it. Below the object, every descendant
// comes in pre-order with its base rules followed directly by its own "@media"
// blocks, once: the text grows with the objects times the viewports, whatever the
// depth, and the rules in effect at any width are those of nested blocks.
// The files the rules name (fonts, the widgets' external files) lie in `library`.
std::string BuildStyleSheet(CTsObject& object, PageForm form, const CConfigLoader& library);
// One object's rules (page rules, container rules) for the viewport shown,
// followed by the rules of its descendants as BuildStyleSheet writes them.
std::string BuildRules(CTsObject& object, PageForm form, const CConfigLoader& library);

// Helpers shared with the page document.
// "Int" value, or the leading decimal integer of a "String" text; 0 otherwise.
int NumberOf(const CTsObject& object, const std::string& key);
// Five background-image lines for the vendor forms of a linear gradient; empty
// unless all three texts are given.
std::string Gradient(const std::string& direction, const std::string& color1, const std::string& color2);
// "filter:Alpha(opacity=N);\n" for an opacity text: N is its leading decimal
// number x 100, truncated and kept to 0-100.
std::string OpacityFilter(const std::string& opacity);
