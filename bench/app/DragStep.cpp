// One drag step on the design surface, offscreen: a page of 300 positioned
// objects with 10 of them selected and held by the mouse; from the pointer-move
// event on the browser's input widget to the style script run and the overlays
// redrawn. Prints the median step, the bare cost of one empty script evaluation
// in the same process, and the page loads seen during the drag (expected 0).
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include <cstdio>
#include <vector>

#include "app/browser/InvokeScript.h"
#include "app/design/TesseraView.h"
#include "app/shell/DocManager.h"
#include "app/shell/MainFrame.h"
#include "app/shell/QuilloraApp.h"
#include "bench/app/BenchSupport.h"
#include "core/design/SurfaceEditor.h"
#include "core/model/TsObject.h"

namespace {

constexpr int kObjects = 300;
constexpr int kSelected = 10;
constexpr int kSteps = 201;

void SendMouse(QWidget* input, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, input->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(input, &event);
}

}  // namespace

int main(int argc, char** argv) {
    QuilloraApp::PrepareProcess(argc, argv);
    QApplication application(argc, argv);
    QuilloraApp app;
    CTesseraView* view = StartOnBlocks(app, kObjects);
    if (!view) return 1;
    CTsObject& page = *view->CurrentPage();
    // Every 30th block is selected: ten blocks spread over the page.
    for (int i = 0; i < kSelected; ++i) page.children[static_cast<size_t>(i * 30)]->selected = true;
    view->LoadPage(false);
    WaitFor(view, &CTesseraView::pageLoaded);
    QWidget* input = view->InputWidget();
    if (!input) return 1;

    std::vector<double> empty;
    QElapsedTimer timer;
    for (int i = 0; i < kSteps; ++i) {
        timer.start();
        InvokeScript(view->Handler(), "''");
        empty.push_back(timer.nsecsElapsed() / 1e6);
    }

    // Hold the first selected block and move it back and forth by 8 pixels.
    const TSRECT& r = page.children[0]->rect;
    const QPoint grip((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMouse(input, QEvent::MouseMove, grip, Qt::NoButton, Qt::NoButton);
    SendMouse(input, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    if (view->Editor().Mode() != CSurfaceEditor::Move) return 1;
    const size_t dragged = view->Editor().Records().size();
    const int loads = view->CompletedLoads();
    std::vector<double> steps;
    for (int i = 0; i < kSteps; ++i) {
        const QPoint at = grip + QPoint(i % 2 ? 8 : 16, 4);
        timer.start();
        SendMouse(input, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        InvokeScript(view->Handler(), "''");  // the overlay script, sent without waiting, has run
        steps.push_back(timer.nsecsElapsed() / 1e6);
    }
    SendMouse(input, QEvent::MouseButtonRelease, grip + QPoint(8, 4), Qt::LeftButton, Qt::NoButton);
    const int loadsDuringDrag = view->CompletedLoads() - loads;

    std::printf("objects: %d, dragged: %zu\n", kObjects, dragged);
    std::printf("drag step median:        %.2f ms (%d steps)\n", Median(steps), kSteps);
    std::printf("empty evaluation median: %.2f ms\n", Median(empty));
    std::printf("page loads during drag:  %d\n", loadsDuringDrag);
    std::printf("first block left after:  %s\n", page.children[0]->OwnValue("left").c_str());
    CDocManager::askSaveChanges = [](const QString&) { return int(QMessageBox::No); };
    app.MainFrame()->close();
    return app.ExitInstance(0);
}
