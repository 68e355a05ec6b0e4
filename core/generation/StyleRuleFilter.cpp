/*
 * Parses style sheet text into statements, reworks the statement tree and writes it back out, or
 * works on the raw text directly. FilterStyleRules runs in two passes. Keep judges each rule's
 * selectors against the markup names and gathers the bodies of the rules it keeps into one string.
 * DropUnnamed then drops each @keyframes and @font-face whose name does not occur in that string,
 * so it needs Keep to have finished first. MinifyStyleSheet copies strings and url(...) spans as
 * written, and MapStyleUrls rewrites url(...) addresses through a callback.
 */
#include "core/generation/StyleRuleFilter.h"

#include <cctype>
#include <vector>

#include "core/generation/StyleStatements.h"

namespace {

bool IsNameChar(char c) {
    // Bytes from 0x80 upward count as name characters, so a UTF-8 name in a selector stays whole.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text) {
    size_t start = 0, end = text.size();
    while (start < end && IsBlank(text[start])) ++start;
    while (end > start && IsBlank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

// The selectors of a selector list, split at the commas outside brackets.
std::vector<std::string> SplitSelectors(const std::string& list) {
    std::vector<std::string> selectors;
    int depth = 0;
    size_t start = 0;
    for (size_t at = 0; at < list.size(); ++at) {
        const char c = list[at];
        // A quoted string is skipped whole, so the comma in [title="a,b"] does not split the list;
        // the loop resumes at the position SkipQuoted returns.
        if (c == '"' || c == '\'') at = SkipQuoted(list, at) - 1;
        else if (c == '(' || c == '[') ++depth;
        else if (c == ')' || c == ']') --depth;
        else if (c == ',' && depth == 0) {
            // Example: "a, b:is(c, d)" splits into "a" and " b:is(c, d)". The pieces keep their
            // blanks, and CanMatch reads a leading blank as a combinator.
            selectors.push_back(list.substr(start, at - start));
            start = at + 1;
        }
    }
    // The last piece is always added, so an empty list gives one empty selector, which CanMatch
    // accepts.
    selectors.push_back(list.substr(start));
    return selectors;
}

size_t SkipBracketed(const std::string& text, size_t at) {
    // Only brackets of the kind found at `at` are counted. The result is the position after the
    // matching close, or the text's end when there is none.
    const char open = text[at], close = open == '(' ? ')' : ']';
    int depth = 0;
    for (; at < text.size(); ++at) {
        if (text[at] == '"' || text[at] == '\'') at = SkipQuoted(text, at) - 1;
        else if (text[at] == open) ++depth;
        else if (text[at] == close && --depth == 0) return at + 1;
    }
    return at;
}

size_t NameEnd(const std::string& text, size_t at) {
    while (at < text.size() && (IsNameChar(text[at]) || text[at] == '\\')) at += text[at] == '\\' ? 2 : 1;
    return std::min(at, text.size());
}

// Whether every class, id and element a selector names is among the names.
bool CanMatch(const std::string& selector, const MarkupNames& names) {
    size_t at = 0;
    // A compound starts at the beginning of the selector and after a blank or a combinator, so
    // only a name at that point is an element name. Example: "div.a" checks element "div" and
    // class "a".
    bool compoundStart = true;
    while (at < selector.size()) {
        const char c = selector[at];
        if (c == '(' || c == '[') {
            at = SkipBracketed(selector, at);
            compoundStart = false;
        } else if (c == '.' || c == '#') {
            const size_t end = NameEnd(selector, at + 1);
            const std::string name = selector.substr(at + 1, end - at - 1);
            // A lone "." or "#" names nothing and rejects nothing.
            if (!name.empty() && !(c == '.' ? names.classes : names.ids).count(name)) return false;
            at = end;
            compoundStart = false;
        } else if (c == ':') {
            // A pseudo-class name is skipped. A bracket after it, as in ":not(.x)", is skipped on
            // the next turn without being judged. If only colons remain, find_first_not_of gives
            // npos and NameEnd returns the end.
            at = NameEnd(selector, selector.find_first_not_of(':', at));
            compoundStart = false;
        } else if (IsNameChar(c) && compoundStart) {
            const size_t end = NameEnd(selector, at);
            // Element names are compared in lower case, so "DIV" checks "div".
            if (!names.elements.count(Lower(selector.substr(at, end - at)))) return false;
            at = end;
            compoundStart = false;
        } else {
            compoundStart = IsBlank(c) || c == '>' || c == '+' || c == '~';
            ++at;
        }
    }
    return true;
}

// The name an @keyframes or @font-face rule gives, for the kept rules to name.
std::string DefinedName(const StyleStatement& statement) {
    const std::string lower = Lower(statement.prelude);
    // A keyframes name is the last word of the prelude: "@keyframes spin" gives "spin". With no
    // blank, the whole prelude is taken.
    if (lower.find("keyframes") != std::string::npos) return Trim(statement.prelude.substr(statement.prelude.find_last_of(" \t\n") + 1));
    // A font face is named by the value of its first font-family declaration, with the quotes
    // removed: "\"Icons\"" gives Icons.
    const size_t family = Lower(statement.body).find("font-family");
    if (family == std::string::npos) return std::string();
    const size_t colon = statement.body.find(':', family);
    const size_t end = statement.body.find(';', colon);
    std::string name = Trim(statement.body.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1));
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'')) name = name.substr(1, name.size() - 2);
    return name;
}

bool IsNamedByKept(const StyleStatement& statement) {
    const std::string lower = Lower(statement.prelude);
    return lower.find("keyframes") != std::string::npos || lower.rfind("@font-face", 0) == 0;
}

