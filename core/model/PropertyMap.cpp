/*
 * Stores an object's properties as a shared defaults table, copy-on-write overrides kept in
 * written_ sorted by table position, and extras for names outside the table. Materialise folds
 * everything into extras and drops the table. Find, Lookup and At redirect to the current
 * viewport's list when redirection is on and that list holds the name; FindOwn and SetOwn never
 * redirect. Any path that may hand out a writable "name" reports the owner to the site's name
 * index first. The visitors merge table, written and extra entries in name order, taking a
 * viewport list's entry over the base one.
 */
#include "core/model/PropertyMap.h"

#include <algorithm>
#include <stdexcept>

#include "core/model/ModelHooks.h"
#include "core/model/NameIndex.h"

// ---- View ----------------------------------------------------------------------------
// Names of the table and the extras never coincide, so the merge takes the smaller
// name of the two; a table name shows its written entry when it has one.

bool CPropertyMap::View::const_iterator::FromShared() const {
    // Once the table is used up only extras remain; once the extras are used up the table supplies
    // the rest.
    if (shared_ == sharedEnd_) return false;
    return extra_ == extraEnd_ || map_->defaults_->Entries()[shared_].first < extra_->first;
}

CPropertyMap::EntryRef CPropertyMap::View::const_iterator::operator*() const {
    if (!FromShared()) return EntryRef{extra_->first, extra_->second};
    const CPropertyDefaults::Entry& shared = map_->defaults_->Entries()[shared_];
    const auto& written = map_->written_;
    // written_ is sorted by position and advances in step with shared_, so only its current entry
    // needs checking.
    if (written_ < written.size() && written[written_].position == shared_)
        return EntryRef{shared.first, *written[written_].property};
    return EntryRef{shared.first, shared.second};
}

CPropertyMap::View::const_iterator& CPropertyMap::View::const_iterator::operator++() {
    if (FromShared()) {
        const auto& written = map_->written_;
        if (written_ < written.size() && written[written_].position == shared_) ++written_;
        ++shared_;
    } else {
        ++extra_;
    }
    return *this;
}

CPropertyMap::View::const_iterator CPropertyMap::View::begin() const {
    const_iterator it;
    it.map_ = &map_;
    it.sharedEnd_ = map_.defaults_ ? map_.defaults_->Size() : 0;
    it.extra_ = map_.extras_.begin();
    it.extraEnd_ = map_.extras_.end();
    return it;
}

CPropertyMap::View::const_iterator CPropertyMap::View::end() const {
    const_iterator it = begin();
    it.shared_ = it.sharedEnd_;
    it.written_ = map_.written_.size();
    it.extra_ = it.extraEnd_;
    return it;
}

size_t CPropertyMap::View::size() const {
    // Table entries and extras are counted separately, which is exact because their names never
    // coincide.
    return map_.extras_.size() + (map_.defaults_ ? map_.defaults_->Size() : 0);
}

const CTsProperty& CPropertyMap::View::at(const std::string& name) const {
    const CTsProperty* property = map_.FindOwn(name);
    // Reads own entries only, never a viewport list's, and throws std::out_of_range for an absent
    // name.
    if (!property) throw std::out_of_range("no property " + name);
    return *property;
}

// ---- copies ----------------------------------------------------------------------------

std::vector<CPropertyMap::Written> CPropertyMap::CopyOf(const std::vector<Written>& written) {
    std::vector<Written> copy;
    copy.reserve(written.size());
    for (const Written& entry : written)
        copy.push_back({entry.position, std::make_unique<CTsProperty>(*entry.property)});
    return copy;
}

// The copy shares the source's table and copies overrides, extras, lists and the redirection flag;
// owner_ is not taken from the source.
CPropertyMap::CPropertyMap(const CPropertyMap& other)
    : defaults_(other.defaults_),
      written_(CopyOf(other.written_)),
      extras_(other.extras_),
      viewportLists_(other.viewportLists_),
      redirect_(other.redirect_) {}

CPropertyMap::CPropertyMap(CPropertyMap&& other) noexcept
    : defaults_(std::move(other.defaults_)),
      written_(std::move(other.written_)),
      extras_(std::move(other.extras_)),
      viewportLists_(std::move(other.viewportLists_)),
      redirect_(other.redirect_) {
    // The moved-from map's "name" is gone, so its owner is queued for the index to re-read.
    other.TouchAll();
}

