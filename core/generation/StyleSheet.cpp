#include "core/generation/StyleSheet.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/generation/LibraryPath.h"
#include "core/generation/TextUtil.h"
#include "core/model/ModelHooks.h"
#include "core/model/ObjectKinds.h"
#include "core/model/PropertyVariant.h"
#include "core/model/TsObject.h"
#include "core/model/Viewport.h"
#include "core/services/DecimalText.h"
#include "core/services/JsonParse.h"

namespace {

// Objects placed this close to the top are moved down while edited in place, so
// the editor's toolbar above them stays on the page.
constexpr int kInPlaceEditTop = 180;

struct Declaration {
    std::string_view key;
    std::string_view format;
};

// An object's declarations and texts. Objects carry dozens of style properties
// of which few have a value; the properties holding one, as in effect for the
// viewport shown, are collected once, so the many keys without one cost no
// property lookups. Those that yield a declaration (an "Int" above 0 or a
// non-empty "String") are the own map's.
class CDeclarer {
public:
    explicit CDeclarer(CTsObject& object) : object_(object) {
        valued_.reserve(16);
        object.properties.VisitValued([this](const std::string& name, const CTsProperty& property) {
            const CPropertyDefinition& definition = property.Definition();
            const bool declares =
                (definition.IsInt() && property.value.integer > 0) || (definition.IsString() && !property.value.text.empty());
            Note(name, property, declares);
        });
        object.properties.VisitValuedListedOnly(
            [this](const std::string& name, const CTsProperty& property) { Note(name, property, false); });
    }
    // The property `key` declares, or null when it declares nothing.
    const CTsProperty* Find(std::string_view key) const {
        const Valued* valued = Lookup(key, declaring_);
        return valued && valued->declares ? valued->property : nullptr;
    }
    // The text of `key` in effect, as CTsObject::OwnValue gives it.
    std::string Text(std::string_view key) const {
        const Valued* valued = Lookup(key, names_);
        return valued ? valued->property->value.text : std::string();
    }
    void Declare(std::string& out, std::string_view key, std::string_view format) const {
        if (const CTsProperty* property = Find(key)) AppendDeclaration(out, *property, format);
    }
    std::string Declare(std::string_view key, std::string_view format) const {
        std::string declaration;
        Declare(declaration, key, format);
        return declaration;
    }
    const CTsObject& Object() const { return object_; }

private:
    struct Valued {
        std::string_view name;
        const CTsProperty* property;
        bool declares;
    };

    // A bit for a name, from its length and last letter: most keys asked for
    // share no bit with the few names held, and need no comparison.
    static uint64_t Bit(std::string_view name) {
        const unsigned last = name.empty() ? 0 : static_cast<unsigned char>(name.back());
        return uint64_t{1} << ((name.size() * 7 + last) & 63);
    }
    void Note(std::string_view name, const CTsProperty& property, bool declares) {
        valued_.push_back({name, &property, declares});
        names_ |= Bit(name);
        if (declares) declaring_ |= Bit(name);
    }
    const Valued* Lookup(std::string_view key, uint64_t bits) const {
        if (!(bits & Bit(key))) return nullptr;
        for (const Valued& valued : valued_)
            if (valued.name == key) return &valued;
        return nullptr;
    }

