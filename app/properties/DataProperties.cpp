/*
 * This grid edits the property map of one data item. SetMap stores the map, and Refill rebuilds
 * the rows with FillPropertyGrid and no selection, or empties the grid when the map is null.
 * Commits go through CommitDataValue; a refused value puts the old one back on the row. A "..."
 * click raises the editor event and refills the grid on the next turn of the event loop.
 */
#include "app/properties/DataProperties.h"

#include <QTimer>

#include "app/properties/FillPropertyGrid.h"
#include "app/properties/PropertyGridRows.h"
#include "core/design/PropertyEdits.h"
#include "core/model/PropertyMap.h"

CDataProperties::CDataProperties(const IListingContext* listing, QWidget* parent)
    : CPropertyGrid(parent), listing_(listing) {
    setObjectName("DataProperties");
}

void CDataProperties::SetMap(CPropertyMap* map) {
    map_ = map;
    Refill();
}

void CDataProperties::Refill() {
    if (map_) FillPropertyGrid(*map_, *this, this, nullptr, listing_);
    else RemoveAll();
}

void CDataProperties::OnPropertyButton(CCallbackPropertyGridProperty*, const CTsProperty& property) {
    if (!map_) return;
    RaiseEditorEvent(*map_, property, nullptr);
    // Shown once the editor's own work has ended.
    QTimer::singleShot(0, this, [this] { Refill(); });
}

bool CDataProperties::OnPropertyChanged(const std::string& name, const PropertyVariant& value,
                                        CCallbackPropertyGridProperty* row) {
    PropertyVariant restore;
    bool renamed = false;
    // CommitDataValue fills `restore` and `renamed`. When it refuses, the row shows `restore` and
    // false goes back to the grid.
    if (!CommitDataValue(map_, name, value, restore, renamed)) {
        row->SetShownValue(restore);
        return false;
    }
    // The listener hears only of an accepted rename, and it gets the new name as text.
    if (renamed && listener_) listener_->OnSelectedNameChange(value.AsText());
    return true;
}