CPropertyMap& CPropertyMap::operator=(const CPropertyMap& other) {
    if (this == &other) return *this;
    // Touched before the change is harmless: queued names are read at the next question, when the
    // new contents are in place.
    TouchAll();
    defaults_ = other.defaults_;
    written_ = CopyOf(other.written_);
    extras_ = other.extras_;
    viewportLists_ = other.viewportLists_;
    redirect_ = other.redirect_;
    return *this;
}

CPropertyMap& CPropertyMap::operator=(CPropertyMap&& other) noexcept {
    if (this == &other) return *this;
    TouchAll();
    other.TouchAll();
    defaults_ = std::move(other.defaults_);
    written_ = std::move(other.written_);
    extras_ = std::move(other.extras_);
    viewportLists_ = std::move(other.viewportLists_);
    redirect_ = other.redirect_;
    return *this;
}

void CPropertyMap::TouchName(const std::string& name) const {
    if (owner_ && name == "name") NoteNameTouched(owner_);
}

void CPropertyMap::TouchAll() const {
    if (owner_) NoteNameTouched(owner_);
}

// ---- redirection ----------------------------------------------------------------------

const CPropertyMap* CPropertyMap::ActiveList() const {
    // No redirection without the flag or any lists; viewport 0 and numbers past the last list read
    // this map's own entries. Example: with 2 lists, viewport 2 picks the list at index 1 and
    // viewport 3 none.
    if (!redirect_ || viewportLists_.empty()) return nullptr;
    const int viewport = CurrentViewport();
    if (viewport < 1 || viewport > static_cast<int>(viewportLists_.size())) return nullptr;
    return &viewportLists_[static_cast<size_t>(viewport - 1)];
}

const CPropertyMap* CPropertyMap::RedirectTarget(const std::string& name) const {
    const CPropertyMap* list = ActiveList();
    // A name the active list lacks falls through to this map's own entry.
    return list && list->HasOwn(name) ? list : nullptr;
}

const CTsProperty* CPropertyMap::Find(const std::string& name) const {
    if (const CPropertyMap* list = RedirectTarget(name)) return list->Find(name);
    return FindOwn(name);
}

CTsProperty* CPropertyMap::Find(const std::string& name) {
    // Touched before redirecting, so this map's owner is queued even when the write lands in a
    // viewport list.
    TouchName(name);
    // The cast targets one of this map's own lists, so the write goes into that list in place.
    if (const CPropertyMap* list = RedirectTarget(name)) return const_cast<CPropertyMap*>(list)->Find(name);
    // WritableOwn copies a table entry into written_ first, so writing through the pointer leaves
    // the shared table unchanged.
    return WritableOwn(name);
}

bool CPropertyMap::Lookup(const std::string& name, CTsProperty& out) const {
    const CTsProperty* property = Find(name);
    if (!property) return false;
    // On a miss `out` is left untouched.
    out = *property;
    return true;
}

CTsProperty& CPropertyMap::At(const std::string& name) {
    TouchName(name);
    if (CTsProperty* property = Find(name)) return *property;
    // A miss creates and returns a default-constructed extra.
    return extras_[name];  // absent, so not a name of the table
}

void CPropertyMap::IterateEffective(const Visitor& visitor) {
    TouchAll();
    // Materialised first so every entry is an extra the visitor can write through; this map no
    // longer uses its table from here on.
    Materialise();
    // The list in effect is the same for every name: find it once.
    auto* list = const_cast<CPropertyMap*>(ActiveList());
    if (list) list->Materialise();
    for (auto& [name, own] : extras_) {
        // After Materialise all the list's entries are extras, so WritableOwn only finds names the
        // list already holds and adds none.
        CTsProperty* effective = list ? list->WritableOwn(name) : nullptr;
        visitor(name, effective ? *effective : own);
    }
}

void CPropertyMap::VisitEffective(const ConstVisitor& visitor) const {
    const CPropertyMap* list = ActiveList();
    if (!list) {
        for (const auto& [name, own] : Own()) visitor(name, own);
        return;
    }
    // Both hold their names in order: the list's entry of a name, if any, is
    // found by walking it alongside.
    const View listed = list->Own();
    auto effective = listed.begin();
    const auto listEnd = listed.end();
    for (const auto& [name, own] : Own()) {
        while (effective != listEnd && effective->first < name) ++effective;
        // A name that only the list holds is never visited: the walk follows this map's names.
        visitor(name, effective != listEnd && effective->first == name ? effective->second : own);
    }
}

