/*
 * Answers questions about an object and its subtree: names, page, siblings, selection, in-place
 * editing, z-order, class and position. When called on a site object (root equals itself), the
 * name lookups ask the site's name index; on any other object they walk the children in pre-order,
 * comparing trimmed names without regard to case. Reading a name trims the stored text in place,
 * so const methods such as GetName and BearsName, and the lookups built on them, may write into
 * the property map. ZIndexOf, GetMaxZIndex and GetMinZIndex count a missing or blank z-index as
 * 100.
 */
#include "core/model/TsObject.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "core/model/NameIndex.h"
#include "core/model/ValueSyntax.h"

namespace {
// The object's stored name text, without copying; empty when it has none.
const std::string& StoredName(const CTsObject& object) {
    // Static, so the returned reference stays valid after the call when the object has no "name"
    // property.
    static const std::string none;
    const CTsProperty* property = object.properties.Find("name");
    return property ? property->value.text : none;
}

// Does `object` bear `trimmedName` (already trimmed)? Trims the stored name in
// place when it carries blanks, as every read of a name does.
bool BearsName(const CTsObject& object, std::string_view trimmedName) {
    const std::string& stored = StoredName(object);
    const std::string_view own = TrimmedView(stored);
    // Equal lengths mean the stored text has no surrounding blanks, so the view is compared
    // without copying or writing.
    if (own.size() == stored.size()) return EqualsNoCase(own, trimmedName);
    // Trims the stored text in place (in an entry of the object's own).
    return EqualsNoCase(object.GetName(), trimmedName);
}

}  // namespace

int ZIndexOf(const CTsObject& object) {
    const CTsProperty* property = object.properties.Find("z-index");
    const std::string zIndex = property ? TrimWhiteSpace(property->GetValue().AsText()) : std::string();
    // The text is trimmed before the blank test, so "  " gives 100 and " 5 " is read from "5".
    return zIndex.empty() ? 100 : ReadDecimalInt(zIndex);
}

bool SameName(const std::string& left, const std::string& right) {
    return EqualsNoCase(TrimmedView(left), TrimmedView(right));
}

std::string CTsObject::GetName() const {
    const CTsProperty* property = properties.Find("name");
    if (!property) return {};
    const std::string& text = property->value.text;
    const std::string_view trimmed = TrimmedView(text);
    // An already trimmed name is returned as it is and nothing is written; "  Button1 " is stored
    // back as "Button1".
    if (trimmed.size() == text.size()) return text;
    // Names lose their surrounding blanks the first time they are read. The entry
    // read may be a shared default: the write goes through the map, which makes the
    // entry the object's own first.
    std::string name(trimmed);
    const_cast<CPropertyMap&>(properties).Find("name")->value.text = name;
    return name;
}

std::string CTsObject::GetFileName() const {
    return IsPage() ? GetName() + ".htm" : GetName();
}

CTsObject* CTsObject::GetPage() const {
    // The site gives null even though it has no "Page" ancestor to find.
    if (IsPage()) return const_cast<CTsObject*>(this);
    if (IsSite()) return nullptr;
    for (CTsObject* ancestor = parent; ancestor; ancestor = ancestor->parent) {
        if (ancestor->IsPage()) return ancestor;
    }
    return nullptr;
}

CTsObject* CTsObject::FindObjectByName(const std::string& name) const {
    // The index answers for a whole site; the object itself is dropped because the lookup excludes
    // it. No other bearer gives null at once, one gives it directly, and two or more fall through
    // to the walk so that the first in pre-order is returned.
    if (root == this) {
        // A whole site: a name borne once needs no walk.
        const auto* bearers = CNameIndex::Of(*root).Bearers(CNameIndex::Key(name));
        if (!bearers) return nullptr;
        std::vector<CTsObject*> others;
        for (CTsObject* bearer : *bearers) {
            if (bearer != this) others.push_back(bearer);
        }
        if (others.empty()) return nullptr;
        if (others.size() == 1) return others[0];
    }
    const std::string_view wanted = TrimmedView(name);
    for (CTsObject* child : children) {
        if (BearsName(*child, wanted)) return child;
        // A child is checked before its own descendants, which keeps pre-order; the untrimmed name
        // is passed down and trimmed again at each level.
        if (CTsObject* found = child->FindObjectByName(name)) return found;
    }
    return nullptr;
}

