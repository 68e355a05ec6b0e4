#pragma once
#include <string>
#include <vector>

#include "core/generation/FileCollection.h"

class CTsObject;

// Writes the export form of every page of the site into `directory` as
// "<name>.htm" (UTF-8, CR LF line ends), rewrites the local file addresses of the
// pages to relative references, and copies the referenced files, the library
// files the widgets name, and the "files" folder of `documentDirectory` (the
// folder of the site file) there. Shows its message and returns false on failure.
//
// Refused before anything is written: a page whose trimmed name is not a valid
// object name (it would name a file outside the directory, or none), two pages
// whose names are equal without regard to case, an empty directory, and a
// directory inside the site's "files" folder (the export would copy it into
// itself). Paths are compared as the folders they name. Only regular files are
// collected, and only those of the site's folder and the program's; folders,
// devices, links out of the site's folder and files elsewhere are left as written
// and logged; what stands in the directory is replaced, never written
// through; collected files never take a name the site's "files" folder has.
// The folder receives the export marker listing what the export wrote
// (ExportMarker.h).
//
// When the site's "optimize output" is "yes", the finished export is then turned
// into its optimized form (OptimizedExport.h); otherwise nothing of it changes.
//
// Pages are generated on `threads` threads (0: one per core, 1: in turn); the
// files, messages and log entries are the same and in the same order either way.
bool ExportSite(CTsObject& site, const std::string& directory, const std::string& documentDirectory,
                unsigned threads = 0);
// The same, giving the files left out because they lie outside the site's folder.
bool ExportSite(CTsObject& site, const std::string& directory, const std::string& documentDirectory,
                std::vector<LeftOutFile>& leftOut, unsigned threads = 0);

// Why `directory` can't take an export of the site whose file lies in
// `documentDirectory`: it is empty, or it is (or lies inside) the site's "files"
// folder, which the export copies. Empty when it can.
std::string ExportDirectoryFault(const std::string& directory, const std::string& documentDirectory);

// Adds the library files that the object and its descendants name in their
// "ExternalFiles" lists to the copy list, each at its place relative to the library.
void RegisterExternalFiles(const CTsObject& object, const std::string& directory, CopyList& copies);
