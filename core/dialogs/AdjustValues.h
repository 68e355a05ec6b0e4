#pragma once
#include <string>
#include <vector>

#include "core/model/ValueSyntax.h"

// The value texts the adjust dialogs read and write: box and text shadows, pairs of
// lengths, and the live style statements that show a new value on the design page
// without reloading it.

// One shadow as the shadow dialog edits it.
struct SHADOWVALUE {
    int horizontal = 2;
    int vertical = 2;
    int spread = 2;
    int blur = 2;
    RGBCOLOR color = 0x888888;
    std::string inset;      // "inset" or empty
    bool noShadow = true;   // the text held no offsets
};

// Reads a shadow text ("3px 3px 5px #abc inset"); a text with fewer than two
// words is "no shadow" with all four numbers 2; a missing or unreadable colour
// is 0x888888.
SHADOWVALUE ParseShadow(const std::string& text);

// What the shadow dialog's controls say.
enum class ShadowMode { Outset, Inset, None };
struct SHADOWCONTROLS {
    int horizontal = 0;
    int vertical = 0;
    int blur = 0;
    int spread = 0;
    RGBCOLOR color = 0x888888;
    ShadowMode mode = ShadowMode::Outset;
};

// True for the property "text-shadow" (any case): three lengths and no inset.
bool IsTextShadow(const std::string& propertyName);
// The text the dialog writes: empty for no shadow; "Hpx Vpx Bpx Spx #rrggbb inset"
// (an outset shadow ends with a space instead of the word); for a text shadow
// "Hpx Vpx Bpx #rrggbb".
std::string FormatShadow(const SHADOWCONTROLS& controls, bool textShadow);

// One length pair of the two-number dialog.
struct TWONUMBERVALUE {
    int first = 0;
    int second = 0;
    bool firstPercent = false;
    bool secondPercent = false;
};

// Reads "10px 20%" and the like. An empty text gives 50% 50% for a size property
// (its name contains "size") and 0px 0px otherwise; a single word counts for both.
TWONUMBERVALUE ParseTwoNumber(const std::string& text, const std::string& propertyName);
// "%d%s %d%s" with "%" or "px" by each flag.
std::string FormatTwoNumber(const TWONUMBERVALUE& value);
// The ready-made values offered for the property, in alphabetical order: the
// background-size keywords, the nine positions, or none.
std::vector<std::string> TwoNumberPresets(const std::string& propertyName);

// The script member of a style property: "margin-left" gives "marginLeft". Only
// letters, digits and "_" are kept.
std::string StyleMemberName(const std::string& propertyName);
// "document.getElementById('<name>').style.<member>='<value>';" with the name and
// the value escaped for a quoted script string.
std::string LiveStyleStatement(const std::string& objectName, const std::string& propertyName,
                               const std::string& value);
