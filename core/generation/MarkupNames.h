#pragma once
#include <set>
#include <string>

// The names a page's markup and scripts can give its elements: what decides
// which style rules can ever match.
struct MarkupNames {
    std::set<std::string> classes;
    std::set<std::string> ids;
    std::set<std::string> elements;  // lower case

    // Adds the element names, class names and ids of an HTML text (every tag,
    // wherever it stands, HTML blocks' markup included).
    void AddMarkup(const std::string& html);
    // Adds every word a script names: a script may build elements, set ids and
    // switch classes from any text it holds, so each word counts as all three.
    void AddScript(const std::string& script);
};
