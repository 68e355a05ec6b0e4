/*
 * Builds the complete XHTML text of one page around a body that Render has already produced.
 * AssemblePageDocument first writes the head through AppendHead. The head takes the title and meta
 * values from the page, and for many keys falls back to the site. It adds the viewport meta and
 * the icon, then the external style sheets and scripts from the root, the page and every
 * descendant, then the generated and in-page styles. After the head come the page's full-width
 * children, then the body, and the page div is closed. The export form adds tracking text and a
 * height script; the design form rewrites external file references over the whole text.
 */
#include "core/generation/PageDocument.h"

#include <json/json.h>

#include "core/generation/LibraryPath.h"
#include "core/generation/PageRender.h"
#include "core/generation/TextUtil.h"
#include "core/model/TsObject.h"
#include "core/services/Paths.h"
#include "core/services/JsonParse.h"

// Has external linkage, outside the anonymous namespace, to match the extern declaration in
// PageRender.h; it fills the generator meta element of every head.
const char* const kGeneratorDomain = "www.quillora.com";

namespace {

// The "file" members of a JSON array of {file, name} objects.
void AddFileMembers(std::vector<std::string>& list, const std::string& text) {
    // An empty property adds nothing, and so does text that does not parse or is not an array, so
    // a malformed value never stops the head from being built.
    if (text.empty()) return;
    Json::Value entries;
    if (!ParseJsonValue(text, entries) || !entries.isArray()) return;
    // Entries that are not objects, or whose "file" is not a string, are skipped without affecting
    // the others.
    for (const Json::Value& entry : entries)
        if (entry.isObject() && entry["file"].isString()) AddDistinctNoCase(list, entry["file"].asString());
}

// The ExternalCSS or ExternalJS entries of an object and its descendants, pre-order.
void AddWidgetFiles(std::vector<std::string>& list, const CTsObject& object, std::string CTsObject::*field) {
    // The member pointer chooses the field, so this one walk serves both externalCSS and
    // externalJS; the field is split at ';'.
    for (const std::string& entry : SplitNonEmpty(object.*field, ';')) AddDistinctNoCase(list, entry);
    // The object comes before its children, so an object's files are listed ahead of those of its
    // descendants.
    for (const CTsObject* child : object.children) AddWidgetFiles(list, *child, field);
}

// The list follows the root's property, then the page's own property, then the widget fields of
// the page tree, and this is the order the head links them in.
std::vector<std::string> SupportFiles(const CTsObject& page, const std::string& key, std::string CTsObject::*field) {
    std::vector<std::string> list;
    // Skipped when the page is its own root, so the same property is not read twice.
    if (page.root && page.root != &page) AddFileMembers(list, page.root->OwnValue(key));
    AddFileMembers(list, page.OwnValue(key));
    AddWidgetFiles(list, page, field);
    return list;
}

std::string ViewportMeta(const CTsObject& page) {
    // The parts follow a fixed order: width, height, initial, maximum and minimum scale, then
    // user-scalable; each template's %s takes that key's value.
    const std::string content = page.Declare("viewport-width", "width=%s,") + page.Declare("viewport-height", "height=%s,") +
                                page.Declare("initial-scale", "initial-scale=%s,") +
                                page.Declare("maximum-scale", "maximum-scale=%s,") +
                                page.Declare("minimum-scale", "minimum-scale=%s,") +
                                page.Declare("user-scalable", "user-scalable=%s");
    return "<meta name=\"viewport\" content=\"" + content + "\"/>\n";
}

// Editing in place means the page itself is in editing mode or FindEditing finds an object that
// is; only then does the design head get the marker comment and the CKEditor script.
bool IsEditedInPlace(CTsObject& page) { return page.editing || page.FindEditing() != nullptr; }

// Characters that would end an attribute value or open markup, percent-encoded
// (addresses) or dropped (language tags, which never hold them).
std::string AttributeSafe(const std::string& text, bool percentEncode) {
    std::string out;
    for (char c : text) {
        // Example: a"b<c>d becomes a%22b%3Cc%3Ed as an address and abcd as a language tag; single
        // quotes and all other characters are kept.
        if (c != '"' && c != '<' && c != '>') out += c;
        else if (percentEncode) out += c == '"' ? "%22" : c == '<' ? "%3C" : "%3E";
    }
    return out;
}

// The html element, with the language of the page (its own, else the site's).
std::string HtmlElement(const CTsObject& page) {
    // Trimming comes first, so a value of only spaces counts as absent and the element gets no
    // lang attributes; one value fills both lang and xml:lang.
    const std::string lang = AttributeSafe(TrimWhiteSpace(page.ValueOrSite("lang")), false);
    if (lang.empty()) return "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n";
    return "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"" + lang + "\" xml:lang=\"" + lang + "\">\n";
}

// The site icon; a file URL in it is copied into the export like any other.
std::string SiteIconLink(const CTsObject& page, const CConfigLoader& library) {
    const std::string icon = TrimWhiteSpace(page.ValueOrSite("site-icon"));
    if (icon.empty()) return std::string();
    // The resolved address is percent-encoded, so a quote or angle bracket in it cannot close the
    // href attribute.
    return "<link rel=\"icon\" href=\"" + AttributeSafe(ResolveLibraryPath(icon, library), true) + "\" />\n";
}

void AppendHead(std::string& head, CTsObject& page, PageForm form, const std::string& styleSheet,
                const RenderContext& context) {
    const bool design = form == PageForm::Design;
    // Only the design form can be in editing mode, so an export never carries the marker comment
    // or the editor script.
    const bool editing = design && IsEditedInPlace(page);
    // Written before the DOCTYPE, as the document's first line.
    if (editing) head += "<!-- saved from url=(0014)about:internet -->\n";
    head += "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n";
    head += HtmlElement(page);
    head += "<head>\n";
    // The base element makes relative addresses in the design view resolve against the document
    // folder; the export never gets one, and neither does an empty folder.
    if (design && !context.documentDirectory.empty())
        head += "<base href=\"" + FileUrlFromPath(context.documentDirectory) + "\" />\n";
    head += page.DeclareOrSite("title", "<title>%s</title>\n");
    head += "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\" />\n";
    head += page.DeclareOrSite("robots", "<meta name=\"robots\" content=\"%s\" />\n");
    head += page.DeclareOrSite("keywords", "<meta name=\"keywords\" content=\"%s\" />\n");
    head += page.DeclareOrSite("description", "<meta name=\"description\" content=\"%s\" />\n");
    head += std::string("<meta name=\"generator\" content=\"") + kGeneratorDomain + "\" />\n";
    head += ViewportMeta(page);
    head += SiteIconLink(page, context.library);
    // Style sheet links come before script elements, each in the order SupportFiles returns, with
    // every path resolved against the widget library.
    for (const std::string& file : SupportFiles(page, "external-stylesheet", &CTsObject::externalCSS))
        head += "<link rel=\"stylesheet\" href=\"" + ResolveLibraryPath(file, context.library) + "\" type=\"text/css\" />\n";
    for (const std::string& file : SupportFiles(page, "external-javascript", &CTsObject::externalJS))
        head += "<script type=\"text/javascript\" src=\"" + ResolveLibraryPath(file, context.library) + "\"></script>\n";
    // The generated style sheet goes before the in-page one, so the user's rules come later and
    // win against rules of equal specificity.
    head += "<style type=\"text/css\">\n<!--\n";
    head += styleSheet;
    head += page.ValueOrSite("inpage-stylesheet");
    head += "-->\n</style>\n";
    head += page.DeclareOrSite("inpage-javascript", "<script type=\"text/javascript\">%s</script>\n");
    // The editor script is loaded from the program's own files and placed last in the head, after
    // every style sheet and page script.
    if (editing) head += "<script src=\"" + ProgramFileUrl("ckeditor/ckeditor.js") + "\"></script>\n";
    head += "</head>\n";
}

}  // namespace

