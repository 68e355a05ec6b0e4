#pragma once
#include <vector>

class CTsObject;

// The editing commands of the design view on the model: the object clipboard,
// paste, z-order and centre alignment. Undo steps, refreshes and deletions go
// through the event hub; the object clipboard lives beside the page clipboard.

// The page is shown and in editing mode: an object of it is edited in place,
// or a dialog holds the page in that mode.
bool PageInEditingMode(const CTsObject* page);
// There is a page, it is not in editing mode and something on it is selected.
bool CanEditSelection(const CTsObject* page);
bool CanPaste(const CTsObject* page);
bool CanPasteAsShared(const CTsObject* page);

// Copy: the selection (pre-order) goes to the clipboard, shareable.
void CopySelection(CTsObject& page);
// Cut: the selection goes to the clipboard, not shareable, and each selected
// object is deleted (DeleteObject with flag 0, which asks before deleting children).
void CutSelection(CTsObject& page);
// Delete: DeleteObject with flag 0 for each selected object.
void DeleteSelection(CTsObject& page);
// Paste: a copy of each clipboard object with deep copies of its children,
// cascaded and appended at the top level of the page. Returns how many.
int PasteClipboard(CTsObject& page);
// Paste as shared: linked copies, refused on the original's page, in another
// site, and where a shared copy already lies. Returns how many were pasted.
int PasteClipboardAsShared(CTsObject& page);

// Bring to top: every selected object gets "z-index" one above the highest of
// the page. Send to bottom: one below the lowest, never below 0. Objects that
// already hold the value are left alone (no undo step).
void BringSelectionToTop(CTsObject& page);
void SendSelectionToBottom(CTsObject& page);
// "Fixed width and Align center": each selected object gets its measured width
// in pixels, relative block placement and auto side margins.
void AlignSelectionCentre(CTsObject& page);
