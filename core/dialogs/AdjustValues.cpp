/*
 * Reads and writes the value texts of the adjust dialogs. ParseShadow folds case, takes out
 * "inset" and a "#" colour token, and reads up to four integers from the remaining words;
 * FormatShadow writes the controls back as horizontal, vertical, blur, spread. ParseTwoNumber and
 * FormatTwoNumber do the same for length pairs. LiveStyleStatement builds one script line from an
 * escaped object name, the property turned into a script member, and an escaped value.
 */
#include "core/dialogs/AdjustValues.h"

#include <algorithm>
#include <cstdio>

#include "core/generation/TextUtil.h"
#include "core/model/PropertyVariant.h"
#include "core/services/HexDigit.h"
#include "core/services/TextCompare.h"

namespace {

bool ContainsNoCase(const std::string& text, const std::string& part) {
    return FoldCase(text).find(FoldCase(part)) != std::string::npos;
}

void RemoveAll(std::string& text, const std::string& word) {
    // After an erase the search resumes at the same position, so text that closes up into a new
    // occurrence is removed too.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) text.erase(at, word.size());
}

// A hex digit of either case; any other character counts as 0.
int ColorDigit(char c) { return std::max(0, HexDigit(c)); }

// "#rrggbb" or "#rgb" as an RGB value; any other token gives the default grey.
RGBCOLOR ParseColorToken(const std::string& token) {
    int channel[3] = {0, 0, 0};
    if (token.size() == 7) {
        // "#1a2b3c" gives the channels 0x1a, 0x2b and 0x3c; "#abc" repeats each digit, since 0xa *
        // 17 is 0xaa.
        for (int i = 0; i < 3; ++i) channel[i] = ColorDigit(token[1 + 2 * i]) * 16 + ColorDigit(token[2 + 2 * i]);
    } else if (token.size() == 4) {
        for (int i = 0; i < 3; ++i) channel[i] = ColorDigit(token[1 + i]) * 17;
    } else {
        return 0x888888;
    }
    // Red lands in the low byte and blue in the high byte: "#ff0000" gives 0x0000ff.
    return channel[0] | (channel[1] << 8) | (channel[2] << 16);
}

std::string Printf(const char* format, int number, const char* unit) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, number, unit);
    return buffer;
}

// One word of a length pair: its integer, and percent when a "%" follows its first character.
void ReadPairWord(const std::string& word, int& number, bool& percent) {
    number = ReadDecimalInt(word);
    // The search starts at position 1, so a leading "%" does not count: "5%" is percent, but "%5"
    // is not.
    percent = word.find('%', 1) != std::string::npos;
}

// Backslashes and single quotes escaped, line ends dropped: safe inside '...'.
std::string QuotedScriptText(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The backslash goes before the character itself, so "it's" becomes "it\'s".
        if (c == '\\' || c == '\'') out += '\\';
        if (c == '\n' || c == '\r') continue;
        out += c;
    }
    return out;
}

}  // namespace

SHADOWVALUE ParseShadow(const std::string& original) {
    SHADOWVALUE shadow;
    std::string text = FoldCase(original);
    // The text is already folded, so "INSET" counts as well; the check runs before the word is
    // removed.
    if (text.find("inset") != std::string::npos) shadow.inset = "inset";
    RemoveAll(text, "inset");
    RemoveAll(text, "outset");
    const size_t hash = text.find('#');
    if (hash != std::string::npos) {
        // Only the first "#" is taken, and its token ends at the next space or at the end of the
        // text.
        size_t end = text.find(' ', hash);
        if (end == std::string::npos) end = text.size();
        shadow.color = ParseColorToken(text.substr(hash, end - hash));
        text.erase(hash, end - hash);
    }
    const std::vector<std::string> words = SplitNonEmpty(text, ' ');
    if (words.size() < 2) return shadow;  // no shadow, numbers at 2
    // A missing third or fourth word reads as 0, not as the default 2: "3px 4px" gives blur 0 and
    // spread 0.
    auto word = [&](size_t i) { return i < words.size() ? ReadDecimalInt(words[i]) : 0; };
    shadow.horizontal = word(0);
    shadow.vertical = word(1);
    shadow.blur = word(2);
    shadow.spread = word(3);
    shadow.noShadow = false;
    return shadow;
}

