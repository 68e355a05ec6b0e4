#pragma once
#include <QDialog>

#include "core/dialogs/AdjustSessions.h"

class QSlider;

// "Adjust": one slider that shifts a length of the selected objects by -100 to
// 100 from where each started, the design page following every movement.
class CAdjustBarDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAdjustBarDlg(QWidget* parent);
    void Open(const std::vector<int>& numbers, const std::string& name, const std::vector<bool>& percent,
              const std::vector<CTsObject*>& objects);
    QSlider* Slider() const { return slider_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    CSliderAdjust session_;
    QSlider* slider_;
};
