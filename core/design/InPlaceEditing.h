#pragma once
#include <functional>
#include <optional>
#include <string>

class CTsObject;

// In-place text editing on the model: which object is edited, what ending an
// edit stores, and the events that reload the page and switch the keyboard
// accelerators. The view adds the editing file and the editor in the page.

// The script that reads the content of the page's inline editor of `name`.
std::string EditorContentScript(const std::string& name);

// Begins editing `object` on `page`: refused with "already in edit mode." while
// the page edits; an inline-editable object and the page get the editing flag,
// the page reload is posted and the accelerators go off; otherwise an object
// naming a default edit property has its data editor asked for (posted).
void BeginInPlaceEdit(CTsObject* page, CTsObject* object);

// Reads the content of the editor of the object named: none when the page has
// no such editor (it never loaded), so the old text is kept.
using EditorReader = std::function<std::optional<std::string>(const std::string& name)>;

// Ends the edit on `page`, keeping the editor's content (read through
// `readContent`) as the object's "innerHTML" in one undo step, or discarding
// it. The flags are cleared and the page reload and the property refresh are
// posted. Returns the object whose edit ended, or null when nothing was edited.
CTsObject* EndInPlaceEdit(CTsObject* page, bool keep, const EditorReader& readContent);
