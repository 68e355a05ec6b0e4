#include "app/design/PagePrinter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include "app/browser/InvokeScript.h"
#include "app/design/TesseraView.h"
#include "app/design/ViewClientHandler.h"
#include "core/design/EditCommands.h"
#include "core/design/PrintSheets.h"
#include "core/model/TsObject.h"
#include "core/services/Log.h"
#include "core/services/Prompt.h"

namespace {

constexpr double kBandFontPoints = 9;
constexpr double kHeaderPoints = 24;  // room for one line of the band font and a gap to the page
constexpr double kFooterPoints = 24;
constexpr int kMaxImageDpi = 200;   // the engine's pages are rendered as pictures at most this fine
constexpr double kPointsPerPixel = 72.0 / 96;  // a CSS pixel on paper at its natural size
constexpr const char* kPrintStyleId = "quillora-print";
constexpr const char* kFrozenStyleAttribute = "data-quillora-print-style";

// Print style sheets (Bootstrap's among them) turn every colour black and every
// background transparent with rules no later rule can undo: each element keeps
// the colours the screen shows it in, in its own style, until printing is over.
// A "background" shorthand in such a sheet also resets how the background is
// placed and clipped (text filled through its background would print as a
// solid box), so those are kept too.
QString FreezeColoursScript() {
    return QString("var all=document.body.getElementsByTagName('*');"
                   "for(var i=0;i<all.length;i++){var e=all[i],c=getComputedStyle(e);"
                   "e.setAttribute('%1',e.getAttribute('style')||'');"
                   "['color','background-color','background-image','background-position','background-size',"
                   "'background-repeat','background-origin','background-clip','-webkit-background-clip',"
                   "'box-shadow','text-shadow'].forEach(function(p){"
                   "e.style.setProperty(p,c.getPropertyValue(p),'important');});}")
        .arg(kFrozenStyleAttribute);
}

// A style for paper only: no overlay frames, none of the addresses a print style
// sheet writes after links, the navigation bar it hides shown as on the screen,
// and the page only as tall as its content instead of the drawing room the
// design view leaves below it. The content's height is taken as the exported
// page takes it: the document's height while the page itself has none, so
// objects held to the page's bottom edge do not count and end up below the
// rest. The page keeps the width the surface shows: the engine answers print
// media queries with the paper's width in points but lays out 96/72 as many
// pixels, so the page is zoomed by that much and printed on a PDF page as many
// points wide as the surface is pixels wide. Answers "width,height": the
// document's size as it will be printed, in CSS pixels (one point each).
QString PrintStyleScript(const QString& pageId) {
    return QString("(function(){var page=document.getElementById('%1');if(!page)return '';"
                   "var overlay=document.getElementById('shadow_objects'),root=document.documentElement;"
                   "var height=page.style.height,display=overlay?overlay.style.display:'',room=root.style.paddingBottom;"
                   "page.style.height='auto';root.style.paddingBottom='0px';if(overlay)overlay.style.display='none';"
                   "var whole=Math.max(document.body.scrollHeight,root.scrollHeight),bottom=whole-page.offsetTop;"
                   "var width=Math.max(root.scrollWidth,1);"
                   "page.style.height=height;root.style.paddingBottom=room;if(overlay)overlay.style.display=display;"
                   "var style=document.createElement('style');style.id='%2';"
                   "style.textContent='@media print{#shadow_objects{display:none !important}"
                   "html{padding-bottom:0 !important;zoom:%4 !important}body{min-width:'+width+'px !important}"
                   "a[href]:after,abbr[title]:after{content:none !important}.navbar{display:block !important}"
                   "#%1{height:'+Math.max(1,bottom)+'px !important}}';"
                   "document.head.appendChild(style);%3return width+','+Math.max(1,whole);})()")
        .arg(pageId, kPrintStyleId)
        .arg(FreezeColoursScript())
        .arg(1 / kPointsPerPixel);
}

// The size the print style script answered; empty when it did not answer.
QSizeF PrintedSize(const QString& answer) {
    const QStringList numbers = answer.split(',');
    if (numbers.size() != 2) return {};
    return QSizeF(numbers[0].toDouble(), numbers[1].toDouble());
}

QString RemovePrintStyleScript() {
    return QString("(function(){var s=document.getElementById('%1');if(s)s.parentNode.removeChild(s);"
                   "var all=document.querySelectorAll('[%2]');for(var i=0;i<all.length;i++){var e=all[i];"
                   "e.setAttribute('style',e.getAttribute('%2'));e.removeAttribute('%2');}return '';})()")
        .arg(kPrintStyleId, kFrozenStyleAttribute);
}

// A page layout of exactly `size` points, without margins.
QPageLayout ContentLayout(QSizeF size) {
    const bool wide = size.width() > size.height();
    if (wide) size.transpose();
    return QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// "Page N of M": the footer of printed page `page` (from 1) of `count`.
QString PrintFooterText(int page, int count) { return QString("Page %1 of %2").arg(page).arg(count); }

struct PRINTHEADER {
    QString title;
    QString address;
};

// How the page, printed as one tall PDF page, is cut into sheets: where each
// sheet begins and where the page ends, in CSS pixels from the document's top,
// and the points on paper that a CSS pixel takes.
struct SHEETPLAN {
    std::vector<double> starts;
    double end = 0;
    double scale = kPointsPerPixel;
};

// Sheets as tall as the paper's content area at the scale that fits the page's
// width to the paper (never enlarged), cut between whole objects where they fit.
SHEETPLAN PlanSheets(const CTsObject& page, QSizeF printed, QSizeF content) {
    SHEETPLAN plan;
    plan.scale = std::min(kPointsPerPixel, content.width() / printed.width());
    plan.end = printed.height();
    plan.starts = SheetStarts(ObjectSpans(page), printed.height(), content.height() / plan.scale);
    return plan;
}

class CSheetPainter {
public:
    CSheetPainter(QPrinter& printer, const PRINTHEADER& header, const SHEETPLAN& plan)
        : printer_(printer), header_(header), plan_(plan) {}

    // Paints the engine's PDF cut into the planned sheets, each on its own sheet of
    // paper; false when the PDF cannot be read or the printer cannot be painted on.
    bool Paint(const QByteArray& pdf) {
        QBuffer buffer;
        buffer.setData(pdf);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1) return false;
        QPainter painter;
        if (!painter.begin(&printer_)) return false;
        const int count = int(plan_.starts.size());
        for (int sheet = 0; sheet < count; ++sheet) {
            if (sheet > 0) printer_.newPage();
            const double bottom = sheet + 1 < count ? plan_.starts[sheet + 1] : plan_.end;
            PaintSlice(painter, document, plan_.starts[sheet], bottom);
            PaintBands(painter, sheet, count);
        }
        return painter.end();
    }

private:
    double Pixels(double points) const { return points * printer_.resolution() / 72.0; }

    // Paints the part of the page from `top` to `bottom` (CSS pixels from the
    // page's top) below the header band. Should the engine have split the page
    // over several PDF pages, they are taken as stacked one below the other.
    void PaintSlice(QPainter& painter, QPdfDocument& document, double top, double bottom) {
        const double toPrinter = plan_.scale * printer_.resolution() / 72.0;
        const double toImage = plan_.scale * std::min(printer_.resolution(), kMaxImageDpi) / 72.0;
        double offset = 0;
        for (int page = 0; page < document.pageCount(); ++page) {
            const QSizeF size = document.pagePointSize(page);
            const double from = std::max(top, offset), to = std::min(bottom, offset + size.height());
            offset += size.height();
            if (to <= from) continue;
            const QRect clip(0, qRound((from - (offset - size.height())) * toImage), qRound(size.width() * toImage),
                             std::max(1, qRound((to - from) * toImage)));
            QPdfDocumentRenderOptions options;
            options.setScaledSize((size * toImage).toSize());
            options.setScaledClipRect(clip);
            const QRectF target(0, Pixels(kHeaderPoints) + (from - top) * toPrinter, size.width() * toPrinter,
                                (to - from) * toPrinter);
            painter.drawImage(target, document.render(page, clip.size(), options));
        }
    }

    // The page title (left) and address (right) above, "Page N of M" below.
    void PaintBands(QPainter& painter, int sheet, int count) {
        const QRectF paper(QPointF(0, 0), printer_.pageLayout().paintRectPixels(printer_.resolution()).size());
        QFont font = painter.font();
        font.setPointSizeF(kBandFontPoints);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetricsF metrics(font, &printer_);
        const QRectF header(paper.left(), paper.top(), paper.width(), Pixels(kHeaderPoints));
        const double half = paper.width() / 2 - metrics.averageCharWidth();
        painter.drawText(header, Qt::AlignLeft | Qt::AlignTop, metrics.elidedText(header_.title, Qt::ElideRight, half));
        painter.drawText(header, Qt::AlignRight | Qt::AlignTop,
                         metrics.elidedText(header_.address, Qt::ElideMiddle, half));
        const QRectF footer(paper.left(), paper.bottom() - Pixels(kFooterPoints), paper.width(), Pixels(kFooterPoints));
        painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom, PrintFooterText(sheet + 1, count));
    }