    CTsObject& object_;
    std::vector<Valued> valued_;
    uint64_t names_ = 0;      // the bits of the names holding a value
    uint64_t declaring_ = 0;  // of those that declare
};

void AppendDeclarations(std::string& out, const CDeclarer& object, const Declaration* begin, const Declaration* end) {
    for (const Declaration* d = begin; d != end; ++d) object.Declare(out, d->key, d->format);
}

template <size_t N>
void AppendDeclarations(std::string& out, const CDeclarer& object, const Declaration (&table)[N]) {
    AppendDeclarations(out, object, table, table + N);
}

// Several lines for one key (vendor-prefixed forms).
void AppendForms(std::string& out, const CDeclarer& object, std::string_view key,
                 std::initializer_list<std::string_view> formats) {
    const CTsProperty* property = object.Find(key);
    if (!property) return;
    for (std::string_view format : formats) AppendDeclaration(out, *property, format);
}

const std::initializer_list<std::string_view> kBackgroundSize = {
    "background-size: %s;\n", "-moz-background-size: %s;\n", "-webkit-background-size: %s;\n"};
const std::initializer_list<std::string_view> kBackgroundOrigin = {
    "background-origin: %s;\n", "-moz-background-origin: %s;\n", "-webkit-background-origin: %s;\n"};

// ---- page rules --------------------------------------------------------------------

std::string SiteOrPageDeclare(const CTsObject& page, const std::string& key, std::string_view format) {
    return page.DeclareOrSite(key, std::string(format));
}

std::string SideOrMainDeclarations(const CTsObject& page, const std::string& prefix) {
    std::string out;
    const Declaration simple[] = {
        {"background-color", "background-color: %s;\n"},
        {"background-image", "background-image: %s;\n"},
        {"background-repeat", "background-repeat: %s;\n"},
        {"background-position", "background-position: %s;\n"},
        {"background-attachment", "background-attachment: %s;\n"},
    };
    for (const Declaration& d : simple) out += SiteOrPageDeclare(page, prefix + std::string(d.key), d.format);
    out += Gradient(page.ValueOrSite(prefix + "background-gradient"), page.ValueOrSite(prefix + "background-gradient-color1"),
                    page.ValueOrSite(prefix + "background-gradient-color2"));
    for (std::string_view format : kBackgroundSize) out += SiteOrPageDeclare(page, prefix + "background-size", format);
    for (std::string_view format : kBackgroundOrigin) out += SiteOrPageDeclare(page, prefix + "background-origin", format);
    out += SiteOrPageDeclare(page, prefix + "opacity", "opacity: %s;\n");
    out += OpacityFilter(page.ValueOrSite(prefix + "opacity"));
    return out;
}

// One "@font-face" per record that names both a family and a file, each family
// once (the first record counts, letter case ignored); a record's name is never
// paired with another record's file.
std::string FontFaces(const CTsObject& page, const CConfigLoader& library) {
    const CTsObject* site = page.root ? page.root : &page;
    const std::string text = site->OwnValue("external-font");
    if (text.empty()) return std::string();
    Json::Value fonts;
    if (!ParseJsonValue(text, fonts) || !fonts.isArray()) return std::string();
    std::vector<std::string> names;
    std::string out;
    for (const Json::Value& font : fonts) {
        if (!font.isObject()) continue;
        const std::string name = font["name"].isString() ? font["name"].asString() : std::string();
        const std::string file = font["file"].isString() ? font["file"].asString() : std::string();
        if (name.empty() || file.empty()) continue;
        const size_t known = names.size();
        AddDistinctNoCase(names, name);
        if (names.size() == known) continue;
        out += "@font-face {font-family: " + name + "; src: url(" + ResolveLibraryPath(file, library) + ");}\n";
    }
    return out;
}

std::string AutoShrinkRule(const CTsObject& page) {
    if (!EqualsNoCase(page.ValueOrSite("auto-shrink"), "yes")) return std::string();
    const std::string width = TrimWhiteSpace(page.ValueOrSite("page-width"));
    if (width.empty() || width == "auto" || width.find('%') != std::string::npos) return std::string();
    return "@media (max-width: " + width + ") { #" + page.GetName() + " {width: 100%;} }\n";
}

std::string PageRules(const CTsObject& page, PageForm form, const CConfigLoader& library) {
    std::string out = FontFaces(page, library);
    out += "body { padding:0; margin:0; border: 0; ";
    out += SideOrMainDeclarations(page, "side-");
    out += "}\n";
    // The design surface scrolls to every part of the page, whatever overflow
    // the site's own rules hide. Its drawing room below the page always makes
    // it taller than the window: the scroll bar is there from the first layout,
    // so fitting the page does not narrow it and lay everything out again.
    if (form == PageForm::Design) out += "html { overflow-x: visible !important; overflow-y: scroll !important; } body { overflow: visible !important; }\n";
    out += "p { margin: 0px; }\n";
    out += "#" + page.GetName() + " {\n";
    out += "position: relative; width: " + page.ValueOrSite("page-width") + "; margin: 0 auto;\n";
    out += "min-width: " + page.ValueOrSite("min-width") + ";\n";
    out += SideOrMainDeclarations(page, "main-");
    out += "}\n";
    out += AutoShrinkRule(page);
    return out;
}

// ---- container rules ---------------------------------------------------------------

// The names of a gradient's direction and colours, after a prefix.
struct GradientKeys {
    explicit GradientKeys(const std::string& prefix)
        : direction(prefix + "background-gradient"), color1(direction + "-color1"), color2(direction + "-color2") {}
    const std::string direction, color1, color2;
};

// The gradient an object's values describe.
std::string OwnGradient(const CDeclarer& object, const GradientKeys& keys) {
    return Gradient(object.Text(keys.direction), object.Text(keys.color1), object.Text(keys.color2));
}

bool HasOwnPositioning(const CTsObject& object) {
    const std::string position = object.OwnValue("position");
    return EqualsNoCase(position, "fixed") || EqualsNoCase(position, "absolute") || EqualsNoCase(position, "relative");
}

// Whether the design form moves the object down while it is edited in place.
bool PlacedForEditing(const CTsObject& object, PageForm form) {
    if (form == PageForm::Export || !object.editing) return false;
    return object.rect.top < kInPlaceEditTop || NumberOf(object, "top") < kInPlaceEditTop;
}

void AppendVerticalPlacement(std::string& out, const CDeclarer& declarer, PageForm form) {
    const CTsObject& object = declarer.Object();
    if (PlacedForEditing(object, form)) return;
    if ((form == PageForm::Design && object.editing) || !object.socketed) declarer.Declare(out, "top", "top: %s;\n");
}

// The placement of an object edited in place near the top. It follows the
// object's own position and left, which would otherwise cancel it.
std::string EditingPlacement(const CTsObject& object, PageForm form) {
    if (!PlacedForEditing(object, form)) return std::string();
    if (HasOwnPositioning(object)) return "top: 180px;\n";
    return "position: fixed;\nleft: " + std::to_string(object.rect.left) + "px;\ntop: 180px;\n";
}

void AppendSizeAndPlacement(std::string& out, const CDeclarer& declarer) {
    const CTsObject& object = declarer.Object();
    if (object.socketed) {
        if (object.socketOwner) out += object.socketOwner->Declare("height", "height: %s;\n");
        out += "width: 100%;\n";
        return;
    }
    declarer.Declare(out, "display", "display: %s;\n");
    declarer.Declare(out, "position", "position: %s;\n");
    declarer.Declare(out, "left", "left: %s;\n");
    if (EqualsNoCase(declarer.Text("width"), "fullpagewidth")) out += "width: 100%;\n";
    else declarer.Declare(out, "width", "width: %s;\n");
    static const Declaration rest[] = {
        {"min-width", "min-width: %s;\n"}, {"height", "height: %s;\n"},
        {"right", "right: %s;\n"},         {"bottom", "bottom: %s;\n"},
    };
    AppendDeclarations(out, declarer, rest);
}

const Declaration kBox[] = {
    {"border-left-width", "border-left-width: %s;\n"},
    {"border-right-width", "border-right-width: %s;\n"},
    {"border-top-width", "border-top-width: %s;\n"},
    {"border-bottom-width", "border-bottom-width: %s;\n"},
    {"border-style", "border-style: %s;\n"},
    {"border-color", "border-color: %s;\n"},
    {"padding-left", "padding-left: %s;\n"},
    {"padding-top", "padding-top: %s;\n"},
    {"padding-right", "padding-right: %s;\n"},
    {"padding-bottom", "padding-bottom: %s;\n"},
    {"margin-left", "margin-left: %s;\n"},
    {"margin-top", "margin-top: %s;\n"},
    {"margin-right", "margin-right: %s;\n"},
    {"margin-bottom", "margin-bottom: %s;\n"},
};

const Declaration kBackground[] = {
    {"background-color", "background-color: %s;\n"},
    {"background-image", "background-image: %s;\n"},
    {"background-repeat", "background-repeat: %s;\n"},
    {"background-position", "background-position: %s;\n"},
    {"background-attachment", "background-attachment: %s;\n"},
};

const Declaration kText[] = {
    {"font-family", "font-family: %s;\n"},
    {"font-size", "font-size: %s;\n"},
    {"font-style", "font-style: %s;\n"},
    {"font-variant", "font-variant: %s;\n"},
    {"font-weight", "font-weight: %s;\n"},
    {"color", "color: %s;\n"},
    {"text-align", "text-align: %s;\n"},
    {"text-decoration", "text-decoration: %s;\n"},
    {"text-indent", "text-indent: %s;\n"},
    {"line-height", "line-height: %s;\n"},
    {"letter-spacing", "letter-spacing: %s;\n"},
    {"overflow", "overflow: %s;\n"},
};

void AppendTextAndEffects(std::string& out, const CDeclarer& object) {
    AppendDeclarations(out, object, kText);
    AppendForms(out, object, "border-radius", {"border-radius: %s;\n", "-moz-border-radius: %s;\n", "-webkit-border-radius: %s;\n"});
    AppendForms(out, object, "box-shadow", {"box-shadow: %s;\n", "-moz-box-shadow: %s;\n", "-webkit-box-shadow: %s;\n"});
    AppendForms(out, object, "background-size", kBackgroundSize);
    AppendForms(out, object, "background-origin", kBackgroundOrigin);
    AppendForms(out, object, "text-shadow", {"text-shadow: %s;\n", "-webkit-text-shadow: %s;\n", "-moz-text-shadow: %s;\n"});
    object.Declare(out, "word-wrap", "word-wrap: %s;\n");
    AppendForms(out, object, "transform",
                {"transform: %s;\n", "-ms-transform: %s;\n", "-moz-transform: %s;\n", "-webkit-transform: %s;\n", "-o-transform: %s;\n"});
}

void AppendHoverRule(std::string& out, const CDeclarer& object, const std::string& id) {
    static const Declaration hover[] = {
        {"hover-background-color", "background-color: %s;\n"},
        {"hover-background-image", "background-image: %s;\n"},
        {"hover-background-repeat", "background-repeat: %s;\n"},
        {"hover-background-position", "background-position: %s;\n"},
        {"hover-background-attachment", "background-attachment: %s;\n"},
    };
    out += '#';
    out += id;
    out += ":hover {\n";
    AppendDeclarations(out, object, hover);
    static const GradientKeys kHoverGradient("hover-");
    out += OwnGradient(object, kHoverGradient);
    AppendForms(out, object, "hover-background-size", kBackgroundSize);
    AppendForms(out, object, "hover-background-origin", kBackgroundOrigin);
    object.Declare(out, "hover-opacity", "opacity: %s;\n");
    out += "}\n";
}

void AppendLinkRules(std::string& out, const CDeclarer& object, const std::string& id) {
    static const Declaration link[] = {
        {"link-font-family", "font-family: %s;\n"},   {"link-font-size", "font-size: %s;\n"},
        {"link-font-style", "font-style: %s;\n"},     {"link-font-variant", "font-variant: %s;\n"},
        {"link-font-weight", "font-weight: %s;\n"},   {"link-text-decoration", "text-decoration: %s;\n"},
        {"link-color", "color: %s;\n"},
    };
    out += '#';
    out += id;
    out += " a {\n";
    AppendDeclarations(out, object, link);
    out += "}\n";
    struct LinkState {
        const char* key;
        const char* selector;
        const char* format;
    };
    static const LinkState states[] = {
        {"visited-link-color", " a:visited { ", "color: %s;"},
        {"hover-link-color", " a:hover { ", "color: %s;"},
        {"hover-link-backgroundcolor", " a:hover { ", "background: %s;"},
        {"active-link-color", " a:active { ", "color: %s;"},
    };
    for (const LinkState& state : states) {
        if (object.Text(state.key).empty()) continue;
        out += "#" + id + state.selector + object.Declare(state.key, state.format) + " }\n";
    }
}

// The library's and the site's own rules size headings and paragraphs
// themselves, so a font size set on the object would stop at its box: its text
// takes the object's size instead.
void AppendTextSizeRule(std::string& out, const CDeclarer& object, const std::string& id) {
    if (!object.Find("font-size")) return;
    const char* separator = "#";
    for (const char* element : {"h1", "h2", "h3", "h4", "h5", "h6", "p"}) {
        out += separator;
        out += id;
        out += ' ';
        out += element;
        separator = ", #";
    }
    out += " { font-size: inherit; }\n";
}

void AppendContainerRules(std::string& out, CTsObject& object, PageForm form) {
    const CDeclarer declarer(object);
    const std::string id = object.GetName();
    out += '#';
    out += id;
    out += " {\n";
    AppendVerticalPlacement(out, declarer, form);
    AppendSizeAndPlacement(out, declarer);
    out += EditingPlacement(object, form);
    AppendDeclarations(out, declarer, kBox);
    if (form == PageForm::Design && object.editing) out += "z-index: 9999;\n";
    else declarer.Declare(out, "z-index", "z-index: %s;\n");
    AppendDeclarations(out, declarer, kBackground);
    static const GradientKeys kGradient("");
    out += OwnGradient(declarer, kGradient);
    declarer.Declare(out, "opacity", "opacity: %s;\n");
    out += OpacityFilter(declarer.Text("opacity"));
    AppendTextAndEffects(out, declarer);
    out += "}\n";
    AppendTextSizeRule(out, declarer, id);
    AppendHoverRule(out, declarer, id);
    AppendLinkRules(out, declarer, id);
}

// ---- the walk ----------------------------------------------------------------------

void AppendPageAndContainerRules(std::string& out, CTsObject& object, PageForm form, const CConfigLoader& library) {
    if (EqualsNoCase(object.type, "Page")) out += PageRules(object, form, library);
    if (IsContainer(object)) AppendContainerRules(out, object, form);
}

// The rules an object makes itself, for the viewport shown.
void AppendOwnRules(std::string& out, CTsObject& object, PageForm form, const CConfigLoader& library) {
    if (form != PageForm::Design) {
        AppendPageAndContainerRules(out, object, form, library);
        return;
    }
    // The design form names the library files the object lists by their file URL.
    std::string own;
    AppendPageAndContainerRules(own, object, form, library);
    RewriteExternalFiles(own, object.externalFiles, library);
    out += own;
}

std::string OwnRules(CTsObject& object, PageForm form, const CConfigLoader& library) {
    std::string own;
    AppendOwnRules(own, object, form, library);
    return own;
}

void AppendDesignRules(std::string& out, CTsObject& object, const CConfigLoader& library) {
    AppendOwnRules(out, object, PageForm::Design, library);
    for (CTsObject* child : object.children) AppendDesignRules(out, *child, library);
}

// An enabled viewport of the site and the index that shows it.
struct MediaBlock {
    int viewport;
    std::string opening;
};

std::vector<MediaBlock> EnabledViewports(const CTsObject& object) {
    const CTsObject* site = object.root ? object.root : &object;
    const VIEWPORTARRAY viewports = ParseViewports(site->OwnValue("viewport"));
    std::vector<MediaBlock> blocks;
    for (size_t i = 0; i < viewports.size(); ++i) {
        if (!EqualsNoCase(viewports[i].enable, "yes")) continue;
        blocks.push_back({static_cast<int>(i + 1), "@media (min-width: " + viewports[i].mediaMinWidth +
                                                       ") and (max-width: " + viewports[i].mediaMaxWidth + ") {\n"});
    }
    return blocks;
}

// Every descendant in pre-order, each with its base rules followed directly by its
// own "@media" blocks. A later rule wins over an earlier one of the same weight, so
// this order puts each object's rules for a width after its ancestors' rules for
// that width, as in effect when every ancestor's block held its descendants' rules
// again; written once, the text grows with the objects, not with their depth.
void AppendDescendantRules(std::string& out, CTsObject& object, const std::vector<MediaBlock>& blocks,
                           const CConfigLoader& library) {
    for (CTsObject* child : object.children) {
        {
            CViewportScope base(0);
            AppendOwnRules(out, *child, PageForm::Export, library);
        }
        for (const MediaBlock& block : blocks) {
            CViewportScope shown(block.viewport);
            out += block.opening;
            AppendOwnRules(out, *child, PageForm::Export, library);
            out += "}\n";
        }
        AppendDescendantRules(out, *child, blocks, library);
    }
}

// The sheet's own object keeps its blocks holding everything below it, so a page
// whose objects hold no others is written as ever.
std::string BuildExportStyleSheet(CTsObject& object, const CConfigLoader& library) {
    const std::vector<MediaBlock> blocks = EnabledViewports(object);
    std::string below;
    AppendDescendantRules(below, object, blocks, library);
    CViewportScope base(0);
    std::string out;
    out.reserve((blocks.size() + 1) * below.size() + 4096);
    AppendOwnRules(out, object, PageForm::Export, library);
    out += below;
    for (const MediaBlock& block : blocks) {
        CViewportScope shown(block.viewport);
        out += block.opening;
        AppendOwnRules(out, object, PageForm::Export, library);
        out += below;
        out += "}\n";
    }
    return out;
}

}  // namespace

