/*
 * Sets each object's rectangle from the element offsets measured in a live page, walking the
 * object tree depth-first. MeasureWalk adds each object's offsets to an origin. Fixed-position
 * objects, and full-page-width objects other than sites and pages, use 0,0 as their origin. Static
 * objects other than pages pass their parent's origin on to their children; all others pass their
 * own top-left. MeasureFromPage runs four scripts per object. MeasureFromPageBatched first walks
 * with dummy offsets to collect names, runs one script for all of them, and then walks again,
 * consuming the answers in the same order.
 */
#include "core/model/TsObject.h"

#include <functional>

#include "core/model/PageEvaluator.h"
#include "core/model/ValueSyntax.h"
#include "core/services/ScriptText.h"

namespace {
struct OFFSETS {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

using OffsetSource = std::function<OFFSETS(const CTsObject& object)>;

void MeasureWalk(CTsObject& object, int32_t originX, int32_t originY, const OffsetSource& source) {
    // The position text is trimmed and compared case-insensitively, so " Fixed " counts as fixed.
    const bool fixed = EqualsNoCase(TrimWhiteSpace(object.OwnValue("position")), "fixed");
    const bool fullWidth = !object.IsSiteOrPage() && EqualsNoCase(object.OwnValue("width"), "fullpagewidth");
    const bool ownOrigin = fixed || fullWidth;
    const OFFSETS offsets = source(object);
    // Example: origin (100,50) and offsets (10,20,200,30) give the rect 110,70,310,100. The same
    // object with position fixed gets 10,20,210,50.
    object.rect.left = (ownOrigin ? 0 : originX) + offsets.left;
    object.rect.top = (ownOrigin ? 0 : originY) + offsets.top;
    object.rect.right = object.rect.left + offsets.width;
    object.rect.bottom = object.rect.top + offsets.height;

    const bool passOrigin = object.IsStatic() && !object.IsPage();
    const int32_t childX = passOrigin ? originX : object.rect.left;
    const int32_t childY = passOrigin ? originY : object.rect.top;
    for (CTsObject* child : object.children) {
        // Children marked socketed are not walked here. The objects in socketedObjects are walked
        // after all the children, using the same origin.
        if (!child->socketed) MeasureWalk(*child, childX, childY, source);
    }
    for (CTsObject* plugged : object.socketedObjects) MeasureWalk(*plugged, childX, childY, source);
}

// The four offsets of a list of elements, read by one script: "l,t,w,h" per
// element, elements separated by ";", an empty entry for a missing element.
std::string BatchScript(const std::vector<std::string>& names) {
    std::string ids;
    for (const std::string& name : names) ids += (ids.empty() ? "" : ",") + ScriptStringLiteral(name);
    return "(function(){var ids=[" + ids +
           "];var out=[];for(var i=0;i<ids.length;i++){var e=document.getElementById(ids[i]);"
           "out.push(e?[e.offsetLeft,e.offsetTop,e.offsetWidth,e.offsetHeight].join(','):'');}"
           "return out.join(';');})()";
}

// Always returns at least one part: "" gives [""] and "a;;b" gives ["a","","b"].
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

std::vector<OFFSETS> ParseBatch(const std::string& answer, size_t count) {
    std::vector<OFFSETS> result(count);
    const std::vector<std::string> entries = Split(answer, ';');
    // With no names the answer is empty, which splits into one entry against a count of 0, and the
    // result stays empty.
    if (entries.size() != count) return result;  // a failed evaluation: all zero
    for (size_t i = 0; i < count; ++i) {
        const std::vector<std::string> numbers = Split(entries[i], ',');
        // An empty entry from a missing element, or a malformed one, leaves that object's offsets
        // at zero.
        if (numbers.size() != 4) continue;
        result[i] = {ReadDecimalInt(numbers[0]), ReadDecimalInt(numbers[1]),
                     ReadDecimalInt(numbers[2]), ReadDecimalInt(numbers[3])};
    }
    return result;
}
}  // namespace

void CTsObject::MeasureFromPage(IPageEvaluator& page, int originX, int originY) {
    MeasureWalk(*this, originX, originY, [&page](const CTsObject& object) {
        const std::string element = "document.getElementById(" + ScriptStringLiteral(object.GetName()) + ").";
        // Each offset is its own script evaluation, so every object costs four round trips to the
        // page.
        auto read = [&](const char* member) { return ReadDecimalInt(page.Evaluate(element + member)); };
        OFFSETS offsets;
        offsets.left = read("offsetLeft");
        offsets.top = read("offsetTop");
        offsets.width = read("offsetWidth");
        offsets.height = read("offsetHeight");
        return offsets;
    });
}

void CTsObject::MeasureFromPageBatched(IPageEvaluator& page, int originX, int originY) {
    // The walk visits objects in an order that does not depend on the numbers:
    // collect the names in that order, ask once, then walk again with the answers.
    std::vector<std::string> names;
    MeasureWalk(*this, originX, originY, [&names](const CTsObject& object) {
        names.push_back(object.GetName());
        return OFFSETS{};
    });
    const std::vector<OFFSETS> answers = ParseBatch(page.Evaluate(BatchScript(names)), names.size());
    size_t next = 0;
    // answers[next++] assumes the second walk visits exactly the objects of the first, in the same
    // order. The tree must not change between the two walks.
    MeasureWalk(*this, originX, originY, [&](const CTsObject&) { return answers[next++]; });
}
