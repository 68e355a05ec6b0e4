#pragma once
#include <QDialog>

#include "core/dialogs/AdjustSessions.h"

class ILivePage;
class QListWidget;
class QSlider;

// "Adjust": a pair of lengths (a background size or position) moved by two
// sliders from each object's own values, or set from a pre-defined list.
class CAdjustTwoNumberDlg : public QDialog {
    Q_OBJECT
public:
    // The live changes go to `page` (may be null).
    CAdjustTwoNumberDlg(ILivePage* page, QWidget* parent);
    void Open(const std::vector<std::string>& texts, const std::string& name, const std::vector<CTsObject*>& objects);
    QSlider* FirstSlider() const { return first_; }
    QSlider* SecondSlider() const { return second_; }
    QListWidget* Presets() const { return presets_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void OnSlider();

    ILivePage* page_;
    CTwoNumberAdjust session_;
    QSlider* first_;
    QSlider* second_;
    QListWidget* presets_;
};
