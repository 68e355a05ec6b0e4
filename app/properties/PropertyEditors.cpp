/*
 * These are the value-cell editors and colour helpers of the property grid. RGBCOLOR keeps red in
 * the low byte, then green, then blue. ToQColor, FromQColor and ColorSwatch convert and draw
 * colours. The colour editor is a tool button whose menu holds "auto", a swatch grid and the full
 * colour dialog. Every choice goes through Choose, which updates the icon and text and emits
 * commitNow.
 */
#include "app/properties/PropertyEditors.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QWidgetAction>

namespace {

// The palette rows: greys, then strong and light hues.
const RGBCOLOR kPalette[] = {
    0x000000, 0x404040, 0x808080, 0xc0c0c0, 0xe0e0e0, 0xffffff, 0x0000ff, 0x0080ff,
    0x00ffff, 0x00ff00, 0x80ff00, 0xff0000, 0xff0080, 0x800080, 0x000080, 0x004080,
    0x008080, 0x008000, 0x408000, 0x800000, 0xc08080, 0x80c0ff, 0x80ffff, 0x80ff80,
    0xc0ffc0, 0xff8080, 0xffc0ff, 0xff80c0, 0xc0c0ff, 0xffffc0, 0x0080c0, 0xc0a060};

RGBCOLOR AskMoreColors(QWidget* parent, RGBCOLOR start) {
    // With no colour to start from, the dialog opens on white. Cancelling gives an invalid colour,
    // which is returned as kNoColor.
    const QColor chosen = QColorDialog::getColor(start == kNoColor ? Qt::white : ToQColor(start), parent);
    return chosen.isValid() ? FromQColor(chosen) : kNoColor;
}

}  // namespace

// Alpha is ignored. Red 0x12, green 0x34 and blue 0x56 give 0x563412, and FromQColor reverses
// this.
QColor ToQColor(RGBCOLOR color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

RGBCOLOR FromQColor(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

QIcon ColorSwatch(RGBCOLOR color) {
    QPixmap pixmap(16, 12);
    // The transparent fill gives "no colour" an empty icon of the same size as a filled one.
    pixmap.fill(Qt::transparent);
    if (color != kNoColor) {
        QPainter painter(&pixmap);
        painter.fillRect(pixmap.rect(), ToQColor(color));
        painter.setPen(Qt::darkGray);
        // The rectangle is shrunk by one pixel so that its right and bottom edges fall inside the
        // pixmap.
        painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    }
    return QIcon(pixmap);
}

CLineButtonEditor::CLineButtonEditor(QWidget* parent, bool readOnly) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    line_ = new QLineEdit(this);
    line_->setReadOnly(readOnly);
    line_->setFrame(false);
    button_ = new QToolButton(this);
    button_->setText("...");
    button_->setObjectName("browse");
    layout->addWidget(line_, 1);
    layout->addWidget(button_);
    // Focus given to the editor goes to the text field.
    setFocusProxy(line_);
    connect(button_, &QToolButton::clicked, this, &CLineButtonEditor::buttonClicked);
}

RGBCOLOR (*CColorEditor::moreColors)(QWidget*, RGBCOLOR) = AskMoreColors;

CColorEditor::CColorEditor(QWidget* parent, RGBCOLOR color) : QToolButton(parent), color_(color) {
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIcon(ColorSwatch(color));
    setText(color == kNoColor ? "auto" : QString::fromStdString(FormatColor(color)));
    setAutoRaise(true);
    BuildMenu();
}

void CColorEditor::Choose(RGBCOLOR color) {
    color_ = color;
    setIcon(ColorSwatch(color));
    setText(color == kNoColor ? "auto" : QString::fromStdString(FormatColor(color)));
    // Every Choose commits, including a call made from code rather than from the menu.
    emit commitNow();
}

void CColorEditor::BuildMenu() {
    auto* menu = new QMenu(this);
    QAction* automatic = menu->addAction(ColorSwatch(kNoColor), "auto");
    automatic->setObjectName("auto");
    connect(automatic, &QAction::triggered, this, [this] { Choose(kNoColor); });
    auto* palette = new QWidget(menu);
    auto* grid = new QGridLayout(palette);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 4, 4, 4);
    int index = 0;
    for (RGBCOLOR color : kPalette) {
        auto* swatch = new QToolButton(palette);
        swatch->setIcon(ColorSwatch(color));
        swatch->setAutoRaise(true);
        swatch->setToolTip(QString::fromStdString(FormatColor(color)));
        // A button inside the menu's widget action does not close the menu by itself, so the menu
        // is closed before the choice.
        connect(swatch, &QToolButton::clicked, this, [this, menu, color] {
            menu->close();
            Choose(color);
        });
        // Swatches fill rows of eight: entry 9 lands in row 1, column 1.
        grid->addWidget(swatch, index / 8, index % 8);
        ++index;
    }
    auto* paletteAction = new QWidgetAction(menu);
    paletteAction->setDefaultWidget(palette);
    menu->addAction(paletteAction);
    QAction* more = menu->addAction("More Colors....");
    more->setObjectName("more");
    connect(more, &QAction::triggered, this, [this] {
        // The grid may be refilled while the dialog is open, taking this editor with it.
        const QPointer<CColorEditor> alive(this);
        const RGBCOLOR chosen = moreColors(this, color_);
        // A cancelled dialog changes nothing. For the same reason, "auto" can only be chosen from
        // its own menu entry.
        if (alive && chosen != kNoColor) Choose(chosen);
    });
    setMenu(menu);
}

CIntSpinEditor::CIntSpinEditor(QWidget* parent, bool differs) : QSpinBox(parent) {
    setFrame(false);
    // When values differ, the range reaches -2 and the special text shows "-" at that minimum,
    // which ShowsPlaceholder detects. Otherwise the range is -1 to 4096 with no placeholder.
    if (differs) {
        setRange(-2, 4096);
        setSpecialValueText("-");
        setValue(-2);
    } else {
        setRange(-1, 4096);
    }
}
