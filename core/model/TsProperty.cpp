/*
 * Implements a property as a definition shared between copies plus a value of its own.
 * FromDefinition parses the default text into the value by the definition's type. A property
 * without a definition reads through one static empty definition, so its GetValue gives an empty
 * text and its SetValue stores nothing. EditDefinition gives the property its own copy of the
 * definition before handing it out for change.
 */
#include "core/model/TsProperty.h"

#include "core/model/PropertyMap.h"
#include "core/model/ValueSyntax.h"

namespace {
const CPropertyDefinition& EmptyDefinition() {
    static const CPropertyDefinition empty;
    return empty;
}
}  // namespace

CTsProperty::CTsProperty(std::shared_ptr<const CPropertyDefinition> definition, CPropertyValue value)
    : value(std::move(value)), definition_(std::move(definition)) {}

CTsProperty CTsProperty::FromDefinition(CPropertyDefinition definition) {
    CPropertyValue value = CPropertyValue::FromText(definition.defaultValue, definition.type);
    return CTsProperty(std::make_shared<CPropertyDefinition>(std::move(definition)), std::move(value));
}

const CPropertyDefinition& CTsProperty::Definition() const {
    return definition_ ? *definition_ : EmptyDefinition();
}

CPropertyDefinition& CTsProperty::EditDefinition() {
    // Copy on write: a definition shared with other properties is never changed.
    if (!definition_ || definition_.use_count() > 1) {
        // A null definition is replaced by a copy of the empty one; a definition with other
        // holders is copied so that they keep theirs.
        definition_ = std::make_shared<CPropertyDefinition>(Definition());
    }
    // Made non-const above and held by nobody else, so changing it is sound.
    return const_cast<CPropertyDefinition&>(*definition_);
}

const CPropertyMap& CTsProperty::DataFormat() const {
    static const CPropertyMap empty;
    const auto& format = Definition().dataFormat;
    return format ? *format : empty;
}

PropertyVariant CTsProperty::GetValue() const {
    const CPropertyDefinition& definition = Definition();
    // The definition's type, not the stored value, decides which half is read: an "Int" property
    // ignores any text it holds.
    if (definition.IsInt()) return PropertyVariant(value.integer);
    if (definition.IsString()) return PropertyVariant(value.text);
    return PropertyVariant(std::string());
}

void CTsProperty::SetValue(const PropertyVariant& newValue) {
    const CPropertyDefinition& definition = Definition();
    // Types other than "Int" and "String" leave the value unchanged.
    if (definition.IsInt()) value.integer = newValue.AsInt();
    else if (definition.IsString()) value.text = newValue.AsText();
}

void CTsProperty::SetValue(PropertyVariant&& newValue) {
    const CPropertyDefinition& definition = Definition();
    if (definition.IsInt()) value.integer = newValue.AsInt();
    else if (definition.IsString()) value.text = std::move(newValue).AsText();
}
