#include "core/model/PropertyMap.h"

#include <stdexcept>

#include "core/model/ModelHooks.h"
#include "core/model/NameIndex.h"

// ---- View ----------------------------------------------------------------------------

CPropertyMap::View::const_iterator& CPropertyMap::View::const_iterator::operator++() {
    if (FromOwn()) {
        // A written entry stands for the default of the same name.
        if (shared_ != sharedEnd_ && shared_->first == own_->first) ++shared_;
        ++own_;
    } else {
        ++shared_;
    }
    return *this;
}

CPropertyMap::View::const_iterator CPropertyMap::View::begin() const {
    const_iterator it;
    it.own_ = map_.written_.begin();
    it.ownEnd_ = map_.written_.end();
    if (map_.defaults_) {
        it.shared_ = map_.defaults_->Entries().data();
        it.sharedEnd_ = it.shared_ + map_.defaults_->Size();
    }
    return it;
}

CPropertyMap::View::const_iterator CPropertyMap::View::end() const {
    const_iterator it = begin();
    it.own_ = it.ownEnd_;
    it.shared_ = it.sharedEnd_;
    return it;
}

size_t CPropertyMap::View::size() const {
    size_t count = map_.written_.size();
    if (!map_.defaults_) return count;
    count += map_.defaults_->Size();
    for (const auto& entry : map_.written_) {
        if (map_.defaults_->Find(entry.first)) --count;
    }
    return count;
}

bool CPropertyMap::View::empty() const {
    return map_.written_.empty() && (!map_.defaults_ || map_.defaults_->Size() == 0);
}

const CTsProperty& CPropertyMap::View::at(const std::string& name) const {
    const CTsProperty* property = map_.FindOwn(name);
    if (!property) throw std::out_of_range("no property " + name);
    return *property;
}

// ---- copies ----------------------------------------------------------------------------

CPropertyMap::CPropertyMap(const CPropertyMap& other)
    : defaults_(other.defaults_),
      written_(other.written_),
      viewportLists_(other.viewportLists_),
      redirect_(other.redirect_) {}

CPropertyMap::CPropertyMap(CPropertyMap&& other) noexcept
    : defaults_(std::move(other.defaults_)),
      written_(std::move(other.written_)),
      viewportLists_(std::move(other.viewportLists_)),
      redirect_(other.redirect_) {
    other.TouchAll();
}

CPropertyMap& CPropertyMap::operator=(const CPropertyMap& other) {
    if (this == &other) return *this;
    TouchAll();
    defaults_ = other.defaults_;
    written_ = other.written_;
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
    if (!redirect_ || viewportLists_.empty()) return nullptr;
    const int viewport = CurrentViewport();
    if (viewport < 1 || viewport > static_cast<int>(viewportLists_.size())) return nullptr;
    return &viewportLists_[static_cast<size_t>(viewport - 1)];
}

const CPropertyMap* CPropertyMap::RedirectTarget(const std::string& name) const {
    const CPropertyMap* list = ActiveList();
    return list && list->HasOwn(name) ? list : nullptr;
}

const CTsProperty* CPropertyMap::Find(const std::string& name) const {
    if (const CPropertyMap* list = RedirectTarget(name)) return list->Find(name);
    return FindOwn(name);
}

CTsProperty* CPropertyMap::Find(const std::string& name) {
    TouchName(name);
    if (const CPropertyMap* list = RedirectTarget(name)) return const_cast<CPropertyMap*>(list)->Find(name);
    return WritableOwn(name);
}

bool CPropertyMap::Lookup(const std::string& name, CTsProperty& out) const {
    const CTsProperty* property = Find(name);
    if (!property) return false;
    out = *property;
    return true;
}

CTsProperty& CPropertyMap::At(const std::string& name) {
    TouchName(name);
    if (CTsProperty* property = Find(name)) return *property;
    return written_[name];
}

void CPropertyMap::IterateEffective(const Visitor& visitor) {
    TouchAll();
    Materialise();
    // The list in effect is the same for every name: find it once.
    auto* list = const_cast<CPropertyMap*>(ActiveList());
    if (list) list->Materialise();
    for (auto& [name, own] : written_) {
        CTsProperty* effective = list ? list->WritableOwn(name) : nullptr;
        visitor(name, effective ? *effective : own);
    }
}

