// Printing the page shown: printed to a PDF file as the print dialog's "print to
// file" does, then read back to see the pages, the header and the footer.
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include "app/browser/InvokeScript.h"
#include "app/design/PagePrinter.h"
#include "app/shell/CommandIds.h"
#include "tests/app/DesignViewFixture.h"

class PagePrintTest : public QObject, public CDesignViewFixture {
    Q_OBJECT

    QTemporaryDir scratch;

    CTsObject* Add(const char* name, int top) {
        auto* object = new CTsObject(Page(), "Block");
        Page()->AppendChild(object);
        object->SetProperty("name", std::string(name));
        for (const auto& [property, value] : {std::pair{"position", "absolute"}, {"left", "10px"}, {"width", "200px"},
                                              {"height", "40px"}})
            object->SetProperty(property, std::string(value));
        object->SetProperty("top", std::to_string(top) + "px");
        return object;
    }

    std::shared_ptr<QPrinter> PdfPrinter(const QString& path) {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setPageOrientation(QPageLayout::Portrait);
        printer->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        return printer;
    }

    // Prints the page into `path` and waits until it is written; false when printing failed.
    bool PrintTo(const QString& path) {
        bool finished = false, printed = false;
        PrintPage(View(), PdfPrinter(path), [&](bool ok) {
            finished = true;
            printed = ok;
        });
        return WaitUntil([&] { return finished; }, 30000) && printed;
    }

    // A page 600 px wide (nothing is shrunk) with only its title.
    void NarrowPage() {
        for (CTsObject* page : Document()->site.children) Empty(page);
        Page()->SetProperty("page-width", std::string("600px"));
        Page()->SetProperty("min-width", std::string("600px"));
        Page()->SetProperty("title", std::string("Printed Page"));
    }

    // The height of a sheet's content, in CSS pixels, on the test's paper.
    int SheetPixels() { return int(PrintContentSize(*PdfPrinter(scratch.filePath("probe.pdf"))).height() * 96 / 72); }

    CTsObject* AddRed(const char* name, int top, int height) {
        CTsObject* object = Add(name, top);
        object->SetProperty("height", std::to_string(height) + "px");
        object->SetProperty("background-color", std::string("#ff0000"));
        return object;
    }

    // The rows of sheet `page` (rendered at two pixels a point) that hold red.
    static QList<int> RedRows(QPdfDocument& document, int page) {
        const QImage sheet = document.render(page, (document.pagePointSize(page) * 2).toSize());
        QList<int> rows;
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x) {
                if (IsRed(sheet.pixelColor(x, y))) {
                    rows.append(y);
                    break;
                }
            }
        return rows;
    }

    // Where `text` stands on the page, in points; empty when it is not there.
    static QRectF TextBounds(QPdfDocument& document, int page, const QString& text) {
        const int at = document.getAllText(page).text().indexOf(text);
        if (at < 0) return {};
        return document.getSelectionAtIndex(page, at, int(text.size())).boundingRectangle();
    }

    static bool IsRed(QColor pixel) { return pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60; }

    // The red pixels of `sheet` from column `from` on.
    static int CountRed(const QImage& sheet, int from) {
        int count = 0;
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = from; x < sheet.width(); ++x) count += IsRed(sheet.pixelColor(x, y));
        return count;
    }

