#include "core/model/SiteLoading.h"

#include <cstring>
#include <utility>

#include "core/model/ModelHooks.h"
#include "core/model/NameIndex.h"
#include "core/model/PropertyMap.h"
#include "core/model/Viewport.h"
#include "core/services/Log.h"
#include "core/services/Prompt.h"
#include "core/services/TextCompare.h"

namespace {

// One process-wide record, kept in a function-local static; readings counts nested limits, shown
// and held count the problems shown and logged during the outermost one.
struct READMESSAGES {
    int readings = 0;  // nested readings under way
    int shown = 0;
    int held = 0;
};

READMESSAGES& ReadMessages() {
    static READMESSAGES messages;
    return messages;
}

// Where the calling thread's read problems are held, if anywhere.
thread_local CHeldReadMessages* t_heldMessages = nullptr;

// Compared with case, so "page" is no built-in type.
bool IsBuiltInType(const std::string& type) {
    return type == "Site" || type == "Page" || type == "Container" || type == "Block" || type == "PageWidthBlock";
}

// An unknown type is only reported; Start still makes the child.
void CheckChildType(const std::string& type) {
    if (IsBuiltInType(type) || RunKnownWidgetTypeHook(type)) return;
    ReportReadProblem(type + " is not a valid widget.");
}

}  // namespace

CReadMessageLimit::CReadMessageLimit() {
    // Only the outermost reading resets the counts, so nested readings share one limit.
    if (ReadMessages().readings++ == 0) ReadMessages().shown = ReadMessages().held = 0;
}

CReadMessageLimit::~CReadMessageLimit() {
    READMESSAGES& messages = ReadMessages();
    // Inner readings return at once, and nothing is said when nothing was held: with 25 problems,
    // 20 are shown and the last message says "…and 5 more".
    if (--messages.readings > 0 || messages.held == 0) return;
    const int held = std::exchange(messages.held, 0);
    ShowMessage("\u2026and " + std::to_string(held) + " more; see the log");
}

void ReportReadProblem(const std::string& text) {
    // A held problem is not counted here; ShowHeld reports it again on the reading's thread, where
    // the limit applies.
    if (t_heldMessages) {
        t_heldMessages->held_.push_back({true, text, std::string()});
        return;
    }
    READMESSAGES& messages = ReadMessages();
    // Outside a reading every problem is shown and none is counted.
    if (messages.readings == 0 || messages.shown < kShownReadMessages) {
        if (messages.readings > 0) ++messages.shown;
        ShowMessage(text);
        return;
    }
    ++messages.held;
    WriteLog("While reading the site file: %s\n", text.c_str());
}

CHeldReadMessages::Scope::Scope(CHeldReadMessages& held) {
    // Prompts from this thread also go to the held list, so making objects on it shows nothing
    // directly.
    t_heldMessages = &held;
    SetThreadPrompt(&held);
}

CHeldReadMessages::Scope::~Scope() {
    SetThreadPrompt(nullptr);
    t_heldMessages = nullptr;
}

void CHeldReadMessages::ShowMessage(const std::string& text, const std::string& caption) {
    held_.push_back({false, text, caption});
}

void CHeldReadMessages::ShowHeld() {
    // The list is emptied before reporting, and its order is kept.
    for (const Held& held : std::exchange(held_, {})) {
        if (held.readProblem) ReportReadProblem(held.text);
        else ::ShowMessage(held.text, held.caption);
    }
}

bool HasReasonableViewportCount(const std::string& viewportText) {
    const size_t count = ParseViewports(viewportText).size();
    if (count <= kMaxViewports) return true;
    WriteLog("The site file has %zu viewports, more than the %zu a site may have: it is not read.\n", count,
             kMaxViewports);
    return false;
}

StoredType StoredTypeOf(std::string_view type) {
    // The spelling saving writes, taken at once.
    if (type.size() == 6 && std::memcmp(type.data(), "String", 6) == 0) return StoredType::String;
    type = type.substr(0, type.find('\0'));
    if (EqualsNoCase(type, "Int")) return StoredType::Int;
    if (EqualsNoCase(type, "String")) return StoredType::String;
    return StoredType::Other;
}

