/*
 * Keeps a site's name index up to date lazily: Of builds it on first request or after it was set
 * aside, and otherwise only re-reads the names of objects queued as touched. The Note functions
 * reach the index through Holding, which drops reports about objects outside a built index. Only
 * the touch queue takes the lock, because generation threads may report at once. freeFrom_ hints
 * let FirstFreeNumber skip numbers already known taken; freeing a key lowers them.
 */
#include "core/model/NameIndex.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/model/TsObject.h"
#include "core/model/ValueSyntax.h"
#include "core/services/TextCompare.h"

namespace {
// The longest run of digits a generated number can end a name with (INT_MAX).
constexpr size_t kMaxNumberDigits = 10;
}  // namespace

std::string CNameIndex::Fold(std::string text) { return FoldCase(std::move(text)); }

std::string CNameIndex::Key(const std::string& name) { return Fold(TrimWhiteSpace(name)); }

CNameIndex& CNameIndex::Of(CTsObject& site) {
    // Created on first request and owned by the site object; a fresh index starts unbuilt, so the
    // next step builds it.
    if (!site.nameIndex_) site.nameIndex_ = std::make_unique<CNameIndex>();
    CNameIndex& index = *site.nameIndex_;
    // An unbuilt index, whether new or dropped by NoteChildrenReplaced or SetAside, is rebuilt
    // from scratch, which also discards queued touches; a built one only re-reads touched names.
    if (!index.built_) index.Rebuild(site);
    else index.ReadPending();
    return index;
}

CNameIndex* CNameIndex::Holding(const CTsObject* object) {
    // A null object, or one whose root is not live, reports to no index; an object the index does
    // not yet contain is ignored too.
    if (!object || !CTsObject::IsLive(object->root)) return nullptr;
    CNameIndex* index = object->root->nameIndex_.get();
    return index && index->built_ && index->Contains(object) ? index : nullptr;
}

void CNameIndex::Rebuild(CTsObject& site) {
    bearers_.clear();
    keyOf_.clear();
    // Hints are dropped with the keys they described, so FirstFreeNumber scans from 1 again after
    // a rebuild.
    freeFrom_.clear();
    {
        std::lock_guard lock(pendingMutex_);
        pending_.clear();
    }
    AddSubtree(site);
    built_ = true;
}

void CNameIndex::ReadPending() {
    std::unordered_set<CTsObject*> touched;
    {
        std::lock_guard lock(pendingMutex_);
        // Swapped under the lock so reports arriving meanwhile land in the fresh set and are not
        // lost; names are re-read outside the lock.
        touched.swap(pending_);
    }
    for (CTsObject* object : touched) {
        // An object removed since it was queued is skipped; Add re-reads its name and moves it to
        // its new key.
        if (Contains(object)) Add(*object);
    }
}

void NoteChildAdded(CTsObject* owner, CTsObject* child) {
    // The whole subtree is added, since a child may arrive with descendants already attached.
    if (CNameIndex* index = CNameIndex::Holding(owner)) index->AddSubtree(*child);
}

void NoteChildRemoved(CTsObject* owner, CTsObject* child) {
    if (CNameIndex* index = CNameIndex::Holding(owner)) index->RemoveSubtree(*child);
}

void NoteChildrenReplaced(CTsObject* owner) {
    // Only marks the index stale; Of rebuilds it in one pass instead of comparing the old and new
    // lists.
    if (CNameIndex* index = CNameIndex::Holding(owner)) index->built_ = false;
}

void CNameIndex::SetAside(CTsObject& site) {
    if (site.nameIndex_) site.nameIndex_->built_ = false;
}

void NoteNameTouched(CTsObject* owner) {
    CNameIndex* index = CNameIndex::Holding(owner);
    if (!index) return;
    std::lock_guard lock(index->pendingMutex_);
    // Only queued: the write may not have happened yet when this is called, so the name is read at
    // the next ReadPending.
    index->pending_.insert(owner);
}

void CNameIndex::Add(CTsObject& object) {
    // Removing first keeps each object under one key, and may lower hints if the old key becomes
    // free.
    if (Contains(&object)) Remove(object);
    std::string key = Key(object.GetName());
    bearers_[key].push_back(&object);
    keyOf_[&object] = std::move(key);
}

void CNameIndex::Remove(const CTsObject& object) {
    auto found = keyOf_.find(&object);
    if (found == keyOf_.end()) return;
    const std::string key = std::move(found->second);
    keyOf_.erase(found);
    {
        std::lock_guard lock(pendingMutex_);
        // A queued touch of an object leaving the index is dropped with it.
        pending_.erase(const_cast<CTsObject*>(&object));
    }
    auto bearers = bearers_.find(key);
    if (bearers == bearers_.end()) return;
    auto& list = bearers->second;
    list.erase(std::remove(list.begin(), list.end(), &object), list.end());
    if (!list.empty()) return;
    bearers_.erase(bearers);
    // Only when the last bearer leaves does the key become free for generated names.
    LowerHints(key);
}

// A freed key "<stem><n>" may belong to any stem that ends inside its trailing
// digits ("h123" is h + 123, h1 + 23 or h12 + 3), since a stem may end in a digit
// itself (an all-digit name takes its type as stem, and a type may be "H1").
// Generated numbers never begin with "0", so only splits before another digit count.
void CNameIndex::LowerHints(const std::string& key) {
    size_t digits = key.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(key[digits - 1]))) --digits;
    // Starts at the first trailing digit but never more than ten characters from the end, so
    // std::stoll reads at most ten digits. Example: "h123" gives digits = 1 and splits 1, 2, 3,
    // trying stems "h", "h1", "h12" with numbers 123, 23, 3.
    for (size_t split = std::max(digits, key.size() - std::min(key.size(), kMaxNumberDigits)); split < key.size();
         ++split) {
        if (key[split] == '0') continue;
        auto hint = freeFrom_.find(key.substr(0, split));
        if (hint == freeFrom_.end()) continue;
        const long long number = std::stoll(key.substr(split));
        // Only lowers: the cast happens just when the number is below an int hint, so it fits.
        if (number < hint->second) hint->second = static_cast<int>(number);
    }
}

void CNameIndex::AddSubtree(CTsObject& object) {
    Add(object);
    for (CTsObject* child : object.children) AddSubtree(*child);
}

void CNameIndex::RemoveSubtree(CTsObject& object) {
    Remove(object);
    for (CTsObject* child : object.children) RemoveSubtree(*child);
}

const std::vector<CTsObject*>* CNameIndex::Bearers(const std::string& key) const {
    auto found = bearers_.find(key);
    return found == bearers_.end() ? nullptr : &found->second;
}

bool CNameIndex::OtherBears(const std::string& key, const CTsObject* object) const {
    const std::vector<CTsObject*>* list = Bearers(key);
    if (!list) return false;
    // A name borne only by `object` itself does not count, so an object may keep its own name.
    return std::any_of(list->begin(), list->end(), [object](const CTsObject* o) { return o != object; });
}

int CNameIndex::FirstFreeNumber(const std::string& stem, const CTsObject* object) {
    const std::string key = Fold(stem);
    auto hint = freeFrom_.find(key);
    // Starts at the hint when there is one, since every number below it is known taken.
    int n = hint == freeFrom_.end() ? 1 : hint->second;
    while (OtherBears(key + std::to_string(n), object)) ++n;
    // The stored hint is the free number itself; if the caller then takes it, the next call's loop
    // steps past it.
    freeFrom_[key] = n;
    return n;
}
