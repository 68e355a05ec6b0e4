/*
 * Turns an object tree into markup by recursion. Render skips objects by their editing and socket
 * state and wraps containers in a div. It then writes a widget's template output or the object's
 * innerHTML, followed by its children. A page first re-links its sockets, builds its style sheet
 * and sets itself as the page for its descendants; it then hands its open-div markup to
 * AssemblePageDocument, which renders the full-width children in a second pass. RenderPage starts
 * the recursion with the viewport scope held for the design form.
 */
#include "core/generation/PageRender.h"

#include "core/generation/LibraryPath.h"
#include "core/generation/PageDocument.h"
#include "core/generation/StyleSheet.h"
#include "core/generation/TextUtil.h"
#include "core/library/ConfigLoader.h"
#include "core/library/TemplateEvaluator.h"
#include "core/model/ModelHooks.h"
#include "core/model/ObjectKinds.h"
#include "core/model/TsObject.h"

namespace {

// Shows the editor's submit and cancel buttons as text labels instead of icons; it is added once
// per page, in the design form only.
const char* const kEditorButtonStyle =
    "<style type=\"text/css\">\t\t\t\t\t   .cke_button__submit_label {display: inline;}\t\t\t\t\t   "
    ".cke_button__submit_icon {display: none;}\t\t\t\t\t   .cke_button__cancel_label {display: inline;\t}"
    "\t\t\t\t\t   .cke_button__cancel_icon {display: none;}</style>\n";

// In the socket pass, any object being edited is skipped, including pages. Outside that pass,
// socketed objects are skipped because their owner's template renders them, but a site or page
// never is.
bool IsSkipped(const CTsObject& object, bool socketPass) {
    if (object.IsSiteOrPage()) return socketPass && object.editing;
    return socketPass ? object.editing : object.socketed;
}

std::string InlineEditorScript(const std::string& id) {
    return "<script>CKEDITOR.disableAutoInline = true;var editor = CKEDITOR.inline( '" + id +
           "' );\teditor.on('blur',function( e ){return false;});</script>\n";
}

std::string OpeningDiv(const CTsObject& object, PageForm form) {
    const std::string editable = form == PageForm::Design && object.editing ? "contenteditable=\"true\"" : "";
    return "<div id=\"" + object.GetName() + "\" " + editable + " " + object.GetClassAttribute() + ">\n";
}

}  // namespace

std::string Render(CTsObject& object, PageForm form, bool socketPass, CTsObject* page, bool noWrapper,
                   bool fullWidthPass, const RenderContext& context) {
    if (IsSkipped(object, socketPass)) return std::string();
    const bool isPage = object.IsPage();
    const bool container = !isPage && IsContainer(object);
    // An object renders content only in the pass that matches its width: a full-width child
    // outputs nothing in the ordinary pass, and others output nothing in the second pass.
    const bool inPass = IsFullPageWidth(object) == fullWidthPass;
    const bool wrapped = container && inPass && !object.noDiv && !noWrapper;

    std::string out;
    std::string styleSheet;
    if (isPage) {
        // Unlinking first clears links left by an earlier render, so a socket removed since then
        // no longer points to its old owner.
        UnlinkSockets(object);
        LinkSockets(object);
        if (form == PageForm::Design) out += "<div id=\"shadow_objects\"></div>\n";
        out += "<div id=\"" + object.GetName() + "\">\n";
        if (form == PageForm::Design) out += kEditorButtonStyle;
        styleSheet = BuildStyleSheet(object, form, context.library);
        // From here on, descendants receive this page as their page argument.
        page = &object;
    } else if (wrapped) {
        out += OpeningDiv(object, form);
    }

    if (inPass) {
        if (!isPage) {
            if (context.library.HasWidget(object.type)) out += RenderWidget(object, page, form, context);
            else out += object.OwnValue("innerHTML");
        }
        // In the design form, the children of an object being edited are left out; pages and the
        // export form always render them.
        if (isPage || form == PageForm::Export || !object.editing)
            for (CTsObject* child : object.children) out += Render(*child, form, socketPass, page, noWrapper, false, context);
        if (isPage) {
            out += object.OwnValue("innerHTML");
            // The root's innerHTML follows the page's own, unless the page is its own root.
            if (object.root && object.root != &object) out += object.root->OwnValue("innerHTML");
        }
    }

    // A page returns here with its div still open, for AssemblePageDocument to close, and skips
    // the rewrite below, which that function runs over the whole document.
    if (isPage) return AssemblePageDocument(object, form, styleSheet, out, socketPass, noWrapper, context);
    if (container && inPass) {
        if (wrapped) out += "</div>\n";
        if (object.editing && form == PageForm::Design) out += InlineEditorScript(object.GetName());
    }
    if (form == PageForm::Design) RewriteExternalFiles(out, object.externalFiles, context.library);
    return out;
}

std::string RenderPage(CTsObject& page, PageForm form, const RenderContext& context) {
    // Every property read below redirects through the viewport shown to this
    // thread. The export form is the same whatever viewport the design view
    // shows: outside its "@media" blocks it reads the base values.
    CViewportScope shown(form == PageForm::Design ? context.viewport : 0);
    return Render(page, form, false, nullptr, false, false, context);
}
