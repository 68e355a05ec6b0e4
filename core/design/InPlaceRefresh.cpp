#include "core/design/InPlaceRefresh.h"

#include <cctype>

#include "core/design/HeadStyles.h"
#include "core/services/ScriptText.h"
#include "core/services/TextCompare.h"

namespace {

// Where the generator ends the head and opens the body, and how it closes the
// document. The parser keeps the white space after the body's opening tag and
// that between the closing tags as the body's first and last text.
constexpr const char* kBodyStart = "</head>\n<body>";
constexpr const char* kDocumentEnd = "</body>\n</html>";
constexpr const char* kSpaceAfterBody = "\n";

struct DOCUMENTPARTS {
    std::string head;  // up to and including the body's opening tag
    std::string body;
};

// The document cut where its body's content begins; nothing when the cut is not
// certain (the marker twice, say inside a title or the content itself).
std::optional<DOCUMENTPARTS> Split(const std::string& html) {
    const std::string start = kBodyStart, end = kDocumentEnd;
    const size_t at = html.find(start);
    if (at == std::string::npos || html.find(start, at + 1) != std::string::npos) return std::nullopt;
    if (html.size() < at + start.size() + end.size() || html.compare(html.size() - end.size(), end.size(), end) != 0)
        return std::nullopt;
    const size_t content = at + start.size();
    return DOCUMENTPARTS{html.substr(0, content),
                         html.substr(content, html.size() - end.size() - content) + kSpaceAfterBody};
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

// An attribute such as onclick= or onload = anywhere in the text (lower case).
// Plain text that happens to read so counts too: it only costs a full load.
bool HasEventHandlerAttribute(const std::string& text) {
    for (size_t at = text.find("on"); at != std::string::npos; at = text.find("on", at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(text[at - 1]))) continue;
        size_t end = at + 2;
        while (end < text.size() && IsNameChar(text[end])) ++end;
        if (end == at + 2) continue;
        while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        if (end < text.size() && text[end] == '=') return true;
    }
    return false;
}

// Whether the text runs anything but the inert library's script element.
bool RunsScript(const std::string& html, const std::string& inertScriptUrl) {
    const std::string inert = "<script type=\"text/javascript\" src=\"" + inertScriptUrl + "\"></script>";
    const std::string lower = FoldCase(html);
    for (size_t at = lower.find("<script"); at != std::string::npos; at = lower.find("<script", at + 1))
        if (inertScriptUrl.empty() || html.compare(at, inert.size(), inert) != 0) return true;
    return lower.find("javascript:") != std::string::npos || HasEventHandlerAttribute(lower);
}

}  // namespace

std::optional<SHOWNREPLACEMENT> ReplacementOfShown(const std::string& shown, const std::string& next,
                                                   const std::string& inertScriptUrl, bool stylesSetById) {
    const std::optional<DOCUMENTPARTS> before = Split(shown);
    const std::optional<DOCUMENTPARTS> after = Split(next);
    if (!before || !after) return std::nullopt;
    if (stylesSetById) {
        const std::optional<HEADSTYLES> head = ReadHeadStyles(before->head);
        if (!head || head->hasIds) return std::nullopt;
    }
    if (RunsScript(shown, inertScriptUrl) || RunsScript(next, inertScriptUrl)) return std::nullopt;
    SHOWNREPLACEMENT replacement{0, {}, after->body};
    if (before->head == after->head) return replacement;
    const std::optional<HEADSTYLES> was = ReadHeadStyles(before->head);
    const std::optional<HEADSTYLES> is = ReadHeadStyles(after->head);
    if (!was || !is || was->around != is->around) return std::nullopt;
    replacement.styleCount = is->styles.size();
    for (size_t at = 0; at < is->styles.size(); ++at)
        if (was->styles[at] != is->styles[at]) replacement.styles.emplace_back(at, is->styles[at]);
    return replacement;
}

std::string ReplaceShownScript(const SHOWNREPLACEMENT& replacement, const std::string& then, bool keepScroll) {
    std::string styles;
    if (!replacement.styles.empty()) {
        // innerHTML reads the text as the parser reads a style element's content.
        styles = "var s=document.head.getElementsByTagName('style');if(s.length!==" +
                 std::to_string(replacement.styleCount) + ")throw new Error('styles');";
        for (const auto& [at, text] : replacement.styles)
            styles += "s[" + std::to_string(at) + "].innerHTML=" + ScriptStringLiteral(text) + ";";
    }
    return "(function(){var x=window.scrollX,y=window.scrollY;" + styles +
           "document.body.innerHTML=" + ScriptStringLiteral(replacement.body) + ";" + then +
           (keepScroll ? "window.scrollTo(x,y);" : "") + "})();";
}
