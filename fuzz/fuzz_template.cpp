// Parses the input as a widget template and evaluates it for a widget that has a
// data list, a link and a socket, in both forms. For every input: evaluation is
// repeatable, leaves the widget's values as they were, and a template without
// any "[" is plain text that comes out as it went in (CR LF read as LF).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/generation/PageRender.h"
#include "core/library/ConfigLoader.h"
#include "core/library/TemplateEvaluator.h"
#include "core/library/TemplateParser.h"
#include "core/library/WidgetTemplate.h"
#include "core/model/TsObject.h"

namespace {

void SetText(CTsObject& object, const std::string& name, const std::string& value, const std::string& subtype = "") {
    CPropertyDefinition definition;
    definition.name = name;
    definition.type = "String";
    definition.subtype = subtype;
    definition.defaultValue = value;
    object.properties.SetOwn(name, CTsProperty::FromDefinition(definition));
}

// The widget's values as one text, to see that evaluation changes none of them.
std::string Values(const CTsObject& object) {
    std::string values;
    for (const auto& [name, property] : object.properties.Own()) values += name + "=" + property.value.text + "\n";
    return values;
}

std::string WithoutCarriageReturnsBeforeLineFeeds(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TemplateParseResult result = ParseTemplateText(text, "fuzz.htm");
    if (!result.ok) return 0;

    CTsObject site;
    auto* page = new CTsObject(&site, "Page");
    site.AppendChild(page);
    auto* widget = new CTsObject(page, "_Fuzz");
    page->AppendChild(widget);
    SetText(*widget, "data", R"([{"t":"a","children":[{"t":"b"}]},{"t":"c","link":"{\"link\":\"x.htm\"}"}])", "DataTree");
    SetText(*widget, "link", R"({"link":"Page1.htm","target":"_blank"})", "Link");
    SetText(*widget, "size", "10");
    SetText(*widget, "content", "Fuzz1", "Socket");

    CWidgetTemplate widgetTemplate;
    auto nodes = std::make_shared<const TemplateList>(std::move(result.nodes));
    widgetTemplate.templates["fuzz.htm"] = TEMPLATEFILE{"fuzz.htm", nodes};
    const std::string values = Values(*widget);
    const std::string plain = WithoutCarriageReturnsBeforeLineFeeds(text);
    const bool onlyText = plain.find('[') == std::string::npos &&
                          !(plain.size() == 1 && (plain[0] == '\r' || plain[0] == '\t' || plain[0] == '\n'));
    const RenderContext render(ConfigLoader());
    for (unsigned char mode : {0, 1}) {
        widgetTemplate.renderMode = mode;
        TemplateContext context;
        context.render = &render;
        context.object = widget;
        context.widget = widget;
        context.page = page;
        const std::string output = Evaluate(*nodes, 0, false, widgetTemplate, context);
        Check(Evaluate(*nodes, 0, false, widgetTemplate, context) == output);
        Check(Values(*widget) == values);
        if (onlyText) Check(output == plain);
    }
    return 0;
}
