#pragma once
// Checks on generated markup that need no browser: the outline of headings, ARIA
// attributes that an element's role does not allow, and the document language.
// A small start-tag scanner is enough for the markup our templates write.
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

struct MarkupTag {
    std::string name;                           // lower case
    std::map<std::string, std::string> attributes;  // names lower case
};

// The start tags of `html`, in document order (comments skipped).
inline std::vector<MarkupTag> StartTags(const std::string& html) {
    std::vector<MarkupTag> tags;
    size_t at = 0;
    while ((at = html.find('<', at)) != std::string::npos) {
        if (html.compare(at, 4, "<!--") == 0) {
            const size_t end = html.find("-->", at);
            at = end == std::string::npos ? html.size() : end + 3;
            continue;
        }
        size_t i = at + 1;
        if (i >= html.size() || !std::isalpha(static_cast<unsigned char>(html[i]))) {
            ++at;
            continue;
        }
        MarkupTag tag;
        while (i < html.size() && (std::isalnum(static_cast<unsigned char>(html[i])) || html[i] == '-'))
            tag.name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i++])));
        while (i < html.size() && html[i] != '>') {
            if (std::isspace(static_cast<unsigned char>(html[i])) || html[i] == '/') {
                ++i;
                continue;
            }
            std::string name;
            while (i < html.size() && !std::isspace(static_cast<unsigned char>(html[i])) && html[i] != '=' &&
                   html[i] != '>' && html[i] != '/')
                name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i++])));
            std::string value;
            if (i < html.size() && html[i] == '=') {
                ++i;
                const char quote = i < html.size() && (html[i] == '"' || html[i] == '\'') ? html[i++] : 0;
                while (i < html.size() && (quote ? html[i] != quote : !std::isspace(static_cast<unsigned char>(html[i])) && html[i] != '>'))
                    value += html[i++];
                if (quote && i < html.size()) ++i;
            }
            if (!name.empty()) tag.attributes[name] = value;
        }
        tags.push_back(std::move(tag));
        at = i;
    }
    return tags;
}

// The levels of the h1-h6 elements, in document order.
inline std::vector<int> HeadingLevels(const std::string& html) {
    std::vector<int> levels;
    for (const MarkupTag& tag : StartTags(html))
        if (tag.name.size() == 2 && tag.name[0] == 'h' && tag.name[1] >= '1' && tag.name[1] <= '6')
            levels.push_back(tag.name[1] - '0');
    return levels;
}

// The first heading that goes down more than one level from the one before it
// (`previous` stands before the first), as "h1 -> h3"; empty when none does.
inline std::string SkippedHeading(const std::vector<int>& levels, int previous) {
    for (int level : levels) {
        if (level > previous + 1)
            return "h" + std::to_string(previous) + " -> h" + std::to_string(level);
        previous = level;
    }
    return std::string();
}

// The role of an element: its role attribute, else the one its tag implies.
inline std::string RoleOf(const MarkupTag& tag) {
    const auto role = tag.attributes.find("role");
    if (role != tag.attributes.end() && !role->second.empty()) {
        const std::string& text = role->second;
        return text.substr(0, text.find(' '));
    }
    static const std::map<std::string, std::string> implicit = {
        {"div", "generic"},      {"span", "generic"},    {"i", "generic"},        {"b", "generic"},
        {"p", "paragraph"},      {"strong", "strong"},   {"em", "emphasis"},      {"code", "code"},
        {"del", "deletion"},     {"ins", "insertion"},   {"sub", "subscript"},    {"sup", "superscript"},
        {"button", "button"},    {"nav", "navigation"},  {"ul", "list"},          {"ol", "list"},
        {"li", "listitem"},      {"figure", "figure"},   {"article", "article"},  {"form", "form"},
        {"blockquote", "blockquote"}, {"section", "region"}, {"address", "group"}, {"hr", "separator"},
        {"h1", "heading"},       {"h2", "heading"},      {"h3", "heading"},       {"h4", "heading"},
        {"h5", "heading"},       {"h6", "heading"}};
    if (tag.name == "a") return tag.attributes.count("href") ? "link" : "generic";
    const auto found = implicit.find(tag.name);
    return found == implicit.end() ? std::string() : found->second;
}

// "tag role attribute" for each aria-* attribute that the element's role forbids
// or does not support. Elements of other kinds are not judged.
inline std::vector<std::string> ForbiddenAriaAttributes(const std::string& html) {
    static const std::set<std::string> unnamed = {"caption",   "code",      "deletion",    "emphasis", "generic",
                                                  "insertion", "paragraph", "presentation", "none",     "strong",
                                                  "subscript", "superscript"};
    static const std::map<std::string, std::set<std::string>> supported = {
        {"aria-expanded", {"application", "button", "checkbox", "combobox", "gridcell", "link", "listbox", "menuitem",
                           "row", "rowheader", "columnheader", "tab", "treeitem"}},
        {"aria-selected", {"gridcell", "option", "row", "tab", "columnheader", "rowheader", "treeitem"}},
        {"aria-multiselectable", {"grid", "listbox", "tablist", "tree", "treegrid"}},
        {"aria-haspopup", {"application", "button", "combobox", "gridcell", "link", "menuitem", "slider", "tab",
                           "textbox", "treeitem"}},
        {"aria-pressed", {"button"}},
        {"aria-checked", {"checkbox", "menuitemcheckbox", "menuitemradio", "option", "radio", "switch", "treeitem"}},
        {"aria-level", {"heading", "listitem", "row", "treeitem", "comment"}}};
    std::vector<std::string> faults;
    for (const MarkupTag& tag : StartTags(html)) {
        const std::string role = RoleOf(tag);
        if (role.empty()) continue;
        for (const auto& [name, value] : tag.attributes) {
            if (name.rfind("aria-", 0) != 0) continue;
            bool allowed = true;
            if (name == "aria-label" || name == "aria-labelledby" || name == "aria-roledescription")
                allowed = unnamed.count(role) == 0;
            else if (const auto rule = supported.find(name); rule != supported.end())
                allowed = rule->second.count(role) > 0;
            if (!allowed) faults.push_back(tag.name + " " + role + " " + name);
        }
    }
    return faults;
}

// The lang attribute of the html element, or "(none)".
inline std::string HtmlLanguage(const std::string& html) {
    for (const MarkupTag& tag : StartTags(html)) {
        if (tag.name != "html") continue;
        const auto lang = tag.attributes.find("lang");
        return lang == tag.attributes.end() ? "(none)" : lang->second;
    }
    return "(none)";
}
