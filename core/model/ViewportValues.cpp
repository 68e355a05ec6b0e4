/*
 * Maps viewport numbers to an object's property entries: 0 to the base properties, k from 1 to the
 * list count to the k-th list, and any other number to nothing. Reading falls back to the base
 * value, but writing never does.
 */
#include "core/model/ViewportValues.h"

#include "core/model/TsObject.h"

namespace {

const CTsProperty* EntryIn(const CTsObject& object, int viewport, const std::string& name) {
    const auto& lists = object.properties.ViewportLists();
    // List k is stored at index k − 1, since index 0 would otherwise clash with the base layout.
    if (viewport >= 1 && viewport <= static_cast<int>(lists.size()))
        return lists[static_cast<size_t>(viewport - 1)].FindOwn(name);
    return viewport == 0 ? object.properties.FindOwn(name) : nullptr;
}

}  // namespace

int ViewportCount(const CTsObject& object) { return static_cast<int>(object.properties.ViewportLists().size()); }

std::string TextIn(const CTsObject& object, int viewport, const std::string& name) {
    const CTsProperty* entry = EntryIn(object, viewport, name);
    if (!entry) entry = object.properties.FindOwn(name);
    return entry ? entry->GetValue().AsText() : std::string();
}

bool SetTextIn(CTsObject& object, int viewport, const std::string& name, const std::string& text) {
    if (!EntryIn(object, viewport, name)) return false;
    auto& lists = object.properties.ViewportLists();
    CTsProperty* entry = viewport == 0 ? object.properties.FindOwn(name)
                                       : lists[static_cast<size_t>(viewport - 1)].FindOwn(name);
    // An equal value is left alone, so SetValue runs only on a real change.
    if (entry->GetValue().AsText() != text) entry->SetValue(PropertyVariant(text));
    return true;
}
