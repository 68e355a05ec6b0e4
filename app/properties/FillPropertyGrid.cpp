/*
 * This builds a grid's rows from a property map. ListProperties returns groups of rows for the
 * selection and the listing context. Each group becomes a top-level row with one child per
 * property, made by MakeGridRow so that it reports to `callback`.
 */
#include "app/properties/FillPropertyGrid.h"

#include "app/properties/PropertyGrid.h"
#include "app/properties/PropertyGridRows.h"
#include "core/model/TsObject.h"

namespace {

LISTINGCONTEXT ListingContext(const std::vector<CTsObject*>* selection, const IListingContext* listing) {
    LISTINGCONTEXT context = listing ? listing->ListingContext() : LISTINGCONTEXT{};
    // A root on the first selected object replaces the listing's site, so the choices follow the
    // selection's own site. With no selection, the listing's context or a default one is used
    // unchanged.
    if (selection && !selection->empty() && selection->front()->root) context.site = selection->front()->root;
    return context;
}

}  // namespace

void FillPropertyGrid(CPropertyMap& map, CPropertyGrid& grid, CPropertyCallback* callback,
                      const std::vector<CTsObject*>* selection, const IListingContext* listing) {
    grid.RemoveAll();
    for (const PROPERTYGROUP& group : ListProperties(map, selection, ListingContext(selection, listing))) {
        auto* groupRow = new CCallbackPropertyGridProperty(QString::fromStdString(group.name));
        for (const PROPERTYROW& row : group.rows) groupRow->addChild(MakeGridRow(row, callback));
        grid.AddGroup(groupRow);
    }
    // The viewport is repainted once, after every group has been added.
    grid.Tree()->viewport()->update();
}
