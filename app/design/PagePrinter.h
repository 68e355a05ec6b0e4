#pragma once
#include <QSizeF>
#include <functional>
#include <memory>

class CTesseraView;
class QPrinter;
class QWidget;

// The size, in points, of the page content on one sheet of `printer`: its
// printable area less a band above for the page title and address and a band
// below for the page number.
QSizeF PrintContentSize(const QPrinter& printer);

// The Print command: refused while the page is edited in place ("Can't print
// while editing."); otherwise the platform's print dialog, then PrintPage.
void PrintCurrentPage(CTesseraView* view, QWidget* parent);

// Prints the page the view shows onto `printer`: the engine lays the page out at
// the width the surface shows as one PDF page as tall as its content; that page
// is scaled to the paper's width (never enlarged) and cut into sheets, between
// whole objects where they fit on one sheet, each painted below the page title
// (left) and the page's file name in the site (right) and above "Page N of M"
// (centre). The design page's overlays stay off the paper and its drawing room
// below the last object is not printed. `done` is told whether the printing
// worked; it runs later, once the engine has laid the page out.
void PrintPage(CTesseraView* view, std::shared_ptr<QPrinter> printer, std::function<void(bool)> done = {});
