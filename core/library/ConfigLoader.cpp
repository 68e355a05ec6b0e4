/*
 * Holds the process's definition loader and fills it from a program directory. LoadFrom clears the
 * previous state, parses the root config.json, scans the widgets and template folders into their
 * trees, stamps a new load serial and only then installs instantiation. Lookups by type name
 * answer from the root config first and the widget definitions second. When neither has the name,
 * they return a shared null value. A loader installed with UseConfigLoader takes the place of the
 * built-in one.
 */
#include "core/library/ConfigLoader.h"

#include "core/library/Instantiate.h"
#include "core/services/DefinitionJson.h"
#include "core/services/Paths.h"
#include "core/services/Prompt.h"
#include "core/services/TextFile.h"

const char* const kFallbackScreenshot = "img/bootstrap-mdo-sfmoma-01.jpg";

namespace {

CConfigLoader*& InstalledLoader() {
    static CConfigLoader* installed = nullptr;
    return installed;
}

const Json::Value& NullDefinition() {
    static const Json::Value null;
    return null;
}

}  // namespace

// The built-in loader is created on the first call.
CConfigLoader& ConfigLoader() {
    static CConfigLoader processLoader;
    CConfigLoader* installed = InstalledLoader();
    return installed ? *installed : processLoader;
}

// The pointer is stored, not owned, so an installed loader must outlive its installation. Passing
// nullptr returns to the built-in loader.
void UseConfigLoader(CConfigLoader* loader) {
    InstalledLoader() = loader;
}

void CConfigLoader::Load() {
    LoadFrom(ProgramDirectory());
}

void CConfigLoader::LoadFrom(const std::string& directory) {
    // Clearing first means a reload never keeps definitions or menu commands from the previous
    // directory.
    Clear();
    directory_ = directory;
    // Paths are joined onto a directory ending in "/"; an empty directory becomes "/".
    if (directory_.empty() || directory_.back() != '/') directory_ += '/';
    LoadRoot();
    std::vector<std::string> ancestors;
    Scan(PathJoin(directory_, "widgets"), widgetTree_, ScanKind::Widget, ancestors);
    Scan(PathJoin(directory_, "template"), templateTree_, ScanKind::Template, ancestors);
    // The counter is shared by every loader, so each load of any loader gets a new serial.
    static unsigned lastSerial = 0;
    loadSerial_ = ++lastSerial;
    loaded_ = true;
    InstallInstantiation();
}

void CConfigLoader::Clear() {
    loaded_ = false;
    root_ = Json::Value();
    widgetDefinitions_.clear();
    widgetTemplates_.clear();
    widgetTree_ = CWidgetTree();
    templateTree_ = CWidgetTree();
    menuCommands_.clear();
    // Widget menu command numbers restart with each load.
    nextMenuCommand_ = kFirstWidgetMenuCommand;
}

void CConfigLoader::LoadRoot() {
    std::string text;
    ReadTextFile(PathJoin(directory_, "config.json"), text);
    std::string error;
    // A parse failure only shows a message, and loading goes on.
    if (!ParseDefinitionText(text, root_, error))
        ShowMessage("Error parsing root config.json, please check the file for formating error.");
}

const Json::Value& CConfigLoader::GetDefinition(const std::string& typeName) const {
    // A root config entry shadows a widget definition of the same type name.
    const Json::Value& root = Member(typeName, root_);
    if (!root.isNull()) return root;
    return GetWidgetDefinition(typeName);
}

const Json::Value& CConfigLoader::GetWidgetDefinition(const std::string& typeName) const {
    const auto found = widgetDefinitions_.find(typeName);
    // Returning the static null value keeps the result a reference even for an unknown type name.
    return found == widgetDefinitions_.end() ? NullDefinition() : found->second;
}

bool CConfigLoader::HasWidget(const std::string& typeName) const {
    // Root config entries do not count here.
    return widgetDefinitions_.count(typeName) > 0;
}

const CWidgetTemplate* CConfigLoader::FindWidgetTemplate(const std::string& typeName) const {
    const auto found = widgetTemplates_.find(typeName);
    return found == widgetTemplates_.end() ? nullptr : &found->second;
}

CWidgetTemplate* CConfigLoader::FindWidgetTemplate(const std::string& typeName) {
    const auto found = widgetTemplates_.find(typeName);
    return found == widgetTemplates_.end() ? nullptr : &found->second;
}
