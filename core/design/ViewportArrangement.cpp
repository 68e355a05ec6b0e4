#include "core/design/ViewportArrangement.h"

#include <algorithm>
#include <cmath>

#include "core/design/LayoutCheck.h"
#include "core/document/TreeEdits.h"
#include "core/model/TsObject.h"
#include "core/model/ValueSyntax.h"
#include "core/model/ViewportPlacement.h"
#include "core/model/ViewportValues.h"
#include "core/services/DecimalText.h"

namespace {

std::string Pixels(int value) { return std::to_string(value) + "px"; }

bool Displayed(const CTsObject& object, int viewport) {
    return !EqualsNoCase(TrimWhiteSpace(TextIn(object, viewport, "display")), "none");
}

// Laid out in the flow of its parent rather than placed: "top" only shifts it.
bool InFlow(const CTsObject& object, int viewport) {
    const std::string position = TrimWhiteSpace(TextIn(object, viewport, "position"));
    return position.empty() || EqualsNoCase(position, "relative") || EqualsNoCase(position, "static");
}

bool IsStaticIn(const CTsObject& object, int viewport) {
    const std::string position = TrimWhiteSpace(TextIn(object, viewport, "position"));
    return position.empty() || EqualsNoCase(position, "static");
}

bool OptionsAllow(const CTsObject& object, const std::string& name, const std::string& value) {
    const CTsProperty* property = object.properties.FindOwn(name);
    if (!property) return false;
    const auto& options = property->Options();
    return options.empty() || std::any_of(options.begin(), options.end(),
                                          [&](const std::string& option) { return EqualsNoCase(option, value); });
}

bool IsPicture(const CTsObject& object) {
    const CTsProperty* source = object.properties.FindOwn("src");
    return source && IsFileSubtype(source->Subtype()) && !BearsText(object);
}

// The objects of one level of the column: what the parent holds and shows.
std::vector<CTsObject*> Members(const CTsObject& parent, int viewport) {
    std::vector<CTsObject*> members;
    for (CTsObject* child : parent.children)
        if (!child->socketed && Displayed(*child, viewport)) members.push_back(child);
    return members;
}

// Where an object's top lies within its parent: an object in the flow sits below
// the flowing objects before it.
int FlowOffset(const std::vector<CTsObject*>& members, const CTsObject& object, int viewport,
               const std::vector<int>& heights) {
    int offset = 0;
    for (size_t i = 0; i < members.size() && members[i] != &object; ++i)
        if (InFlow(*members[i], viewport)) offset += heights[i];
    return offset;
}

std::vector<int> BaseHeights(const std::vector<CTsObject*>& members) {
    std::vector<int> heights;
    for (const CTsObject* member : members) heights.push_back(BoxIn(*member, 0).height);
    return heights;
}

// The members in the reading order of the base layout.
std::vector<size_t> ReadingOrder(const std::vector<CTsObject*>& members) {
    const std::vector<int> heights = BaseHeights(members);
    std::vector<std::pair<int, int>> place;
    for (const CTsObject* member : members) {
        const PIXELBOX box = BoxIn(*member, 0);
        const int flow = InFlow(*member, 0) ? FlowOffset(members, *member, 0, heights) : 0;
        place.emplace_back(flow + box.top, box.left);
    }
    std::vector<size_t> order(members.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return place[a] < place[b]; });
    return order;
}

// The left of an object `width` wide centred in `area`, as a percentage where the
// area follows the window, never so far right that it leaves the area at the
// narrowest width.
std::string CentredLeft(int width, const WIDTHSPAN& area) {
    if (!area.fluid || area.preview <= 0 || area.narrowest <= 0) return Pixels(std::max(0, (area.preview - width) / 2));
    const double centred = (area.preview - width) / (2.0 * area.preview);
    const double furthest = (area.narrowest - kPageMargin - width) / static_cast<double>(area.narrowest);
    const double share = std::max(0.0, std::min(centred, furthest));
    return FormatFixed(std::floor(share * 10000) / 100, 2) + "%";
}

// The height of text `height` tall at `from` pixels wide once it wraps at `to`.
int Grown(int height, int from, int to) {
    return static_cast<int>(std::ceil(1.0 * height * std::max(1.0, 1.0 * from / to)));
}

class CArranger {
public:
    CArranger(int viewport, bool measured) : viewport_(viewport), measured_(measured) {}