void LoadStoredProperty(CPropertyMap& map, const std::string& name, StoredType type, int integer,
                        std::string&& text, uint32_t& next) {
    // One equal to the default leaves the entry shared with the definition's defaults.
    // The value is made where it is handed over, not moved there.
    const bool known = map.SetOwnValue(name,
                                       type == StoredType::Int      ? PropertyVariant(integer)
                                       : type == StoredType::String ? PropertyVariant(std::move(text))
                                                                    : PropertyVariant(std::string()),
                                       next);
    // Reported per property, so each unknown name counts towards the reading's limit.
    if (!known) ReportReadProblem("property " + name + " in ts file, but not in config list");
}

void CheckViewportListCount(size_t stored, size_t own) {
    // For example, 3 stored lists against an object's 2 are reported once per map.
    if (stored != own) ReportReadProblem("viewport list is different from saved file.");
}

CStoredChildMaker::CStoredChildMaker(const CTsObject& site) {
    const CTsProperty* viewports = site.properties.FindOwn("viewport");
    CTsProperty* own = site_.properties.FindOwn("viewport");
    if (own) own->SetValue(PropertyVariant(viewports ? viewports->value.text : std::string()));
}

CTsObject* CStoredChildMaker::Start(CTsObject& parent, const std::string& type) {
    CheckChildType(type);
    auto* child = new CTsObject(&site_, type);
    // Attached as it stands: the names of the file are kept.
    child->parent = &parent;
    child->root = parent.root;
    // One maker serves many children, so the name kept from the previous child is cleared first.
    madeName_.clear();
    nameProperty_ = child->properties.FindOwn("name");
    // The made name is taken out, leaving the child nameless until a stored name is read into the
    // same entry.
    if (nameProperty_) madeName_ = std::exchange(nameProperty_->value.text, std::string());
    return child;
}

void CStoredChildMaker::Finish(CTsObject& parent, CTsObject* child, UnnamedList* unnamed) {
    Complete(child, unnamed);
    parent.children.push_back(child);
}

void CStoredChildMaker::Complete(CTsObject* child, UnnamedList* unnamed) {
    // A child that read a stored name is done; only a nameless one gets its made name back and is
    // listed for naming.
    if (!child->GetName().empty()) return;
    if (nameProperty_) nameProperty_->value.text = madeName_;
    if (unnamed) unnamed->push_back(child);
}

void BecomeRoot(CTsObject& site) {
    site.root = &site;
    site.SetRoot(&site, true);
}

void CStoredGroupLoader::AddGroup(const std::vector<std::string>& names) {
    COneSharedObjectList group;
    for (const std::string& name : names) {
        // Empty names are skipped; for example, ["a", "", "zz"] with "zz" unknown leaves one
        // member, and that group is dropped.
        if (name.empty()) continue;
        if (CTsObject* member = Find(name)) group.push_back(member);
    }
    if (group.size() > 1) site_.sharedGroups.push_back(std::move(group));
}

// Built on the first name that several objects bear.
CTsObject* CStoredGroupLoader::Find(const std::string& name) {
    const std::string key = CNameIndex::Key(name);
    const auto* bearers = CNameIndex::Of(site_).Bearers(key);
    if (!bearers) return nullptr;
    // A single bearer is used unless it is the site itself, which is never a member.
    if (bearers->size() == 1) return bearers->front() == &site_ ? nullptr : bearers->front();
    // The pre-order table is built only when a name is first found on several objects, and then
    // reused.
    if (first_.empty()) Collect(site_);
    auto found = first_.find(key);
    return found == first_.end() ? nullptr : found->second;
}

void CStoredGroupLoader::Collect(CTsObject& object) {
    for (CTsObject* child : object.children) {
        // emplace keeps an existing key, so a parent wins over its descendants and earlier
        // siblings over later ones; the site itself is never entered.
        first_.emplace(CNameIndex::Key(child->GetName()), child);
        Collect(*child);
    }
}

void NameUnnamedObjects(const UnnamedList& unnamed) {
    for (CTsObject* object : unnamed) object->DetectNameCoincide(false);
}
