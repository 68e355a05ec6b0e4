/*
 * Checks and converts the texts entered for object properties: lengths, colours, file paths and
 * names. Lengths are found by searching the trimmed text for the first signed percentage or
 * integer, and integers gain "px". Colours pass between "#rrggbb" text and an integer with red in
 * the low byte. ValidateValue picks a conversion by the property's subtype, sets the value to
 * store, and sets a user message when it refuses the value.
 */
#include "core/model/ValueSyntax.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>

#include "core/model/TsObject.h"
#include "core/model/TsProperty.h"
#include "core/services/DecimalText.h"
#include "core/services/Paths.h"
#include "core/services/Regex.h"

const char* const kLengthFormatMessage = "Please set as '100px' or '35%' like format.";
const char* const kInvalidNameMessage =
    "name can't be blank and can only begin with alphabet, dash or underline, and can only "
    "contain alphabet, dash, underline or numbers.";

namespace {

// The patterns, compiled once for the life of the process.
const CRegex& SignedPercentPattern() {
    // Each pattern is used with Search, so it matches part of the text rather than the whole of
    // it.
    static const CRegex pattern("\\-?[0-9\\.]+%");
    return pattern;
}
const CRegex& SignedIntegerPattern() {
    static const CRegex pattern("\\-?[0-9]+");
    return pattern;
}
const CRegex& PercentPattern() {
    static const CRegex pattern("[0-9]+%");
    return pattern;
}
const CRegex& IntegerPattern() {
    static const CRegex pattern("[0-9]+");
    return pattern;
}
const CRegex& ColorPattern() {
    static const CRegex pattern("#[0-9A-Fa-f]{6}");
    return pattern;
}

// The first match of a pattern, or false.
bool FirstMatch(const CRegex& pattern, const std::string& text, std::string& match) {
    size_t position = 0, length = 0;
    if (!pattern.Search(text, &position, &length)) return false;
    match = text.substr(position, length);
    return true;
}

int HexPair(const std::string& text, size_t at) {
    return static_cast<int>(std::stoul(text.substr(at, 2), nullptr, 16));
}

// The properties that give an extent, where a negative length means nothing.
bool IsSizeProperty(const std::string& name) {
    static const char* const kSizes[] = {"width", "height", "min-width", "max-width", "min-height", "max-height",
                                         "page-width"};
    return std::any_of(std::begin(kSizes), std::end(kSizes), [&](const char* size) { return EqualsNoCase(name, size); });
}

}  // namespace

bool IsLengthSubtype(const std::string& subtype) {
    return EqualsNoCase(subtype, "Length") || EqualsNoCase(subtype, "LengthX") ||
           EqualsNoCase(subtype, "LengthY");
}

bool IsFileSubtype(const std::string& subtype) {
    return EqualsNoCase(subtype, "File") || EqualsNoCase(subtype, "JSFile") ||
           EqualsNoCase(subtype, "CSSFile") || EqualsNoCase(subtype, "FontFile");
}

// Blank text succeeds and leaves `stored` untouched. The percentage is tried first, because the
// integer search would turn "35%" into "35px". Other units are dropped: "-20em" stores "-20px",
// and "12.5px" stores "12px".
bool ValidateLengthText(const std::string& text, std::string& stored) {
    const std::string trimmed = TrimWhiteSpace(text);
    if (trimmed.empty()) return true;
    std::string match;
    if (FirstMatch(SignedPercentPattern(), trimmed, match)) {
        stored = match;
        return true;
    }
    if (FirstMatch(SignedIntegerPattern(), trimmed, match)) {
        stored = match + "px";
        return true;
    }
    if (EqualsNoCase(trimmed, "auto")) {
        stored = trimmed;
        return true;
    }
    return false;
}

