// Scanning the widget and site-template trees of the library.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/library/ConfigLoader.h"
#include "core/library/TemplateParser.h"
#include "core/library/TypeNames.h"
#include "core/model/ValueSyntax.h"
#include "core/services/DefinitionJson.h"
#include "core/services/Paths.h"
#include "core/services/Prompt.h"
#include "core/services/TextFile.h"

namespace fs = std::filesystem;

namespace {

// The names of the sub-directories (or of the plain files) of a directory, sorted
// so that catalogue and menu order do not depend on the file system.
std::vector<std::string> ListEntries(const std::string& directory, bool directories) {
    std::vector<std::string> names;
    std::error_code error;
    // Failing to open or advance the iterator ends the listing quietly, keeping the names gathered
    // so far; a missing directory yields an empty list.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        const bool isDirectory = it->is_directory(typeError);
        // An entry whose type cannot be read is left out rather than guessed.
        if (typeError) continue;
        // is_directory follows symbolic links, so a link to a directory is listed with the
        // directories.
        if (isDirectory == directories) names.push_back(it->path().filename().string());
    }
    // std::sort compares the raw characters, so "Zeta" sorts before "alpha".
    std::sort(names.begin(), names.end());
    return names;
}

bool HasTemplateExtension(const std::string& fileName) {
    // Case-insensitive: "x.HTM" matches, while "x.html" does not, because its last four characters
    // are "html".
    return fileName.size() >= 4 && EqualsNoCase(fileName.substr(fileName.size() - 4), ".htm");
}

}  // namespace

// Depth-first over sub-directories. An entry directory becomes a leaf of node, and every other
// directory becomes a child category whose id extends node.id and which is scanned recursively.
void CConfigLoader::Scan(const std::string& directory, CWidgetTree& node, ScanKind kind,
                         std::vector<std::string>& ancestors) {
    // A directory reached again through a link is not scanned a second time.
    std::error_code error;
    const std::string identity = fs::canonical(directory, error).string();
    // Only directories on the current path are in ancestors. So one directory reached from two
    // separate branches is scanned in each, and a path that cannot be made canonical is skipped.
    if (error || std::find(ancestors.begin(), ancestors.end(), identity) != ancestors.end()) return;
    ancestors.push_back(identity);
    for (const std::string& name : ListEntries(directory, true)) {
        const std::string path = PathJoin(directory, name);
        // The sub-directories of an entry directory are never scanned.
        if (IsEntry(path, name, kind)) {
            AddEntry(path, name, node, kind);
            continue;
        }
        CWidgetTree category;
        category.name = name;
        category.id = ChildTypeName(node.id, name);
        Scan(path, category, kind, ancestors);
        // A category is kept even when its scan found nothing.
        node.children.push_back(std::move(category));
    }
    ancestors.pop_back();
}

// A widget entry is recognised by its config.json; any other kind by a file named after the
// directory itself with the ".quillora" extension.
bool CConfigLoader::IsEntry(const std::string& directory, const std::string& name, ScanKind kind) const {
    if (kind == ScanKind::Widget) return FileExists(PathJoin(directory, "config.json"));
    return FileExists(PathJoin(directory, name + ".quillora"));
}

// names, descriptions and screenshots each get exactly one push per entry, so index i of each list
// refers to the same entry.
void CConfigLoader::AddEntry(const std::string& directory, const std::string& name, CWidgetTree& node,
                             ScanKind kind) {
    node.names.push_back(name);
    if (kind == ScanKind::Widget) LoadWidget(directory, name, ChildTypeName(node.id, name));
    std::string description;
    ReadTextFile(PathJoin(directory, "desc.txt"), description);
    node.descriptions.push_back(description);
    const std::string screenshot = PathJoin(directory, "screenshot.jpg");
    // A widget without its own screenshot shows the fallback image from the library's root
    // directory.
    node.screenshots.push_back(FileUrlFromPath(
        FileExists(screenshot) ? screenshot : PathJoin(directory_, kFallbackScreenshot)));
}

void CConfigLoader::LoadWidget(const std::string& directory, const std::string& name,
                               const std::string& typeName) {
    std::string text, error;
    ReadTextFile(PathJoin(directory, "config.json"), text);
    Json::Value definition;
    // The entry is written even when parsing fails, so the type is still registered with whatever
    // the parser left in definition.
    if (!ParseDefinitionText(text, definition, error))
        ShowMessage("Error parsing " + directory + ", please check the file for formating error.");
    // Keyed by the full type name; scanning a second widget with the same type name replaces the
    // first.
    widgetDefinitions_[typeName] = std::move(definition);

    CWidgetTemplate widget;
    widget.name = name;
    widget.directory = directory;
    LoadTemplates(widget);
    widgetTemplates_[typeName] = std::move(widget);
}

// Only ".htm" files are parsed. A file that fails to parse, or that parses to no nodes, is
// reported and left out. The others are stored by file name, which is how Find and sockets look
// them up.
void CConfigLoader::LoadTemplates(CWidgetTemplate& widget) {
    for (const std::string& fileName : ListEntries(widget.directory, false)) {
        if (!HasTemplateExtension(fileName)) continue;
        TEMPLATEFILE file;
        file.path = PathJoin(widget.directory, fileName);
        TemplateParseResult result = ParseTemplate(file.path);
        if (!result.ok || result.nodes.empty()) {
            ShowMessage("loading " + file.path + " error: " + result.messages);
            continue;
        }
        file.nodes = std::make_shared<const TemplateList>(std::move(result.nodes));
        widget.templates[fileName] = std::move(file);
    }
}
