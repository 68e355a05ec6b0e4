#pragma once
#include <optional>
#include <string>
#include <vector>

// A document head cut where the parser cuts it: the text of each style element
// (between its tags) and the text around them (tags included), in document
// order, so `around` holds one piece more than `styles`.
struct HEADSTYLES {
    std::vector<std::string> around;
    std::vector<std::string> styles;
    bool hasIds = false;  // an element of the head (html and body included) carries an id
};

// Reads `head` (the document's text up to the body's opening tag) the way the
// parser does. Nothing unless it is certain: the head may hold only the
// document type, the elements a head holds (html, head, base, title, meta,
// link, style, script), white space between them, the head's end tag and, as
// its last tag, the body's opening tag.
std::optional<HEADSTYLES> ReadHeadStyles(const std::string& head);
