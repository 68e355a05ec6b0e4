#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/generation/LinkValue.h"
#include "core/generation/PopupTarget.h"

// What the link editor's controls show for a stored link value.
struct LinkFields {
    std::string kind = "Link";  // "Link", "Page", "Anchor" or "Email"
    std::string protocol = "http://";  // "http://", "https://", "ftp://", "news://", "<other>"
    std::string url;
    std::string anchor;
    std::string address;
    std::string subject;
    std::string body;
    std::string page;

    // "<not set>", "<frame>", "<popup window>", "New Window(_blank)",
    // "Topmost Window(_top)", "Same Window(_self)" or "Parent Window(_parent)".
    std::string targetKind = "<not set>";
    std::string frameName;
    std::string popupName;
    // Resizable, status bar, location bar, toolbar, menu bar, full screen, scroll
    // bars, dependent: the order of kPopupSwitches.
    std::array<bool, 8> popupSwitches{};
    std::string left, top, width, height;
};

// Splits a stored value into fields; `pageFiles` are the site's page file names
// ("About.htm"), matched without regard to case. Unreadable parts give defaults.
LinkFields ReadLinkFields(const LinkValue& value, const std::vector<std::string>& pageFiles);

// The value the fields stand for. The e-mail subject and body are percent-encoded
// (reading also takes the older backslash form); a pop-up position that is not a
// whole number is left out.
LinkValue BuildLinkValue(const LinkFields& fields);
