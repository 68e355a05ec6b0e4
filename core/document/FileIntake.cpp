/*
 * Brings files into the site's "files" folder and points the site at the copies.
 * BringFilesIntoSiteFolder has CopyIntoFilesFolder copy each distinct path once and build a map
 * from each URL to its copy's reference. RewriteTree then walks the whole object tree and replaces
 * those URLs inside the property values. Each object whose values change gets one property-change
 * action, and all of these become a single undo step in the document's history.
 */
#include "core/document/FileIntake.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "core/document/TesseraDoc.h"
#include "core/document/UndoRedo.h"
#include "core/model/TsObject.h"
#include "core/services/Paths.h"
#include "core/services/Prompt.h"

namespace fs = std::filesystem;

namespace {

// A name in `folder` that nothing there has yet.
fs::path FreeName(const fs::path& folder, const std::string& name) {
    // Puts "_" in front until the name is free. If "a.png" and "_a.png" are taken, the copy
    // becomes "__a.png". Because symlink_status is used, a broken link also counts as taken.
    std::string candidate = name;
    std::error_code error;
    while (fs::exists(fs::symlink_status(folder / candidate, error))) candidate = "_" + candidate;
    return folder / candidate;
}

// Copies each file once; gives every URL naming it the reference of its copy.
bool CopyIntoFilesFolder(const std::vector<LeftOutFile>& files, const fs::path& folder,
                         std::map<std::string, std::string>& references) {
    std::map<std::string, std::string> copied;  // path: reference
    std::error_code error;
    // An error here is not checked: a folder that could not be made makes copy_file fail, and that
    // shows the message.
    fs::create_directories(folder, error);
    for (const LeftOutFile& file : files) {
        // Several URLs may name the same path. `copied` ensures the file is copied only once, and
        // every such URL gets the same reference.
        auto done = copied.find(file.path);
        if (done == copied.end()) {
            const fs::path target = FreeName(folder, fs::path(file.path).filename().string());
            if (!fs::is_regular_file(file.path, error) || !fs::copy_file(file.path, target, error)) {
                ShowMessage("Can't copy " + file.path + " into " + folder.string() + ".");
                // Files copied before the failure stay in the folder, but nothing in the site is
                // rewritten.
                return false;
            }
            done = copied.emplace(file.path, "files/" + EscapeFileReference(target.filename().string())).first;
        }
        references[file.url] = done->second;
    }
    return true;
}

bool Rewrite(std::string& text, const std::map<std::string, std::string>& references) {
    bool changed = false;
    for (const auto& [url, reference] : references) {
        // The search resumes just past the inserted reference, so a reference that contains the
        // URL is not replaced again. With URL "a.png" and reference "files/a.png", after a
        // replacement at 0 the next search starts at 11.
        for (size_t at = text.find(url); at != std::string::npos; at = text.find(url, at + reference.size())) {
            text.replace(at, url.size(), reference);
            changed = true;
        }
    }
    return changed;
}

// The values of a property map that name a URL, rewritten; true when any did.
bool RewriteMap(CPropertyMap& map, const std::map<std::string, std::string>& references, bool apply) {
    bool changed = false;
    for (const auto& [name, property] : std::as_const(map).Own()) {
        std::string text = property.value.text;
        if (!Rewrite(text, references)) continue;
        changed = true;
        // The map is read through a const view and changed through FindOwn. With `apply` false it
        // only reports whether anything would change.
        if (apply) map.FindOwn(name)->SetValue(PropertyVariant(std::move(text)));
    }
    return changed;
}

bool RewriteObject(CTsObject& object, const std::map<std::string, std::string>& references, bool apply) {
    bool changed = RewriteMap(object.properties, references, apply);
    // `changed` comes after `||`, so every viewport list is still rewritten once a change has been
    // found.
    for (CPropertyMap& list : object.properties.ViewportLists()) changed = RewriteMap(list, references, apply) || changed;
    return changed;
}

void RewriteTree(CTsObject& object, const std::map<std::string, std::string>& references,
                 std::vector<CAction*>& actions) {
    // The dry run runs first, so only objects that actually change get an action, and that action
    // is made before their values change.
    if (RewriteObject(object, references, false)) {
        actions.push_back(CAction::PropertyChange(object));
        RewriteObject(object, references, true);
    }
    for (CTsObject* child : object.children) RewriteTree(*child, references, actions);
}

}  // namespace

bool BringFilesIntoSiteFolder(CTesseraDoc& document, const std::vector<LeftOutFile>& files) {
    if (files.empty()) return false;
    if (document.path.empty()) {
        ShowMessage("Save the site first: the files go into the site's folder.");
        return false;
    }
    std::map<std::string, std::string> references;
    if (!CopyIntoFilesFolder(files, fs::path(document.path).parent_path() / "files", references)) return false;
    std::vector<CAction*> actions;
    RewriteTree(document.site, references, actions);
    // No value named any of the URLs: the files were still copied, so this counts as success
    // without an undo step.
    if (actions.empty()) return true;
    document.history.AddAction(CAction::Group(std::move(actions)));
    document.modified = true;
    return true;
}