template <typename Visit>
void CPropertyMap::ForEachValuedOwn(Visit&& visit) const {
    // An extra's name is never a name of the table: the smaller of the two goes first.
    auto extra = extras_.begin();
    // Valued extras lying before `name` are visited first so the whole walk stays in name order;
    // kNotShared marks them as having no table position.
    const auto visitInOrder = [&](const std::string& name, const CTsProperty& property, uint32_t position) {
        for (; extra != extras_.end() && extra->first < name; ++extra)
            if (extra->second.HoldsValue()) visit(extra->first, extra->second, kNotShared);
        visit(name, property, position);
    };
    if (defaults_) {
        // The table's entries holding a value and the written ones, both by position.
        const auto& entries = defaults_->Entries();
        const std::vector<uint32_t>& valued = defaults_->Valued();
        auto shared = valued.begin();
        auto written = written_.begin();
        while (shared != valued.end() || written != written_.end()) {
            // The table entry goes first when the written entries are done or the table's next
            // valued position is lower.
            if (written == written_.end() || (shared != valued.end() && *shared < written->position)) {
                visitInOrder(entries[*shared].first, entries[*shared].second, *shared);
                ++shared;
                continue;
            }
            if (shared != valued.end() && *shared == written->position) ++shared;  // written over
            // A written entry replaces the table's at its position whether or not the default held
            // a value, and is visited only if it holds one itself.
            if (written->property->HoldsValue())
                visitInOrder(entries[written->position].first, *written->property, written->position);
            ++written;
        }
    }
    // Valued extras after the last table name.
    for (; extra != extras_.end(); ++extra)
        if (extra->second.HoldsValue()) visit(extra->first, extra->second, kNotShared);
}

bool CPropertyMap::StandsOnOurTable(const CPropertyMap& list) const {
    // When the list stands on our table's per-viewport subset, membership can be answered from
    // table positions without a name lookup.
    return defaults_ && list.defaults_ && list.defaults_ == defaults_->MultiViewport();
}

bool CPropertyMap::ListHolds(const CPropertyMap& list, const std::string& name, uint32_t position, bool ours) const {
    // A name of our table is the list's when the per-viewport part has it.
    if (!ours || position == kNotShared) return list.FindOwn(name) != nullptr;
    // A table name belongs to the list when our table puts it in the subset; otherwise it can only
    // be one of the list's extras.
    return defaults_->InMultiViewport(position) || (!list.extras_.empty() && list.extras_.count(name));
}

bool CPropertyMap::HoldsListed(const std::string& name, uint32_t position, bool ours) const {
    // Every name of the subset table is a name of our table, so it needs no lookup; other names
    // are looked up here.
    return (ours && position != kNotShared) || FindOwn(name) != nullptr;
}

void CPropertyMap::VisitValued(const ConstVisitor& visitor) const {
    const CPropertyMap* list = ActiveList();
    if (!list) {
        ForEachValuedOwn([&](const std::string& name, const CTsProperty& property, uint32_t) { visitor(name, property); });
        return;
    }
    // A name takes the list's entry when the list holds it: the list's entries
    // holding a value count for the names this map holds too, and this map's own
    // only where the list lacks the name. Both walks go in name order.
    const bool ours = StandsOnOurTable(*list);
    std::vector<EntryRef> listed;
    list->ForEachValuedOwn([&](const std::string& name, const CTsProperty& property, uint32_t position) {
        // Collected first, since the two walks cannot run interleaved; names this map lacks are
        // left to VisitValuedListedOnly.
        if (HoldsListed(name, position, ours)) listed.push_back({name, property});
    });
    auto next = listed.begin();
    ForEachValuedOwn([&](const std::string& name, const CTsProperty& own, uint32_t position) {
        for (; next != listed.end() && next->first < name; ++next) visitor(next->first, next->second);
        if (next != listed.end() && next->first == name) {
            visitor(name, next->second);
            ++next;
        } else if (!ListHolds(*list, name, position, ours)) {
            visitor(name, own);
        }
    });
    // Listed names after this map's last valued name.
    for (; next != listed.end(); ++next) visitor(next->first, next->second);
}

