// quillora-cli catalogue widgets|templates OUT.htm [--library DIR]
#include "cli/Commands.h"
#include "cli/OpenSite.h"
#include "core/generation/LibraryPath.h"
#include "core/library/CataloguePage.h"
#include "core/library/ConfigLoader.h"
#include "core/services/TextFile.h"

// Exactly two positional arguments are needed: the kind, widgets or templates, and the output
// path.
int RunCatalogue(const CliArguments& arguments) {
    const auto& positional = arguments.positional;
    if (positional.size() != 2 || (positional[0] != "widgets" && positional[0] != "templates")) {
        ReportError("catalogue needs widgets or templates and OUT.htm (see --help)");
        return 2;
    }
    if (!LoadLibrary(arguments)) return 1;
    const bool templates = positional[0] == "templates";
    const CConfigLoader& loader = ConfigLoader();
    // The same templates flag picks the tree and is passed to the page builder with the library
    // directory.
    const std::string text =
        CataloguePageText(templates ? loader.TemplateTree() : loader.WidgetTree(), templates, LibraryDirectory());
    // Returns 1 on a failed write, so callers can tell it from the usage error's 2.
    if (!WriteTextFile(positional[1], text)) {
        ReportError("cannot write \"" + positional[1] + "\"");
        return 1;
    }
    return 0;
}
