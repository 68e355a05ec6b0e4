/*
 * Gives a newly constructed object the properties and per-type fields of its type, read from the
 * JSON definitions of the loaded widget library. Instantiate looks the type up in a process-wide
 * cache under a mutex. On a miss it gives the object its name, then finds the definition either in
 * the root definitions or in the widget's own config. BuildType then walks the Base chain and the
 * Properties list through ApplyDefinitionTo and ApplyProperty into a fresh property map, which
 * becomes a shared defaults table. Assume hands that table and the per-type flags to the object.
 * The cache is emptied whenever the loader's load serial differs from the one it was filled under,
 * and InstallInstantiation registers these functions as model hooks.
 */
#include "core/library/Instantiate.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/library/ConfigLoader.h"
#include "core/library/TypeNames.h"
#include "core/model/ModelHooks.h"
#include "core/model/TsObject.h"
#include "core/model/ValueSyntax.h"
#include "core/services/DefinitionJson.h"
#include "core/services/Prompt.h"

namespace {

// What instantiation gives every object of one type; built once per type.
struct INSTANTIATEDTYPE {
    // Seeded with the first object's "name" entry, then filled by the definition. MakeDefaults
    // turns it into the shared table below.
    CPropertyMap properties;
    // The same properties as the table every object of the type refers to.
    std::shared_ptr<const CPropertyDefaults> defaults;
    // The Base name that ApplyDefinitionTo leaves last; Bases met inside a DataFormat are not
    // recorded here.
    std::string baseKind;
    bool canInlineEdit = false;
    std::string defaultEditProperty;
    bool noDiv = false;
    std::string externalCSS;
    std::string externalJS;
    std::string externalFiles;
};

// The types built from one loaded library; dropped when another library loads.
// A site file's objects are made on two threads at once.
struct TYPECACHE {
    // Guards loadSerial and types; Instantiate holds it while it checks, clears, looks up and
    // builds.
    std::mutex mutex;
    // The loader serial that the entries in types were built under; a different serial empties the
    // map before the next lookup.
    unsigned loadSerial = 0;
    std::map<std::string, std::shared_ptr<const INSTANTIATEDTYPE>> types;
};

// A function-local static, so the cache is constructed on first use and that construction is
// thread-safe under C++11 rules.
TYPECACHE& TypeCache() {
    static TYPECACHE cache;
    return cache;
}

// The Base names being applied on the current path, outermost first.
using BaseChain = std::vector<std::string>;

void ApplyDefinitionTo(CTsObject& object, const Json::Value& definition, const Json::Value& root,
                       CPropertyMap& target, std::string* baseKind, BaseChain& chain);

// A value that is not an array gives an empty list; each element is converted by StringElement in
// array order.
std::vector<std::string> StringList(const Json::Value& array) {
    std::vector<std::string> list;
    if (!array.isArray()) return list;
    for (Json::ArrayIndex i = 0; i < array.size(); ++i) list.push_back(StringElement(i, array));
    return list;
}

// Only the plain fields and the two lists are read here; dataFormat is left unset, and
// ApplyProperty fills it when the element has a DataFormat.
CPropertyDefinition ReadPropertyFields(const Json::Value& element) {
    CPropertyDefinition fields;
    fields.name = StringMember("Name", element);
    fields.groupName = StringMember("GroupName", element);
    fields.type = StringMember("Type", element);
    fields.defaultValue = StringMember("DefaultValue", element);
    fields.position = StringMember("Position", element);
    fields.subtype = StringMember("Subtype", element);
    fields.supportMultiViewport = StringMember("SupportMultiViewport", element);
    fields.description = StringMember("Description", element);
    fields.socketType = StringMember("SocketType", element);
    fields.advanced = StringMember("Advanced", element);
    fields.displayName = StringMember("DisplayName", element);
    fields.options = StringList(Member("Options", element));
    fields.subProperties = StringList(Member("SubProperties", element));
    return fields;
}

void KeepIfEmpty(std::string& field, const std::string& inherited) {
    if (field.empty()) field = inherited;
}

// A property listed again refines the one already in the map: the position is
// always the first definition's, empty fields and lists are inherited, the
// default value is never inherited.
void MergeInherited(CPropertyDefinition& fields, const CPropertyDefinition& inherited) {
    // Example: a base declares Options ["a","b"], and a derived type lists the same Name again
    // with only a DefaultValue. The result keeps the base's position and options but takes the
    // derived default value, even if that is empty.
    fields.position = inherited.position;
    KeepIfEmpty(fields.groupName, inherited.groupName);
    KeepIfEmpty(fields.type, inherited.type);
    KeepIfEmpty(fields.subtype, inherited.subtype);
    KeepIfEmpty(fields.supportMultiViewport, inherited.supportMultiViewport);
    KeepIfEmpty(fields.description, inherited.description);
    KeepIfEmpty(fields.socketType, inherited.socketType);
    KeepIfEmpty(fields.advanced, inherited.advanced);
    KeepIfEmpty(fields.displayName, inherited.displayName);
    if (fields.options.empty()) fields.options = inherited.options;
    if (fields.subProperties.empty()) fields.subProperties = inherited.subProperties;
    // A new format that is missing, or whose own map is empty, is replaced by the inherited one; a
    // non-empty new format replaces the old one entirely.
    if (!fields.dataFormat || fields.dataFormat->Own().empty()) fields.dataFormat = inherited.dataFormat;
}

// Builds one property from one element of a Properties array and writes it into target, replacing
// any own entry of the same name after merging with it.
void ApplyProperty(CTsObject& object, const Json::Value& element, const Json::Value& root, CPropertyMap& target,
                   BaseChain& chain) {
    CPropertyDefinition fields = ReadPropertyFields(element);
    const Json::Value& dataFormat = Member("DataFormat", element);
    if (!dataFormat.isNull()) {
        // A record format is a map of its own; its Base does not make the object
        // anything (the base kind stays the object's own).
        auto format = std::make_shared<CPropertyMap>();
        // The same chain is passed down, so a DataFormat whose Base is already being applied
        // further up is skipped as well.
        ApplyDefinitionTo(object, dataFormat, root, *format, nullptr, chain);
        fields.dataFormat = std::move(format);
    }
    // Only the map's own entries are searched, so a property counts as a refinement only when an
    // earlier Base or an earlier element of this walk defined it.
    if (const CTsProperty* existing = std::as_const(target).FindOwn(fields.name)) MergeInherited(fields, existing->Definition());
    if (fields.displayName.empty()) fields.displayName = fields.name;
    // The name is copied out before fields is moved into FromDefinition; reading fields.name after
    // the move would not be reliable.
    const std::string name = fields.name;
    target.SetOwn(name, CTsProperty::FromDefinition(std::move(fields)));
}

// The Base is applied before the definition's own Properties, so its entries are already in target
// when the definition's entries refine them.
void ApplyDefinitionTo(CTsObject& object, const Json::Value& definition, const Json::Value& root,
                       CPropertyMap& target, std::string* baseKind, BaseChain& chain) {
    const Json::Value& base = Member("Base", definition);
    if (!base.isNull()) {
        const std::string baseName = ScalarText(base);
        // Set before the recursion, so deeper Bases overwrite it. Example: A has Base B and B has
        // Base C; the walk sets "B", then "C", and ends on "C".
        if (baseKind) *baseKind = baseName;
        // The top definition's own name is never pushed onto the chain. So for A→B→A, definition A
        // is applied once more beneath B before B's Base A stops the recursion there.
        if (std::find(chain.begin(), chain.end(), baseName) == chain.end()) {
            chain.push_back(baseName);
            ApplyDefinitionTo(object, Member(baseName, root), root, target, baseKind, chain);
            chain.pop_back();
        }
    }
    const Json::Value& properties = Member("Properties", definition);
    if (!properties.isArray()) return;
    for (Json::ArrayIndex i = 0; i < properties.size(); ++i)
        ApplyProperty(object, properties[i], root, target, chain);
}

// Case-insensitive match on "yes"; any other text, including an absent member, gives false.
bool IsYes(const Json::Value& definition, const char* key) {
    return EqualsNoCase(StringMember(key, definition), "yes");
}

// The definition of a type, or null after telling the user why there is none.
const Json::Value* FindDefinition(const CConfigLoader& loader, const std::string& typeName) {
    const Json::Value& root = loader.RootDefinitions();
    if (root.isObject() && root.isMember(typeName)) return &root[typeName];
    if (loader.HasWidget(typeName)) {
        const Json::Value& file = loader.GetWidgetDefinition(typeName);
        const std::string shortName = ShortTypeName(typeName);
        if (file.isObject() && file.isMember(shortName)) return &file[shortName];
        ShowMessage("widget config file has different name as widget directory.\nplease change them to the same.");
        return nullptr;
    }
    ShowMessage(typeName + " is not a valid widget.");
    return nullptr;
}

// Runs with the cache lock held, so two threads making the first objects of one type build it only
// once.
std::shared_ptr<const INSTANTIATEDTYPE> BuildType(CTsObject& object, const Json::Value& definition,
                                                  const Json::Value& root) {
    auto built = std::make_shared<INSTANTIATEDTYPE>();
    built->properties.SetOwn("name", std::as_const(object.properties).Own().at("name"));
    BaseChain chain;
    ApplyDefinitionTo(object, definition, root, built->properties, &built->baseKind, chain);
    // Taken only after every Base and property has been applied, so the defaults table holds the
    // finished definition.
    built->defaults = built->properties.MakeDefaults();
    built->canInlineEdit = IsYes(definition, "CanInlineEdit");
    built->defaultEditProperty = StringMember("DefaultEditProperty", definition);
    built->noDiv = IsYes(definition, "NoDiv");
    built->externalCSS = StringMember("ExternalCSS", definition);
    built->externalJS = StringMember("ExternalJS", definition);
    built->externalFiles = StringMember("ExternalFiles", definition);
    return built;
}

// The defaults table is shared by reference among all objects of the type; the flags and strings
// are assigned field by field.
void Assume(CTsObject& object, const INSTANTIATEDTYPE& built) {
    object.properties.AdoptDefaults(built.defaults);
    object.baseKind = built.baseKind;
    object.canInlineEdit = built.canInlineEdit;
    object.defaultEditProperty = built.defaultEditProperty;
    object.noDiv = built.noDiv;
    object.externalCSS = built.externalCSS;
    object.externalJS = built.externalJS;
    object.externalFiles = built.externalFiles;
}

}  // namespace