private slots:
    void initTestCase() { QVERIFY(Start()); }
    void cleanupTestCase() { Stop(); }

    // A page two and a half sheets tall, narrow enough that nothing is shrunk.
    void threePagesCarryTheirHeaderAndFooter() {
        NarrowPage();
        const int sheetPixels = SheetPixels();
        CTsObject* top = Add("Top", 0);
        Add("Tail", sheetPixels * 5 / 2);
        // Held to the page's bottom edge: printed below "Tail", not at the end of
        // the design page's drawing room (which would take several more sheets).
        CTsObject* foot = Add("Foot", 0);
        foot->SetProperty("top", std::string());
        foot->SetProperty("bottom", std::string("0px"));
        QVERIFY(ReloadUntilMeasured(top, 200));

        const QString path = scratch.filePath("page.pdf");
        QVERIFY(PrintTo(path));
        QPdfDocument document;
        document.load(path);
        QCOMPARE(document.status(), QPdfDocument::Status::Ready);
        QCOMPARE(document.pageCount(), 3);

        const QSizeF sheet = document.pagePointSize(1);
        const QRectF footer = TextBounds(document, 1, "Page 2 of 3");
        QVERIFY2(!footer.isEmpty(), qPrintable(document.getAllText(1).text()));
        QVERIFY(footer.top() > sheet.height() * 0.9);
        QVERIFY(qAbs(footer.center().x() - sheet.width() / 2) < 10);

        const QRectF title = TextBounds(document, 1, "Printed Page");
        QVERIFY2(!title.isEmpty(), qPrintable(document.getAllText(1).text()));
        QVERIFY(title.bottom() < sheet.height() * 0.1);
        QVERIFY(title.left() < sheet.width() / 4);
        const QString address = "index.htm";  // the page's own file, not the design page's address
        const QRectF right = TextBounds(document, 1, address);
        QVERIFY2(!right.isEmpty(), qPrintable(address));
        QVERIFY(right.right() > sheet.width() * 3 / 4);
        QVERIFY(!TextBounds(document, 0, "Page 1 of 3").isEmpty());
        QVERIFY(!TextBounds(document, 2, "Page 3 of 3").isEmpty());
    }

    // A page far wider than the paper, under a print style sheet that blanks
    // backgrounds: it prints as the surface shows it, scaled to the paper, laid
    // out at its own width (a print rule for narrower pages does not apply).
    void aWidePageIsScaledToThePaperInItsScreenColours() {
        for (CTsObject* page : Document()->site.children) Empty(page);
        Page()->SetProperty("page-width", std::string("2400px"));
        Page()->SetProperty("min-width", std::string("2400px"));
        Page()->SetProperty("external-stylesheet", std::string("bootstrap/css/bootstrap.css"));
        CTsObject* far = Add("Far", 40);
        far->SetProperty("left", std::string("2200px"));
        far->SetProperty("height", std::string("160px"));
        far->SetProperty("width", std::string("160px"));
        far->SetProperty("background-color", std::string("#ff0000"));
        QVERIFY(ReloadUntilMeasured(far, 160));
        View()->RunScript("var s=document.createElement('style');"
                          "s.textContent='@media print and (max-width:2000px){#Far{display:none !important}}';"
                          "document.head.appendChild(s);''");

        const QString path = scratch.filePath("wide.pdf");
        QVERIFY(PrintTo(path));
        QPdfDocument document;
        document.load(path);
        QCOMPARE(document.pageCount(), 1);
        const QImage sheet = document.render(0, (document.pagePointSize(0) * 2).toSize());
        const int red = CountRed(sheet, sheet.width() / 2);
        QVERIFY2(red > 100, qPrintable(QString::number(red)));
        // Laid out at the page's width: the block's left edge lies 2200/2400 across the content.
        int left = sheet.width();
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < left; ++x)
                if (IsRed(sheet.pixelColor(x, y))) left = x;
        const double margin = PdfPrinter(path)->pageLayout().paintRect(QPageLayout::Point).left() * 2;
        const double across = (left - margin) / (PrintContentSize(*PdfPrinter(path)).width() * 2);
        QVERIFY2(qAbs(across - 2200.0 / 2400) < 0.01, qPrintable(QString::number(across)));
        // Printing leaves the page as it was.
        QCOMPARE(InvokeScript(View()->Handler(), "document.getElementById('Far').getAttribute('style')||''"), QString());
    }

    // A block the end of the first sheet would run through starts the second
    // sheet whole; one far down a page many sheets long is printed too.
    void sheetsEndBetweenWholeObjects() {
        NarrowPage();
        const int sheetPixels = SheetPixels();
        const int blockPixels = 200;
        CTsObject* across = AddRed("Across", sheetPixels - blockPixels / 2, blockPixels);
        AddRed("Deep", sheetPixels * 24 + blockPixels, blockPixels);
        QVERIFY(ReloadUntilMeasured(across, 200));

        const QString path = scratch.filePath("cut.pdf");
        QVERIFY(PrintTo(path));
        QPdfDocument document;
        document.load(path);
        QVERIFY2(document.pageCount() >= 25, qPrintable(QString::number(document.pageCount())));
        QVERIFY(RedRows(document, 0).isEmpty());
        const QList<int> rows = RedRows(document, 1);
        const int expected = blockPixels * 72 / 96 * 2;  // two image pixels a point
        QVERIFY2(qAbs(rows.size() - expected) <= 4, qPrintable(QString::number(rows.size())));
        QVERIFY(rows.last() - rows.first() + 1 == rows.size());  // one piece
        QVERIFY(!RedRows(document, document.pageCount() - 1).isEmpty());
        // Only the bands are text; they stay on the sheet.
        for (int page : {0, 1, document.pageCount() - 1}) {
            const QRectF sheet(QPointF(0, 0), document.pagePointSize(page));
            const QString text = document.getAllText(page).text();
            const QRectF all = document.getSelectionAtIndex(page, 0, int(text.size())).boundingRectangle();
            QVERIFY2(sheet.contains(all), qPrintable(text));
        }
    }

    void printingIsRefusedWhileEditing() {
        Page()->editing = true;
        ResetPrompt();
        PrintCurrentPage(View(), frame);
        QCOMPARE(prompt.messages, std::vector<std::string>{"Can't print while editing."});
        Page()->editing = false;
        QVERIFY(frame->Command(ID_FILE_PRINT)->isEnabled());
        QCOMPARE(frame->Command(ID_FILE_PRINT)->shortcut(), QKeySequence("Ctrl+P"));
    }
};

QTEST_MAIN(PagePrintTest)
#include "PagePrint_test.moc"