bool CTsObject::ContainsName(const std::string& name) const {
    if (root == this) return CNameIndex::Of(*root).AnyBears(CNameIndex::Key(name));
    // Off a site, the object itself counts as well as its descendants.
    return BearsName(*this, TrimmedView(name)) || FindObjectByName(name) != nullptr;
}

namespace {
// Walks the whole subtree, its top included, skipping only `object` by address.
bool AnotherBears(const CTsObject& subtree, const CTsObject* object, std::string_view name) {
    if (&subtree != object && BearsName(subtree, name)) return true;
    for (const CTsObject* child : subtree.children) {
        if (AnotherBears(*child, object, name)) return true;
    }
    return false;
}
}  // namespace

bool CTsObject::HasNameConflict(const CTsObject* object) const {
    if (!object) return false;
    // GetName trims the object's stored name first, so the compared name has no surrounding
    // blanks.
    const std::string name = object->GetName();
    if (root == this) return CNameIndex::Of(*root).OtherBears(CNameIndex::Fold(name), object);
    return AnotherBears(*this, object, name);
}

CTsObject* CTsObject::GetPrevSibling() const {
    if (!parent) return nullptr;
    const auto& siblings = parent->children;
    auto found = std::find(siblings.begin(), siblings.end(), this);
    // Null also when this object is not found among its parent's children.
    return found == siblings.end() || found == siblings.begin() ? nullptr : *(found - 1);
}

CTsObject* CTsObject::GetNextSibling() const {
    if (!parent) return nullptr;
    const auto& siblings = parent->children;
    auto found = std::find(siblings.begin(), siblings.end(), this);
    return found == siblings.end() || found + 1 == siblings.end() ? nullptr : *(found + 1);
}

void CTsObject::CollectSelected(std::vector<CTsObject*>& list) {
    // Site and page are left out of the list, but their children are still walked.
    if (selected && !IsSiteOrPage()) list.push_back(this);
    for (CTsObject* child : children) child->CollectSelected(list);
}

bool CTsObject::HasSelected() const {
    // Unlike CollectSelected, this and FindSelected also count a selected site or page.
    if (selected) return true;
    return std::any_of(children.begin(), children.end(),
                       [](const CTsObject* child) { return child->HasSelected(); });
}

CTsObject* CTsObject::FindSelected() {
    if (selected) return this;
    for (CTsObject* child : children) {
        if (CTsObject* found = child->FindSelected()) return found;
    }
    return nullptr;
}

CTsObject* CTsObject::FindEditing() {
    if (editing && !IsSiteOrPage()) return this;
    for (CTsObject* child : children) {
        if (CTsObject* found = child->FindEditing()) return found;
    }
    return nullptr;
}

void CTsObject::CollectNames(std::vector<std::string>& list, const std::string& typeName) const {
    // An empty name is still appended when the object matches.
    if (!IsSiteOrPage() && (typeName.empty() || IsType(typeName))) list.push_back(GetName());
    for (const CTsObject* child : children) child->CollectNames(list, typeName);
}

int CTsObject::GetMaxZIndex() const {
    int highest = ZIndexOf(*this);
    // A blank z-index on this object (100) with children at 5 and 200 gives 200 here and 5 from
    // GetMinZIndex.
    for (const CTsObject* child : children) highest = std::max(highest, child->GetMaxZIndex());
    return highest;
}

int CTsObject::GetMinZIndex() const {
    int lowest = ZIndexOf(*this);
    for (const CTsObject* child : children) lowest = std::min(lowest, child->GetMinZIndex());
    return lowest;
}

std::string CTsObject::GetClassAttribute() const {
    // " a b " gives class="a b"; a property that is missing or all blanks gives an empty string.
    const std::string classes = TrimWhiteSpace(OwnValue("class"));
    return classes.empty() ? std::string() : "class=\"" + classes + "\"";
}

bool CTsObject::IsStatic() const {
    const std::string position = TrimWhiteSpace(OwnValue("position"));
    // "Static" and "static" both count as static; "absolute" does not.
    return position.empty() || EqualsNoCase(position, "static");
}
