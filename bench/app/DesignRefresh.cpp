// The design refresh of the Qt program, offscreen: a page of 300 positioned
// objects from LoadPage to overlays drawn, against loading the same generated
// document into a bare page in the same process. Prints both medians. The page
// runs no script of its own, so a refresh replaces the shown body in place; the
// refresh that loads the document anew (after a script may have changed the
// page) is timed as well.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
#include <vector>

#include "app/browser/InvokeScript.h"
#include "app/design/TesseraView.h"
#include "app/shell/DocManager.h"
#include "app/shell/MainFrame.h"
#include "app/shell/QuilloraApp.h"
#include "bench/app/BenchSupport.h"
#include "core/document/TesseraDoc.h"
#include "core/generation/PageRender.h"
#include "core/library/ConfigLoader.h"
#include "core/model/TsObject.h"

namespace {

constexpr int kObjects = 300;
constexpr int kRounds = 21;

}  // namespace

int main(int argc, char** argv) {
    QuilloraApp::PrepareProcess(argc, argv);
    QApplication application(argc, argv);
    QuilloraApp app;
    CTesseraView* view = StartOnBlocks(app, kObjects);
    if (!view) return 1;
    CTsObject& page = *view->CurrentPage();
    QElapsedTimer generation;
    generation.start();
    const CTesseraDoc& document = *view->Document();
    const RenderContext context{ConfigLoader(), document.currentViewport, document.GetDocumentDirectory()};
    const QString html = QString::fromStdString(RenderPage(page, PageForm::Design, context));
    const double generationMs = generation.nsecsElapsed() / 1e6;

    // The bare page shows in a view of the design view's size, like the design page.
    QWebEngineView bareView;
    QWebEnginePage bare;
    bareView.setPage(&bare);
    bareView.resize(view->size());
    bareView.show();
    // Rounds of one design refresh and one bare load, after a warm-up round. With
    // `anew`, a script run before each refresh (it may change the page) makes the
    // refresh load the page anew.
    QElapsedTimer timer;
    auto series = [&](bool anew, std::vector<double>& design, std::vector<double>& plain) {
        for (int round = 0; round < kRounds + 1; ++round) {
            if (anew) view->RunScript("''");
            timer.start();
            view->LoadPage(false);
            WaitFor(view, &CTesseraView::pageLoaded);
            InvokeScript(view->Handler(), "''");  // the overlay script has run
            const double designMs = timer.nsecsElapsed() / 1e6;

            timer.start();
            bare.setHtml(html, QUrl("file:///c:/a.htm"));
            WaitFor(&bare, &QWebEnginePage::loadFinished);
            const double bareMs = timer.nsecsElapsed() / 1e6;
            if (round == 0) continue;  // warm-up
            design.push_back(designMs);
            plain.push_back(bareMs);
        }
    };
    std::vector<double> design, plain, reload, reloadPlain;
    series(false, design, plain);
    series(true, reload, reloadPlain);
    int measured = 0;
    for (CTsObject* child : page.children) measured += child->rect.right > child->rect.left;
    std::printf("objects: %d (measured %d)\n", kObjects, measured);
    std::printf("design refresh median: %.1f ms\n", Median(design));
    std::printf("bare load median:      %.1f ms\n", Median(plain));
    std::printf("generation (once):     %.1f ms, %d bytes\n", generationMs, int(html.toUtf8().size()));
    std::printf("ratio:                 %.2f\n", Median(design) / Median(plain));
    std::printf("design reload median:  %.1f ms (loaded anew; bare %.1f ms)\n", Median(reload), Median(reloadPlain));
    std::printf("reload ratio:          %.2f\n", Median(reload) / Median(reloadPlain));
    CDocManager::askSaveChanges = [](const QString&) { return int(QMessageBox::No); };
    app.MainFrame()->close();
    bareView.setPage(nullptr);
    return app.ExitInstance(0);
}