void CPropertyMap::VisitValuedListedOnly(const ConstVisitor& visitor) const {
    const CPropertyMap* list = ActiveList();
    if (!list) return;
    const bool ours = StandsOnOurTable(*list);
    list->ForEachValuedOwn([&](const std::string& name, const CTsProperty& property, uint32_t position) {
        // The complement of VisitValued's listed part: the list's valued names this map does not
        // hold.
        if (!HoldsListed(name, position, ours)) visitor(name, property);
    });
}

// ---- own entries ----------------------------------------------------------------------

const CPropertyDefaults::Entry* CPropertyMap::Shared(const std::string& name, uint32_t& position) const {
    const CPropertyDefaults::Entry* entry = defaults_ ? defaults_->Find(name, position) : nullptr;
    // The hint becomes the found entry's real position, which callers use to find its override and
    // as the next hint.
    if (entry) position = static_cast<uint32_t>(entry - defaults_->Entries().data());
    return entry;
}

std::vector<CPropertyMap::Written>::const_iterator CPropertyMap::WrittenAt(uint32_t position) const {
    // Entries written in the table's order go at the end.
    if (written_.empty() || written_.back().position < position) return written_.end();
    return std::lower_bound(written_.begin(), written_.end(), position,
                            [](const Written& entry, uint32_t key) { return entry.position < key; });
}

const CTsProperty* CPropertyMap::FindOwn(const std::string& name) const {
    uint32_t position = 0;
    if (const CPropertyDefaults::Entry* shared = Shared(name, position)) {
        auto written = WrittenAt(position);
        // A written override wins over the shared default.
        return written != written_.end() && written->position == position ? written->property.get() : &shared->second;
    }
    auto found = extras_.find(name);
    return found == extras_.end() ? nullptr : &found->second;
}

CTsProperty* CPropertyMap::FindOwn(const std::string& name) {
    TouchName(name);
    return WritableOwn(name);
}

CTsProperty* CPropertyMap::WritableOwn(const std::string& name) {
    uint32_t position = 0;
    if (const CPropertyDefaults::Entry* shared = Shared(name, position)) {
        auto written = WrittenAt(position);
        if (written == written_.end() || written->position != position)
            written = written_.insert(written, {position, std::make_unique<CTsProperty>(shared->second)});
        return written->property.get();
    }
    auto found = extras_.find(name);
    return found == extras_.end() ? nullptr : &found->second;
}

CPropertyMap::Properties& CPropertyMap::Own() {
    TouchAll();
    Materialise();
    return extras_;
}

void CPropertyMap::Materialise() {
    if (!defaults_) return;
    const auto& entries = defaults_->Entries();
    auto written = written_.begin();
    for (size_t position = 0; position < entries.size(); ++position) {
        if (written != written_.end() && written->position == position) {
            // Moved out of the override; written_ is cleared below, so the moved-from properties
            // are never read.
            extras_.emplace(entries[position].first, std::move(*written->property));
            ++written;
        } else {
            extras_.emplace(entries[position]);
        }
    }
    written_.clear();
    // With the table gone, every later lookup goes straight to extras_.
    defaults_.reset();
}

void CPropertyMap::SetOwn(const std::string& name, CTsProperty property) {
    TouchName(name);
    uint32_t position = 0;
    if (Shared(name, position)) {
        auto written = WrittenAt(position);
        if (written != written_.end() && written->position == position)
            *written->property = std::move(property);
        else
            written_.insert(written, {position, std::make_unique<CTsProperty>(std::move(property))});
        return;
    }
    // A name outside the table is stored as an extra, created when absent.
    extras_.insert_or_assign(name, std::move(property));
}

namespace {
// Whether SetValue would leave the property as it is.
bool LeavesAsItIs(const CTsProperty& property, const PropertyVariant& value) {
    const CPropertyDefinition& definition = property.Definition();
    if (definition.IsInt()) return value.AsInt() == property.value.integer;
    // An int definition compares integers and a string one compares text; any other type counts as
    // unchanged.
    return !definition.IsString() || value.TextEquals(property.value.text);
}
}  // namespace

bool CPropertyMap::SetOwnValue(const std::string& name, PropertyVariant value) {
    uint32_t next = 0;
    // Starts the hint at 0 and discards the advanced one.
    return SetOwnValue(name, std::move(value), next);
}

