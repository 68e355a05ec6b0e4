#pragma once
#include <QDialog>
#include <QFrame>

#include "core/dialogs/AdjustSessions.h"

class ILivePage;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

// A swatch that fills itself with one colour.
class CShowColorStatic : public QFrame {
    Q_OBJECT
public:
    explicit CShowColorStatic(QWidget* parent);
    RGBCOLOR Color() const { return color_; }
    void SetColor(RGBCOLOR color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RGBCOLOR color_ = 0x888888;
};

// "Shadow": a box or text shadow of the selected objects, set with four sliders,
// the kind (outset, inset, none) and a colour; every change is written at once.
class CAdjustShadowDlg : public QDialog {
    Q_OBJECT
public:
    // The live changes go to `page` (may be null).
    CAdjustShadowDlg(ILivePage* page, QWidget* parent);
    void Open(const std::vector<std::string>& texts, const std::string& name, const std::vector<CTsObject*>& objects);

    QSlider* Horizontal() const { return horizontal_; }
    QSlider* Vertical() const { return vertical_; }
    QSlider* Blur() const { return blur_; }
    QSlider* Spread() const { return spread_; }
    QRadioButton* Outset() const { return outset_; }
    QRadioButton* Inset() const { return inset_; }
    QRadioButton* NoShadow() const { return none_; }
    CShowColorStatic* Swatch() const { return swatch_; }
    // Takes a colour as the "Shadow color" dialog's OK does.
    void ChooseColor(RGBCOLOR color);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // A slider or colour change while "No shadow" is checked brings the shadow back first.
    void OnValueChange();
    void Apply();
    SHADOWCONTROLS Controls() const;

    ILivePage* page_;
    CShadowAdjust session_;
    QSlider* horizontal_;
    QSlider* vertical_;
    QSlider* blur_;
    QSlider* spread_;
    QLabel* spreadLabel_;
    QRadioButton* outset_;
    QRadioButton* inset_;
    QRadioButton* none_;
    CShowColorStatic* swatch_;
    QPushButton* colorButton_;
    bool filling_ = false;
};
