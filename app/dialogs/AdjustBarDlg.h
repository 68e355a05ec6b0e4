#pragma once
#include <QDialog>

#include "core/dialogs/AdjustSessions.h"

class ILivePage;
class QSlider;

// "Adjust": one slider that shifts a length of the selected objects by -100 to
// 100 from where each started, the design page following every movement.
class CAdjustBarDlg : public QDialog {
    Q_OBJECT
public:
    // The live changes go to `page` (may be null).
    CAdjustBarDlg(ILivePage* page, QWidget* parent);
    void Open(const std::vector<int>& numbers, const std::string& name, const std::vector<bool>& percent,
              const std::vector<CTsObject*>& objects);
    QSlider* Slider() const { return slider_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    ILivePage* page_;
    CSliderAdjust session_;
    QSlider* slider_;
};
