/*
 * The two-slider Adjust tool window over a CTwoNumberAdjust session. Open starts the session,
 * zeroes both sliders without signals and refills the preset list from the session. After that,
 * either slider sends both values to the session and its script to the page, a preset click goes
 * to the session, and hiding the window closes the session.
 */
#include "app/dialogs/AdjustTwoNumberDlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QVBoxLayout>

#include "app/dialogs/AdjustDialogSupport.h"

CAdjustTwoNumberDlg::CAdjustTwoNumberDlg(ILivePage* page, QWidget* parent) : QDialog(parent, Qt::Tool), page_(page) {
    setWindowTitle("Adjust");
    setObjectName("AdjustTwoNumberDlg");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Pre-defined:", this));
    presets_ = new QListWidget(this);
    presets_->setObjectName("1044");
    presets_->setSortingEnabled(true);
    presets_->setMaximumHeight(110);
    layout->addWidget(presets_);
    auto* sliders = new QFormLayout;
    first_ = new QSlider(Qt::Horizontal, this);
    first_->setObjectName("1045");
    second_ = new QSlider(Qt::Horizontal, this);
    second_->setObjectName("1046");
    for (QSlider* slider : {first_, second_}) {
        slider->setRange(-100, 100);
        slider->setMinimumWidth(220);
        connect(slider, &QSlider::valueChanged, this, &CAdjustTwoNumberDlg::OnSlider);
    }
    sliders->addRow("first", first_);
    sliders->addRow("second", second_);
    layout->addLayout(sliders);
    connect(presets_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // A preset choice goes to the session only; no script is sent to the page from here.
        if (isVisible()) session_.ChoosePreset(item->text().toStdString());
    });
}

void CAdjustTwoNumberDlg::Open(const std::vector<std::string>& texts, const std::string& name,
                               const std::vector<CTsObject*>& objects) {
    session_.Open(texts, name, objects);
    for (QSlider* slider : {first_, second_}) {
        // Each slider is blocked in turn, so the reset calls no OnSlider and moves no object.
        const QSignalBlocker blocker(slider);
        slider->setValue(0);
    }
    // Cleared first so the presets of an earlier Open don't remain; the list sorts whatever is
    // added.
    presets_->clear();
    for (const std::string& preset : session_.Presets()) presets_->addItem(QString::fromStdString(preset));
    ShowAtMouse(this);
}

void CAdjustTwoNumberDlg::OnSlider() {
    if (isVisible()) ShowLiveChange(page_, session_.Move(first_->value(), second_->value()));
}

void CAdjustTwoNumberDlg::hideEvent(QHideEvent* event) {
    session_.Close();
    QDialog::hideEvent(event);
}
