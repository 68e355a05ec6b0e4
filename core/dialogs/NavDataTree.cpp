/*
 * Locates navigation items in a tree of owning lists and rearranges them. Every operation starts
 * from FindLinkPlace, a depth-first search by pointer that gives the owning list, the index and
 * the parent. DetachLink takes ownership out of that list. The move functions either swap
 * neighbours in place or detach the item and insert it elsewhere.
 */
#include "core/dialogs/NavDataTree.h"

#include <utility>

namespace {

bool FindIn(LinkList& list, LINK* parent, const LINK* item, LinkPlace& place) {
    for (size_t i = 0; i < list.size(); ++i) {
        // Each item is compared before its children are searched, so the search is preorder.
        if (list[i].get() == item) {
            place = {&list, i, parent};
            return true;
        }
        if (FindIn(list[i]->children, list[i].get(), item, place)) return true;
    }
    return false;
}

}  // namespace

bool FindLinkPlace(LinkList& items, const LINK* item, LinkPlace& place) {
    // A null item is never searched for.
    return item && FindIn(items, nullptr, item, place);
}

std::unique_ptr<LINK> DetachLink(LinkList& items, const LINK* item) {
    LinkPlace place;
    if (!FindLinkPlace(items, item, place)) return nullptr;
    // Ownership is moved out before the empty slot is erased, so the item and its children
    // survive.
    std::unique_ptr<LINK> detached = std::move((*place.list)[place.index]);
    place.list->erase(place.list->begin() + static_cast<std::ptrdiff_t>(place.index));
    return detached;
}

bool MoveLinkUp(LinkList& items, const LINK* item) {
    LinkPlace place;
    if (!FindLinkPlace(items, item, place) || place.index == 0) return false;
    std::swap((*place.list)[place.index], (*place.list)[place.index - 1]);
    return true;
}

bool MoveLinkDown(LinkList& items, const LINK* item) {
    LinkPlace place;
    if (!FindLinkPlace(items, item, place) || place.index + 1 >= place.list->size()) return false;
    std::swap((*place.list)[place.index], (*place.list)[place.index + 1]);
    return true;
}

bool MoveLinkOut(LinkList& items, const LINK* item) {
    LinkPlace place;
    if (!FindLinkPlace(items, item, place) || !place.parent) return false;
    LinkPlace parentPlace;
    // The parent's place is found first. The parent sits in a different list from the item, so
    // detaching the item leaves this index valid.
    FindLinkPlace(items, place.parent, parentPlace);
    std::unique_ptr<LINK> moved = DetachLink(items, item);
    LinkList& target = *parentPlace.list;
    // The item goes right after its former parent, in the parent's own list.
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(parentPlace.index + 1), std::move(moved));
    return true;
}

bool MoveLinkIn(LinkList& items, const LINK* item) {
    LinkPlace place;
    if (!FindLinkPlace(items, item, place) || place.index == 0) return false;
    // A raw pointer to the previous sibling stays valid when detaching shifts the list, since only
    // the slots move.
    LINK* previous = (*place.list)[place.index - 1].get();
    std::unique_ptr<LINK> moved = DetachLink(items, item);
    previous->children.push_back(std::move(moved));
    return true;
}
