/*
 * Maps each application look id to a menu text, a Qt style name and a colour palette, and switches
 * the running application to one of them. ApplyLook finds the id in the table, picks the palette,
 * then sets style and palette application-wide. Ids 211 to 214 borrow the palette of whichever of
 * 215 to 218 was applied last.
 */
#include "app/shell/Looks.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QStyleFactory>

namespace {

// Each entry holds the look id, the menu text with its mnemonic, and the QStyleFactory name to
// load; FindLook returns the first matching entry.
const APPLOOK kLooks[] = {
    {205, "Windows &2000", "Windows"},
    {206, "Office &XP", "Fusion"},
    {207, "&Windows XP", "Fusion"},
    {208, "Office 200&3", "Fusion"},
    {209, "Visual Studio 200&5", "Fusion"},
    {210, "Visual Studio 200&8", "Fusion"},
    {211, "Office 200&7", "Fusion"},
    {212, "Office 200&7", "Fusion"},
    {213, "Office 200&7", "Fusion"},
    {214, "Office 200&7", "Fusion"},
    {215, "&Blue Style", "Fusion"},
    {216, "B&lack Style", "Fusion"},
    {217, "&Silver Style", "Fusion"},
    {218, "&Aqua Style", "Fusion"},
    {219, "Win&dows 7", "Fusion"},
};

// Starts at 215 and lives only for the run, so 211 to 214 use the 215 palette until another of 215
// to 218 is applied.
int& Office2007Colour() {
    static int colour = 215;
    return colour;
}

QPalette Tinted(const QColor& window, const QColor& base, const QColor& highlight, const QColor& text = Qt::black) {
    QPalette palette(window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window.lighter(106));
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    // Disabled menu items, buttons and fields show halfway between text and window,
    // so a command whose rule is off looks greyed out.
    const QColor greyed((text.red() + window.red()) / 2, (text.green() + window.green()) / 2,
                        (text.blue() + window.blue()) / 2);
    // Example: black text on window d4 d0 c8 gives greyed 6a 68 64, each channel the integer mean
    // of the two.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, greyed);
    return palette;
}

QPalette PaletteOf(int id) {
    switch (id) {
    case 205: return Tinted(QColor(0xd4, 0xd0, 0xc8), Qt::white, QColor(0x0a, 0x24, 0x6a));
    case 206: return Tinted(QColor(0xf0, 0xee, 0xe8), Qt::white, QColor(0x31, 0x6a, 0xc5));
    case 207: return Tinted(QColor(0xec, 0xe9, 0xd8), Qt::white, QColor(0x31, 0x6a, 0xc5));
    case 208: return Tinted(QColor(0xc3, 0xda, 0xf9), Qt::white, QColor(0xff, 0xbd, 0x69), Qt::black);
    case 209: return Tinted(QColor(0xee, 0xed, 0xe5), Qt::white, QColor(0x31, 0x6a, 0xc5));
    case 215: return Tinted(QColor(0xbf, 0xdb, 0xff), Qt::white, QColor(0xff, 0xc2, 0x5c), Qt::black);
    case 216: return Tinted(QColor(0x53, 0x53, 0x53), QColor(0x3a, 0x3a, 0x3a), QColor(0xff, 0xa5, 0x3c), Qt::white);
    case 217: return Tinted(QColor(0xd0, 0xd4, 0xdd), Qt::white, QColor(0x6e, 0x8c, 0xb4));
    case 218: return Tinted(QColor(0xc2, 0xe3, 0xec), Qt::white, QColor(0x2e, 0x8b, 0xa6));
    case 219: return Tinted(QColor(0xe9, 0xee, 0xf5), Qt::white, QColor(0x33, 0x99, 0xff));
    default: return Tinted(QColor(0xf5, 0xf5, 0xf3), Qt::white, QColor(0x33, 0x66, 0xcc));  // 210
    }
}

}  // namespace

// Returns null for ids outside the table; ApplyLook and CMainFrame::OnApplicationLook rely on that
// to reject them.
const APPLOOK* FindLook(int id) {
    for (const APPLOOK& look : kLooks)
        if (look.id == id) return &look;
    return nullptr;
}

void ApplyLook(int id) {
    const APPLOOK* look = FindLook(id);
    if (!look) return;
    // Applying 216 and then 212 gives the 216 palette.
    if (id >= 215 && id <= 218) Office2007Colour() = id;
    const int paletteId = (id >= 211 && id <= 214) ? Office2007Colour() : id;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // An unavailable style name makes create return null, and the current style is kept. The
    // palette is set afterwards because switching the style resets the application palette.
    if (QStyle* style = QStyleFactory::create(look->styleName)) QApplication::setStyle(style);
    QApplication::setPalette(PaletteOf(paletteId));
    QGuiApplication::restoreOverrideCursor();
}
