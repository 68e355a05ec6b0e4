#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model/TsObject.h"
#include "core/services/Prompt.h"

class CPropertyMap;
class CTsProperty;

// The steps every way of reading a site file takes in the same order, so that
// the objects built and the messages shown do not depend on how the text is parsed.

// Objects read without a stored name, to be named once the whole site is read.
using UnnamedList = std::vector<CTsObject*>;

// Every object keeps one list per viewport, so the count multiplies the memory a
// site takes: a file whose site stores more viewports than any real site is
// refused (logged). `viewportText` is the site's stored "viewport" text.
bool HasReasonableViewportCount(const std::string& viewportText);

// Messages about a file's content while one is read: the first
// kShownReadMessages are shown, the rest only logged and summed up in one last
// message ("…and N more; see the log") when the outermost reading ends. A file
// with thousands of unknown properties so asks the user once, not thousands of times.
inline constexpr int kShownReadMessages = 20;
class CReadMessageLimit {
public:
    CReadMessageLimit();
    ~CReadMessageLimit();
    CReadMessageLimit(const CReadMessageLimit&) = delete;
    CReadMessageLimit& operator=(const CReadMessageLimit&) = delete;
};
// Shows `text`, or logs it once the limit of the reading under way is reached
// (shown as ever outside a reading).
void ReportReadProblem(const std::string& text);

// What a thread making part of a reading's objects reports, held in order while a
// Scope lives on it; ShowHeld, on the reading's own thread, then reports it there
// as the reading would have (read problems count towards its limit).
class CHeldReadMessages final : public IPrompt {
public:
    class Scope {
    public:
        explicit Scope(CHeldReadMessages& held);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    void ShowHeld();

    void ShowMessage(const std::string& text, const std::string& caption) override;
    // Making objects asks nothing; a question gets the answer given without a user.
    PromptAnswer AskYesNo(const std::string&, const std::string&) override { return PromptAnswer::No; }
    PromptAnswer AskOkCancel(const std::string&, const std::string&) override { return PromptAnswer::Cancel; }

private:
    friend void ReportReadProblem(const std::string& text);
    struct Held {
        bool readProblem = false;
        std::string text;
        std::string caption;
    };
    std::vector<Held> held_;
};

// How a stored value is taken: by the type it was stored with, "Int" or "String"
// in any case; a value of any other type reads as an empty text.
enum class StoredType : uint8_t { Other, Int, String };
// The type of a stored type name, read up to its first zero byte.
StoredType StoredTypeOf(std::string_view type);

// The stored value of a property into the map's own entry of that name; a name the
// map lacks is reported. `next` (0 for a map's first) carries on from one property
// of a map to the next.
void LoadStoredProperty(CPropertyMap& map, const std::string& name, StoredType type, int integer,
                        std::string&& text, uint32_t& next);

// Reports a stored list of viewport lists whose length differs from the object's.
void CheckViewportListCount(size_t stored, size_t own);

// Children are made under a stand-in site that carries the real site's viewports
// but no other object: it gives them their definition's properties and viewport
// lists without checking each default name against the whole tree read so far,
// which the file's names replace anyway.
class CStoredChildMaker {
public:
    explicit CStoredChildMaker(const CTsObject& site);
    CStoredChildMaker(const CStoredChildMaker&) = delete;
    CStoredChildMaker& operator=(const CStoredChildMaker&) = delete;

    // A child of `parent` of the stored type (reported when no widget has it),
    // attached as it stands and without a name, for the stored one to fill.
    CTsObject* Start(CTsObject& parent, const std::string& type);
    // Appends the read child; one stored without a name gets back the one it was
    // made with and is listed to be checked against the whole site.
    void Finish(CTsObject& parent, CTsObject* child, UnnamedList* unnamed);
    // The same without appending it: the caller attaches it.
    void Complete(CTsObject* child, UnnamedList* unnamed);

private:
    CTsObject site_;
    // The name the child being read was made with and its entry: the stored name
    // replaces it, and without one it comes back.
    std::string madeName_;
    CTsProperty* nameProperty_ = nullptr;
};

// A read object that is the site: it becomes the root of everything below it.
void BecomeRoot(CTsObject& site);

// Shared groups by member names, each name resolved to the first object bearing
// it in pre-order; unknown names are skipped and groups of fewer than two members
// dropped.
class CStoredGroupLoader {
public:
    explicit CStoredGroupLoader(CTsObject& site) : site_(site) {}
    void AddGroup(const std::vector<std::string>& names);

private:
    CTsObject* Find(const std::string& name);
    void Collect(CTsObject& object);
    CTsObject& site_;
    std::unordered_map<std::string, CTsObject*> first_;
};

// Objects stored without a name keep the one they were made with, made unique in
// the site as for a new object.
void NameUnnamedObjects(const UnnamedList& unnamed);