bool IsTextShadow(const std::string& propertyName) { return EqualsNoCase(propertyName, "text-shadow"); }

std::string FormatShadow(const SHADOWCONTROLS& c, bool textShadow) {
    if (c.mode == ShadowMode::None) return std::string();
    char buffer[160];
    const std::string color = FormatColor(c.color);
    if (textShadow) {
        std::snprintf(buffer, sizeof buffer, "%dpx %dpx %dpx %s", c.horizontal, c.vertical, c.blur, color.c_str());
    } else {
        // An outset shadow passes empty text for the last %s, which leaves a trailing space.
        std::snprintf(buffer, sizeof buffer, "%dpx %dpx %dpx %dpx %s %s", c.horizontal, c.vertical, c.blur, c.spread,
                      color.c_str(), c.mode == ShadowMode::Inset ? "inset" : "");
    }
    return buffer;
}

TWONUMBERVALUE ParseTwoNumber(const std::string& text, const std::string& propertyName) {
    TWONUMBERVALUE value;
    const std::vector<std::string> words = SplitNonEmpty(text, ' ');
    if (words.empty()) {
        // The default depends on the name only for empty text, and any name containing "size" in
        // any case qualifies.
        if (ContainsNoCase(propertyName, "size")) value = {50, 50, true, true};
        return value;
    }
    ReadPairWord(words[0], value.first, value.firstPercent);
    if (words.size() == 1) {
        // A single word fills both halves: "10%" gives 10% 10%.
        value.second = value.first;
        value.secondPercent = value.firstPercent;
    } else {
        ReadPairWord(words[1], value.second, value.secondPercent);
    }
    return value;
}

std::string FormatTwoNumber(const TWONUMBERVALUE& value) {
    return Printf("%d%s", value.first, value.firstPercent ? "%" : "px") + " " +
           Printf("%d%s", value.second, value.secondPercent ? "%" : "px");
}

std::vector<std::string> TwoNumberPresets(const std::string& propertyName) {
    std::vector<std::string> presets;
    if (ContainsNoCase(propertyName, "size")) {
        presets = {"cover", "contain", "100% 100%"};
    } else if (ContainsNoCase(propertyName, "position")) {
        for (const char* row : {"top", "center", "bottom"})
            for (const char* column : {"left", "center", "right"}) presets.push_back(std::string(row) + " " + column);
    }
    // The list is sorted after it is built, so positions are not in row order: "bottom center"
    // comes first, and "100% 100%" comes before "contain" and "cover".
    std::sort(presets.begin(), presets.end());
    return presets;
}

std::string StyleMemberName(const std::string& propertyName) {
    std::string member;
    bool upper = false;
    for (char c : propertyName) {
        // A hyphen is dropped and capitalises the next character. Any dropped character after it
        // still clears the flag, so the capital is lost there.
        if (c == '-') {
            upper = true;
            continue;
        }
        // Only name characters go into the member: the text becomes script.
        const unsigned char letter = static_cast<unsigned char>(c);
        if (std::isalnum(letter) || c == '_') member += upper ? static_cast<char>(std::toupper(letter)) : c;
        upper = false;
    }
    return member;
}

std::string LiveStyleStatement(const std::string& objectName, const std::string& propertyName,
                               const std::string& value) {
    // The object name is trimmed before escaping, and the property name goes in through
    // StyleMemberName without quotes.
    return "document.getElementById('" + QuotedScriptText(TrimWhiteSpace(objectName)) + "').style." +
           StyleMemberName(propertyName) + "='" + QuotedScriptText(value) + "';";
}
