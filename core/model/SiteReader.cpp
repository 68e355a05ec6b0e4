#include "core/model/SiteReader.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/model/ModelHooks.h"
#include "core/model/NameIndex.h"
#include "core/model/SiteLoading.h"
#include "core/model/SplitArrayReading.h"
#include "core/model/TolerantJsonParser.h"
#include "core/model/TsObject.h"
#include "core/model/Viewport.h"
#include "core/services/ArrivingText.h"

namespace {

// Whether a member's name is `word`: compared inline, as for these short words
// a call to compare them would cost more than the comparison.
template <size_t N>
bool IsKey(std::string_view key, const char (&word)[N]) {
    return key.size() == N - 1 && std::memcmp(key.data(), word, N - 1) == 0;
}

// What the file stores of an object, gathered while its text is parsed. A file
// stores an object's children before its type and the site's viewports after all
// its pages, so an object can only be made once its text has been read; this
// keeps only the values the reader takes, never the text's own structure.
const std::string& NoName() {
    static const std::string none;
    return none;
}

struct StoredProperty {
    // A site repeats a few names over and over: each is kept once, by the collector.
    const std::string* name = &NoName();
    std::string text;
    int integer = 0;
    StoredType type = StoredType::Other;
};

struct StoredMap {
    std::vector<StoredProperty> properties;
    std::vector<StoredMap> viewportLists;
};

struct StoredObject {
    StoredMap map;
    std::string type;
    std::vector<StoredObject> children;
    std::vector<std::vector<std::string>> groups;
};

// What the value about to be parsed fills. Members of the wrong JSON type, and
// members the reader does not know, leave their target empty, as does a missing
// member; a repeated member replaces the earlier one.
enum class Slot {
    Ignored,
    Text,             // std::string
    Name,             // const std::string*: an interned text
    Type,             // StoredType: from its text
    WholeNumber,      // int
    Object,           // StoredObject: its members
    Map,              // StoredMap: its members
    PropertyList,     // StoredMap: an array of StoredProperty
    ViewportLists,    // StoredMap: an array of StoredMap
    PropertyElement,  // StoredProperty: {"property": ...}
    Property,         // StoredProperty: name, type, value
    Value,            // StoredProperty: int, str
    Children,         // StoredObject: an array of children
    ChildElement,     // StoredObject: {"object": ...}
    Groups,           // StoredObject: an array of groups
    Group,            // std::vector<std::string>: member names
};

struct Target {
    Slot slot = Slot::Ignored;
    void* item = nullptr;
};

class CStoredSiteCollector final : public IJsonEvents {
public:
    StoredObject site;

    // Collects the elements of a list of children into `holder`, starting inside it.
    void StartInChildren(StoredObject& holder) { frames_.push_back(Target{Slot::Children, &holder}); }
    // The object whose list of children is being read, if that is what is read.
    StoredObject* ChildrenBeingRead() const {
        if (frames_.empty() || frames_.back().slot != Slot::Children) return nullptr;
        return static_cast<StoredObject*>(frames_.back().item);
    }

    void Key(std::string_view key) override { pending_ = MemberTarget(frames_.back(), key); }
    void StartObject() override { Open(IsObject); }
    void EndObject() override { frames_.pop_back(); }
    void StartArray() override { Open(IsArray); }
    void EndArray() override {
        if (frames_.back().slot == Slot::PropertyList) TakeListRead(*static_cast<StoredMap*>(frames_.back().item));
        frames_.pop_back();
    }
    bool WantsText() const override {
        const Slot slot = Peek().slot;
        return slot == Slot::Text || slot == Slot::Name || slot == Slot::Type;
    }
    void Text(std::string_view text) override {
        const Target target = Take();
        if (target.slot == Slot::Name) *static_cast<const std::string**>(target.item) = &Interned(text);
        else if (target.slot == Slot::Type) *static_cast<StoredType*>(target.item) = StoredTypeOf(text);
        else static_cast<std::string*>(target.item)->assign(text);
    }
    void SkippedText() override { Take(); }
    void Number(int wholeNumber) override {
        const Target target = Take();
        if (target.slot == Slot::WholeNumber) *static_cast<int*>(target.item) = wholeNumber;
    }
    void Literal() override { Take(); }

private:
    // Names follow each other in the same order object after object: the name that
    // followed the last one before is tried before the table is searched.
    struct NameFollower;
    using NameEntry = std::pair<const std::string, NameFollower>;
    struct NameFollower {
        NameEntry* next = nullptr;
    };

    const std::string& Interned(std::string_view text) {
        NameEntry* const guess = lastName_ ? lastName_->second.next : nullptr;
        if (guess && guess->first == text) return (lastName_ = guess)->first;
        auto found = names_.find(text);
        if (found == names_.end()) found = names_.try_emplace(std::string(text)).first;
        NameEntry& entry = *found;
        if (lastName_) lastName_->second.next = &entry;
        lastName_ = &entry;
        return entry.first;
    }

