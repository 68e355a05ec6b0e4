#include "core/design/PropertyEdits.h"

#include <utility>

#include "core/design/PropertyListing.h"
#include "core/document/AppEventHub.h"
#include "core/document/ModelEvents.h"
#include "core/model/TsObject.h"
#include "core/model/ValueSyntax.h"
#include "core/services/Prompt.h"
#include "core/services/TextCompare.h"

namespace {

AppEventHub& Hub() { return AppEventHub::Instance(); }

intptr_t Arg(const void* pointer) { return reinterpret_cast<intptr_t>(pointer); }

// The editor word of EditCode for a code subtype, or null.
const char* CodeEditorKind(const std::string& subtype) {
    for (const char* kind : {"Html", "Javascript", "CSS"})
        if (EqualsNoCase(subtype, kind)) return kind;
    return nullptr;
}

// A colour or file whose converted form is already stored changes nothing.
bool SameAfterConversion(const CTsProperty& property, const PropertyVariant& stored, const PropertyVariant& current) {
    CTsProperty converted = property;
    converted.SetValue(stored);
    return converted.GetValue() == current;
}

// Another picture makes the widget's sample description wrong: it is emptied, and
// the grid asks for a new one. A description the user wrote stays.
void ClearPlaceholderAltText(CTsObject& object) {
    const CTsProperty* alt = std::as_const(object.properties).Find("alt");
    if (!alt || alt->DefaultValue().empty() || alt->GetValue() != PropertyVariant(alt->DefaultValue())) return;
    object.SetProperty("alt", std::string());
}

// Stores a typed value into every selected object that has the property, as one
// action: the site is marked modified and the design page redrawn once, when it
// ends. Stops at the first value that does not validate, with its message and
// the object's current value in `restore`.
bool StoreInSelection(const std::vector<CTsObject*>& selection, const std::string& name,
                      const PropertyVariant& value, PropertyVariant& restore, std::string& message) {
    CUserAction action;
    for (CTsObject* object : selection) {
        const CTsProperty* property = std::as_const(object->properties).Find(name);
        if (!property) continue;
        const PropertyVariant current = property->GetValue();
        if (current == value) continue;
        PropertyVariant stored;
        if (!ValidateValue(*property, value, stored, message, true)) {
            restore = current;
            return false;
        }
        if (SameAfterConversion(*property, stored, current)) continue;
        const bool picture = IsFileSubtype(property->Subtype());
        Hub().Dispatch(RecordPropertyChange, Arg(object));
        object->SetProperty(name, stored);
        if (picture) ClearPlaceholderAltText(*object);
    }
    action.MarkModified();
    action.RefreshDesignPage();
    return true;
}

}  // namespace

bool CommitPropertyValue(const std::vector<CTsObject*>& selection, const std::string& name,
                         const PropertyVariant& value, PropertyVariant& restore) {
    if (selection.empty()) return false;
    if (value.IsText() && value.AsText() == "-") return true;
    if (name == "name" && value.IsText() && value.AsText().find(',') != std::string::npos) return true;
    std::string message;
    if (StoreInSelection(selection, name, value, restore, message)) return true;
    ShowMessage(message);
    return false;
}

bool CommitDataValue(CPropertyMap* map, const std::string& name, const PropertyVariant& value,
                     PropertyVariant& restore, bool& nameChanged) {
    nameChanged = false;
    if (!map) return true;
    CTsProperty* property = map->Find(name);
    if (!property) return true;
    const PropertyVariant current = property->GetValue();
    if (current == value) return true;
    PropertyVariant stored;
    std::string message;
    if (!ValidateValue(*property, value, stored, message, false)) {
        restore = current;
        ShowMessage(message);
        return false;
    }
    property->SetValue(stored);
    nameChanged = EqualsNoCase(name, "name");
    return true;
}

bool RaiseEditorEvent(CPropertyMap& map, const CTsProperty& property, CTsObject* object) {
    const std::string& subtype = property.Subtype();
    EventRecord record;
    record.first = Arg(&map);
    record.text = property.Name();
    if (const char* kind = CodeEditorKind(subtype)) {
        record.event = EditCode;
        record.second = Arg(kind);
    } else if (EqualsNoCase(subtype, "DataList") || EqualsNoCase(subtype, "DataTree")) {
        record.event = EditNavData;
    } else if (EqualsNoCase(subtype, "Link")) {
        record.event = EditLink;
        record.third = Arg(object);
    } else if (EqualsNoCase(subtype, "Icon")) {
        record.event = PickIcon;
    } else {
        return false;
    }
    Hub().Dispatch(record);
    return true;
}

void EditWithPropertyEditor(const std::vector<CTsObject*>& selection, const CTsProperty& property) {
    if (selection.empty()) return;
    CTsObject* first = selection.front();
    const std::string& name = property.Name();
    const PropertyVariant before = ValueIn(first->properties, name);
    Hub().Dispatch(RecordPropertyChange, Arg(first));
    RaiseEditorEvent(first->properties, property, first);
    const PropertyVariant after = ValueIn(first->properties, name);
    if (after == before) {
        // Cancelled, or no editor: the snapshot would undo nothing.
        Hub().Dispatch(DropLastUndo);
        return;
    }
    for (size_t i = 1; i < selection.size(); ++i) {
        CTsObject* object = selection[i];
        if (ValueIn(object->properties, name) == after) continue;
        Hub().Dispatch(RecordPropertyChange, Arg(object));
        object->SetProperty(name, after);
    }
}
