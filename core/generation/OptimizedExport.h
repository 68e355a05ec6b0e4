#pragma once
#include <string>

class CExportFiles;
class CTsObject;

// Whether the site asks for optimized output ("optimize output" is "yes").
bool WantsOptimizedOutput(const CTsObject& site);

// Turns a finished export in `directory` into its optimized form, page by page:
// each page's style sheets cut to the rules its markup and scripts can match
// and minified (small ones written into its head), its scripts deferred (the
// page's own inline scripts too, so they still run after the libraries they
// use; jQuery and Bootstrap's scripts only where the page needs them), its
// raster pictures given resized WebP copies with srcset, sizes, width and height
// and loaded lazily below the first screen, and every file it loads given a
// name that changes with its content. Pages keep their names. False when a file
// can't be written.
bool OptimizeExport(const CTsObject& site, const std::string& directory);

// The same for one page held in memory (the export form of page `pageId`), its
// files found in and made into `files`, as the live preview serves it. False
// when a file it makes can't be put there.
bool OptimizePage(const std::string& pageId, std::string& html, CExportFiles& files);
