#include "core/model/PropertyDefaults.h"

#include <algorithm>

CPropertyDefaults::CPropertyDefaults(std::vector<Entry> entries, SubsetTag) : entries_(std::move(entries)) {}

CPropertyDefaults::CPropertyDefaults(std::vector<Entry> entries) : entries_(std::move(entries)) {
    std::vector<Entry> subset;
    for (const Entry& entry : entries_) {
        if (entry.second.IsMultiViewport()) subset.push_back(entry);
    }
    multiViewport_ = std::make_shared<const CPropertyDefaults>(CPropertyDefaults(std::move(subset), SubsetTag{}));
}

const CPropertyDefaults::Entry* CPropertyDefaults::Find(std::string_view name) const {
    auto found = std::lower_bound(entries_.begin(), entries_.end(), name,
                                  [](const Entry& entry, std::string_view key) { return entry.first < key; });
    return found != entries_.end() && found->first == name ? &*found : nullptr;
}

const CPropertyDefaults::Entry* CPropertyDefaults::Find(std::string_view name, size_t hint) const {
    if (hint < entries_.size() && entries_[hint].first == name) return &entries_[hint];
    return Find(name);
}
