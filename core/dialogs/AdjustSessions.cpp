/*
 * Holds the open state of the adjust dialogs. Each subclass's Open calls Start first, which stores
 * the property name, the objects and one "recorded" flag per object. Move, Apply and ChoosePreset
 * then go through Write, which skips objects that are no longer live, dispatches
 * RecordPropertyChange through the event hub on an object's first change, sets the property and
 * appends the live style statement. Close empties the objects, so later moves touch nothing.
 */
#include "core/dialogs/AdjustSessions.h"

#include "core/document/AppEventHub.h"
#include "core/model/TsObject.h"
#include "core/services/TextCompare.h"

namespace {

AppEventHub& Hub() { return AppEventHub::Instance(); }

}  // namespace

void CAdjustSession::Close() {
    objects_.clear();
    recorded_.clear();
}

void CAdjustSession::Start(const std::string& name, const std::vector<CTsObject*>& objects) {
    name_ = name;
    objects_ = objects;
    // recorded_ holds exactly one flag per object and is indexed in step with objects_.
    recorded_.assign(objects.size(), false);
}

void CAdjustSession::Write(size_t i, const std::string& value, std::string& script) {
    CTsObject* object = objects_[i];
    if (!CTsObject::IsLive(object)) return;
    // The flag limits the undo step to once per object per session, however many moves follow.
    if (!recorded_[i]) {
        Hub().Dispatch(RecordPropertyChange, reinterpret_cast<intptr_t>(object));
        recorded_[i] = true;
    }
    object->SetProperty(name_, value);
    script += LiveStyleStatement(object->GetName(), name_, value);
}

void CSliderAdjust::Open(const std::vector<int>& numbers, const std::string& name, const std::vector<bool>& percent,
                         const std::vector<CTsObject*>& objects) {
    Start(name, objects);
    numbers_ = numbers;
    percent_ = percent;
    // Short input lists are padded, so an object with no start number starts at 0px.
    numbers_.resize(objects.size(), 0);
    percent_.resize(objects.size(), false);
}

std::string CSliderAdjust::Move(int delta) {
    std::string script;
    for (size_t i = 0; i < objects_.size(); ++i)
        Write(i, std::to_string(numbers_[i] + delta) + (percent_[i] ? "%" : "px"), script);
    return script;
}

SHADOWVALUE CShadowAdjust::Open(const std::vector<std::string>& texts, const std::string& name,
                                const std::vector<CTsObject*>& objects) {
    Start(name, objects);
    // Every object receives the same value, so only the first text feeds the controls; no texts
    // parses as empty text, which is "no shadow".
    return ParseShadow(texts.empty() ? std::string() : texts.front());
}

std::string CShadowAdjust::Apply(const SHADOWCONTROLS& controls) {
    const std::string value = FormatShadow(controls, TextShadow());
    std::string script;
    for (size_t i = 0; i < objects_.size(); ++i) Write(i, value, script);
    return script;
}

void CTwoNumberAdjust::Open(const std::vector<std::string>& texts, const std::string& name,
                            const std::vector<CTsObject*>& objects) {
    Start(name, objects);
    startTexts_ = texts;
    // Padded to one text per object so WriteIfChanged can index startTexts_[i]; a missing text is
    // empty and parses as the default pair.
    startTexts_.resize(objects.size());
    starts_.clear();
    for (const std::string& text : startTexts_) starts_.push_back(ParseTwoNumber(text, name));
}

void CTwoNumberAdjust::WriteIfChanged(size_t i, const std::string& value, std::string& script) {
    CTsObject* object = objects_[i];
    if (!CTsObject::IsLive(object)) return;
    // Still at its starting text: no undo step is needed yet.
    if (!recorded_[i] && EqualsNoCase(value, startTexts_[i])) {
        object->SetProperty(name_, value);
        script += LiveStyleStatement(object->GetName(), name_, value);
        return;
    }
    Write(i, value, script);
}

std::string CTwoNumberAdjust::Move(int firstDelta, int secondDelta) {
    std::string script;
    for (size_t i = 0; i < objects_.size(); ++i) {
        // Each move starts from the object's own start value, not from the last value written: a
        // start of 20px 10px with deltas 5 and -5 gives "25px 5px".
        TWONUMBERVALUE value = starts_[i];
        value.first += firstDelta;
        value.second += secondDelta;
        WriteIfChanged(i, FormatTwoNumber(value), script);
    }
    return script;
}

void CTwoNumberAdjust::ChoosePreset(const std::string& preset) {
    std::string script;
    // The collected script is not used here; the design page and the grid are refreshed instead.
    for (size_t i = 0; i < objects_.size(); ++i) WriteIfChanged(i, preset, script);
    Hub().Dispatch(RefreshDesignPage);
    Hub().Dispatch(RefreshProperties, 0, 1);
}
