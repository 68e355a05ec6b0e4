/*
 * Builds a catalogue page for a widget tree as one HTML string. The page has a head linking the
 * Bootstrap files, a navigation bar whose dropdowns mirror the tree's categories, and one section
 * per node with a breadcrumb and a thumbnail per entry. Navigation links point at "#" plus
 * TypeNameOf an entry, and each section writes an anchor with the same name, so both walks must
 * name entries alike. Mode carries the single template/widget flag that picks the wording and the
 * button action. TemplatePathOfTypeName walks a tree to turn a type name back into a site file
 * path.
 */
#include "core/library/CataloguePage.h"

#include "core/services/Paths.h"

namespace {

const char* const kMakerDomain = "quillora.app";

struct Mode {
    bool templates;
    const char* Title() const { return templates ? "Demo Site" : "Widget"; }
    const char* Action() const { return templates ? "LoadTemplate" : "InsertWidget"; }
    const char* Caption() const { return templates ? "Load Template" : "Insert Widget"; }
};

// Each asset path is joined onto the file URL of the support directory. The returned text already
// opens <body>.
std::string Head(const std::string& supportDirectory) {
    const std::string base = FileUrlFromPath(supportDirectory);
    return "<!DOCTYPE html>\n\t\t<html>\n\t\t<head>\n\t\t<meta charset=\"utf-8\">\n\t\t<title>Template List</title>\n"
           "\t\t<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n"
           "\t\t<meta name=\"description\" content=\"template list page for quillora!\">\n"
           "\t\t<meta name=\"keywords\" content=\"template list quillora\">\n\t\t"
           "<meta name=\"author\" content=\"" +
           std::string(kMakerDomain) + "\">\n\t\t" + "<link href=\"" + PathJoin(base, "bootstrap/css/bootstrap.css") +
           "\" rel=\"stylesheet\">\n\t\t<link href=\"" + PathJoin(base, "bootstrap/css/bootstrap-responsive.css") +
           "\" rel=\"stylesheet\">\n\t\t<script type=\"text/javascript\" src=\"" +
           PathJoin(base, "bootstrap/js/jquery-1.10.2.min.js") +
           "\"></script>\n\t\t<script type=\"text/javascript\" src=\"" + PathJoin(base, "bootstrap/js/bootstrap.min.js") +
           "\"></script>\n\r\t\t</head><body>";
}

std::string EntryLinks(const CWidgetTree& node) {
    std::string out;
    // Only the node's own entries are listed here; the callers add the categories below it.
    for (size_t i = 0; i < node.names.size(); ++i)
        out += "<li><a href=\"#" + TypeNameOf(node, i) + "\">" + node.names[i] + "</a></li>\n";
    return out;
}

std::string Submenu(const CWidgetTree& category) {
    std::string out = EntryLinks(category);
    // The recursion makes the submenu depth follow the tree depth: each child category becomes a
    // dropdown-submenu holding its own entries first, then its subcategories.
    for (const CWidgetTree& child : category.children)
        out += "<li class=\"dropdown-submenu\">\n\t\t\t<a href=\"#\">" + child.name +
               "</a>\n\t\t\t<ul class=\"dropdown-menu\">\n\t\t\t" + Submenu(child) + "\t\t\t</ul></li>\n";
    return out;
}

std::string NavigationBar(const CWidgetTree& tree, Mode mode) {
    std::string out = "<div class=\"navbar\">\n\t\t<div class=\"navbar-inner\">\n\t\t<a class=\"brand\" href=\"#\">Quillora " +
                      std::string(mode.Title()) + " List</a>\n\t\t<ul class=\"nav\">\n" + EntryLinks(tree);
    for (const CWidgetTree& category : tree.children)
        out += "<li class=\"dropdown\">\n\t\t\t<a href=\"#\" class=\"dropdown-toggle\" data-toggle=\"dropdown\">" +
               category.name + " <b class=\"caret\"></b></a>\n\t\t\t<ul class=\"dropdown-menu\">\n\t\t\t" +
               Submenu(category) + "\t\t\t</ul></li>\n";
    return out + "</ul></div></div>";
}

std::string Sections(const CWidgetTree& node, std::string breadcrumb, Mode mode) {
    std::string out;
    // A node without entries gets no breadcrumb and is left out of the trail. With an empty root,
    // a Buttons category and a Round subcategory under it, Round's breadcrumb reads Buttons, then
    // Round as active. The trail is passed by value, so siblings never see each other's names.
    if (!node.names.empty()) {
        out += "<ul class=\"breadcrumb\">\n" + breadcrumb + "<li class=\"active\">" + node.name + "</li>\n</ul>\n";
        breadcrumb += "<li>" + node.name + "</li>\n";
    }
    out += "<ul class=\"thumbnails\">\n";
    // The screenshots and descriptions arrays are indexed in step with names, so they must hold at
    // least as many items.
    for (size_t i = 0; i < node.names.size(); ++i) {
        const std::string typeName = TypeNameOf(node, i);
        out += "<a name=\"" + typeName + "\"></a><li class=\"span4\">\n\t\t\t<div class=\"thumbnail\">\n\t\t\t<img src=\"" +
               node.screenshots[i] + "\" alt=\"\">\n\t\t\t<h5>" + node.names[i] + "</h5>\n\t\t\t<p>" +
               node.descriptions[i] + "</p>\n\t\t\t<a href=\"http://" + mode.Action() + "?" + typeName +
               "\" class=\"btn\">" + mode.Caption() + "</a>\t\t\t</div></li>";
    }
    out += "</ul>";
    for (const CWidgetTree& child : node.children) out += Sections(child, breadcrumb, mode);
    return out;
}

// The directory of the entry bearing `typeName`, relative to the tree's folder.
bool FindEntry(const CWidgetTree& node, const std::string& typeName, const std::string& relative,
               std::string& found) {
    // The search is depth-first: the node's own entries are checked before its children, and the
    // first match wins.
    for (size_t i = 0; i < node.names.size(); ++i) {
        if (TypeNameOf(node, i) == typeName) {
            found = PathJoin(relative, node.names[i]);
            return true;
        }
    }
    for (const CWidgetTree& child : node.children)
        if (FindEntry(child, typeName, PathJoin(relative, child.name), found)) return true;
    return false;
}

}  // namespace

const char* CatalogueFileName(bool templateMode) { return templateMode ? "template.htm" : "widgets.htm"; }

std::string CataloguePageText(const CWidgetTree& tree, bool templateMode, const std::string& supportDirectory) {
    const Mode mode{templateMode};
    return Head(supportDirectory) + NavigationBar(tree, mode) + Sections(tree, std::string(), mode) + "</body></html>";
}

std::string TemplatePathOfTypeName(const CWidgetTree& templateTree, const std::string& libraryDirectory,
                                   const std::string& typeName) {
    std::string entry;
    if (!FindEntry(templateTree, typeName, "", entry)) return std::string();
    // The last path part is the entry's folder name. With no "/", rfind gives npos and npos+1 is
    // 0, so the whole entry is used. For Business/Shop the file is Shop.quillora in
    // template/Business/Shop under the library directory.
    const std::string name = entry.substr(entry.rfind('/') + 1);
    return PathJoin(PathJoin(PathJoin(libraryDirectory, "template"), entry), name + ".quillora");
}