    QPrinter& printer_;
    PRINTHEADER header_;
    SHEETPLAN plan_;
};

}  // namespace

QSizeF PrintContentSize(const QPrinter& printer) {
    const QSizeF paint = printer.pageLayout().paintRect(QPageLayout::Point).size();
    return QSizeF(paint.width(), std::max(1.0, paint.height() - kHeaderPoints - kFooterPoints));
}

void PrintCurrentPage(CTesseraView* view, QWidget* parent) {
    if (!view || !view->CurrentPage()) return;
    if (PageInEditingMode(view->CurrentPage())) {
        ShowMessage("Can't print while editing.");
        return;
    }
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QString::fromStdString(view->CurrentPage()->GetName()));
    QPrintDialog dialog(printer.get(), parent);
    dialog.setWindowTitle("Print Current Page");
    if (dialog.exec() != QDialog::Accepted) return;
    PrintPage(view, printer, [](bool printed) {
        if (!printed) ShowMessage("The page could not be printed.");
    });
}

void PrintPage(CTesseraView* view, std::shared_ptr<QPrinter> printer, std::function<void(bool)> done) {
    CViewClientHandler* handler = view ? view->Handler() : nullptr;
    if (!handler || !view->CurrentPage()) {
        if (done) done(false);
        return;
    }
    // The page's address in the site, not the address the design page was loaded under.
    const PRINTHEADER header{handler->title(), QString::fromStdString(view->CurrentPage()->GetFileName())};
    const QSizeF printed = PrintedSize(view->RunScript(PrintStyleScript(QString::fromStdString(view->CurrentPage()->GetName()))));
    if (printed.isEmpty()) {
        ExecuteScript(handler, RemovePrintStyleScript());
        WriteLog("The page to print did not answer\n");
        if (done) done(false);
        return;
    }
    const SHEETPLAN plan = PlanSheets(*view->CurrentPage(), printed, PrintContentSize(*printer));
    // Zoomed by the print style, a CSS pixel takes one point of the engine's PDF.
    QPointer<CTesseraView> shown(view);
    handler->printToPdf(
        [shown, printer, header, plan, done](const QByteArray& pdf) {
            if (shown && shown->Handler()) ExecuteScript(shown->Handler(), RemovePrintStyleScript());
            const bool ok = !pdf.isEmpty() && CSheetPainter(*printer, header, plan).Paint(pdf);
            if (!ok) WriteLog("Printing the page to %s failed\n", printer->printerName().toUtf8().constData());
            if (done) done(ok);
        },
        ContentLayout(printed));
}
