/*
 * Starts and ends in-place editing of one object, with the object's and the page's editing flags
 * marking the edit. BeginInPlaceEdit sets both flags, or instead posts a data-editor request.
 * EndInPlaceEdit finds the edited object through FindEditing, optionally stores the editor's
 * content, then clears the flags. Page and property refreshes are posted to run later, while
 * DisableAccelerators and the undo record are dispatched at once.
 */
#include "core/design/InPlaceEditing.h"

#include "core/design/EditCommands.h"
#include "core/document/AppEventHub.h"
#include "core/model/TsObject.h"
#include "core/services/Prompt.h"

namespace {

AppEventHub& Hub() { return AppEventHub::Instance(); }

intptr_t Arg(const void* pointer) { return reinterpret_cast<intptr_t>(pointer); }

}  // namespace

std::string EditorContentScript(const std::string& name) { return "CKEDITOR.instances['" + name + "'].getData()"; }

void BeginInPlaceEdit(CTsObject* page, CTsObject* object) {
    if (!page || !object) return;
    if (PageInEditingMode(page)) {
        ShowMessage("already in edit mode.");
        return;
    }
    if (object->canInlineEdit) {
        object->editing = true;
        page->editing = true;
        Hub().Post(RefreshDesignPage);
        Hub().Dispatch(DisableAccelerators);
        return;
    }
    if (object->defaultEditProperty.empty()) return;
    Hub().Post(EventRecord{EditNavData, Arg(&object->properties), 0, 0, object->defaultEditProperty});
}

CTsObject* EndInPlaceEdit(CTsObject* page, bool keep, const EditorReader& readContent) {
    CTsObject* edited = page ? page->FindEditing() : nullptr;
    if (!edited) return nullptr;
    // Content is read only when keeping and a reader is given. A missing reader or an absent
    // editor both leave the old text, with no undo step recorded.
    const std::optional<std::string> content = keep && readContent ? readContent(edited->GetName()) : std::nullopt;
    if (content) {
        Hub().Dispatch(RecordPropertyChange, Arg(edited));
        edited->SetInnerHTML(*content);  // marks the document modified
    }
    edited->editing = false;
    page->editing = false;
    Hub().Post(RefreshDesignPage);
    Hub().Post(RefreshProperties);
    return edited;
}