    // The target of the value that comes next: set by a member's key, or made as
    // a new element when the value is inside an array.
    Target Peek() const {
        if (!frames_.empty() && IsArray(frames_.back().slot)) return ElementSlotPreview(frames_.back());
        return pending_;
    }
    Target Take() {
        const Target& container = frames_.back();
        return IsArray(container.slot) ? NewElement(container) : pending_;
    }
    // A container of the kind its target expects is read into it; any other is
    // read as ignored, all the way down.
    void Open(bool (*fits)(Slot)) {
        if (frames_.empty()) {
            frames_.push_back(Target{Slot::Object, nullptr});  // the root object
            return;
        }
        const Target target = Take();
        frames_.push_back(fits(target.slot) ? target : Target{});
    }

    static bool IsObject(Slot slot) {
        return slot == Slot::Object || slot == Slot::Map || slot == Slot::PropertyElement || slot == Slot::Property ||
               slot == Slot::Value || slot == Slot::ChildElement;
    }
    // Ignored containers count as arrays: whatever they hold is ignored as well.
    static bool IsArray(Slot slot) {
        return slot == Slot::PropertyList || slot == Slot::ViewportLists || slot == Slot::Children ||
               slot == Slot::Groups || slot == Slot::Group || slot == Slot::Ignored;
    }

    // An ignored container holds only ignored values, whether object or array.
    static Target ElementSlotPreview(const Target& array) {
        return Target{array.slot == Slot::Group ? Slot::Text : Slot::Ignored, nullptr};
    }

    Target NewElement(const Target& array) {
        switch (array.slot) {
            case Slot::PropertyList:
                return {Slot::PropertyElement, &listBeingRead_.emplace_back()};
            case Slot::ViewportLists:
                return {Slot::Map, &static_cast<StoredMap*>(array.item)->viewportLists.emplace_back()};
            case Slot::Children:
                return {Slot::ChildElement, &static_cast<StoredObject*>(array.item)->children.emplace_back()};
            case Slot::Groups:
                return {Slot::Group, &static_cast<StoredObject*>(array.item)->groups.emplace_back()};
            case Slot::Group:
                return {Slot::Text, &static_cast<std::vector<std::string>*>(array.item)->emplace_back()};
            default:
                return {};
        }
    }

    Target MemberTarget(const Target& object, std::string_view key) {
        switch (object.slot) {
            case Slot::Object:
                return ObjectMember(static_cast<StoredObject*>(object.item), key);
            case Slot::Map:
                return MapMember(*static_cast<StoredMap*>(object.item), key);
            case Slot::PropertyElement: {
                auto* property = static_cast<StoredProperty*>(object.item);
                if (!IsKey(key, "property")) return {};
                *property = StoredProperty();
                return {Slot::Property, property};
            }
            case Slot::Property:
                return PropertyMember(*static_cast<StoredProperty*>(object.item), key);
            case Slot::Value: {
                auto* property = static_cast<StoredProperty*>(object.item);
                if (IsKey(key, "int")) {
                    property->integer = 0;
                    return {Slot::WholeNumber, &property->integer};
                }
                if (IsKey(key, "str")) return Cleared(property->text);
                return {};
            }
            case Slot::ChildElement: {
                auto* child = static_cast<StoredObject*>(object.item);
                if (!IsKey(key, "object")) return {};
                *child = StoredObject();
                return {Slot::Object, child};
            }
            default:
                return {};
        }
    }

    // The root's members: only "object", the site. Other objects: their own.
    Target ObjectMember(StoredObject* object, std::string_view key) {
        if (!object) {
            if (!IsKey(key, "object")) return {};
            site = StoredObject();
            return {Slot::Object, &site};
        }
        if (IsKey(key, "type")) return Cleared(object->type);
        if (IsKey(key, "children")) {
            object->children.clear();
            return {Slot::Children, object};
        }
        if (IsKey(key, "sharedobject")) {
            object->groups.clear();
            return {Slot::Groups, object};
        }
        return MapMember(object->map, key);
    }

    Target MapMember(StoredMap& map, std::string_view key) {
        if (IsKey(key, "propertylist")) {
            map.properties.clear();
            listBeingRead_.clear();
            return {Slot::PropertyList, &map};
        }
        if (IsKey(key, "viewportpropertylist")) {
            map.viewportLists.clear();
            return {Slot::ViewportLists, &map};
        }
        return {};
    }

