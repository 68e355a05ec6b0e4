#include "app/design/PagePrinter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include "app/browser/InvokeScript.h"
#include "app/design/TesseraView.h"
#include "app/design/ViewClientHandler.h"
#include "core/design/EditCommands.h"
#include "core/model/TsObject.h"
#include "core/services/Log.h"
#include "core/services/Prompt.h"

namespace {

constexpr double kBandFontPoints = 9;
constexpr double kHeaderPoints = 24;  // room for one line of the band font and a gap to the page
constexpr double kFooterPoints = 24;
constexpr int kMaxImageDpi = 200;   // the engine's pages are rendered as pictures at most this fine
constexpr const char* kPrintStyleId = "quillora-print";
constexpr const char* kFrozenStyleAttribute = "data-quillora-print-style";

// Print style sheets (Bootstrap's among them) turn every colour black and every
// background transparent with rules no later rule can undo: each element keeps
// the colours the screen shows it in, in its own style, until printing is over.
QString FreezeColoursScript() {
    return QString("var all=document.body.getElementsByTagName('*');"
                   "for(var i=0;i<all.length;i++){var e=all[i],c=getComputedStyle(e);"
                   "e.setAttribute('%1',e.getAttribute('style')||'');"
                   "['color','background-color','background-image','box-shadow','text-shadow'].forEach(function(p){"
                   "e.style.setProperty(p,c.getPropertyValue(p),'important');});}")
        .arg(kFrozenStyleAttribute);
}

// A style for paper only: no overlay frames, none of the addresses a print style
// sheet writes after links, the navigation bar it hides shown as on the screen,
// and the page only as tall as its content instead of the drawing room the
// design view leaves below it. The content's height is taken as the exported
// page takes it: the document's height while the page itself has none, so
// objects held to the page's bottom edge do not count and end up below the
// rest. The page is laid out at the width the surface shows and scaled down to
// `paperWidth` (CSS pixels) when wider.
QString PrintStyleScript(const QString& pageId, double paperWidth) {
    return QString("(function(){var page=document.getElementById('%1');if(!page)return '';"
                   "var overlay=document.getElementById('shadow_objects'),root=document.documentElement;"
                   "var height=page.style.height,display=overlay?overlay.style.display:'',room=root.style.paddingBottom;"
                   "page.style.height='auto';root.style.paddingBottom='0px';if(overlay)overlay.style.display='none';"
                   "var bottom=Math.max(document.body.scrollHeight,document.documentElement.scrollHeight)"
                   "-page.offsetTop;var width=Math.max(root.scrollWidth,1);"
                   "page.style.height=height;root.style.paddingBottom=room;if(overlay)overlay.style.display=display;"
                   "var style=document.createElement('style');style.id='%2';"
                   "style.textContent='@media print{#shadow_objects{display:none !important}"
                   "html{padding-bottom:0 !important;zoom:'+Math.min(1,%3/width)+' !important}"
                   "body{min-width:'+width+'px !important}"
                   "a[href]:after,abbr[title]:after{content:none !important}.navbar{display:block !important}"
                   "#%1{height:'+Math.max(1,bottom)+'px !important}}';"
                   "document.head.appendChild(style);%4return '';})()")
        .arg(pageId, kPrintStyleId)
        .arg(paperWidth)
        .arg(FreezeColoursScript());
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

class CSheetPainter {
public:
    CSheetPainter(QPrinter& printer, const PRINTHEADER& header) : printer_(printer), header_(header) {}

    // Paints every page of the engine's PDF onto its own sheet; false when the
    // PDF cannot be read or the printer cannot be painted on.
    bool Paint(const QByteArray& pdf) {
        QBuffer buffer;
        buffer.setData(pdf);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1) return false;
        QPainter painter;
        if (!painter.begin(&printer_)) return false;
        const int count = document.pageCount();
        for (int page = 0; page < count; ++page) {
            if (page > 0) printer_.newPage();
            PaintSheet(painter, document, page, count);
        }
        return painter.end();
    }

private:
    double Pixels(double points) const { return points * printer_.resolution() / 72.0; }

    void PaintSheet(QPainter& painter, QPdfDocument& document, int page, int count) {
        const QRectF sheet(QPointF(0, 0), printer_.pageLayout().paintRectPixels(printer_.resolution()).size());
        const QSizeF points = document.pagePointSize(page);
        const int dpi = std::min(printer_.resolution(), kMaxImageDpi);
        const QImage picture = document.render(page, (points * dpi / 72.0).toSize());
        painter.drawImage(QRectF(QPointF(0, Pixels(kHeaderPoints)), points * printer_.resolution() / 72.0), picture);

        QFont font = painter.font();
        font.setPointSizeF(kBandFontPoints);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetricsF metrics(font, &printer_);
        const QRectF header(sheet.left(), sheet.top(), sheet.width(), Pixels(kHeaderPoints));
        const double half = sheet.width() / 2 - metrics.averageCharWidth();
        painter.drawText(header, Qt::AlignLeft | Qt::AlignTop, metrics.elidedText(header_.title, Qt::ElideRight, half));
        painter.drawText(header, Qt::AlignRight | Qt::AlignTop,
                         metrics.elidedText(header_.address, Qt::ElideMiddle, half));
        const QRectF footer(sheet.left(), sheet.bottom() - Pixels(kFooterPoints), sheet.width(), Pixels(kFooterPoints));
        painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom, PrintFooterText(page + 1, count));
    }

    QPrinter& printer_;
    PRINTHEADER header_;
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
    const double paperWidth = PrintContentSize(*printer).width() * 96 / 72;
    view->RunScript(PrintStyleScript(QString::fromStdString(view->CurrentPage()->GetName()), paperWidth));
    QPointer<CTesseraView> printed(view);
    handler->printToPdf(
        [printed, printer, header, done](const QByteArray& pdf) {
            if (printed && printed->Handler()) ExecuteScript(printed->Handler(), RemovePrintStyleScript());
            const bool ok = !pdf.isEmpty() && CSheetPainter(*printer, header).Paint(pdf);
            if (!ok) WriteLog("Printing the page to %s failed\n", printer->printerName().toUtf8().constData());
            if (done) done(ok);
        },
        ContentLayout(PrintContentSize(*printer)));
}