// Unsigned and never failing: "-20" gives "20px" because the search skips the minus, "auto" comes
// back as given, and anything else is "0".
std::string NormalizeLength(const std::string& text) {
    std::string match;
    if (FirstMatch(PercentPattern(), text, match)) return match;
    if (FirstMatch(IntegerPattern(), text, match)) return match + "px";
    if (EqualsNoCase(TrimWhiteSpace(text), "auto")) return text;
    return "0";
}

std::string FormatLength(const LENGTHVALUE& length) {
    if (!length.hasValue) return std::string();
    return length.isPercent ? FormatFixed(length.value, 2) + "%" : FormatFixed(length.value, 0) + "px";
}

// The first "#" plus six hex digits anywhere in the text is packed with red lowest: "#ff8000"
// gives 255 + 128 × 256 + 0 × 65536 = 33023. Empty or unmatched text gives kNoColor.
RGBCOLOR ParseColor(const std::string& text) {
    if (text.empty()) return kNoColor;
    size_t position = 0, length = 0;
    if (!ColorPattern().Search(text, &position, &length)) return kNoColor;
    const int red = HexPair(text, position + 1);
    const int green = HexPair(text, position + 3);
    const int blue = HexPair(text, position + 5);
    return red + green * 256 + blue * 65536;
}

// The low byte is written first, so 33023 gives "#ff8000", always in lower case.
std::string FormatColor(RGBCOLOR color) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF,
                  (color >> 16) & 0xFF);
    return buffer;
}

bool IsValidName(const std::string& text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    for (unsigned char c : text) {
        // The c < 0x80 test keeps out letters beyond ASCII, even where the locale's isalnum
        // accepts them.
        const bool allowed = (c < 0x80 && std::isalnum(c)) || c == '-' || c == '_';
        if (!allowed) return false;
    }
    return true;
}

std::string FileValueFromPath(const std::string& path) {
    if (path.empty()) return std::string();
    return FileUrlFromPath(path);
}

// `stored` starts as the value itself, so subtypes without a conversion store what was given.
// Lengths return early and skip the name check. A colour is converted only when it is held as an
// integer.
bool ValidateValue(const CTsProperty& property, const PropertyVariant& value, PropertyVariant& stored,
                   std::string& message, bool checkName) {
    stored = value;
    const std::string& subtype = property.Subtype();
    if (IsLengthSubtype(subtype)) {
        const std::string text = value.AsText();
        std::string length = text;
        // Browsers drop a negative size, so it is refused like any other bad length.
        if (!ValidateLengthText(text, length) || (IsSizeProperty(property.Name()) && length.starts_with('-'))) {
            message = kLengthFormatMessage;
            return false;
        }
        // Blank text keeps the original value; otherwise the normalised text is stored, such as
        // "100px" for "100".
        if (!TrimWhiteSpace(text).empty()) stored = length;
        return true;
    }
    if (EqualsNoCase(subtype, "Color") && value.IsInt()) {
        // kNoColor is stored as empty text, which clears the property.
        stored = value.AsInt() == kNoColor ? std::string() : FormatColor(value.AsInt());
    } else if (IsFileSubtype(subtype) && !value.AsText().empty()) {
        stored = FileValueFromPath(value.AsText());
    }
    // Only the exact, case-sensitive name "name" is checked, using the value as given rather than
    // `stored`.
    if (checkName && property.Name() == "name" && !IsValidName(value.AsText())) {
        message = kInvalidNameMessage;
        return false;
    }
    return true;
}

void SetLength(CTsObject& object, const std::string& name, const LENGTHVALUE& length) {
    object.SetProperty(name, FormatLength(length));
}

// An unset length is skipped here, where SetLength would store it as blank text.
void SetLengthIfValid(CTsObject& object, const std::string& name, const LENGTHVALUE& length) {
    if (length.hasValue) SetLength(object, name, length);
}

bool IsFullPageWidth(const CTsObject& object) {
    return !object.IsSiteOrPage() && EqualsNoCase(object.OwnValue("width"), "fullpagewidth");
}
