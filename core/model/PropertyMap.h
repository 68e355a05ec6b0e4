#pragma once
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/model/PropertyDefaults.h"
#include "core/model/TsProperty.h"

class CTsObject;

// The properties of one object (or of one viewport, or of one data-format item),
// keyed by exact name, with one extra map per viewport of the site.
//
// Storage: a map may refer to a shared table of defaults (PropertyDefaults.h) and
// then holds entries of its own only for the names that were written; a name of
// the table that was never written reads as the table's entry. Every accessor that
// hands out a property for changing first gives the map its own copy of it, so the
// table is never changed. Which entries are held where is invisible from outside:
// reads, iteration and copies behave as if every entry were the map's own.
//
// Viewport redirection: while the current viewport k (ModelHooks.h) lies between 1
// and the number of viewport lists, and the redirect flag is on, Lookup/Find/At and
// IterateEffective use the k-th list's entry for every name that list holds, and
// the map's own entry elsewhere. The *Own* accessors never redirect.
class CPropertyMap {
public:
    using Properties = std::map<std::string, CTsProperty>;
    using Entry = Properties::value_type;
    using Visitor = std::function<void(const std::string& name, CTsProperty& property)>;
    using ConstVisitor = std::function<void(const std::string& name, const CTsProperty& property)>;

    // An entry as the read-only view hands it out.
    struct EntryRef {
        const std::string& first;
        const CTsProperty& second;
    };

    // Every entry of a map in name order, read only: the written entries and the
    // defaults not written, merged.
    class View {
    public:
        class const_iterator {
        public:
            struct Arrow {
                EntryRef entry;
                const EntryRef* operator->() const { return &entry; }
            };
            using iterator_category = std::forward_iterator_tag;
            using value_type = EntryRef;
            using difference_type = std::ptrdiff_t;
            using pointer = Arrow;
            using reference = EntryRef;

            const_iterator() = default;
            EntryRef operator*() const;
            Arrow operator->() const { return Arrow{**this}; }
            const_iterator& operator++();
            const_iterator operator++(int) {
                const_iterator before = *this;
                ++*this;
                return before;
            }
            bool operator==(const const_iterator& other) const {
                return shared_ == other.shared_ && extra_ == other.extra_;
            }

        private:
            friend class View;
            bool FromShared() const;
            const CPropertyMap* map_ = nullptr;
            size_t shared_ = 0;     // position in the table of defaults
            size_t sharedEnd_ = 0;  // its size (0 without one)
            size_t written_ = 0;    // position in the written entries
            Properties::const_iterator extra_, extraEnd_;
        };
        using iterator = const_iterator;

        const_iterator begin() const;
        const_iterator end() const;
        size_t size() const;
        bool empty() const { return size() == 0; }
        size_t count(const std::string& name) const { return map_.FindOwn(name) ? 1 : 0; }
        // The entry of `name`; throws std::out_of_range when absent, like a map.
        const CTsProperty& at(const std::string& name) const;

    private:
        friend class CPropertyMap;
        explicit View(const CPropertyMap& map) : map_(map) {}
        const CPropertyMap& map_;
    };

    CPropertyMap() = default;
    // Copies take the properties, the lists and the redirect flag; whether the map
    // reports name changes (below) stays with the map itself.
    CPropertyMap(const CPropertyMap& other);
    CPropertyMap(CPropertyMap&& other) noexcept;
    CPropertyMap& operator=(const CPropertyMap& other);
    CPropertyMap& operator=(CPropertyMap&& other) noexcept;

    // --- with redirection ---------------------------------------------------------
    // Copies the property in effect into `out`; false when the name is absent.
    bool Lookup(const std::string& name, CTsProperty& out) const;
    // The property in effect, or null when absent.
    CTsProperty* Find(const std::string& name);
    const CTsProperty* Find(const std::string& name) const;
    // The property in effect; an empty property is inserted into the own map when
    // the name is absent.
    CTsProperty& At(const std::string& name);
    // Visits every name of the own map with the property in effect for it.
    void IterateEffective(const Visitor& visitor);
    // The same for reading only: it leaves the storage as it is.
    void VisitEffective(const ConstVisitor& visitor) const;
    // VisitEffective for only the names whose property in effect holds a value
    // (CTsProperty::HoldsValue), in the same order. The entries of the table of
    // defaults that hold none cost nothing.
    void VisitValued(const ConstVisitor& visitor) const;
    // The entries of the viewport list in effect that hold a value under a name
    // this map lacks: what Find gives beyond the names VisitValued visits.
    void VisitValuedListedOnly(const ConstVisitor& visitor) const;