void CPropertyMap::VisitEffective(const ConstVisitor& visitor) const {
    const CPropertyMap* list = ActiveList();
    for (const auto& [name, own] : Own()) {
        const CTsProperty* effective = list ? list->FindOwn(name) : nullptr;
        visitor(name, effective ? *effective : own);
    }
}

// ---- own entries ----------------------------------------------------------------------

const CTsProperty* CPropertyMap::FindOwn(const std::string& name) const {
    auto found = written_.find(name);
    if (found != written_.end()) return &found->second;
    const Entry* shared = defaults_ ? defaults_->Find(name) : nullptr;
    return shared ? &shared->second : nullptr;
}

CTsProperty* CPropertyMap::FindOwn(const std::string& name) {
    TouchName(name);
    return WritableOwn(name);
}

CTsProperty* CPropertyMap::WritableOwn(const std::string& name) {
    auto found = written_.find(name);
    if (found != written_.end()) return &found->second;
    const Entry* shared = defaults_ ? defaults_->Find(name) : nullptr;
    if (!shared) return nullptr;
    return &written_.emplace_hint(found, *shared)->second;
}

CPropertyMap::Properties& CPropertyMap::Own() {
    TouchAll();
    Materialise();
    return written_;
}

void CPropertyMap::Materialise() {
    if (!defaults_) return;
    auto hint = written_.begin();
    for (const Entry& entry : defaults_->Entries()) {
        while (hint != written_.end() && hint->first < entry.first) ++hint;
        if (hint != written_.end() && hint->first == entry.first) continue;
        written_.emplace_hint(hint, entry);
    }
    defaults_.reset();
}

void CPropertyMap::SetOwn(const std::string& name, CTsProperty property) {
    TouchName(name);
    written_.insert_or_assign(name, std::move(property));
}

bool CPropertyMap::SetOwnValue(const std::string& name, const PropertyVariant& value) {
    TouchName(name);
    if (written_.find(name) == written_.end()) {
        const Entry* shared = defaults_ ? defaults_->Find(name) : nullptr;
        if (!shared) return false;
        const CTsProperty& property = shared->second;
        const CPropertyDefinition& definition = property.Definition();
        if (definition.IsInt() ? value.AsInt() == property.value.integer
                               : !definition.IsString() || value.AsText() == property.value.text)
            return true;
    }
    WritableOwn(name)->SetValue(value);
    return true;
}

void CPropertyMap::AdoptDefaults(std::shared_ptr<const CPropertyDefaults> defaults) {
    TouchAll();
    written_.clear();
    defaults_ = std::move(defaults);
}

std::shared_ptr<const CPropertyDefaults> CPropertyMap::MakeDefaults() const {
    const View entries = Own();
    return std::make_shared<const CPropertyDefaults>(std::vector<Entry>(entries.begin(), entries.end()));
}

CPropertyMap CPropertyMap::MultiViewportCopy() const {
    CPropertyMap copy;
    if (defaults_) {
        // A table that is itself a subset holds only such entries.
        copy.defaults_ = defaults_->MultiViewport() ? defaults_->MultiViewport() : defaults_;
    }
    bool shadowed = false;
    for (const auto& [name, property] : written_) {
        if (property.IsMultiViewport())
            copy.written_.emplace_hint(copy.written_.end(), name, property);
        else
            shadowed = shadowed || (copy.defaults_ && copy.defaults_->Find(name));
    }
    if (shadowed) {
        // A written entry whose definition no longer supports per-viewport values
        // hides a default that does: the copy must not hold that name at all.
        copy.Materialise();
        for (const auto& [name, property] : written_) {
            if (!property.IsMultiViewport()) copy.written_.erase(name);
        }
    }
    return copy;
}

void CPropertyMap::Assign(const CPropertyMap& source) {
    if (this == &source) return;
    // Built aside first: `source` may be one of this map's own lists.
    std::vector<CPropertyMap> lists(source.viewportLists_.size());
    for (size_t i = 0; i < lists.size(); ++i) lists[i].Assign(source.viewportLists_[i]);
    TouchAll();
    // Base values: the own entries, never redirected.
    std::shared_ptr<const CPropertyDefaults> defaults = source.defaults_;
    Properties written = source.written_;
    defaults_.swap(defaults);
    written_.swap(written);
    redirect_ = true;
    viewportLists_.swap(lists);
}
