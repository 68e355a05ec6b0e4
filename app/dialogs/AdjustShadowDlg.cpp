/*
 * A colour swatch and the Shadow tool window, which drives a CShadowAdjust session. Open fills the
 * controls from the session's first value with filling_ set, so filling them applies nothing, then
 * hides spread and inset for a text shadow. Every later slider, kind or colour change rebuilds
 * SHADOWCONTROLS from the controls and sends the session's script to the page. Hiding the window
 * closes the session.
 */
#include "app/dialogs/AdjustShadowDlg.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "app/dialogs/AdjustDialogSupport.h"
#include "app/properties/PropertyEditors.h"

CShowColorStatic::CShowColorStatic(QWidget* parent) : QFrame(parent) {
    setObjectName("1064");
    setMinimumSize(40, 20);
    setFrameShape(QFrame::Box);
}

void CShowColorStatic::SetColor(RGBCOLOR color) {
    color_ = color;
    update();
}

void CShowColorStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(color_));
}

CAdjustShadowDlg::CAdjustShadowDlg(ILivePage* page, QWidget* parent) : QDialog(parent, Qt::Tool), page_(page) {
    setWindowTitle("Shadow");
    setObjectName("AdjustShadowDlg");
    setModal(false);
    auto* layout = new QGridLayout(this);
    // Builds one labelled slider with a range of -20 to 20 on the given grid row, the slider
    // spanning columns 1 and 2. The label is handed back through `label` only when asked; only the
    // spread row asks, so it can be hidden.
    auto slider = [this, layout](const char* id, const QString& caption, int row, QLabel** label = nullptr) {
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(id);
        s->setRange(-20, 20);
        s->setMinimumWidth(200);
        auto* text = new QLabel(caption, this);
        layout->addWidget(text, row, 0);
        layout->addWidget(s, row, 1, 1, 2);
        if (label) *label = text;
        connect(s, &QSlider::valueChanged, this, &CAdjustShadowDlg::OnValueChange);
        return s;
    };
    horizontal_ = slider("1065", "h-shadow", 0);
    vertical_ = slider("1066", "v-shadow", 1);
    blur_ = slider("1047", "blur", 2);
    spread_ = slider("1048", "spread", 3, &spreadLabel_);
    outset_ = new QRadioButton("Outset Shadow", this);
    inset_ = new QRadioButton("Inset", this);
    none_ = new QRadioButton("No shadow", this);
    auto* kinds = new QButtonGroup(this);
    int column = 0;
    // The three kinds share row 4, one column each, and are exclusive through the group. A click
    // applies at once, without the switch back to Outset that OnValueChange makes.
    for (QRadioButton* radio : {outset_, inset_, none_}) {
        kinds->addButton(radio);
        layout->addWidget(radio, 4, column++);
        connect(radio, &QRadioButton::clicked, this, [this] { Apply(); });
    }
    swatch_ = new CShowColorStatic(this);
    colorButton_ = new QPushButton("Shadow color", this);
    colorButton_->setObjectName("1063");
    layout->addWidget(swatch_, 5, 0);
    layout->addWidget(colorButton_, 5, 1);
    connect(colorButton_, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(ToQColor(swatch_->Color()), this);
        // A cancelled colour dialog gives an invalid colour and changes nothing.
        if (chosen.isValid()) ChooseColor(FromQColor(chosen));
    });
}

void CAdjustShadowDlg::Open(const std::vector<std::string>& texts, const std::string& name,
                            const std::vector<CTsObject*>& objects) {
    const SHADOWVALUE first = session_.Open(texts, name, objects);
    // The setValue calls below emit valueChanged; while filling_ is set, OnValueChange returns at
    // once, so opening writes nothing to the objects.
    filling_ = true;
    if (first.noShadow) none_->setChecked(true);
    else if (first.inset == "inset") inset_->setChecked(true);
    else outset_->setChecked(true);
    horizontal_->setValue(first.horizontal);
    vertical_->setValue(first.vertical);
    blur_->setValue(first.blur);
    spread_->setValue(first.spread);
    swatch_->SetColor(first.color);
    filling_ = false;
    // A text shadow gets no spread or inset controls.
    const bool textShadow = session_.TextShadow();
    spread_->setVisible(!textShadow);
    spreadLabel_->setVisible(!textShadow);
    inset_->setVisible(!textShadow);
    ShowAtMouse(this);
}

void CAdjustShadowDlg::ChooseColor(RGBCOLOR color) {
    swatch_->SetColor(color);
    OnValueChange();
}

void CAdjustShadowDlg::OnValueChange() {
    if (filling_) return;
    // Example: with No shadow checked, dragging blur to 5 first checks Outset, so the shadow
    // written is an outset one with blur 5.
    if (none_->isChecked()) outset_->setChecked(true);
    Apply();
}

SHADOWCONTROLS CAdjustShadowDlg::Controls() const {
    SHADOWCONTROLS controls;
    controls.horizontal = horizontal_->value();
    controls.vertical = vertical_->value();
    controls.blur = blur_->value();
    controls.spread = spread_->value();
    controls.color = swatch_->Color();
    // None is checked first, then Inset; anything else is Outset.
    controls.mode = none_->isChecked() ? ShadowMode::None : inset_->isChecked() ? ShadowMode::Inset : ShadowMode::Outset;
    return controls;
}

void CAdjustShadowDlg::Apply() {
    // The visibility check also drops changes made before ShowAtMouse shows the window.
    if (filling_ || !isVisible()) return;
    ShowLiveChange(page_, session_.Apply(Controls()));
}

void CAdjustShadowDlg::hideEvent(QHideEvent* event) {
    session_.Close();
    QDialog::hideEvent(event);
}
