/*
 * Turns parsed widget templates into HTML text. RenderWidget finds the object's widget template,
 * records the render form on it, and pushes the object onto a per-thread stack of widgets in
 * progress. It then evaluates the main template's nodes through Evaluate, which concatenates
 * EvaluateNode over a list. Text nodes expand "[#name]" placeholders from the object's properties
 * or from the current JSON record. Foreach nodes evaluate another template file once per record of
 * a JSON array. Socket nodes render another object of the page named by a property, refusing any
 * object already in progress. Conditional nodes choose between their then and else lists.
 */
#include "core/library/TemplateEvaluator.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "core/generation/LinkMarkup.h"
#include "core/generation/PageRender.h"
#include "core/generation/TextUtil.h"
#include "core/library/ConfigLoader.h"
#include "core/library/TypeNames.h"
#include "core/library/WidgetTemplate.h"
#include "core/model/TsObject.h"
#include "core/services/JsonParse.h"

namespace {

// The widgets whose templates this thread is evaluating, outermost first. A
// socket that names one of them would render it inside itself without end.
std::vector<const CTsObject*>& WidgetsInProgress() {
    // One stack per thread, so threads rendering different pages at once never see each other's
    // widgets; RenderWidget pushes and pops around each evaluation.
    thread_local std::vector<const CTsObject*> widgets;
    return widgets;
}

// The same template can be written by other rendering threads, so the byte is read through
// atomic_ref; nonzero means export.
unsigned char RenderMode(CWidgetTemplate& widgetTemplate) {
    return std::atomic_ref<unsigned char>(widgetTemplate.renderMode).load(std::memory_order_relaxed);
}

bool IsInProgress(const CTsObject* object) {
    const std::vector<const CTsObject*>& widgets = WidgetsInProgress();
    return std::find(widgets.begin(), widgets.end(), object) != widgets.end();
}

// ---- variables -----------------------------------------------------------------------

const CTsProperty* FieldOf(const CPropertyMap* format, const std::string& name) {
    // A null format, which is the case outside loops, finds no field.
    return format ? format->FindOwn(name) : nullptr;
}

// Null gives empty text; strings, numbers and booleans give their text, e.g. 3 gives "3". Arrays
// and objects give compact JSON, e.g. {"a":1}.
std::string MemberText(const Json::Value& member) {
    if (member.isNull()) return std::string();
    if (member.isConvertibleTo(Json::stringValue)) return member.asString();
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, member);
}

// In object context only the object's properties count; the record is consulted only when there is
// no object.
bool VariableExists(const TemplateContext& context, const std::string& name) {
    if (context.object) return context.object->HasProperty(name);
    return context.record && context.record->isObject() && context.record->isMember(name);
}

// The variable's stored text (no link expansion) and the subtype behind it.
std::string RawValue(const TemplateContext& context, const std::string& name, std::string* subtype = nullptr) {
    if (context.object) {
        const CTsProperty* property = std::as_const(context.object->properties).Find(name);
        if (!property) return std::string();
        if (subtype) *subtype = property->Subtype();
        return property->GetValue().AsText();
    }
    if (!context.record || !context.record->isObject()) return std::string();
    if (subtype) {
        const CTsProperty* field = FieldOf(context.recordFormat, name);
        *subtype = field ? field->Subtype() : std::string();
    }
    return MemberText((*context.record)[name]);
}

// Passes the raw text through LinkMarkup together with its subtype.
std::string Value(const TemplateContext& context, const std::string& name) {
    std::string subtype;
    const std::string raw = RawValue(context, name, &subtype);
    return LinkMarkup(raw, subtype);
}

// ---- text nodes ----------------------------------------------------------------------

// The replacement of placeholder "[#name]", or false when it does not apply.
bool PlaceholderValue(const std::string& name, int index, const TemplateContext& context, std::string& value) {
    switch (name[0]) {
    case '@': value = std::to_string(index); return true;
    case '%': value = std::to_string(index + 1); return true;
    case '!': {
        const std::string property = name.substr(1);
        // "!" always reads the widget's own property, even inside a loop where the variables are
        // record fields.
        if (!context.widget || !context.widget->HasProperty(property)) return false;
        TemplateContext widgetContext;
        widgetContext.object = context.widget;
        value = Value(widgetContext, property);
        return true;
    }
    case '$':
        if (!context.page) return false;
        value = context.page->ValueOrSite(name.substr(1));
        // An empty page or site value counts as not applying, so the placeholder stays in the
        // output as written.
        return !value.empty();
    default:
        if (!VariableExists(context, name)) return false;
        value = Value(context, name);
        return true;
    }
}

