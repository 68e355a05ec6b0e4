/*
 * Implements the edits of a document's object tree and two process-wide clipboards. Each edit
 * changes the tree, hands a CAction describing how to undo it to the document's history through
 * Record, and marks the document changed. Objects are reference counted: a parent holds one
 * reference per child, each undo record holds its own, and moves take an extra reference so the
 * object outlives the gap between its removal and its reinsertion. The clipboards hold references
 * too, and HandClipboardsOver re-roots what they hold when its site closes, onto a site that lives
 * for the whole run.
 */
#include "core/document/TreeEdits.h"

#include <algorithm>

#include "core/document/TesseraDoc.h"
#include "core/document/UndoRedo.h"
#include "core/model/ModelHooks.h"
#include "core/model/SharedObjects.h"
#include "core/model/ViewportPlacement.h"
#include "core/model/TsObject.h"
#include "core/services/Prompt.h"

namespace {

// Linear search of the parent's children; -1 for an object without a parent or one missing from
// its parent's list.
int IndexInParent(const CTsObject& object) {
    if (!object.parent) return -1;
    const auto& siblings = object.parent->children;
    const auto found = std::find(siblings.begin(), siblings.end(), &object);
    return found == siblings.end() ? -1 : static_cast<int>(found - siblings.begin());
}

// The site that keeps clipboard pages whose own site has closed. Made on first
// use and kept for the whole run.
CTsObject& ClipboardSite() {
    static CTsObject* site = new CTsObject;
    return *site;
}

}  // namespace

void CPageClipboard::Hold(CTsObject* page, bool isCut) {
    // The reference is taken before Clear releases the old one, so holding the page that is
    // already held never lets its count reach zero in between; Hold(nullptr) just empties the
    // clipboard.
    if (page) page->AddRef();
    Clear();
    if (page) pages.push_back(page);
    cut = isCut;
}

void CPageClipboard::Clear() {
    for (CTsObject* page : pages) page->Release();
    pages.clear();
}

CPageClipboard& PageClipboard() {
    static CPageClipboard clipboard;
    return clipboard;
}

void CObjectClipboard::Hold(const std::vector<CTsObject*>& held, bool isShareable) {
    // As in the page clipboard, references are taken before the old ones are released, so
    // re-holding the same objects keeps them alive.
    for (CTsObject* object : held) object->AddRef();
    Clear();
    objects = held;
    shareable = isShareable;
}

void CObjectClipboard::Clear() {
    for (CTsObject* object : objects) object->Release();
    objects.clear();
}

CObjectClipboard& ObjectClipboard() {
    static CObjectClipboard clipboard;
    return clipboard;
}

void HandClipboardsOver(const CTsObject& closingSite) {
    for (CTsObject* page : PageClipboard().pages)
        if (page->root == &closingSite) page->SetRoot(&ClipboardSite(), true);
    // The reference to the pointer lets each entry be replaced in place; the new copy gets one
    // reference and the old object loses the clipboard's, so each entry keeps exactly one.
    for (CTsObject*& object : ObjectClipboard().objects) {
        if (object->root != &closingSite) continue;
        CTsObject* detached = object->Clone(false);
        // The copy must not point back at a parent inside the closing site.
        detached->parent = nullptr;
        detached->SetRoot(&ClipboardSite(), true);
        detached->AddRef();
        object->Release();
        object = detached;
    }
}

// The history takes ownership; AddAction empties the redo list, so any new edit discards what
// could be redone.
void CTreeEdits::Record(CAction* action) { doc_.history.AddAction(action); }

void CTreeEdits::SetModified() { doc_.MarkChanged(); }

bool CTreeEdits::InsertObject(CTsObject* parent, CTsObject* object, int index) {
    if (!parent || !object) return false;
    // An out-of-range index appends instead: with 3 children, index 5 or -1 attaches at 3, while
    // index 3 goes through InsertChildAt. The index actually used is what gets recorded, so the
    // undo removes from the right place.
    if (index < 0 || index > static_cast<int>(parent->children.size()))
        index = parent->AppendChild(object);
    else
        index = parent->InsertChildAt(index, object);
    Record(CAction::Insertion(*parent, *object, index));
    SetModified();
    return true;
}

