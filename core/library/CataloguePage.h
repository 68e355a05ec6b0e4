#pragma once
#include <string>

#include "core/library/WidgetTree.h"

// The catalogue pages from which the user inserts a widget or starts a site from a
// demo site: one generated HTML page per tree, each entry with a button whose
// address the catalogue window intercepts.

// "template.htm" for the demo-site catalogue, "widgets.htm" for the widgets.
const char* CatalogueFileName(bool templateMode);

// The whole page text for `tree`; the style sheets and scripts are the file URLs
// of "bootstrap/..." under `supportDirectory`.
std::string CataloguePageText(const CWidgetTree& tree, bool templateMode, const std::string& supportDirectory);

// The site file of the demo site whose type name is `typeName`: the entry is looked
// up in the template tree, so folder names holding "_" resolve to their own file.
// Empty when no entry bears the type name.
std::string TemplatePathOfTypeName(const CWidgetTree& templateTree, const std::string& libraryDirectory,
                                   const std::string& typeName);