// Replaces every placeholder "[#name]" that applies; the others stay as written.
std::string ExpandText(const std::string& text, int index, const TemplateContext& context) {
    std::string out;
    size_t start = 0;
    size_t open = text.find("[#");
    while (open != std::string::npos) {
        const size_t close = text.find(']', open + 2);
        if (close == std::string::npos) break;
        if (close == open + 2) {  // "[#]" names nothing
            // The search resumes one character later, so "[#][#x]" still finds "[#x]".
            open = text.find("[#", open + 1);
            continue;
        }
        std::string value;
        if (PlaceholderValue(text.substr(open + 2, close - open - 2), index, context, value)) {
            out.append(text, start, open - start);
            out += value;
            start = close + 1;
        }
        open = text.find("[#", close + 1);
    }
    out.append(text, start, std::string::npos);
    return out;
}

// ---- tags ----------------------------------------------------------------------------

// The records of a data property's text, or null when it is no JSON. The text
// read last on this thread is read once: a site's menu lists the same records
// on every page. Whoever holds the records keeps them while a nested widget
// reads others.
std::shared_ptr<const Json::Value> ParsedRecords(const std::string& text) {
    thread_local std::string lastText;
    thread_local std::shared_ptr<const Json::Value> last;
    if (last && text == lastText) return last;
    auto records = std::make_shared<Json::Value>();
    if (!ParseJsonValue(text, *records)) return nullptr;
    lastText = text;
    last = std::move(records);
    // The caller gets its own reference, so the records stay valid even after a nested foreach
    // replaces last.
    return last;
}

// Expects three parts: the keyword, the data variable and the name of the template file evaluated
// once per record, with that record's index.
std::string EvaluateForeach(const CTemplateNode& node, CWidgetTemplate& widgetTemplate, const TemplateContext& context) {
    if (node.parts.size() != 3) return std::string();
    const std::string& data = node.parts[1];
    const TEMPLATEFILE* file = widgetTemplate.Find(node.parts[2]);
    if (!VariableExists(context, data) || !file || !file->nodes) return std::string();

    std::shared_ptr<const Json::Value> parsedRecords;
    const Json::Value* records = nullptr;
    const CPropertyMap* format = context.recordFormat;
    if (context.object) {
        // At the top level, the property's text is parsed as JSON, and the property's DataFormat
        // describes the fields of each record.
        parsedRecords = ParsedRecords(RawValue(context, data));
        if (!parsedRecords) return std::string();
        records = parsedRecords.get();
        const CTsProperty* property = std::as_const(context.object->properties).Find(data);
        format = property ? &property->DataFormat() : nullptr;
    } else {
        // Inside a loop, VariableExists has already shown the record is an object holding this
        // member; the format stays the one passed in.
        records = &(*context.record)[data];
    }
    if (!records->isArray()) return std::string();

    std::string out;
    for (Json::ArrayIndex i = 0; i < records->size(); ++i) {
        TemplateContext inner;
        inner.record = &(*records)[i];
        inner.page = context.page;
        inner.widget = context.widget;
        inner.recordFormat = format;
        // inner.object stays null, so the variables of the nested template are the record's
        // fields.
        inner.render = context.render;
        // Only the record at index 0 makes [first] blocks hold.
        out += Evaluate(*file->nodes, static_cast<int>(i), i == 0, widgetTemplate, inner);
    }
    return out;
}

// Expects three parts: the keyword, the property naming the target object, and "NoDiv"
// (case-insensitive) or any other word.
std::string EvaluateSocket(const CTemplateNode& node, CWidgetTemplate& widgetTemplate, const TemplateContext& context) {
    if (node.parts.size() != 3) return std::string();
    const std::string& property = node.parts[1];
    const PageForm form = RenderMode(widgetTemplate) ? PageForm::Export : PageForm::Design;
    if (context.page) {
        const std::string name = Value(context, property);
        CTsObject* target = name.empty() ? nullptr : context.page->FindObjectByName(name);
        // Checked against this thread's stack, so a socket naming one of the widgets being
        // rendered yields empty text instead of recursing.
        if (target && IsInProgress(target)) return std::string();  // a cycle of sockets
        if (target)
            return Render(*target, form, true, context.page, EqualsNoCase(node.parts[2], "NoDiv"), false, *context.render);
    }
    // Export output omits the hint box; the design view shows it so the user can connect the
    // socket.
    if (form == PageForm::Export) return std::string();
    return "<div style=\"border: 1px dotted #B7B7B7;height:100%;\">set " + property + " property to connect other object.</div>";
}

