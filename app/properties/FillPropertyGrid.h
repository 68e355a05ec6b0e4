#pragma once
#include <vector>

#include "core/design/PropertyListing.h"

class CPropertyCallback;
class CPropertyGrid;
class CPropertyMap;
class CTsObject;

// Where a grid learns what its rows depend on beyond the map: whether advanced
// properties show, the page the design view shows and the open site.
class IListingContext {
public:
    virtual ~IListingContext() = default;
    virtual LISTINGCONTEXT ListingContext() const = 0;
};

// Empties the grid and builds its rows for `map`: with a selection, the properties
// the selected objects share and their common values; with none (null), every
// property of the map. Every row reports to `callback`. Without `listing` no
// advanced property shows and no page or site adds choices.
void FillPropertyGrid(CPropertyMap& map, CPropertyGrid& grid, CPropertyCallback* callback,
                      const std::vector<CTsObject*>* selection, const IListingContext* listing);
