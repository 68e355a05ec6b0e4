#pragma once
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

class CTesseraView;
class QPrinter;
class QWidget;

// "Page N of M": the footer of printed page `page` (from 1) of `count`.
QString PrintFooterText(int page, int count);

// The room on each printed sheet, in points: the band above the page for its
// title and address, the band below for its page number, and what is left
// between them for the page itself.
struct PRINTBANDS {
    double header = 0;
    double footer = 0;
};
PRINTBANDS PrintBands();
// The size, in points, of the page content on one sheet of `printer`.
QSizeF PrintContentSize(const QPrinter& printer);

// The Print command: refused while the page is edited in place ("Can't print
// while editing."); otherwise the platform's print dialog, then PrintPage.
void PrintCurrentPage(CTesseraView* view, QWidget* parent);

// Prints the page the view shows onto `printer`: the engine lays the page out as
// PDF pages of the content size, each is rendered onto a sheet below the page
// title (left) and address (right) and above "Page N of M" (centre). The design
// page's overlays stay off the paper and its drawing room below the last object
// is not printed. `done` is told whether the printing worked; it runs later,
// once the engine has laid the page out.
void PrintPage(CTesseraView* view, std::shared_ptr<QPrinter> printer, std::function<void(bool)> done = {});