    static Target PropertyMember(StoredProperty& property, std::string_view key) {
        if (IsKey(key, "name")) {
            property.name = &NoName();
            return {Slot::Name, &property.name};
        }
        if (IsKey(key, "type")) {
            property.type = StoredType::Other;
            return {Slot::Type, &property.type};
        }
        if (IsKey(key, "value")) {
            property.integer = 0;
            property.text.clear();
            return {Slot::Value, &property};
        }
        return {};
    }

    static Target Cleared(std::string& text) {
        text.clear();
        return {Slot::Text, &text};
    }

    // A list of properties is read into one vector kept from list to list, then
    // moved into its map at the size it has: no list grows its own step by step.
    void TakeListRead(StoredMap& map) {
        map.properties.assign(std::make_move_iterator(listBeingRead_.begin()),
                              std::make_move_iterator(listBeingRead_.end()));
        listBeingRead_.clear();
    }

    std::vector<Target> frames_;
    Target pending_;
    // Looked up by the parsed text as it stands.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    std::unordered_map<std::string, NameFollower, NameHash, std::equal_to<>> names_;
    NameEntry* lastName_ = nullptr;
    std::vector<StoredProperty> listBeingRead_;
};

// Below this many stored values a site's objects are made on one thread: a second
// would cost more than it saves.
constexpr size_t kTwoThreadWeight = 4096;

// Makes the objects from what was gathered, in the order and with the calls the
// archive reader makes.
class CSiteBuilder {
public:
    void Build(CTsObject& object, StoredObject& stored) {
        LoadOwn(object, stored);
        if (!stored.children.empty()) {
            CStoredChildMaker maker(*object.root);
            for (StoredObject& storedChild : stored.children) {
                CTsObject* child = BuildChild(maker, object, storedChild);
                object.children.push_back(child);
            }
        }
        FinishIfSite(object, stored);
    }

    // The same for the root, whose children (the pages) are made on two threads
    // in a large site: the later ones on a thread of their own, attached, with its
    // messages given, once the earlier ones are, so that nothing differs.
    void BuildRoot(CTsObject& root, StoredObject& stored);

    // A stored child of `parent`, made; the caller attaches it.
    CTsObject* BuildChild(CStoredChildMaker& maker, CTsObject& parent, StoredObject& stored) {
        CTsObject* child = maker.Start(parent, stored.type);
        Build(*child, stored);
        maker.Complete(child, &unnamed);
        stored = StoredObject();  // what is built is let go at once
        return child;
    }

    UnnamedList unnamed;

private:
    // Where the later children begin: about half the stored properties before it;
    // all of them when there are too few to be worth a second thread.
    static size_t SplitPoint(const std::vector<StoredObject>& children) {
        std::vector<size_t> weights;
        size_t total = 0;
        for (const StoredObject& child : children) total += weights.emplace_back(StoredWeight(child));
        if (total < kTwoThreadWeight || children.size() < 2) return children.size();
        size_t before = 0, split = 0;
        while (split + 1 < children.size() && before + weights[split] <= total / 2) before += weights[split++];
        return std::max<size_t>(split, 1);
    }

    // The stored values of an object and all below it: the work of making them.
    static size_t StoredWeight(const StoredObject& object) {
        size_t weight = 1 + object.map.properties.size();
        for (const StoredMap& list : object.map.viewportLists) weight += list.properties.size();
        for (const StoredObject& child : object.children) weight += StoredWeight(child);
        return weight;
    }

    // The object's own values and stored type.
    static void LoadOwn(CTsObject& object, StoredObject& stored) {
        LoadMap(object.properties, stored.map);
        if (!stored.type.empty()) object.type = stored.type;
    }

    static void FinishIfSite(CTsObject& object, const StoredObject& stored) {
        if (!object.IsSite()) return;
        BecomeRoot(object);
        CStoredGroupLoader loader(object);
        for (const auto& names : stored.groups) loader.AddGroup(names);
    }

    static void LoadMap(CPropertyMap& map, StoredMap& stored) {
        map.SetRedirect(false);
        uint32_t next = 0;
        for (StoredProperty& property : stored.properties)
            LoadStoredProperty(map, *property.name, property.type, property.integer, std::move(property.text), next);
        std::vector<CPropertyMap>& lists = map.ViewportLists();
        CheckViewportListCount(stored.viewportLists.size(), lists.size());
        const size_t count = std::min(lists.size(), stored.viewportLists.size());
        for (size_t i = 0; i < count; ++i) LoadMap(lists[i], stored.viewportLists[i]);
        map.SetRedirect(true);
    }
};

// Makes children from `split` on, on a thread of its own.
class CLaterChildren {
public:
    CLaterChildren(CTsObject& parent, std::vector<StoredObject>& stored, size_t split) {
        if (split == stored.size()) return;
        thread_ = std::thread([this, &parent, &stored, split] {
            try {
                Make(parent, stored, split);
            } catch (...) {
                failure_ = std::current_exception();
            }
        });
    }
    ~CLaterChildren() {
        if (thread_.joinable()) thread_.join();
    }
    CLaterChildren(const CLaterChildren&) = delete;
    CLaterChildren& operator=(const CLaterChildren&) = delete;

