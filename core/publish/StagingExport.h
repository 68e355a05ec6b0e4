#pragma once
#include <string>

class CTsObject;

// The folder a publish sends: the site exported as Export Site does, plus the
// sitemap ("sitemap.xml") when the site has a domain. `staging` is emptied first.
// False when the export failed (its message was shown).
bool ExportForPublish(CTsObject& site, const std::string& documentDirectory, const std::string& staging);

// A fresh private folder for one publish's staging export below the system's
// temporary folder; empty when none could be made.
std::string MakeStagingFolder();
