/*
 * Writes a site tree as styled JSON text straight from the objects, through a CStyledJsonWriter
 * that hands the text to a sink in pieces. Write wraps the site's body in an outer object with its
 * version. WriteObjectBody recurses into the children, and property maps recurse through their
 * nested viewport lists. Only the shared groups go through CJsonArchive and are laid out from that
 * document.
 */
#include "core/model/SiteWriter.h"

#include "core/model/JsonArchive.h"
#include "core/model/SiteArchive.h"
#include "core/model/StyledJson.h"
#include "core/model/TsObject.h"

namespace {

class CSiteWriter {
public:
    explicit CSiteWriter(const TextSink& sink) : out_(sink) {}

    // Members go in alphabetical order ("object" before "version"), the order WriteValue gives an
    // archive object's members; WriteObjectBody keeps the same order, so reordering any of them
    // changes the bytes.
    bool Write(CTsObject& site) {
        out_.BeginObject();
        out_.Member("object", true);
        WriteObjectBody(site);
        out_.Member("version", false);
        out_.WritePlain("1");
        out_.EndObject();
        // FinishInto adds the closing newline and hands over what is left; it gives false if the
        // sink refused any piece.
        return out_.FinishInto();
    }

private:
    void WriteObjectBody(CTsObject& object) {
        out_.BeginObject();
        out_.Member("children", true);
        // An object without children stores null, not an empty array.
        if (object.children.empty()) {
            out_.WritePlain("null");
        } else {
            out_.BeginArray();
            for (size_t i = 0; i < object.children.size(); ++i) {
                out_.Element(i == 0);
                out_.BeginObject();
                out_.Member("object", true);
                WriteObjectBody(*object.children[i]);
                out_.EndObject();
            }
            out_.EndArray();
        }
        out_.Member("propertylist", false);
        WritePropertyList(object.properties);
        // Only a site has a sharedobject member, placed alphabetically between propertylist and
        // type.
        if (object.IsSite()) {
            out_.Member("sharedobject", false);
            WriteSharedGroups(object);
        }
        out_.Member("type", false);
        out_.WriteQuoted(object.type);
        out_.Member("viewportpropertylist", false);
        WriteViewportLists(object.properties);
        out_.EndObject();
    }

    void WritePropertyList(const CPropertyMap& map) {
        bool first = true;
        // The array is opened only at the first stored property, so a map whose properties are all
        // skipped writes null, like an empty map.
        for (const auto& [name, property] : map.Own()) {
            if (!IsStoredProperty(name, property)) continue;
            if (first) out_.BeginArray();
            out_.Element(first);
            first = false;
            WriteProperty(name, property);
        }
        if (first)
            out_.WritePlain("null");
        else
            out_.EndArray();
    }

    void WriteProperty(const std::string& name, const CTsProperty& property) {
        out_.BeginObject();
        out_.Member("property", true);
        out_.BeginObject();
        out_.Member("name", true);
        out_.WriteQuoted(name);
        out_.Member("type", false);
        out_.WriteQuoted(property.Type());
        out_.Member("value", false);
        out_.BeginObject();
        out_.Member("int", true);
        out_.WriteInt(property.value.integer);
        out_.Member("str", false);
        out_.WriteQuoted(property.value.text);
        out_.EndObject();
        out_.EndObject();
        out_.EndObject();
    }

    // Each viewport list is itself a property map with its own propertylist and
    // viewportpropertylist, so the lists nest to any depth by recursion.
    void WriteViewportLists(const CPropertyMap& map) {
        const auto& lists = map.ViewportLists();
        if (lists.empty()) {
            out_.WritePlain("null");
            return;
        }
        out_.BeginArray();
        for (size_t i = 0; i < lists.size(); ++i) {
            out_.Element(i == 0);
            out_.BeginObject();
            out_.Member("propertylist", true);
            WritePropertyList(lists[i]);
            out_.Member("viewportpropertylist", false);
            WriteViewportLists(lists[i]);
            out_.EndObject();
        }
        out_.EndArray();
    }

    // The groups are few and short: stored through the archive and laid out as
    // the archive would be.
    void WriteSharedGroups(CTsObject& site) {
        CJsonArchive archive;
        SerializeSharedGroups(site, archive);
        // The archive's member is laid out by the generic WriteValue, at the current indentation.
        out_.WriteValue(archive.Root()["sharedobject"]);
    }

    CStyledJsonWriter out_;
};

}  // namespace

bool WriteSiteFile(CTsObject& site, const TextSink& sink) { return CSiteWriter(sink).Write(site); }

std::string SiteFileText(CTsObject& site) {
    std::string text;
    // This sink never refuses a piece, so the result is not checked; the pieces arrive in order
    // and join into the whole text.
    WriteSiteFile(site, [&text](std::string_view piece) {
        text += piece;
        return true;
    });
    return text;
}