CTsObject* CTreeEdits::AppendObject(CTsObject* parent, CTsObject* object, const std::string& type) {
    if (!parent) return nullptr;
    if (!object) {
        object = new CTsObject(parent, type.empty() ? "Block" : type);
        PlaceInOtherViewports(*object, *parent, CurrentViewport());
    }
    // Cannot fail here, since both pointers are non-null.
    InsertObject(parent, object, -1);
    return object;
}

bool CTreeEdits::DeleteObject(CTsObject* object, bool noQuestion) {
    if (!object) return false;
    // Pages go through DeletePage, which keeps at least one page.
    if (object->IsPage() || object->IsSite()) {
        ShowMessage("can't delete page or site through this interface.");
        return false;
    }
    if (!object->parent) return false;
    if (!object->children.empty() && !noQuestion && !AskYesNo("Object has child object, sure to delete ?"))
        return false;
    CTsObject* parent = object->parent;
    // No Release here: the removal record keeps the reference the parent held.
    const int index = parent->RemoveChild(object);
    if (index < 0) return false;
    Record(CAction::Removal(*parent, *object, index));
    SetModified();
    return true;
}

CTsObject* CTreeEdits::AddPage() {
    const int index = doc_.AddPageCommand();
    CTsObject* page = doc_.site.children[static_cast<size_t>(index)];
    Record(CAction::Insertion(doc_.site, *page, index));
    SetModified();
    return page;
}

bool CTreeEdits::DeletePage(CTsObject* page) {
    if (!page) return false;
    // Refuses when the site has one page or none.
    if (doc_.site.children.size() <= 1) {
        ShowMessage("Can't delete last page of site.");
        return false;
    }
    const int index = doc_.site.RemoveChild(page);
    if (index < 0) return false;
    Record(CAction::Removal(doc_.site, *page, index));
    // Clearing the shown page first syncs the page being left and makes the ShowPage below record
    // nothing, so the deletion stays one undo step. The first page is shown even when the deleted
    // page was not the shown one.
    SetShownPage(nullptr);
    ShowPage(doc_.FirstPage(), false);
    SetModified();
    return true;
}

void CTreeEdits::SetShownPage(CTsObject* page) {
    // The page being left pushes its state to its shared copies before another page takes its
    // place.
    if (doc_.shownPage) SyncSharedFromPage(*doc_.shownPage);
    doc_.shownPage = page;
}

bool CTreeEdits::ShowPage(CTsObject* page, bool noRecord) {
    if (!page || !page->IsPage() || page == doc_.shownPage) return false;
    // Showing the page already shown is refused above, so a switch is never recorded to the same
    // page.
    if (!noRecord && doc_.shownPage) Record(CAction::PageSwitch(*page, *doc_.shownPage));
    SetShownPage(page);
    return true;
}

CTsObject* CTreeEdits::ClonePage(CTsObject* page) {
    if (!page) return nullptr;
    const int index = doc_.DuplicatePage(*page);
    CTsObject* copy = doc_.site.children[static_cast<size_t>(index)];
    Record(CAction::Insertion(doc_.site, *copy, index));
    SetModified();
    return copy;
}

// DeleteObject refuses pages and the site, so neither can be moved this way.
bool CTreeEdits::DetachForMove(CTsObject* object) {
    // The parent's reference passes to the removal record; the reference taken
    // here is the one the new parent receives.
    object->AddRef();
    if (DeleteObject(object, true)) return true;
    object->Release();
    return false;
}

bool CTreeEdits::MoveObjectRight(CTsObject* object, CTsObject* newParent) {
    if (!object || !newParent || !DetachForMove(object)) return false;
    return AppendObject(newParent, object) != nullptr;
}

