/*
 * Each hook lives in a function-local static, built on first use, so a setter called from another
 * file's static initialiser still finds a constructed slot. Each Run function calls the installed
 * hook or falls back. The current viewport is resolved in three layers: the thread-local value of
 * the innermost CViewportScope, then the installed accessor, then a process-wide integer.
 * Name-check pauses are a counter, so pauses nest and checks resume only when the last one ends.
 */
#include "core/model/ModelHooks.h"

#include "core/model/TsObject.h"

namespace {
InstantiateHook& InstantiateSlot() {
    static InstantiateHook hook;
    return hook;
}
CascadePlacementHook& CascadeSlot() {
    static CascadePlacementHook hook;
    return hook;
}
LeaveSharedGroupsHook& LeaveGroupsSlot() {
    static LeaveSharedGroupsHook hook;
    return hook;
}
KnownWidgetTypeHook& KnownTypeSlot() {
    static KnownWidgetTypeHook hook;
    return hook;
}
CurrentViewportAccessor& ViewportAccessorSlot() {
    static CurrentViewportAccessor accessor;
    return accessor;
}
int& ViewportValue() {
    static int viewport = 0;
    return viewport;
}
}  // namespace

void SetInstantiateHook(InstantiateHook hook) { InstantiateSlot() = std::move(hook); }

void RunInstantiateHook(CTsObject& object, const std::string& type) {
    if (InstantiateSlot()) InstantiateSlot()(object, type);
    else InstantiateNameOnly(object, type);
}

void InstantiateNameOnly(CTsObject& object, const std::string& type) {
    const size_t underscore = type.rfind('_');
    // Example: "Lib_Button" gives "Button" and "Panel" stays "Panel"; a type ending in "_" leaves
    // an empty short name, so the default is just "1".
    const std::string shortName = underscore == std::string::npos ? type : type.substr(underscore + 1);
    CPropertyDefinition definition;
    definition.name = "name";
    definition.type = "String";
    definition.groupName = "basic";
    definition.description = "name of the widget.";
    definition.position = "0";
    definition.displayName = "name";
    definition.defaultValue = shortName + "1";
    // SetOwn replaces any "name" entry the object already holds and reports the touch to the
    // site's name index.
    object.properties.SetOwn("name", CTsProperty::FromDefinition(std::move(definition)));
}

void SetCascadePlacementHook(CascadePlacementHook hook) { CascadeSlot() = std::move(hook); }

void RunCascadePlacementHook(CTsObject& copy) {
    if (CascadeSlot()) CascadeSlot()(copy);
}

void SetLeaveSharedGroupsHook(LeaveSharedGroupsHook hook) { LeaveGroupsSlot() = std::move(hook); }

void RunLeaveSharedGroupsHook(CTsObject& object, CSharedObjectList& groups) {
    if (LeaveGroupsSlot()) LeaveGroupsSlot()(object, groups);
}

void SetKnownWidgetTypeHook(KnownWidgetTypeHook hook) { KnownTypeSlot() = std::move(hook); }

// The emptiness test comes first, so an unset hook answers false instead of calling an empty
// std::function, which would throw std::bad_function_call.
bool RunKnownWidgetTypeHook(const std::string& type) { return KnownTypeSlot() && KnownTypeSlot()(type); }

void SetCurrentViewportAccessor(CurrentViewportAccessor accessor) {
    ViewportAccessorSlot() = std::move(accessor);
}

namespace {
// The viewport the innermost CViewportScope of this thread shows; none outside.
std::optional<int>& ScopedViewport() {
    thread_local std::optional<int> viewport;
    return viewport;
}
}  // namespace

void SetCurrentViewport(int viewport) {
    // Inside a scope the process-wide value is left as it was, so it counts again once every scope
    // on this thread has ended.
    if (std::optional<int>& scoped = ScopedViewport()) *scoped = viewport;
    else ViewportValue() = viewport;
}

int CurrentViewport() {
    if (const std::optional<int>& scoped = ScopedViewport()) return *scoped;
    const CurrentViewportAccessor& accessor = ViewportAccessorSlot();
    // Once an accessor is installed, SetCurrentViewport made outside any scope no longer changes
    // what this returns.
    return accessor ? accessor() : ViewportValue();
}

// Saves the enclosing scope's value, or none, and the destructor puts it back, so scopes on one
// thread must end in reverse order of creation.
CViewportScope::CViewportScope(int viewport) : saved_(ScopedViewport()) { ScopedViewport() = viewport; }

CViewportScope::~CViewportScope() { ScopedViewport() = saved_; }

namespace {
int& NameCheckPauses() {
    static int pauses = 0;
    return pauses;
}
}  // namespace

// Counts nested pauses; NameChecksPaused stays true until each pause has been destroyed.
CNameCheckPause::CNameCheckPause() { ++NameCheckPauses(); }
CNameCheckPause::~CNameCheckPause() { --NameCheckPauses(); }
bool NameChecksPaused() { return NameCheckPauses() > 0; }
