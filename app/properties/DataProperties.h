#pragma once
#include "app/properties/PropertyCallback.h"
#include "app/properties/PropertyGrid.h"

class CPropertyMap;
class IListingContext;

// The property grid of one data item (the navigation data editor): edits the map
// in place, without undo steps or design refreshes; its owner keeps or drops the
// whole data. A listener hears of renames.
class CDataProperties : public CPropertyGrid, public CPropertyCallback {
    Q_OBJECT
public:
    // The rows' choices come from `listing` (may be null).
    explicit CDataProperties(const IListingContext* listing = nullptr, QWidget* parent = nullptr);

    // Shows `map` (not owned; null empties the grid).
    void SetMap(CPropertyMap* map);
    CPropertyMap* Map() const { return map_; }
    void SetListener(CSelectedNameChange* listener) { listener_ = listener; }
    // Rebuilds the rows from the map.
    void Refill();

    void OnPropertyButton(CCallbackPropertyGridProperty* row, const CTsProperty& property) override;
    bool OnPropertyChanged(const std::string& name, const PropertyVariant& value,
                           CCallbackPropertyGridProperty* row) override;

private:
    const IListingContext* listing_;
    CPropertyMap* map_ = nullptr;
    CSelectedNameChange* listener_ = nullptr;
};