bool CPropertyMap::SetOwnValue(const std::string& name, PropertyVariant value, uint32_t& next) {
    TouchName(name);
    // `next` is where the caller expects this name; a hit advances it, so names set in table order
    // need no hash search.
    uint32_t position = next;
    const CPropertyDefaults::Entry* shared = Shared(name, position);
    if (!shared) {
        auto found = extras_.find(name);
        // Only known names are set: an absent extra yields false and is not created.
        if (found == extras_.end()) return false;
        found->second.SetValue(std::move(value));
        return true;
    }
    next = position + 1;
    auto written = WrittenAt(position);
    if (written == written_.end() || written->position != position) {
        // Setting the value the default already has writes nothing, so the entry stays shared.
        if (LeavesAsItIs(shared->second, value)) return true;
        written = written_.insert(written, {position, std::make_unique<CTsProperty>(shared->second)});
    }
    written->property->SetValue(std::move(value));
    return true;
}

void CPropertyMap::AdoptDefaults(std::shared_ptr<const CPropertyDefaults> defaults) {
    TouchAll();
    // Everything this map held is dropped except its viewport lists, and every name now reads from
    // the new table.
    written_.clear();
    extras_.clear();
    defaults_ = std::move(defaults);
}

std::shared_ptr<const CPropertyDefaults> CPropertyMap::MakeDefaults() const {
    std::vector<CPropertyDefaults::Entry> entries;
    // The own entries come in name order, as the table requires, each with this map's own value.
    entries.reserve(Own().size());
    for (const auto& [name, property] : Own()) entries.emplace_back(name, property);
    return std::make_shared<const CPropertyDefaults>(std::move(entries));
}

CPropertyMap CPropertyMap::MultiViewportCopy() const {
    CPropertyMap copy;
    bool shadowed = false;
    if (defaults_) {
        // A table that is itself a subset holds only such entries.
        copy.defaults_ = defaults_->MultiViewport() ? defaults_->MultiViewport() : defaults_;
        for (const Written& entry : written_) {
            const std::string& name = defaults_->Entries()[entry.position].first;
            uint32_t position = 0;
            // A lookup in the subset table tells whether the copy has a position for the name.
            const bool inSubset = copy.Shared(name, position) != nullptr;
            // A written entry that is no longer per-viewport only marks shadowing when the subset
            // still has its name; a per-viewport one becomes an override when the subset has the
            // name and an extra when it does not.
            if (!entry.property->IsMultiViewport())
                shadowed = shadowed || inSubset;
            else if (inSubset)  // positions rise with the names, as in the source
                copy.written_.push_back({position, std::make_unique<CTsProperty>(*entry.property)});
            else
                copy.extras_.emplace(name, *entry.property);
        }
    }
    for (const auto& [name, property] : extras_) {
        // An extra carries over only when its own definition supports per-viewport values.
        if (property.IsMultiViewport()) copy.extras_.emplace(name, property);
    }
    if (shadowed) {
        // A written entry whose definition no longer supports per-viewport values
        // hides a default that does: the copy must not hold that name at all.
        copy.Materialise();
        for (const Written& entry : written_) {
            if (!entry.property->IsMultiViewport()) copy.extras_.erase(defaults_->Entries()[entry.position].first);
        }
    }
    return copy;
}

void CPropertyMap::Assign(const CPropertyMap& source) {
    if (this == &source) return;
    // Built aside first: `source` may be one of this map's own lists.
    std::vector<CPropertyMap> lists(source.viewportLists_.size());
    // Each list is copied through Assign, so any lists of its own are copied too.
    for (size_t i = 0; i < lists.size(); ++i) lists[i].Assign(source.viewportLists_[i]);
    TouchAll();
    // Base values: the own entries, never redirected.
    std::shared_ptr<const CPropertyDefaults> defaults = source.defaults_;
    std::vector<Written> written = CopyOf(source.written_);
    Properties extras = source.extras_;
    defaults_.swap(defaults);
    written_.swap(written);
    extras_.swap(extras);
    // Redirection is switched on whatever the source's flag was.
    redirect_ = true;
    // The old lists move into the local and live until return; the base entries were copied from
    // `source` before any swap.
    viewportLists_.swap(lists);
}
