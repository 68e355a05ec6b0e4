#include "app/properties/FillPropertyGrid.h"

#include "app/design/HubHandlers.h"
#include "app/design/TesseraView.h"
#include "app/properties/PropertyGrid.h"
#include "app/properties/PropertyGridRows.h"
#include "app/shell/MainFrame.h"
#include "core/design/PropertyListing.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"

namespace {

LISTINGCONTEXT ListingContext(const std::vector<CTsObject*>* selection) {
    LISTINGCONTEXT context;
    CMainFrame* frame = HubTargets().mainFrame;
    context.showAdvanced = frame && frame->ShowAdvanced();
    if (CTesseraView* view = CurrentView()) {
        context.page = view->CurrentPage();
        context.site = &view->Document()->site;
    }
    if (selection && !selection->empty() && selection->front()->root) context.site = selection->front()->root;
    return context;
}

}  // namespace

void FillPropertyGrid(CPropertyMap& map, CPropertyGrid& grid, CPropertyCallback* callback,
                      const std::vector<CTsObject*>* selection) {
    grid.RemoveAll();
    for (const PROPERTYGROUP& group : ListProperties(map, selection, ListingContext(selection))) {
        auto* groupRow = new CCallbackPropertyGridProperty(QString::fromStdString(group.name));
        for (const PROPERTYROW& row : group.rows) groupRow->addChild(MakeGridRow(row, callback));
        grid.AddGroup(groupRow);
    }
    grid.Tree()->viewport()->update();
}