// Keeps what can match; gathers the declarations kept, for the named rules.
std::vector<StyleStatement> Keep(const std::vector<StyleStatement>& statements, const MarkupNames& names, std::string& keptBodies) {
    std::vector<StyleStatement> kept;
    for (const StyleStatement& statement : statements) {
        // Plain statements such as @import, and at-rules that hold no rules, pass through here;
        // @keyframes and @font-face are judged later by DropUnnamed.
        if (!statement.block || (statement.prelude[0] == '@' && !statement.grouped)) {
            kept.push_back(statement);
            continue;
        }
        if (statement.grouped) {
            StyleStatement group = statement;
            // A grouping rule stays only while something inside it stays. keptBodies collects
            // bodies from every depth.
            group.children = Keep(statement.children, names, keptBodies);
            if (!group.children.empty()) kept.push_back(std::move(group));
            continue;
        }
        // One selector that can match keeps the whole rule, with its selector list unchanged.
        for (const std::string& selector : SplitSelectors(statement.prelude)) {
            if (!CanMatch(selector, names)) continue;
            kept.push_back(statement);
            // A name counts as used wherever it occurs as text in a kept body, as in "animation:
            // spin 1s".
            keptBodies += statement.body;
            break;
        }
    }
    return kept;
}

std::vector<StyleStatement> DropUnnamed(const std::vector<StyleStatement>& statements, const std::string& keptBodies) {
    std::vector<StyleStatement> kept;
    for (const StyleStatement& statement : statements) {
        if (IsNamedByKept(statement)) {
            const std::string name = DefinedName(statement);
            if (name.empty() || keptBodies.find(name) == std::string::npos) continue;
        }
        StyleStatement copy = statement;
        // Children are judged too, so a @font-face inside @media is dropped there as well.
        copy.children = DropUnnamed(statement.children, keptBodies);
        kept.push_back(std::move(copy));
    }
    return kept;
}

void AddFontDisplay(std::vector<StyleStatement>& statements) {
    for (StyleStatement& statement : statements) {
        // Children are handled first, so a @font-face inside a grouping rule gets the declaration
        // as well.
        AddFontDisplay(statement.children);
        if (!statement.block || Lower(Trim(statement.prelude)) != "@font-face") continue;
        if (Lower(statement.body).find("font-display") != std::string::npos) continue;
        statement.body = Trim(statement.body);
        // A separator is added when missing: "font-family: X" becomes "font-family:
        // X;font-display: block;".
        if (!statement.body.empty() && statement.body.back() != ';') statement.body += ';';
        statement.body += "font-display: block;";
    }
}

}  // namespace

std::string WithFontDisplay(const std::string& css) {
    std::vector<StyleStatement> statements = ParseStyleStatements(css);
    AddFontDisplay(statements);
    return WriteStyleStatements(statements);
}

std::string FilterStyleRules(const std::string& css, const MarkupNames& names) {
    std::string keptBodies;
    const std::vector<StyleStatement> kept = DropUnnamed(Keep(ParseStyleStatements(css), names, keptBodies), keptBodies);
    return WriteStyleStatements(kept);
}

std::string MinifyStyleSheet(const std::string& css) {
    // Comments go first, so their text is never treated as code.
    const std::string text = WithoutStyleComments(css);
    std::string out;
    // No blank is needed next to these characters; '\0' stands for the end of the text.
    const auto tight = [](char c) { return c == '{' || c == '}' || c == ';' || c == ',' || c == '>' || c == '\0'; };
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '"' || c == '\'') {
            const size_t end = SkipQuoted(text, at);
            out.append(text, at, end - at);
            at = end;
        } else if (Lower(text.substr(at, 4)) == "url(") {
            const size_t end = text.find(')', at);
            const size_t stop = end == std::string::npos ? text.size() : end + 1;
            out.append(text, at, stop - at);
            at = stop;
        } else if (IsBlank(c)) {
            while (at < text.size() && IsBlank(text[at])) ++at;
            const char next = at < text.size() ? text[at] : '\0';
            // A run of blanks becomes one space, or none beside a tight character or at the start:
            // "a  >  b" gives "a>b", and "a   b" gives "a b".
            if (!out.empty() && !tight(out.back()) && !tight(next)) out.push_back(' ');
        } else if (c == '}' && !out.empty() && out.back() == ';') {
            // A semicolon right before "}" is dropped: "color:red;}" gives "color:red}".
            out.back() = '}';
            ++at;
        } else {
            out.push_back(c);
            ++at;
        }
    }
    return out;
}

std::string MapStyleUrls(const std::string& css, const std::function<std::string(const std::string&)>& map) {
    std::string out;
    size_t copied = 0;
    // Lower-casing each character keeps the length, so positions found in lower match positions in
    // css.
    const std::string lower = Lower(css);
    for (size_t at = lower.find("url("); at != std::string::npos; at = lower.find("url(", at + 4)) {
        const size_t end = css.find(')', at);
        // A "url(" that is never closed ends the search, and the rest is copied as written.
        if (end == std::string::npos) break;
        std::string address = Trim(css.substr(at + 4, end - at - 4));
        if (address.size() >= 2 && (address.front() == '"' || address.front() == '\'')) address = address.substr(1, address.size() - 2);
        const std::string mapped = map(address);
        // copied does not move, so the skipped url(...) goes out unchanged with the next append.
        if (mapped.empty()) continue;
        out.append(css, copied, at - copied);
        out += "url(\"" + mapped + "\")";
        copied = end + 1;
        // The next search starts at at + 4, which is the position just after the ")".
        at = end - 3;
    }
    out.append(css, copied, std::string::npos);
    return out;
}
