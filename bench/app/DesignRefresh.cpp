// The design refresh of the Qt program, offscreen: a page of 300 positioned
// objects from LoadPage to overlays drawn, against loading the same generated
// document into a bare page in the same process. Prints both medians. The page
// runs no script of its own, so a refresh replaces the shown body in place; the
// refresh that loads the document anew (after a script may have changed the
// page) and the refresh after one object moved (its style rule in the head
// changes) are timed as well.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
#include <functional>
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
    auto render = [&] { return QString::fromStdString(RenderPage(page, PageForm::Design, context)); };
    // Rounds of one design refresh and one bare load of that round's document,
    // after a warm-up round; `prepare` runs before each refresh.
    QElapsedTimer timer;
    auto series = [&](const std::function<void(int)>& prepare, std::vector<double>& design, std::vector<double>& plain) {
        for (int round = 0; round < kRounds + 1; ++round) {
            prepare(round);
            const QString shown = render();
            timer.start();
            view->LoadPage(false);
            WaitFor(view, &CTesseraView::pageLoaded);
            InvokeScript(view->Handler(), "''");  // the overlay script has run
            const double designMs = timer.nsecsElapsed() / 1e6;

            timer.start();
            bare.setHtml(shown, QUrl("file:///c:/a.htm"));
            WaitFor(&bare, &QWebEnginePage::loadFinished);
            const double bareMs = timer.nsecsElapsed() / 1e6;
            if (round == 0) continue;  // warm-up
            design.push_back(designMs);
            plain.push_back(bareMs);
        }
    };
    // The same document again; after a script that may have changed the page
    // (the refresh loads it anew); after one object moved (its style rule changes).
    CTsObject& moved = *page.children[kObjects / 2];
    const std::string left = moved.OwnValue("left");
    std::vector<double> design, plain, reload, reloadPlain, move, movePlain;
    series([](int) {}, design, plain);
    series([&](int) { view->RunScript("''"); }, reload, reloadPlain);
    series([&](int round) { moved.SetProperty("left", std::to_string(100 + round % 2 * 7) + "px"); }, move, movePlain);
    moved.SetProperty("left", left);
    int measured = 0;
    for (CTsObject* child : page.children) measured += child->rect.right > child->rect.left;
    std::printf("objects: %d (measured %d)\n", kObjects, measured);
    std::printf("design refresh median: %.1f ms\n", Median(design));
    std::printf("bare load median:      %.1f ms\n", Median(plain));
    std::printf("generation (once):     %.1f ms, %d bytes\n", generationMs, int(html.toUtf8().size()));
    std::printf("ratio:                 %.2f\n", Median(design) / Median(plain));
    std::printf("design reload median:  %.1f ms (loaded anew; bare %.1f ms)\n", Median(reload), Median(reloadPlain));
    std::printf("reload ratio:          %.2f\n", Median(reload) / Median(reloadPlain));
    std::printf("design move median:    %.1f ms (one object moved; bare %.1f ms)\n", Median(move), Median(movePlain));
    std::printf("move ratio:            %.2f\n", Median(move) / Median(movePlain));
    CDocManager::askSaveChanges = [](const QString&) { return int(QMessageBox::No); };
    app.MainFrame()->close();
    bareView.setPage(nullptr);
    return app.ExitInstance(0);
}
