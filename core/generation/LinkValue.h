#pragma once
#include <string>

// A stored link value: {"link":"...", "target":"..."}.
struct LinkValue {
    std::string link;
    std::string target;
};

// The members "link" and "target"; either is empty when missing, and both when
// the text is not a JSON object.
LinkValue ParseLinkValue(const std::string& value);

// "{\"link\":\"%s\", \"target\":\"%s\"}" with both parts escaped for a JSON string,
// so a quote, a backslash or a line break in either still reads back.
std::string FormatLinkValue(const LinkValue& value);
