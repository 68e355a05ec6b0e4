/*
 * Builds an immutable defaults table with an open-addressed hash index over its names and a list
 * of the positions that hold values. The public constructor also splits off the per-viewport
 * entries as a second table, built with the tag constructor so that subset gets no subset of its
 * own. Find probes linearly from the name's hash until it reaches a free slot.
 */
#include "core/model/PropertyDefaults.h"

#include <cstring>

namespace {

// Property names are short: eight bytes at a time, mixed by multiplication.
uint64_t NameHash(std::string_view name) {
    constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
    // Seeding with the length separates names whose last partial word pads out to the same bytes,
    // such as "ab" and "ab" followed by a zero byte.
    uint64_t hash = name.size() * kMix;
    size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, name.data() + at, 8);
        hash = (hash ^ word) * kMix;
        hash ^= hash >> 29;
    }
    uint64_t rest = 0;
    // The last zero to seven bytes go into a zeroed word; a name whose length is a multiple of
    // eight mixes in zero here.
    std::memcpy(&rest, name.data() + at, name.size() - at);
    hash = (hash ^ rest) * kMix;
    return hash ^ (hash >> 32);
}

}  // namespace

CPropertyDefaults::CPropertyDefaults(std::vector<Entry> entries, SubsetTag) : entries_(std::move(entries)) {
    IndexNames();
    NoteValued();
}

CPropertyDefaults::CPropertyDefaults(std::vector<Entry> entries) : entries_(std::move(entries)) {
    IndexNames();
    NoteValued();
    std::vector<Entry> subset;
    inSubset_.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        inSubset_.push_back(entry.second.IsMultiViewport());
        if (inSubset_.back()) subset.push_back(entry);
    }
    // The tag constructor leaves multiViewport_ null and inSubset_ empty, which is how a subset
    // table is told apart.
    multiViewport_ = std::make_shared<const CPropertyDefaults>(CPropertyDefaults(std::move(subset), SubsetTag{}));
}

void CPropertyDefaults::IndexNames() {
    // At most half the slots are taken, so that a search meets a free one soon.
    size_t size = 4;
    while (size < entries_.size() * 2) size *= 2;
    slots_.assign(size, kNone);
    for (size_t position = 0; position < entries_.size(); ++position) {
        size_t slot = NameHash(entries_[position].first) & (size - 1);
        while (slots_[slot] != kNone) slot = (slot + 1) & (size - 1);
        slots_[slot] = static_cast<uint32_t>(position);
    }
}

void CPropertyDefaults::NoteValued() {
    for (size_t position = 0; position < entries_.size(); ++position)
        if (entries_[position].second.HoldsValue()) valued_.push_back(static_cast<uint32_t>(position));
}

const CPropertyDefaults::Entry* CPropertyDefaults::Find(std::string_view name) const {
    const size_t mask = slots_.size() - 1;
    for (size_t slot = NameHash(name) & mask; slots_[slot] != kNone; slot = (slot + 1) & mask) {
        const Entry& entry = entries_[slots_[slot]];
        // A collision only moves on to the next slot; the name comparison confirms the hit.
        if (entry.first == name) return &entry;
    }
    return nullptr;
}

const CPropertyDefaults::Entry* CPropertyDefaults::Find(std::string_view name, size_t hint) const {
    // A hint past the end, or naming another entry, falls back to the hashed search.
    if (hint < entries_.size() && entries_[hint].first == name) return &entries_[hint];
    return Find(name);
}
