#pragma once
#include <string>

// Turns a stored link value ({"link": ..., "target": ...}) into the attributes of
// an anchor element. A subtype other than Link leaves the value unchanged. Only
// web, e-mail, telephone, relative and fragment addresses (and the link editor's
// own ftp, news and local-file forms) are written; any other, such as a
// "javascript:" address, gives no attributes at all and is noted in the log.
// Nothing in the value can end an attribute.
std::string LinkMarkup(const std::string& value, const std::string& subtype);
// " target=\"T\"", or " onclick=\"...\"" for the link editor's pop-up window
// form, written again from its name and its options; empty for no target, and for
// a "window.open" target of any other form (noted in the log).
std::string TargetAttribute(const std::string& target);
// The "link" member of a link value; empty when absent or not JSON.
std::string LinkAddress(const std::string& value);
