#pragma once
#include <string>

#include "core/model/PropertyVariant.h"

class CCallbackPropertyGridProperty;
class CTsProperty;

// What the owner of a property grid is told: a "..." button was clicked, or a row
// committed a value. OnPropertyChanged returns false when the value was refused;
// the row then shows the old value again.
class CPropertyCallback {
public:
    virtual ~CPropertyCallback() = default;
    virtual void OnPropertyButton(CCallbackPropertyGridProperty* row, const CTsProperty& property) = 0;
    virtual bool OnPropertyChanged(const std::string& name, const PropertyVariant& value,
                                   CCallbackPropertyGridProperty* row) = 0;
};

// Told by the data-item grid after the item's "name" changed.
class CSelectedNameChange {
public:
    virtual ~CSelectedNameChange() = default;
    virtual void OnSelectedNameChange(const std::string& name) = 0;
};
