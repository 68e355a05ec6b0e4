/*
 * Checks the link-tree editing helpers on a small nested list. Each move function runs on a fresh
 * copy of the sample tree a[b c[d]] e. The result is compared as text, along with whether the
 * moved object is still the same one. A second test finds an item's parent and index at any depth
 * and detaches a whole subtree.
 */
#include "core/dialogs/NavDataTree.h"

#include <gtest/gtest.h>

#include "tests/support/MenuDataFormat.h"

namespace {

// The tree as text: names, children in brackets ("a[b c] d").
std::string Shape(const LinkList& items) {
    // Siblings are joined by single spaces and a child list goes in brackets after its parent, so
    // c with child d gives "c[d]".
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += " ";
        out += item->Label();
        if (!item->children.empty()) out += "[" + Shape(item->children) + "]";
    }
    return out;
}

// Searches depth-first and returns the first item whose label matches, or nullptr when no item in
// the tree has that label.
LINK* Find(LinkList& items, const std::string& name) {
    for (auto& item : items) {
        if (item->Label() == name) return item.get();
        if (LINK* found = Find(item->children, name)) return found;
    }
    return nullptr;
}

// a[b c[d]] e
LinkList Sample(const CPropertyMap& format) {
    // The two raw strings join into one JSON array that describes the tree a[b c[d]] e.
    NavDataRead read = ReadNavData(R"([{"name":"a","children":[{"name":"b"},)"
                                   R"({"name":"c","children":[{"name":"d"}]}]}, {"name":"e"}])",
                                   format);
    return std::move(read.items);
}

// Each case gives the item moved, whether the move should succeed and the expected tree; a refused
// move must leave the tree as it was.
TEST(NavDataTreeTest, MovesKeepChildrenAndRefuseWhatDoesNotApply) {
    const CPropertyMap format = MenuDataFormat();
    using Move = bool (*)(LinkList&, const LINK*);
    struct Case {
        const char* name;
        Move move;
        const char* item;
        bool moved;
        const char* shape;
    } cases[] = {
        {"up among children", MoveLinkUp, "c", true, "a[c[d] b] e"},
        {"up at the top of a list", MoveLinkUp, "b", false, "a[b c[d]] e"},
        {"down at the top level", MoveLinkDown, "a", true, "e a[b c[d]]"},
        {"down at the end of a list", MoveLinkDown, "c", false, "a[b c[d]] e"},
        {"out of a nested parent", MoveLinkOut, "c", true, "a[b] c[d] e"},
        {"out lands right after the parent", MoveLinkOut, "d", true, "a[b c d] e"},
        {"out without a parent", MoveLinkOut, "e", false, "a[b c[d]] e"},
        {"in under the previous sibling", MoveLinkIn, "e", true, "a[b c[d] e]"},
        {"in with its children", MoveLinkIn, "c", true, "a[b[c[d]]] e"},
        {"in without a previous sibling", MoveLinkIn, "a", false, "a[b c[d]] e"},
    };
    for (const Case& c : cases) {
        // Each case gets its own tree, because every move changes the list it is given.
        LinkList items = Sample(format);
        LINK* item = Find(items, c.item);
        EXPECT_EQ(c.move(items, item), c.moved) << c.name;
        EXPECT_EQ(Shape(items), c.shape) << c.name;
        // The item must be found again at its new place, so a move relocates the owned object
        // rather than rebuilding it.
        EXPECT_EQ(Find(items, c.item), item) << c.name << ": the same item, not a copy";
    }
}

TEST(NavDataTreeTest, PlacesAndDetachingFindItemsAtAnyDepth) {
    const CPropertyMap format = MenuDataFormat();
    LinkList items = Sample(format);
    LinkPlace place;
    // d is the first child of c, so its place is parent c, index 0.
    ASSERT_TRUE(FindLinkPlace(items, Find(items, "d"), place));
    EXPECT_EQ(place.parent, Find(items, "c"));
    EXPECT_EQ(place.index, 0u);
    LINK outside;
    // An item outside the tree and a null pointer both give false.
    EXPECT_FALSE(FindLinkPlace(items, &outside, place));
    EXPECT_FALSE(FindLinkPlace(items, nullptr, place));

    // Detaching c takes its child d along and leaves a[b] e behind.
    std::unique_ptr<LINK> c = DetachLink(items, Find(items, "c"));
    ASSERT_TRUE(c);
    EXPECT_EQ(Shape(c->children), "d");
    EXPECT_EQ(Shape(items), "a[b] e");
    EXPECT_FALSE(DetachLink(items, &outside));
}

}  // namespace
