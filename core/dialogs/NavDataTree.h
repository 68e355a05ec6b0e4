#pragma once
#include <cstddef>
#include <memory>

#include "core/dialogs/NavData.h"

// Where an item sits in a tree of navigation data items: the list that holds it,
// its index there and the item that owns that list (null at the top level).
struct LinkPlace {
    LinkList* list = nullptr;
    size_t index = 0;
    LINK* parent = nullptr;
};

// Finds `item` among `items` and their descendants; false when it is not there.
bool FindLinkPlace(LinkList& items, const LINK* item, LinkPlace& place);

// Takes `item` out of the tree and hands it over with its children; null when it
// is not in the tree.
std::unique_ptr<LINK> DetachLink(LinkList& items, const LINK* item);

// The moves of the data editor. Each keeps the item's children and returns false,
// changing nothing, when the move does not apply.
// Before its previous sibling (needs one).
bool MoveLinkUp(LinkList& items, const LINK* item);
// After its next sibling (needs one).
bool MoveLinkDown(LinkList& items, const LINK* item);
// Out of its parent, directly after the parent at the parent's level (needs a parent).
bool MoveLinkOut(LinkList& items, const LINK* item);
// The last child of its previous sibling (needs one).
bool MoveLinkIn(LinkList& items, const LINK* item);