int NumberOf(const CTsObject& object, const std::string& key) {
    const CTsProperty* property = object.properties.Find(key);
    if (!property) return 0;
    if (property->Definition().IsInt()) return property->value.integer;
    if (property->Definition().IsString()) return ReadDecimalInt(property->value.text);
    return 0;
}

std::string Gradient(const std::string& direction, const std::string& color1, const std::string& color2) {
    if (direction.empty() || color1.empty() || color2.empty()) return std::string();
    const std::string arguments = "(" + direction + ", " + color1 + ", " + color2 + ");\n";
    return "background-image:-webkit-linear-gradient" + arguments + "background-image:-moz-linear-gradient" + arguments +
           "background-image:-o-linear-gradient" + arguments + "background-image:-ms-linear-gradient" + arguments +
           "background-image:linear-gradient" + arguments;
}

std::string OpacityFilter(const std::string& opacity) {
    if (opacity.empty()) return std::string();
    // Truncated toward zero and kept to 0-100, so no reading overflows the int.
    const double percent = std::clamp(std::trunc(ReadDecimalNumber(opacity) * 100), 0.0, 100.0);
    return "filter:Alpha(opacity=" + std::to_string(static_cast<int>(percent)) + ");\n";
}

std::string BuildStyleSheet(CTsObject& object, PageForm form, const CConfigLoader& library) {
    if (form == PageForm::Export) return BuildExportStyleSheet(object, library);
    std::string out;
    AppendDesignRules(out, object, library);
    return out;
}

std::string BuildRules(CTsObject& object, PageForm form, const CConfigLoader& library) {
    if (form == PageForm::Design) return BuildStyleSheet(object, form, library);
    std::string out = OwnRules(object, form, library);
    AppendDescendantRules(out, object, EnabledViewports(object), library);
    return out;
}
