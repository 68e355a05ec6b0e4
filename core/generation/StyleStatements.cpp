/*
 * Reads a style sheet into a tree of statements and writes it back. ParseStyleStatements first
 * blanks out comments. Parse then takes each prelude up to "{" (or up to ";" for an at-rule),
 * finds the closing brace with MatchingBrace and parses a grouping rule's body again one level
 * deeper. Quoted strings are stepped over with SkipQuoted throughout, so braces, semicolons and
 * comment marks inside them never count. Write retraces the tree, emitting either the parsed
 * children or the raw body.
 */
#include "core/generation/StyleStatements.h"

#include "core/services/TextCompare.h"

namespace {

// Grouping rules inside this many others are kept as text: real sheets nest two
// or three deep, and each level read copies its body once more.
constexpr int kMaxGroupDepth = 16;

// The index of the "}" that closes the "{" at `open`.
size_t MatchingBrace(const std::string& css, size_t open) {
    // Counts nesting. An unclosed block yields css.size(), so the caller takes the rest of the
    // text as the body and stops.
    int depth = 0;
    for (size_t at = open; at < css.size(); ++at) {
        if (css[at] == '"' || css[at] == '\'') {
            // SkipQuoted returns the index past the closing quote, and the -1 cancels the loop's
            // ++. For {"}"} with open at 0, the quote at 1 skips to 3 and the brace at 4 closes.
            at = SkipQuoted(css, at) - 1;
        } else if (css[at] == '{') {
            ++depth;
        } else if (css[at] == '}' && --depth == 0) {
            return at;
        }
    }
    return css.size();
}

std::vector<StyleStatement> Parse(const std::string& css, int depth) {
    std::vector<StyleStatement> statements;
    size_t at = 0;
    while (at < css.size()) {
        while (at < css.size() && (IsBlank(css[at]) || css[at] == ';' || css[at] == '}')) ++at;
        if (at >= css.size()) break;
        size_t stop = at;
        // A ";" ends only statements starting with "@", as in @import url(a.css); in an ordinary
        // selector it stays part of the prelude.
        while (stop < css.size() && css[stop] != '{' && !(css[at] == '@' && css[stop] == ';')) {
            if (css[stop] == '"' || css[stop] == '\'') stop = SkipQuoted(css, stop);
            else ++stop;
        }
        StyleStatement statement;
        statement.prelude = TrimWhiteSpace(css.substr(at, stop - at));
        // Text running to the end with no "{" also becomes a statement without a block, and it is
        // written back followed by ";".
        if (stop >= css.size() || css[stop] == ';') {
            statement.block = false;
            statements.push_back(statement);
            at = stop + 1;
            continue;
        }
        const size_t close = MatchingBrace(css, stop);
        statement.body = css.substr(stop + 1, close - stop - 1);
        // Past the depth cap, grouped stays false, so Write emits the body untouched.
        if (depth < kMaxGroupDepth && IsGroupingRule(statement.prelude)) {
            statement.grouped = true;
            statement.children = Parse(statement.body, depth + 1);
        }
        statements.push_back(std::move(statement));
        at = close + 1;
    }
    return statements;
}

void Write(const std::vector<StyleStatement>& statements, std::string& out) {
    for (const StyleStatement& statement : statements) {
        out += statement.prelude;
        if (!statement.block) {
            out += ";\n";
            continue;
        }
        out += " {";
        if (statement.grouped) {
            out += "\n";
            Write(statement.children, out);
        } else {
            out += statement.body;
        }
        out += "}\n";
    }
}

}  // namespace

bool IsGroupingRule(const std::string& prelude) {
    const std::string lower = FoldCase(prelude);
    return lower.rfind("@media", 0) == 0 || lower.rfind("@supports", 0) == 0 || lower.rfind("@document", 0) == 0;
}

// Comments are removed first so that a brace or quote inside one cannot shift the nesting.
std::vector<StyleStatement> ParseStyleStatements(const std::string& css) { return Parse(WithoutStyleComments(css), 0); }

std::string WriteStyleStatements(const std::vector<StyleStatement>& statements) {
    std::string out;
    Write(statements, out);
    return out;
}

size_t SkipQuoted(const std::string& text, size_t at) {
    const char quote = text[at];
    for (++at; at < text.size() && text[at] != quote; ++at)
        if (text[at] == '\\') ++at;
    return at < text.size() ? at + 1 : at;
}

std::string WithoutStyleComments(const std::string& css) {
    std::string out;
    for (size_t at = 0; at < css.size();) {
        if (css[at] == '"' || css[at] == '\'') {
            const size_t end = SkipQuoted(css, at);
            out.append(css, at, end - at);
            at = end;
        } else if (css.compare(at, 2, "/*") == 0) {
            const size_t end = css.find("*/", at + 2);
            at = end == std::string::npos ? css.size() : end + 2;
            out.push_back(' ');
        } else {
            out.push_back(css[at++]);
        }
    }
    return out;
}
