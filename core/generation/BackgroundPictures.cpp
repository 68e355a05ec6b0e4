/*
 * Rewrites a style sheet so that each background-image naming one url() gains a WebP image-set()
 * line after it. Rules that scale the picture to its box also gain @media rules that swap in
 * narrower copies. AddBackgroundCopies parses the sheet into statements, and Rewrite walks them,
 * descending into grouped blocks. RewriteRule splits each ordinary rule's body into positioned
 * declarations and edits the body text at those positions. The sheet is written back only when
 * something changed; the copiesOf callback decides which addresses have copies and names them.
 */
#include "core/generation/BackgroundPictures.h"

#include "core/generation/StyleStatements.h"
#include "core/services/TextCompare.h"

namespace {

using CopiesOf = std::function<std::optional<BackgroundCopies>(const std::string&)>;

// One "name: value" of a rule's body, by where it stands.
struct Declaration {
    // Offsets of the declaration's text in the body, from its first character up to but not
    // including its ending ';' (or the body's end).
    size_t begin = 0;
    size_t end = 0;
    std::string name;   // lower case
    std::string value;  // trimmed
};

std::vector<Declaration> Declarations(const std::string& body) {
    std::vector<Declaration> declarations;
    size_t start = 0;
    int depth = 0;
    // Runs one past the end with a made-up ';' so that a last declaration without its own ';' is
    // still collected; a ';' inside quotes or parentheses, as in url(a;b), does not split.
    for (size_t at = 0; at <= body.size(); ++at) {
        const char c = at < body.size() ? body[at] : ';';
        if (c == '"' || c == '\'') {
            // Jumps to one before SkipQuoted's result, so the loop's ++at resumes there.
            at = SkipQuoted(body, at) - 1;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ';' && depth <= 0) {
            const std::string text = body.substr(start, at - start);
            const size_t colon = text.find(':');
            // Text without ':' (such as blank text between two ';') is dropped, but start still
            // moves past it.
            if (colon != std::string::npos)
                declarations.push_back({start, at, FoldCase(TrimWhiteSpace(text.substr(0, colon))), TrimWhiteSpace(text.substr(colon + 1))});
            start = at + 1;
        }
    }
    return declarations;
}

// The address of a value that is a single url(...), quotes removed; empty otherwise.
std::string SingleUrl(const std::string& value) {
    // The shortest accepted value is "url()", whose empty address callers treat as none.
    if (value.size() < 5 || !EqualsNoCase(value.substr(0, 4), "url(") || value.back() != ')') return std::string();
    const std::string inside = TrimWhiteSpace(value.substr(4, value.size() - 5));
    // A further parenthesis means the value is more than one plain url(): "url(a) url(b)" ends in
    // ')' but its inside "a) url(b" holds parentheses, so it is refused.
    if (inside.find_first_of("()") != std::string::npos) return std::string();
    if (inside.size() >= 2 && (inside.front() == '"' || inside.front() == '\'') && inside.back() == inside.front())
        return inside.substr(1, inside.size() - 2);
    return inside;
}

bool ScalesToBox(const std::vector<Declaration>& declarations) {
    for (const Declaration& declaration : declarations) {
        if (declaration.name != "background-size") continue;
        const std::string value = FoldCase(declaration.value);
        // Only the first background-size counts; it scales to the box when it says cover or
        // contain or has a percentage, as in "100% auto".
        return value.find("cover") != std::string::npos || value.find("contain") != std::string::npos ||
               value.find('%') != std::string::npos;
    }
    return false;
}

std::string Quoted(const std::string& address) { return "url(\"" + address + "\")"; }

std::string ImageSet(const std::string& webp, const std::string& original) {
    return "image-set(" + Quoted(webp) + " type(\"image/webp\") 1x, " + Quoted(original) + " 1x)";
}

// A rule's body with its background picture given its WebP copy, and the rules
// for smaller screens that follow it.
struct RewrittenRule {
    std::string body;
    std::vector<StyleStatement> after;
    bool changed = false;
};

RewrittenRule RewriteRule(const StyleStatement& rule, const CopiesOf& copiesOf) {
    RewrittenRule out{rule.body, {}, false};
    const std::vector<Declaration> declarations = Declarations(rule.body);
    // Walks backwards so that replacing a declaration's text does not shift the offsets of those
    // still to come, which lie earlier in the body.
    for (auto declaration = declarations.rbegin(); declaration != declarations.rend(); ++declaration) {
        if (declaration->name != "background-image" || FoldCase(declaration->value).find("!important") != std::string::npos) continue;
        const std::string address = SingleUrl(declaration->value);
        if (address.empty()) continue;
        const std::optional<BackgroundCopies> copies = copiesOf(address);
        if (!copies || copies->whole.empty()) continue;
        const std::string written = out.body.substr(declaration->begin, declaration->end - declaration->begin);
        out.body.replace(declaration->begin, declaration->end - declaration->begin,
                         written + ";\nbackground-image: " + ImageSet(copies->whole, address));
        out.changed = true;
        // The media rules come from one declaration only: the last one in the body that has
        // copies, since it is met first going backwards.
        if (!ScalesToBox(declarations) || !out.after.empty()) continue;
        for (const auto& [width, copy] : copies->smaller) {
            StyleStatement narrow{rule.prelude, "\nbackground-image: " + ImageSet(copy, address) + ";\n", true, false, {}};
            // The breakpoint is half the copy's width: a 960-wide copy gives "@media (max-width:
            // 480px)".
            out.after.push_back({"@media (max-width: " + std::to_string(width / 2) + "px)", std::string(), true, true, {narrow}});
        }
    }
    return out;
}

bool Rewrite(std::vector<StyleStatement>& statements, const CopiesOf& copiesOf) {
    bool changed = false;
    for (size_t i = 0; i < statements.size(); ++i) {
        StyleStatement& statement = statements[i];
        if (!statement.block) continue;
        if (statement.grouped) {
            // Grouped blocks are rewritten through their children, and any change there counts for
            // the whole sheet.
            changed = Rewrite(statement.children, copiesOf) || changed;
            continue;
        }
        // Other at-rule blocks, and blocks without a prelude, are left alone.
        if (statement.prelude.empty() || statement.prelude[0] == '@') continue;
        RewrittenRule rule = RewriteRule(statement, copiesOf);
        if (!rule.changed) continue;
        statement.body = std::move(rule.body);
        // The media rules go right after the rule whose picture they replace, and i skips past
        // them so they are not visited again.
        statements.insert(statements.begin() + static_cast<std::ptrdiff_t>(i) + 1, rule.after.begin(), rule.after.end());
        i += rule.after.size();
        changed = true;
    }
    return changed;
}

}  // namespace

// Width 2000 gives {2000, 1440, 960}, width 1200 gives {1200, 960}, and width 960 gives only
// {960}.
std::vector<int> BackgroundCopyWidths(int width) {
    std::vector<int> widths = {width};
    for (int smaller : {1440, 960})
        if (smaller < width) widths.push_back(smaller);
    return widths;
}

std::string AddBackgroundCopies(const std::string& css, const CopiesOf& copiesOf) {
    std::vector<StyleStatement> statements = ParseStyleStatements(css);
    // When nothing changed, the caller's own text comes back rather than one rewritten by
    // WriteStyleStatements.
    if (!Rewrite(statements, copiesOf)) return css;
    return WriteStyleStatements(statements);
}