std::string AssemblePageDocument(CTsObject& page, PageForm form, const std::string& styleSheet, const std::string& body,
                                 bool socketPass, bool noWrapper, const RenderContext& context) {
    std::string document;
    // The head's and the closing lines are short beside the style sheet and the body.
    document.reserve(styleSheet.size() + body.size() + 8192);
    AppendHead(document, page, form, styleSheet, context);
    document += "<body>\n";
    // This is the full-width pass: each direct child renders with fullWidthPass true, so only
    // full-page-width objects produce content, placed before the page div that the body opens.
    for (CTsObject* child : page.children) document += Render(*child, form, socketPass, &page, noWrapper, true, context);
    document += body;
    // Closes the page's own div, which Render opened inside the body and left open.
    document += "</div>\n";
    if (form == PageForm::Export) {
        // The page name is the id of its div, so the script stretches that div to the document's
        // height once the document is ready.
        const std::string id = page.GetName();
        document += page.ValueOrSite("tracking-javascript");
        document += "<script type=\"text/javascript\">$(document).ready(function() {\t$(\"#" + id +
                    "\").height($(document).height());});</script>\n";
    }
    document += "</body>\n</html>";
    // Runs after the head is complete, so references in the head are rewritten as well as those in
    // the body.
    if (form == PageForm::Design) RewriteExternalFiles(document, page.externalFiles, context.library);
    return document;
}