    // --- without redirection -----------------------------------------------------
    // Every own entry as a plain map, for changing in any way (the defaults are
    // copied in first, and entries handed out before may move).
    Properties& Own();
    View Own() const { return View(*this); }
    CTsProperty* FindOwn(const std::string& name);
    const CTsProperty* FindOwn(const std::string& name) const;
    bool HasOwn(const std::string& name) const { return FindOwn(name) != nullptr; }
    // Stores a property under a name in the own map, replacing any there.
    void SetOwn(const std::string& name, CTsProperty property);
    // FindOwn(name)->SetValue(value), except that an entry the value leaves as it
    // is stays shared with the defaults: the path of file readers. False when the
    // name is absent.
    bool SetOwnValue(const std::string& name, PropertyVariant value);
    // The same for a reader storing one map's values in turn: `next` (0 at first)
    // carries on from one name to the next, so that names read in the map's own
    // order, as a saved file holds them, are found without a search.
    bool SetOwnValue(const std::string& name, PropertyVariant value, uint32_t& next);

    // Replaces the own entries by `defaults` (viewport lists stay).
    void AdoptDefaults(std::shared_ptr<const CPropertyDefaults> defaults);
    // The own entries as a table of defaults, for maps built alike to share.
    std::shared_ptr<const CPropertyDefaults> MakeDefaults() const;
    // A map with no lists holding copies of this map's own entries whose
    // definition supports per-viewport values.
    CPropertyMap MultiViewportCopy() const;
    // How many entries the map stores itself rather than reads from its table
    // (every entry when it has none): what its storage costs.
    size_t WrittenCount() const { return written_.size() + extras_.size(); }

    // --- viewport lists --------------------------------------------------------------
    std::vector<CPropertyMap>& ViewportLists() { return viewportLists_; }
    const std::vector<CPropertyMap>& ViewportLists() const { return viewportLists_; }

    bool Redirects() const { return redirect_; }
    void SetRedirect(bool redirect) { redirect_ = redirect; }

    // Makes this map a copy of `source`'s base values (read without redirection)
    // and of its viewport lists; the redirect flag ends up on.
    void Assign(const CPropertyMap& source);

    // An object's own map reports every mutable access to its "name" property (and
    // every wholesale change) to the site's name index (NameIndex.h), which then
    // reads the name again. Set by CTsObject once it is built; copies have none.
    void SetOwner(CTsObject* owner) { owner_ = owner; }

private:
    void TouchName(const std::string& name) const;
    void TouchAll() const;

    // The viewport list in effect for every name it holds, or null.
    const CPropertyMap* ActiveList() const;
    // The viewport list that redirection uses for `name`, or null for the own map.
    const CPropertyMap* RedirectTarget(const std::string& name) const;
    // The own entry of `name` for changing: a default is copied in first.
    CTsProperty* WritableOwn(const std::string& name);
    // Copies every default not yet written into the own entries and lets go of the
    // table.
    void Materialise();

    // A written entry of a name of the table: its position there and the
    // property, held by pointer so that it keeps its address.
    struct Written {
        uint32_t position;
        std::unique_ptr<CTsProperty> property;
    };
    static std::vector<Written> CopyOf(const std::vector<Written>& written);
    // The table's entry of `name` and its position; null when there is none. The
    // entry at `position` is looked at first.
    const CPropertyDefaults::Entry* Shared(const std::string& name, uint32_t& position) const;
    // The first written entry at or after `position`.
    std::vector<Written>::const_iterator WrittenAt(uint32_t position) const;
    // Calls visit(name, property, position) for every own entry that holds a
    // value, in name order; `position` is the entry's in the table of defaults,
    // kNotShared for an extra.
    static constexpr uint32_t kNotShared = UINT32_MAX;
    template <typename Visit>
    void ForEachValuedOwn(Visit&& visit) const;
    // Whether `list`, a viewport list of this map, stands on the per-viewport
    // part of this map's table: every name of its table is then one of ours.
    bool StandsOnOurTable(const CPropertyMap& list) const;
    // Whether `list` holds `name`, which stands at `position` (kNotShared: an
    // extra) here; `ours` says StandsOnOurTable(list).
    bool ListHolds(const CPropertyMap& list, const std::string& name, uint32_t position, bool ours) const;
    // Whether this map holds `name`, which stands at `position` in a list;
    // `ours` says the list StandsOnOurTable.
    bool HoldsListed(const std::string& name, uint32_t position, bool ours) const;

    std::shared_ptr<const CPropertyDefaults> defaults_;  // null: every entry is an extra
    std::vector<Written> written_;                       // over the defaults, by position
    Properties extras_;                                  // names the table lacks
    std::vector<CPropertyMap> viewportLists_;
    bool redirect_ = true;
    CTsObject* owner_ = nullptr;
};
