#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/TsProperty.h"

// The properties every object of one type starts with, in name order, shared by
// all those objects and never changed once built. A property map refers to such a
// table and keeps entries of its own only for what was written or differs.
class CPropertyDefaults {
public:
    using Entry = std::pair<const std::string, CTsProperty>;

    // `entries` must be sorted by name, each name once.
    explicit CPropertyDefaults(std::vector<Entry> entries);

    const std::vector<Entry>& Entries() const { return entries_; }
    size_t Size() const { return entries_.size(); }
    // The entry of `name`, or null.
    const Entry* Find(std::string_view name) const;
    // The same, looking first at position `hint`: names asked for in the table's
    // order, each at the position after the one before, cost no search.
    const Entry* Find(std::string_view name, size_t hint) const;

    // The entries whose definition supports per-viewport values: what a new
    // viewport list starts with. Built once with the table.
    const std::shared_ptr<const CPropertyDefaults>& MultiViewport() const { return multiViewport_; }
    // Whether the entry at `position` is one of MultiViewport()'s.
    bool InMultiViewport(size_t position) const { return position < inSubset_.size() && inSubset_[position]; }
    // The positions of the entries that hold a value (CTsProperty::HoldsValue),
    // in order: a walk over what an object says skips the rest at once.
    const std::vector<uint32_t>& Valued() const { return valued_; }

private:
    struct SubsetTag {};
    CPropertyDefaults(std::vector<Entry> entries, SubsetTag);
    void IndexNames();
    void NoteValued();

    std::vector<Entry> entries_;
    // Positions of the entries by a hash of their names (open addressing; kNone
    // marks a free slot): a name is found with one comparison, not a search.
    static constexpr uint32_t kNone = UINT32_MAX;
    std::vector<uint32_t> slots_;
    std::vector<uint32_t> valued_;
    std::shared_ptr<const CPropertyDefaults> multiViewport_;  // null in a subset itself
    std::vector<bool> inSubset_;                              // by position; empty in a subset
};
