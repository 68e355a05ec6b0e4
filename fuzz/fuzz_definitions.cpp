// Loads a widget library whose definition files are made from the input and
// builds a site from it: every root member and the one widget become objects,
// get copied (cascade placement) and have their values checked as an editor
// would. The input is the root config.json, optionally followed by "@@@@" and the
// widget's config.json.
#include <unistd.h>

#include <cstdint>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/library/ConfigLoader.h"
#include "core/model/TsObject.h"
#include "core/model/ValueSyntax.h"
#include "core/services/Paths.h"
#include "core/services/Prompt.h"
#include "tests/support/SilentPrompt.h"
#include "core/services/TextFile.h"

namespace {

// The library directory of this process: a fresh folder under the temporary
// directory, made on first use and removed when the process ends.
class CLibraryDirectory {
public:
    CLibraryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillora-fuzz-definitions-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
        MakeDirectories(path + "/widgets/Fuzz/Widget");
    }
    ~CLibraryDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

const std::string& LibraryDirectory() {
    static const CLibraryDirectory directory;
    return directory.path;
}

void WriteLibrary(const std::string& input) {
    const size_t separator = input.find("@@@@");
    const std::string root = input.substr(0, separator);
    const std::string widget = separator == std::string::npos ? std::string() : input.substr(separator + 4);
    WriteTextFile(LibraryDirectory() + "/config.json", root);
    WriteTextFile(LibraryDirectory() + "/widgets/Fuzz/Widget/config.json", widget);
}

void CheckValues(CTsObject& object) {
    for (const auto& entry : object.properties.Own()) {
        PropertyVariant stored;
        std::string message;
        ValidateValue(entry.second, entry.second.GetValue(), stored, message, true);
        ValidateValue(entry.second, PropertyVariant(0x123456), stored, message, false);
    }
    IsFullPageWidth(object);
}

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

// What holds for every library: each object stands under the page with the site
// as its root, its name is unique in the site without regard to case, and a
// copy has the type and the property names of its original.
void CheckSite(const CTsObject& site) {
    const CTsObject* page = site.children[0];
    std::set<std::string> names;
    for (const CTsObject* object : page->children) {
        Check(object->parent == page && object->root == &site);
        std::string name = object->GetName();
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        Check(names.insert(name).second);
    }
    for (size_t i = 0; i + 1 < page->children.size(); i += 2) {
        const CTsObject& original = *page->children[i];
        const CTsObject& copy = *page->children[i + 1];
        Check(copy.type == original.type);
        Check(copy.properties.Own().size() == original.properties.Own().size());
        for (const auto& entry : original.properties.Own()) Check(copy.properties.FindOwn(entry.first) != nullptr);
    }
}

void BuildSite(const CConfigLoader& loader) {
    std::vector<std::string> types = {"_Fuzz_Widget", "Block", "PageWidthBlock"};
    const Json::Value& root = loader.RootDefinitions();
    if (root.isObject())
        for (const std::string& name : root.getMemberNames())
            if (types.size() < 24) types.push_back(name);

    CTsObject site;
    site.CreatePage();
    CTsObject* page = site.children[0];
    CheckValues(site);
    for (const std::string& type : types) {
        CTsObject* object = new CTsObject(page, type);
        page->AppendChild(object);
        CheckValues(*object);
        CTsObject* copy = object->Clone();
        page->AppendChild(copy);
    }
    CheckSite(site);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CSilentPrompt prompt;
    SetPrompt(&prompt);
    static CConfigLoader loader;
    UseConfigLoader(&loader);
    WriteLibrary(std::string(reinterpret_cast<const char*>(data), size));
    loader.LoadFrom(LibraryDirectory());
    BuildSite(loader);
    return 0;
}
