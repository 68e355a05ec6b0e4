#pragma once
#include <string>
#include <vector>

#include "core/dialogs/AdjustValues.h"

class CTsObject;

// The model side of the three adjust dialogs: while a dialog is open it writes one
// property of its objects on every movement, records one undo step per object
// before that object's first change, and hands back the style statements that
// show the new values on the design page without a reload.
class CAdjustSession {
public:
    const std::string& Name() const { return name_; }
    const std::vector<CTsObject*>& Objects() const { return objects_; }
    // Forgets the objects (the dialog was hidden).
    void Close();

protected:
    void Start(const std::string& name, const std::vector<CTsObject*>& objects);
    // Writes `value` into object i (its undo step first, once) and appends its
    // live style statement to `script`.
    void Write(size_t i, const std::string& value, std::string& script);

    std::string name_;
    std::vector<CTsObject*> objects_;
    std::vector<bool> recorded_;
};

// One length shifted by the slider: start number + position, in px or %.
class CSliderAdjust : public CAdjustSession {
public:
    void Open(const std::vector<int>& numbers, const std::string& name, const std::vector<bool>& percent,
              const std::vector<CTsObject*>& objects);
    // The slider stands at `delta` (-100 .. 100); returns the script to run.
    std::string Move(int delta);

private:
    std::vector<int> numbers_;
    std::vector<bool> percent_;
};

// A box or text shadow: every object receives the same value.
class CShadowAdjust : public CAdjustSession {
public:
    // The first object's shadow sets the controls.
    SHADOWVALUE Open(const std::vector<std::string>& texts, const std::string& name,
                     const std::vector<CTsObject*>& objects);
    bool TextShadow() const { return IsTextShadow(name_); }
    std::string Apply(const SHADOWCONTROLS& controls);
};

// A pair of lengths moved by two sliders from each object's own start, or a preset.
class CTwoNumberAdjust : public CAdjustSession {
public:
    void Open(const std::vector<std::string>& texts, const std::string& name, const std::vector<CTsObject*>& objects);
    std::vector<std::string> Presets() const { return TwoNumberPresets(name_); }
    std::string Move(int firstDelta, int secondDelta);
    // Writes the preset into every object, then reloads the design page and the grid.
    void ChoosePreset(const std::string& preset);

private:
    // An object's undo step is taken only once its value leaves its starting text.
    void WriteIfChanged(size_t i, const std::string& value, std::string& script);

    std::vector<std::string> startTexts_;
    std::vector<TWONUMBERVALUE> starts_;
};
