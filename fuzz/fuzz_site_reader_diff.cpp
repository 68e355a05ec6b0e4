// Reads the same bytes with the archive reader (JsonCpp's document tree walked by
// SerializeSite) and with the direct reader (ReadSiteText): both must accept or
// both refuse, show the same messages in the same order, and build the same tree:
// the same saved text, and every object attached to its parent and its site.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/JsonArchive.h"
#include "core/model/ModelHooks.h"
#include "core/model/SharedObjects.h"
#include "core/model/SiteArchive.h"
#include "core/model/SiteReader.h"
#include "core/model/SiteWriter.h"
#include "core/model/TsObject.h"
#include "tests/support/PlainProperty.h"
#include "tests/support/RecordingPrompt.h"

namespace {

// Properties of each kind, per viewport or not, and a site with two viewports, so
// that values, viewport lists and their lengths all take part.
void Instantiate(CTsObject& object, const std::string& type) {
    InstantiateNameOnly(object, type);
    AddPlainProperty(object, "color", "String", "", "", true);
    AddPlainProperty(object, "z-index", "Int", "0", "", true);
    AddPlainProperty(object, "innerHTML", "String", "");
    AddPlainProperty(object, "margin", "String", "0");
    if (object.IsPage()) AddPlainProperty(object, "page-width", "String", "960px");
    if (object.IsSite())
        AddPlainProperty(object, "viewport", "String",
                         "[{\"name\":\"phone\",\"page-width\":\"320px\",\"media-max-width\":\"480px\"},"
                         "{\"name\":\"tablet\",\"page-width\":\"760px\",\"media-max-width\":\"979px\"}]");
}

struct Reading {
    bool read = false;
    std::vector<std::string> messages;
    std::string saved;
};

void CheckAttached(const CTsObject& object, const CTsObject& site) {
    for (const CTsObject* child : object.children) {
        if (child->parent != &object || child->root != &site) __builtin_trap();
        CheckAttached(*child, site);
    }
}

template <typename Read>
Reading ReadWith(const Read& read) {
    Reading reading;
    CRecordingPrompt prompt;
    CTsObject site;
    reading.read = read(site);
    reading.messages = prompt.messages;
    reading.saved = SiteFileText(site);
    if (reading.read) CheckAttached(site, site);
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        SetInstantiateHook(Instantiate);
        InstallSharedObjectHooks();
        return true;
    }();
    (void)ready;

    const std::string text(reinterpret_cast<const char*>(data), size);
    const Reading archive = ReadWith([&](CTsObject& site) {
        CJsonArchive loading(text);
        return SerializeSite(site, loading);
    });
    const Reading direct = ReadWith([&](CTsObject& site) { return ReadSiteText(site, text); });
    if (archive.read != direct.read) __builtin_trap();
    if (archive.messages != direct.messages) __builtin_trap();
    if (archive.saved != direct.saved) __builtin_trap();
    return 0;
}