// Uses a fresh chain and writes the Base name straight into the object's own baseKind.
void ApplyDefinition(CTsObject& object, const Json::Value& definition, const Json::Value& rootDefinitions,
                     CPropertyMap& target) {
    BaseChain chain;
    ApplyDefinitionTo(object, definition, rootDefinitions, target, &object.baseKind, chain);
}

void Instantiate(CTsObject& object, const std::string& typeName) {
    const CConfigLoader& loader = ConfigLoader();
    // Without a loaded library there are no definitions, so the object keeps only its name and
    // nothing is cached.
    if (!loader.IsLoaded()) {
        InstantiateNameOnly(object, typeName);
        return;
    }
    std::shared_ptr<const INSTANTIATEDTYPE> type;
    {
        TYPECACHE& cache = TypeCache();
        const std::lock_guard<std::mutex> lock(cache.mutex);
        // A reload yields a new serial, so types built from the previous library are never handed
        // out.
        if (cache.loadSerial != loader.LoadSerial()) {
            cache.types.clear();
            cache.loadSerial = loader.LoadSerial();
        }
        auto found = cache.types.find(typeName);
        if (found == cache.types.end()) {
            // This must come before BuildType, which reads the object's "name" property through
            // at().
            InstantiateNameOnly(object, typeName);
            const Json::Value* definition = FindDefinition(loader, typeName);
            // Nothing is cached for a type without a definition, so every later object of that
            // type repeats the lookup and the message.
            if (!definition) return;
            found = cache.types.emplace(typeName, BuildType(object, *definition, loader.RootDefinitions())).first;
        }
        type = found->second;
    }
    // Runs after the lock is released. The shared_ptr in type keeps the built type alive even if
    // another thread clears the cache meanwhile.
    Assume(object, *type);
}

// The known-type hook calls ConfigLoader() each time it runs, so it always asks the loader in use
// at that moment.
void InstallInstantiation() {
    SetInstantiateHook(&Instantiate);
    SetCascadePlacementHook(&CascadePlacement);
    SetKnownWidgetTypeHook([](const std::string& type) { return ConfigLoader().HasWidget(type); });
}