bool Compare(const std::string& left, const std::string& op, const std::string& right) {
    // strcasecmp compares as text, not as numbers: "10" < "9" holds because '1' sorts before '9'.
    const int order = strcasecmp(left.c_str(), right.c_str());
    if (op == "==") return order == 0;
    if (op == "!=") return order != 0;
    if (op == ">") return order > 0;
    if (op == ">=") return order >= 0;
    if (op == "<") return order < 0;
    return order <= 0;  // "<="
}

// Expects four parts: the keyword, the variable, the operator and the right-hand text.
bool IfHolds(const CTemplateNode& node, const TemplateContext& context) {
    const std::string& variable = node.parts[1];
    std::string left;
    if (VariableExists(context, variable)) left = Value(context, variable);
    else if (const CTsProperty* field = FieldOf(context.recordFormat, variable)) left = field->DefaultValue();
    std::string right = node.parts[3];
    // Only a pair of surrounding quotes is stripped: "\"abc\"" becomes abc, while a lone "\""
    // stays as it is.
    if (right.size() > 1 && right.front() == '"' && right.back() == '"') right = right.substr(1, right.size() - 2);
    return Compare(left, node.parts[2], right);
}

bool IsLinkToSelf(const CTemplateNode& node, const TemplateContext& context) {
    if (!context.page) return false;
    // Uses the raw value without link markup, and matches it case-insensitively against "<page
    // name>.htm".
    const std::string link = LinkAddress(RawValue(context, node.parts[1]));
    return EqualsNoCase(link, context.page->GetName() + ".htm");
}

std::string EvaluateBlock(bool holds, const CTemplateNode& node, int index, CWidgetTemplate& widgetTemplate,
                          const TemplateContext& context) {
    const TemplateList& branch = holds ? node.thenList : node.elseList;
    // first is passed as false, so [first] blocks nested inside any branch never hold, even on
    // record 0.
    return branch.empty() ? std::string() : Evaluate(branch, index, false, widgetTemplate, context);
}

std::string EvaluateNode(const CTemplateNode& node, int index, bool first, CWidgetTemplate& widgetTemplate,
                         const TemplateContext& context) {
    // The part-count checks come before any indexing into parts, so a malformed node yields empty
    // text.
    switch (node.kind) {
    case TemplateNodeKind::Text: return ExpandText(node.text, index, context);
    case TemplateNodeKind::Foreach: return EvaluateForeach(node, widgetTemplate, context);
    case TemplateNodeKind::Socket: return EvaluateSocket(node, widgetTemplate, context);
    case TemplateNodeKind::If:
        if (node.parts.size() != 4) return std::string();
        return EvaluateBlock(IfHolds(node, context), node, index, widgetTemplate, context);
    case TemplateNodeKind::IfExist:
        if (node.parts.size() != 2) return std::string();
        return EvaluateBlock(VariableExists(context, node.parts[1]), node, index, widgetTemplate, context);
    case TemplateNodeKind::IsLinkToSelf:
        if (node.parts.size() != 2) return std::string();
        return EvaluateBlock(IsLinkToSelf(node, context), node, index, widgetTemplate, context);
    case TemplateNodeKind::First: return EvaluateBlock(first, node, index, widgetTemplate, context);
    }
    return std::string();
}

}  // namespace

std::string Evaluate(const TemplateList& list, int index, bool first, CWidgetTemplate& widgetTemplate,
                     const TemplateContext& context) {
    std::string out;
    for (const CTemplateNode& node : list) out += EvaluateNode(node, index, first, widgetTemplate, context);
    return out;
}

std::string RenderWidget(CTsObject& object, CTsObject* page, PageForm form, const RenderContext& render) {
    CWidgetTemplate* widgetTemplate = render.library.FindWidgetTemplate(object.type);
    if (!widgetTemplate) return std::string();
    const TEMPLATEFILE* file = widgetTemplate->Find(ShortTypeName(object.type) + ".htm");
    if (!file || !file->nodes) return std::string();
    // Pages of one export are rendered on several threads, all in the same form.
    std::atomic_ref<unsigned char>(widgetTemplate->renderMode).store(form == PageForm::Export ? 1 : 0, std::memory_order_relaxed);
    TemplateContext context;
    context.object = &object;
    context.widget = &object;
    context.page = page;
    context.render = &render;
    WidgetsInProgress().push_back(&object);
    // Starts at index 0 with first false, so [first] blocks in a main template never hold.
    std::string text = Evaluate(*file->nodes, 0, false, *widgetTemplate, context);
    WidgetsInProgress().pop_back();
    return text;
}