bool CTreeEdits::MoveObjectLeft(CTsObject* object) {
    if (!object || !object->parent || !object->parent->parent) return false;
    CTsObject* formerParent = object->parent;
    // Out of a page would be into the site, whose children are pages only.
    if (formerParent->IsPage() || formerParent->IsSite()) return false;
    CTsObject* grandparent = formerParent->parent;
    if (!DetachForMove(object)) return false;
    // Computed after the detach; the former parent is still in the grandparent, so the object
    // lands right after it: for grandparent children [A, P, B], P is at 1 and the object goes to
    // 2.
    return InsertObject(grandparent, object, IndexInParent(*formerParent) + 1);
}

bool CTreeEdits::MoveObjectUp(CTsObject* object) {
    CTsObject* previous = object ? object->GetPrevSibling() : nullptr;
    if (!previous) return false;
    CTsObject* parent = object->parent;
    // Taken before the detach; the previous sibling comes first, so its index does not shift: [A,
    // B, C] moving C gives index 1 and [A, C, B].
    const int index = IndexInParent(*previous);
    if (!DetachForMove(object)) return false;
    return InsertObject(parent, object, index);
}

bool CTreeEdits::MoveObjectDown(CTsObject* object) {
    CTsObject* next = object ? object->GetNextSibling() : nullptr;
    if (!next) return false;
    CTsObject* parent = object->parent;
    // Taken before the detach, after which the next sibling moves down one, so the old index lands
    // after it: [A, B, C] moving A gives index 1, then [B, C], then [B, A, C].
    const int index = IndexInParent(*next);
    if (!DetachForMove(object)) return false;
    return InsertObject(parent, object, index);
}

bool CTreeEdits::MovePage(CTsObject* page, int index) {
    CTsObject& site = doc_.site;
    if (!page || !page->IsPage() || page->parent != &site) return false;
    // The index is the page's final place: pages [P0, P1, P2] moving P0 to 2 become [P1, P2] and
    // then [P1, P2, P0].
    if (index < 0 || index >= static_cast<int>(site.children.size()) || index == IndexInParent(*page)) return false;
    // As a move of an object: the removal record keeps the site's reference, the
    // one taken here goes to the site again.
    page->AddRef();
    const int from = site.RemoveChild(page);
    CAction* removal = CAction::Removal(site, *page, from);
    const int to = site.InsertChildAt(index, page);
    // Undoing the group takes its parts last first, removing the page at `to` and then reinserting
    // it at `from`.
    Record(CAction::Group({removal, CAction::Insertion(site, *page, to)}));
    SetModified();
    return true;
}

bool CTreeEdits::CutPage(CTsObject* page) {
    if (!page) return false;
    // The clipboard's reference is taken before the page leaves the site.
    PageClipboard().Hold(page, true);
    return DeletePage(page);
}

void CTreeEdits::CopyPage(CTsObject* page) {
    if (page) PageClipboard().Hold(page, false);
}

CTsObject* CTreeEdits::PastePage() {
    CPageClipboard& clipboard = PageClipboard();
    if (clipboard.pages.empty()) return nullptr;
    // A clone is pasted, so the held page stays on the clipboard for later pastes; the cut flag is
    // not consulted here.
    return AppendObject(&doc_.site, clipboard.pages.front()->Clone());
}

void CTreeEdits::RecordPropertyChange(CTsObject* object) {
    // Must be called before the change, since the snapshot is the state to restore.
    if (object) Record(CAction::PropertyChange(*object));
}

void CTreeEdits::RecordPropertyChanges(const std::vector<CTsObject*>& objects) {
    std::vector<CAction*> parts;
    parts.reserve(objects.size());
    for (CTsObject* object : objects) parts.push_back(CAction::PropertyChange(*object));
    // With no objects there is no group, so nothing is recorded and the redo list is left as it
    // is.
    if (CAction* group = CAction::Group(std::move(parts))) Record(group);
}

// Only the undo list changes; what was cleared from the redo list is not brought back.
void CTreeEdits::DropLastUndo() { doc_.history.DropLastAction(); }
