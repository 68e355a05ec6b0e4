#pragma once
#include <string>
#include <vector>

#include "core/model/PropertyVariant.h"
#include "core/model/TsProperty.h"
#include "core/model/ValueSyntax.h"

class CPropertyMap;
class CTsObject;

// Which rows the property grid shows for a property map, in which groups and order,
// with which editor and which shown value. The grid widget builds one row per
// PROPERTYROW; nothing here needs a window.

enum class PropertyRowKind {
    Text,        // text field
    Options,     // drop-down of fixed choices, free text allowed
    Spin,        // "Int" without options: -1 .. 4096
    Color,       // palette with "auto" and more colours
    File,        // open-file browse (fileFilter)
    Folder,      // folder browse
    List,        // expandable row of length elements
};

struct PROPERTYROW {
    std::string name;          // key of every report
    CTsProperty property;      // a copy of the listed property (its definition)
    PropertyRowKind kind = PropertyRowKind::Text;
    std::string caption;       // DisplayName, or Name without one
    PropertyVariant value;     // what the row shows (an integer for "Int")
    bool differs = false;      // the selection holds different values: shown as "-"
    RGBCOLOR color = kNoColor; // colour rows
    std::vector<std::string> options;   // drop-down entries
    std::string fileFilter;    // file rows: "description|pattern|...||"
    std::vector<std::string> elements;  // List rows: one shown word per SubProperties entry
    bool hasButton = false;    // a "..." button reports OnPropertyButton
    bool readOnly = false;     // the joined names of a multiple selection
    bool modified = false;     // the value differs from the definition's default

    // The text the value cell shows: "-" for differing values.
    std::string ShownText() const;
};

struct PROPERTYGROUP {
    std::string name;
    std::vector<PROPERTYROW> rows;
};

struct LISTINGCONTEXT {
    bool showAdvanced = false;
    const CTsObject* page = nullptr;  // the page the design view shows (socket choices)
    const CTsObject* site = nullptr;  // whose external fonts head the font list
};

// The rows for `map`. With a selection, only properties every selected object has
// with the same subtype, showing "-" where their values differ; without one (null
// or empty), every property with its own value. Groups come in the order of their
// first row; rows sort by Position + "_" + Name as text, without regard to case.
std::vector<PROPERTYGROUP> ListProperties(CPropertyMap& map, const std::vector<CTsObject*>* selection,
                                          const LISTINGCONTEXT& context);

// Whether the row's shown value differs from its definition's default (shown bold).
bool DiffersFromDefault(const PROPERTYROW& row);
// The value in effect of the named property (redirected to the current viewport), or empty.
PropertyVariant ValueIn(const CPropertyMap& map, const std::string& name);

// The editor a subtype calls for, and whether it gets a "..." button.
PropertyRowKind RowKindOf(const CTsProperty& property);
bool HasEditorButton(const std::string& subtype);
// The open-file filter of a file subtype ("File", "JSFile", "CSSFile", "FontFile").
std::string FileFilterOf(const std::string& subtype);
// The font-family choices: the site's external fonts, then nine web-safe families.
std::vector<std::string> FontFamilyChoices(const CTsObject* site);

// A List value split into `count` elements (missing ones empty).
std::vector<std::string> ListElements(const std::string& value, size_t count);
// The List value rebuilt from its elements: each normalised and followed by a space.
std::string JoinListElements(const std::vector<std::string>& elements);
