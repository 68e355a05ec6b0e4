#pragma once
#include <string>
#include <vector>

#include "app/properties/FillPropertyGrid.h"

class CTesseraDoc;
class CTsObject;

// What the property pane uses of the window around it: the active document, the
// widget tree's check marks, its own dock and the adjust dialogs beside it.
class IPropertyPaneHost : public IListingContext {
public:
    // The document of the active design view, or null.
    virtual CTesseraDoc* ActiveDocument() const = 0;
    // The objects checked in the widget tree.
    virtual std::vector<CTsObject*> CheckedObjects() const = 0;
    // Shows and raises the property pane.
    virtual void ShowPropertiesPane() = 0;
    virtual void HideAdjustDialogs() = 0;
    // The adjust dialogs, opened on the property `name` of `objects` from their
    // current values.
    virtual void OpenAdjustTwoNumbers(const std::vector<std::string>& texts, const std::string& name,
                                      const std::vector<CTsObject*>& objects) = 0;
    virtual void OpenAdjustShadow(const std::vector<std::string>& texts, const std::string& name,
                                  const std::vector<CTsObject*>& objects) = 0;
    virtual void OpenAdjustSlider(const std::vector<int>& numbers, const std::string& name,
                                  const std::vector<bool>& percent, const std::vector<CTsObject*>& objects) = 0;
};
