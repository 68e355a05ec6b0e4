/*
 * A tool window whose single slider drives a CSliderAdjust session. Open starts the session and
 * resets the slider to zero, each slider move sends the session's script to the page, and hiding
 * the window closes the session.
 */
#include "app/dialogs/AdjustBarDlg.h"

#include <QSlider>
#include <QVBoxLayout>

#include "app/dialogs/AdjustDialogSupport.h"

CAdjustBarDlg::CAdjustBarDlg(ILivePage* page, QWidget* parent) : QDialog(parent, Qt::Tool), page_(page) {
    setWindowTitle("Adjust");
    setObjectName("AdjustBarDlg");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setRange(-100, 100);
    slider_->setMinimumWidth(240);
    layout->addWidget(slider_);
    connect(slider_, &QSlider::valueChanged, this, [this](int delta) {
        // Moves made while the window is hidden send nothing.
        if (isVisible()) ShowLiveChange(page_, session_.Move(delta));
    });
}

void CAdjustBarDlg::Open(const std::vector<int>& numbers, const std::string& name, const std::vector<bool>& percent,
                         const std::vector<CTsObject*>& objects) {
    session_.Open(numbers, name, percent, objects);
    // The reset to 0 is blocked so it emits no valueChanged and so moves no object.
    const QSignalBlocker blocker(slider_);
    slider_->setValue(0);
    ShowAtMouse(this);
}

void CAdjustBarDlg::hideEvent(QHideEvent* event) {
    session_.Close();
    QDialog::hideEvent(event);
}
