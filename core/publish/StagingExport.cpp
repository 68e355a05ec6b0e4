/*
 * Prepares the local folder a publish sends: a new private temporary folder, filled with the
 * site's export and, when the site has a domain, its sitemap.
 */
#include "core/publish/StagingExport.h"

#include <stdlib.h>

#include <filesystem>

#include "core/generation/ExportCommands.h"
#include "core/generation/ExportSite.h"
#include "core/generation/Sitemap.h"
#include "core/model/TsObject.h"

bool ExportForPublish(CTsObject& site, const std::string& documentDirectory, const std::string& staging) {
    if (!RecreateDirectory(staging)) return false;
    if (!ExportSite(site, staging, documentDirectory)) return false;
    // A site with no domain gets no sitemap, and the export alone counts as success.
    if (site.OwnValue("domain").empty()) return true;
    return WriteSitemap(site, staging + "/sitemap.xml");
}

std::string MakeStagingFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillora-publish-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string's own buffer and creates the folder with
    // owner-only permissions.
    if (!mkdtemp(pattern.data())) return std::string();
    return pattern;
}
