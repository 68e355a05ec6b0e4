#include "core/design/EditCommands.h"

#include <algorithm>
#include <string>

#include "core/design/Selection.h"
#include "core/document/AppEventHub.h"
#include "core/document/TreeEdits.h"
#include "core/model/ModelHooks.h"
#include "core/model/SharedObjects.h"
#include "core/model/TsObject.h"
#include "core/model/ViewportPlacement.h"
#include "core/services/TextCompare.h"

namespace {

AppEventHub& Hub() { return AppEventHub::Instance(); }

intptr_t Arg(const void* pointer) { return reinterpret_cast<intptr_t>(pointer); }

// The stacking orders under `object` (the page itself counting as unselected).
void CollectZIndexes(const CTsObject& object, bool isPage, std::vector<int>& selected, std::vector<int>& others) {
    (object.selected && !isPage ? selected : others).push_back(ZIndexOf(object));
    for (const CTsObject* child : object.children) CollectZIndexes(*child, false, selected, others);
}

// Every selected object already lies above (or, `bottom`, below) every other
// object of the page: a new value would only move the extreme further out.
bool AlreadyAtExtreme(const CTsObject& page, bool bottom) {
    std::vector<int> selected, others;
    CollectZIndexes(page, true, selected, others);
    if (selected.empty()) return true;
    if (bottom) return *std::ranges::max_element(selected) < *std::ranges::min_element(others);
    return *std::ranges::min_element(selected) > *std::ranges::max_element(others);
}

// The selected objects whose "z-index" is not `z` get it, one undo step each.
void SetZIndex(CTsObject& page, int z) {
    const std::string text = std::to_string(z);
    bool changed = false;
    for (CTsObject* object : SelectedObjects(page)) {
        if (TrimWhiteSpace(object->OwnValue("z-index")) == text) continue;
        Hub().Dispatch(RecordPropertyChange, Arg(object));
        object->SetProperty("z-index", text);
        changed = true;
    }
    if (changed) Hub().Dispatch(SetModified);
    Hub().Dispatch(RefreshDesignPage);
    Hub().Dispatch(RefreshProperties);
}

// The state of `source` now, with deep copies of its children, unselected and
// moved off any object of the page's site it would sit exactly on, and placed in
// the other viewports from where it lies in the one shown.
CTsObject* PasteCopyOf(const CTsObject& source, CTsObject& page) {
    CTsObject* copy = source.Clone(false);
    copy->parent = nullptr;
    copy->SetRoot(page.root, true);
    RunCascadePlacementHook(*copy);
    PlaceInOtherViewports(*copy, page, CurrentViewport());
    return copy;
}

}  // namespace

bool PageInEditingMode(const CTsObject* page) {
    return page && (page->editing || const_cast<CTsObject*>(page)->FindEditing());
}

bool CanEditSelection(const CTsObject* page) {
    return page && !PageInEditingMode(page) && page->HasSelected();
}

bool CanPaste(const CTsObject* page) { return page && !PageInEditingMode(page) && !ObjectClipboard().Empty(); }

bool CanPasteAsShared(const CTsObject* page) { return CanPaste(page) && ObjectClipboard().shareable; }

void CopySelection(CTsObject& page) {
    if (PageInEditingMode(&page)) return;
    const std::vector<CTsObject*> selected = SelectedObjects(page);
    if (!selected.empty()) ObjectClipboard().Hold(selected, true);
}

void CutSelection(CTsObject& page) {
    if (PageInEditingMode(&page)) return;
    const std::vector<CTsObject*> selected = SelectedObjects(page);
    if (selected.empty()) return;
    ObjectClipboard().Hold(selected, false);
    for (CTsObject* object : selected) Hub().Dispatch(DeleteObject, Arg(object), 0);
}

void DeleteSelection(CTsObject& page) {
    for (CTsObject* object : SelectedObjects(page)) Hub().Dispatch(DeleteObject, Arg(object), 0);
}

int PasteClipboard(CTsObject& page) {
    if (!CanPaste(&page)) return 0;
    // The list may change while pasting (a handler may copy): work on a snapshot.
    const std::vector<CTsObject*> sources = ObjectClipboard().objects;
    for (const CTsObject* source : sources) Hub().Dispatch(AppendObject, Arg(&page), Arg(PasteCopyOf(*source, page)));
    return static_cast<int>(sources.size());
}

int PasteClipboardAsShared(CTsObject& page) {
    if (!CanPasteAsShared(&page)) return 0;
    const std::vector<CTsObject*> sources = ObjectClipboard().objects;
    return PasteAsShared(sources, page);
}

void BringSelectionToTop(CTsObject& page) {
    if (!CanEditSelection(&page) || AlreadyAtExtreme(page, false)) return;
    SetZIndex(page, page.GetMaxZIndex() + 1);
}

void SendSelectionToBottom(CTsObject& page) {
    if (!CanEditSelection(&page) || AlreadyAtExtreme(page, true)) return;
    const int below = page.GetMinZIndex() - 1;
    SetZIndex(page, below > 0 ? below : 0);
}

void AlignSelectionCentre(CTsObject& page) {
    if (!CanEditSelection(&page)) return;
    for (CTsObject* object : SelectedObjects(page)) {
        Hub().Dispatch(RecordPropertyChange, Arg(object));
        object->SetProperty("width", std::to_string(object->rect.right - object->rect.left) + "px");
        for (const auto& [name, value] : {std::pair{"position", "relative"}, {"display", "block"}, {"left", "0px"},
                                          {"margin-left", "auto"}, {"margin-top", "0px"}, {"margin-right", "auto"},
                                          {"margin-bottom", "0px"}})
            object->SetProperty(name, std::string(value));
    }
    Hub().Dispatch(SetModified);
    Hub().Dispatch(RefreshDesignPage);
    Hub().Dispatch(RefreshProperties);
}