    // Arranges the members of `parent` within `area`; returns the column's bottom,
    // -1 when the parent shows nothing.
    int ArrangeLevel(CTsObject& parent, const WIDTHSPAN& area) {
        const std::vector<CTsObject*> members = Members(parent, viewport_);
        if (members.empty()) return -1;
        const std::vector<size_t> order = ReadingOrder(members);
        std::vector<int> heights(members.size(), 0);
        for (size_t i : order) heights[i] = Shape(*members[i], area);
        int cursor = std::min(std::max(0, FirstTop(members, order)), kPageMargin);
        int bottom = -1;
        for (size_t i : order) {
            CTsObject& member = *members[i];
            if (!IsStaticIn(member, viewport_)) {
                const int flow = InFlow(member, viewport_) ? FlowOffset(members, member, viewport_, heights) : 0;
                SetTextIn(member, viewport_, "top", Pixels(cursor - flow));
            }
            bottom = cursor + heights[i];
            cursor = bottom + kStackGap;
        }
        return bottom;
    }

private:
    int FirstTop(const std::vector<CTsObject*>& members, const std::vector<size_t>& order) const {
        const std::vector<int> heights = BaseHeights(members);
        const CTsObject& first = *members[order.front()];
        return BoxIn(first, 0).top + (InFlow(first, 0) ? FlowOffset(members, first, 0, heights) : 0);
    }

    // Sets the object's left, width and height (its children arranged inside it);
    // returns the height it takes in the column.
    int Shape(CTsObject& object, const WIDTHSPAN& area) {
        const PIXELBOX base = BoxIn(object, 0);
        if (SpansPageIn(object, viewport_)) return Fill(object, base.height);
        const COLUMNWIDTH width = ColumnWidth(base.width, area, AllowsRelativeWidth(object));
        SetTextIn(object, viewport_, "width", width.text);
        SetTextIn(object, viewport_, "left", width.full ? Pixels(kPageMargin) : CentredLeft(width.preview, area));
        if (!object.children.empty()) return Fill(object, base.height);
        if (IsPicture(object) && base.width > 0) {
            const int height = static_cast<int>(std::lround(1.0 * width.preview * base.height / base.width));
            SetTextIn(object, viewport_, "height", Pixels(height));
            return height;
        }
        // Text wraps anew only where the object got narrower than it is.
        if (width.full && BearsText(object) && OptionsAllow(object, "height", "auto") && width.narrowest > 0) {
            SetTextIn(object, viewport_, "height", "auto");
            // Room for the lines the text gains as the object narrows: from what the
            // page showed at the preview width, or from the base layout.
            if (measured_ && object.rect.bottom > object.rect.top)
                return Grown(object.rect.bottom - object.rect.top, width.preview, width.narrowest);
            return Grown(base.height, base.width, width.narrowest);
        }
        SetTextIn(object, viewport_, "height", TextIn(object, 0, "height"));
        return base.height;
    }

    // A parent: its children arranged inside it, tall enough to hold them.
    int Fill(CTsObject& object, int ownHeight) {
        const int inner = ArrangeLevel(object, ParentSpan(object, viewport_));
        const int height = inner < 0 ? ownHeight : std::max(ownHeight, inner + kPageMargin);
        const std::string text = inner < 0 ? TextIn(object, 0, "height") : Pixels(height);
        SetTextIn(object, viewport_, "height", text);
        return height;
    }

    int viewport_;
    bool measured_;
};

void CollectDescendants(CTsObject& object, std::vector<CTsObject*>& out) {
    for (CTsObject* child : object.children) {
        out.push_back(child);
        CollectDescendants(*child, out);
    }
}

}  // namespace

void ArrangeForViewport(CTsObject& page, int viewport, bool measured) {
    if (viewport < 1 || viewport > ViewportCount(page)) return;
    CArranger(viewport, measured).ArrangeLevel(page, PageSpan(page, viewport));
}

std::vector<CTsObject*> ArrangedObjects(CTsObject& page) {
    std::vector<CTsObject*> objects;
    CollectDescendants(page, objects);
    return objects;
}

void ArrangePagesForViewport(CTreeEdits& edits, const std::vector<CTsObject*>& pages, int viewport) {
    if (viewport < 1) return;
    std::vector<CTsObject*> objects;
    for (CTsObject* page : pages) CollectDescendants(*page, objects);
    edits.RecordPropertyChanges(objects);
    for (CTsObject* page : pages) ArrangeForViewport(*page, viewport);
    edits.SetModified();
}