    // Appends them after the parent's children made so far.
    void Attach(CTsObject& parent, UnnamedList& unnamed) {
        if (!thread_.joinable()) return;
        thread_.join();
        held_.ShowHeld();
        if (failure_) std::rethrow_exception(failure_);
        for (CTsObject* child : children_) parent.children.push_back(child);
        unnamed.insert(unnamed.end(), builder_.unnamed.begin(), builder_.unnamed.end());
    }

private:
    void Make(CTsObject& parent, std::vector<StoredObject>& stored, size_t split) {
        std::optional<CStoredChildMaker> maker;
        {
            // The stand-in site is made alike on both threads: what making it
            // says is said once, by the first.
            CHeldReadMessages repeated;
            const CHeldReadMessages::Scope scope(repeated);
            maker.emplace(*parent.root);
        }
        const CHeldReadMessages::Scope scope(held_);
        for (size_t i = split; i < stored.size(); ++i)
            children_.push_back(builder_.BuildChild(*maker, parent, stored[i]));
    }

    CSiteBuilder builder_;
    std::vector<CTsObject*> children_;
    CHeldReadMessages held_;
    std::exception_ptr failure_;
    std::thread thread_;
};

void CSiteBuilder::BuildRoot(CTsObject& root, StoredObject& stored) {
    LoadOwn(root, stored);
    std::vector<StoredObject>& pages = stored.children;
    if (!pages.empty()) {
        CStoredChildMaker maker(*root.root);
        const size_t split = SplitPoint(pages);
        CLaterChildren later(root, pages, split);
        for (size_t i = 0; i < split; ++i) root.children.push_back(BuildChild(maker, root, pages[i]));
        later.Attach(root, unnamed);
    }
    FinishIfSite(root, stored);
}

std::string StoredViewportText(const StoredObject& site) {
    for (const StoredProperty& property : site.map.properties)
        if (*property.name == "viewport") return property.text;
    return std::string();
}

// The site's pages, read by two parses at once in a large file. They sit in the
// root's "object" (level 2) as its "children" (level 3).
constexpr int kPageListDepth = 3;
constexpr size_t kSplitFileSize = size_t{4} << 20;

CSplitArrayReading ReadingOfPages(IArrivingText& text, CStoredSiteCollector& collector) {
    return CSplitArrayReading(
        text, kSplitFileSize, kPageListDepth,
        [] {
            // The helper collects pages as the children of a site of its own.
            auto events = std::make_unique<CStoredSiteCollector>();
            events->StartInChildren(events->site);
            return std::unique_ptr<IJsonEvents>(std::move(events));
        },
        [&collector](IJsonEvents& attempt) {
            StoredObject* pages = collector.ChildrenBeingRead();
            if (!pages) return false;
            auto& read = static_cast<CStoredSiteCollector&>(attempt).site.children;
            std::move(read.begin(), read.end(), std::back_inserter(pages->children));
            read.clear();
            return true;
        });
}

}  // namespace

bool ReadSiteText(CTsObject& site, std::string text) {
    std::string fault;
    return ReadSiteText(site, std::move(text), fault);
}

bool ReadSiteText(CTsObject& site, std::string text, std::string& fault) {
    // The file counts up to its first zero byte.
    CWholeText whole(std::move(text));
    return ReadSiteText(site, whole, fault);
}

bool ReadSiteText(CTsObject& site, IArrivingText& text, std::string& fault) {
    CStoredSiteCollector collector;
    CSplitArrayReading pages = ReadingOfPages(text, collector);
    const bool parsed = CTolerantJsonParser().Parse(text, collector, &pages);
    pages.Stop();
    if (!text.Complete()) {
        fault.clear();
        return false;
    }
    if (!parsed) {
        fault = text.After(0).find_first_not_of(" \t\r\n") == std::string_view::npos
                    ? "The file is empty."
                    : "The file is not JSON, or holds no site.";
        return false;
    }
    text.Release();
    if (!HasReasonableViewportCount(StoredViewportText(collector.site))) {
        fault = "The site has more than " + std::to_string(kMaxViewports) + " viewports.";
        return false;
    }
    CReadMessageLimit messages;
    // The names read are indexed in one pass when next asked for, not object by
    // object as each is added.
    CNameIndex::SetAside(site);
    CSiteBuilder builder;
    {
        // The stored names replace the ones objects are made with.
        CNameCheckPause pause;
        builder.BuildRoot(site, collector.site);
    }
    NameUnnamedObjects(builder.unnamed);
    return true;
}
