/*
 * Reads and writes the window.open form of a link target. ReadPopupTarget uses a regular
 * expression to take the name and option list, then sets the switches and positions by key.
 * PopupTargetScript writes them back in a fixed order. kPositionKeys and Position share one index
 * order over the left, top, width and height fields. ScriptStringText escapes text for a quoted
 * script string.
 */
#include "core/generation/PopupTarget.h"

#include <cstdio>

#include "core/generation/TextUtil.h"
#include "core/services/Regex.h"
#include "core/services/TextCompare.h"

const std::array<const char*, 8> kPopupSwitches = {"resizable", "status",     "location",   "toolbar",
                                                   "menubar",   "fullscreen", "scrollbars", "dependent"};

namespace {

// Index i matches the field that Position(popup, i) returns and positions[i] in PopupTargetScript.
const char* const kPositionKeys[] = {"left", "top", "width", "height"};

std::string* Position(PopupWindow& popup, size_t index) {
    std::string* positions[] = {&popup.left, &popup.top, &popup.width, &popup.height};
    return positions[index];
}

void ReadOption(const std::string& item, PopupWindow& popup) {
    const size_t equals = item.find('=');
    // An item with no "=", or with nothing after it, is skipped, so "status=" leaves that switch
    // unchanged.
    if (equals == std::string::npos || equals + 1 == item.size()) return;
    const std::string key = item.substr(0, equals);
    const std::string value = item.substr(equals + 1);
    for (size_t i = 0; i < kPopupSwitches.size(); ++i)
        if (EqualsNoCase(key, kPopupSwitches[i])) popup.switches[i] = value == "yes";
    for (size_t i = 0; i < 4; ++i)
        if (EqualsNoCase(key, kPositionKeys[i])) *Position(popup, i) = value;
}

// A screen position or size: an optional minus sign and one to six digits.
bool IsWholeNumber(const std::string& text) {
    // rfind('-', 0) == 0 tests for a leading minus. Example: "-120" counts 3 digits and passes;
    // "-", "1234567", "1.5" and "12-3" fail.
    const size_t digits = text.size() - (text.rfind('-', 0) == 0 ? 1 : 0);
    if (digits == 0 || digits > 6) return false;
    for (size_t i = text.size() - digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

std::string Group(const std::string& text, const regmatch_t& group) {
    // An unmatched POSIX group has rm_so -1 and yields empty text.
    if (group.rm_so < 0) return std::string();
    return text.substr(group.rm_so, group.rm_eo - group.rm_so);
}

}  // namespace

bool ReadPopupTarget(const std::string& target, PopupWindow& popup) {
    static const CRegex pattern("\\(this.href, '([^']*)', '([^']*)'\\)");
    regmatch_t groups[3];
    if (!pattern.SearchGroups(target, 0, groups, 3)) return false;
    popup.name = Group(target, groups[1]);
    for (const std::string& item : SplitNonEmpty(Group(target, groups[2]), ',')) ReadOption(item, popup);
    return true;
}

std::string PopupTargetScript(const PopupWindow& popup) {
    std::string options;
    for (size_t i = 0; i < kPopupSwitches.size(); ++i)
        options += std::string(i ? "," : "") + kPopupSwitches[i] + "=" + (popup.switches[i] ? "yes" : "no");
    const std::string* positions[] = {&popup.left, &popup.top, &popup.width, &popup.height};
    for (size_t i = 0; i < 4; ++i) {
        const std::string value = TrimWhiteSpace(*positions[i]);
        // A blank position, or one that is not a whole number, is left out of the options.
        if (IsWholeNumber(value)) options += std::string(",") + kPositionKeys[i] + "=" + value;
    }
    return "window.open(this.href, '" + popup.name + "', '" + options + "'); return false;";
}

std::string ScriptStringText(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        // Bytes are read as unsigned, so UTF-8 bytes of 0x80 and up pass unchanged. Control bytes,
        // DEL and the listed characters become \xHH; a single quote, for example, becomes \x27.
        if (c < 0x20 || c == 0x7F || c == '\\' || c == '\'' || c == '"' || c == '<' || c == '>' || c == '&') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
