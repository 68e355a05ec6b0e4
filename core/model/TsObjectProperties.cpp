#include "core/model/TsObject.h"

#include <utility>

#include "core/model/ModelObserver.h"
#include "core/model/ValueSyntax.h"
#include "core/model/Viewport.h"

namespace {
// Applies a one-value format: the first %s, %d or %i takes `value`, "%%" gives
// "%", anything else is copied. Never reads beyond its one argument, whatever
// the format holds.
void AppendFormatted(std::string& out, std::string_view format, std::string_view value) {
    bool used = false;
    size_t copied = 0;  // the format before this is in `out`
    for (size_t i = format.find('%'); i != std::string_view::npos && i + 1 < format.size(); i = format.find('%', i + 1)) {
        const char next = format[i + 1];
        const bool takesValue = !used && (next == 's' || next == 'd' || next == 'i');
        if (next != '%' && !takesValue) continue;
        out.append(format, copied, i - copied);
        if (takesValue) out.append(value);
        else out += '%';
        used = used || takesValue;
        copied = ++i + 1;
    }
    out.append(format, copied);
}

// The rename check: false (reporting the refusal once) when the site already
// holds the name; the object's own current name counts too.
bool AcceptRename(CTsObject& object, const std::string& newName) {
    if (!object.root || !object.root->ContainsName(newName)) return true;
    if (LastRefusedObject() == &object) {
        // The grid commits a refused edit again when the message box closes.
        SetLastRefusedObject(nullptr);
        return false;
    }
    SetLastRefusedObject(&object);
    if (IModelObserver* observer = ModelObserver()) observer->RenameRefused(object);
    return false;
}
}  // namespace

void CTsObject::SetProperty(const std::string& name, const PropertyVariant& value) {
    const bool isName = EqualsNoCase(name, "name");
    const bool isViewport = EqualsNoCase(name, "viewport");
    if (isName && !AcceptRename(*this, value.AsText())) return;
    if (isViewport && IsSite()) {
        const CTsProperty* current = std::as_const(properties).Find(name);
        const PropertyVariant oldValue = current ? current->GetValue() : PropertyVariant();
        if (oldValue != value) ApplyViewportChange(oldValue.AsText(), *this, value.AsText());
    }
    properties.At(name).SetValue(value);
    // A name loses its surrounding blanks when it is stored, not when it is first
    // read: reading a site's names then writes nothing, so its pages can be
    // generated on several threads at once (the site reader trims them as well).
    if (isName) GetName();
    IModelObserver* observer = ModelObserver();
    if (!observer) return;
    const StoredProperty kind = isName ? StoredProperty::Name
                                : isViewport ? StoredProperty::Viewports
                                             : StoredProperty::Other;
    observer->PropertyStored(*this, kind);
}

std::string CTsObject::OwnValue(const std::string& name) const {
    const CTsProperty* property = properties.Find(name);
    return property ? property->value.text : std::string();
}

std::string CTsObject::ValueOrSite(const std::string& name) const {
    std::string value = OwnValue(name);
    if (value.empty() && root && root != this) value = root->OwnValue(name);
    return value;
}

bool CTsObject::HasProperty(const std::string& name) const { return properties.Find(name) != nullptr; }

std::string CTsObject::GetSubtype(const std::string& name) const {
    const CTsProperty* property = properties.Find(name);
    return property ? property->Subtype() : std::string();
}

void AppendDeclaration(std::string& out, const CTsProperty& property, std::string_view format) {
    const CPropertyDefinition& definition = property.Definition();
    if (definition.IsInt()) {
        const int32_t number = property.value.integer;
        if (number > 0) AppendFormatted(out, format, std::to_string(number));
        return;
    }
    if (!definition.IsString() || property.value.text.empty()) return;
    if (EqualsNoCase(definition.subtype, "File")) AppendFormatted(out, format, "url(" + property.value.text + ")");
    else AppendFormatted(out, format, property.value.text);
}

std::string CTsObject::Declare(const std::string& name, const std::string& format) const {
    if (!properties.HasOwn(name)) return {};
    std::string declaration;
    AppendDeclaration(declaration, *properties.Find(name), format);
    return declaration;
}

std::string CTsObject::DeclareOrSite(const std::string& name, const std::string& format) const {
    std::string declaration = Declare(name, format);
    if (declaration.empty() && root && root != this) declaration = root->Declare(name, format);
    return declaration;
}
