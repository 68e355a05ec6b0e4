#pragma once
#include <string>

#include "core/model/StyledJson.h"

class CTsObject;

// The text of a site file, written straight from the tree: the same bytes as
// storing the site through CJsonArchive and laying the archive out, without the
// intermediate JSON document. The archive stays the reference.
std::string SiteFileText(CTsObject& site);

// The same text handed to the sink in pieces as it is written, so that saving
// never holds the whole text. False when the sink refused a piece.
bool WriteSiteFile(CTsObject& site, const TextSink& sink);
