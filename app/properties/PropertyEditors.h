#pragma once
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>

#include "core/model/ValueSyntax.h"

// The editor widgets of the property grid's value cells that Qt does not offer as
// they stand. Each says commitNow() when its value is to be reported at once
// (a colour picked, a file browsed) rather than when it loses the focus.

// A text field with a "..." button on its right.
class CLineButtonEditor : public QWidget {
    Q_OBJECT
public:
    explicit CLineButtonEditor(QWidget* parent, bool readOnly = false);
    QLineEdit* Line() const { return line_; }
    QToolButton* Button() const { return button_; }

signals:
    void buttonClicked();
    void commitNow();

private:
    QLineEdit* line_;
    QToolButton* button_;
};

// A palette of colours with an "auto" entry (no colour) and "More Colors....".
class CColorEditor : public QToolButton {
    Q_OBJECT
public:
    CColorEditor(QWidget* parent, RGBCOLOR color);
    RGBCOLOR Color() const { return color_; }
    // Chooses a colour as a click in the palette does (kNoColor for "auto").
    void Choose(RGBCOLOR color);
    // The full colour dialog: (parent, start) -> chosen colour or kNoColor. Tests replace it.
    static RGBCOLOR (*moreColors)(QWidget* parent, RGBCOLOR start);

signals:
    void commitNow();

private:
    void BuildMenu();
    RGBCOLOR color_;
};

// The "Int" spin field: -1 to 4096; when the selection differs it starts at "-",
// one step below the range, which commits nothing.
class CIntSpinEditor : public QSpinBox {
    Q_OBJECT
public:
    CIntSpinEditor(QWidget* parent, bool differs);
    bool ShowsPlaceholder() const { return value() == minimum() && !specialValueText().isEmpty(); }
};

// An icon filled with the colour (empty for no colour).
QIcon ColorSwatch(RGBCOLOR color);
QColor ToQColor(RGBCOLOR color);
RGBCOLOR FromQColor(const QColor& color);
