#pragma once
#include <string>
#include <vector>

#include "core/generation/FileCollection.h"

class CTesseraDoc;

// Brings files the user chose, among those an export left out because they lie
// outside the site's folder, into the site's "files" folder: each is copied under
// a name nothing there has yet ("_" put in front as an export does), and every
// address of it in the site's property values (base and viewport values) becomes
// "files/NAME" — one undo step. Needs a saved site; shows its message and changes
// nothing when the site has no folder or a copy fails. True when it brought any.
bool BringFilesIntoSiteFolder(CTesseraDoc& document, const std::vector<LeftOutFile>& files);
