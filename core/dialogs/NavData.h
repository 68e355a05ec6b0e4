#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/model/PropertyMap.h"

namespace Json {
class Value;
}

// One item of a navigation data value ("DataList"/"DataTree" properties): its
// fields, made from the property's data format, and its child items.
struct LINK {
    CPropertyMap properties;
    const CPropertyMap* dataFormat = nullptr;  // not owned
    std::vector<std::unique_ptr<LINK>> children;

    // The text of the property "name", or empty text when the item has none.
    std::string Label() const;
};
using LinkList = std::vector<std::unique_ptr<LINK>>;

// The items read from a value text. `formatError` asks the caller to show
// "data format error.": the text was unreadable, not an array or empty, or a
// "children" member was not a non-empty array.
struct NavDataRead {
    LinkList items;
    bool formatError = false;
};

// An item with every property of the data format at its default value, then each
// member of `object` that names a property read into it (converted to its type).
std::unique_ptr<LINK> MakeLink(const Json::Value& object, const CPropertyMap& dataFormat);
// An item with defaults only.
std::unique_ptr<LINK> MakeDefaultLink(const CPropertyMap& dataFormat);

// Reads a value text. An empty text gives no items and no error. Elements that
// are not objects are skipped.
NavDataRead ReadNavData(const std::string& text, const CPropertyMap& dataFormat);

// "[" + items joined by ", " + "]"; an item is "{" + "\"name\":\"text\"" pairs
// joined by ", " + (", \"children\":[...]" when it has children) + "}".
std::string WriteNavData(const LinkList& items);

// Renames items until no other item bears their name without regard to case: a
// trailing number counts up ("item9" gives "item10"), otherwise "1" is appended
// to the name trimmed of spaces. Items without a "name" property are left alone.
class CUniqueNamer {
public:
    // The names borne by `items` and all their descendants are taken.
    explicit CUniqueNamer(const LinkList& items);
    // Renames `item` (not one of the items already counted) and takes its name.
    void Name(LINK& item);

private:
    std::set<std::string> taken_;                     // folded to lower case
    std::map<std::string, std::string> resumeAt_;     // first name -> last name given for it
};

// One item named against `items` (any depth); `item` must not be among them.
void GiveUniqueName(LINK& item, const LinkList& items);
