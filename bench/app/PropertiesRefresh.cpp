// ShowProperties of the property pane, offscreen: the grid rebuilt and painted for
// the navigation bar of a demo site and for 50 checked blocks, against painting
// the same pane without a rebuild.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include "app/design/TesseraView.h"
#include "app/properties/PropertiesWnd.h"
#include "app/shell/DocManager.h"
#include "app/shell/MainFrame.h"
#include "app/shell/ObjectView.h"
#include "app/shell/QuilloraApp.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/model/TsObject.h"
#include "core/services/Paths.h"
#include "core/services/Prompt.h"

namespace {

// Every question is answered No or Cancel and no message is shown, so no dialog can stop the
// offscreen run waiting for a click.
class QuietPrompt : public IPrompt {
public:
    void ShowMessage(const std::string&, const std::string&) override {}
    PromptAnswer AskYesNo(const std::string&, const std::string&) override { return PromptAnswer::No; }
    PromptAnswer AskOkCancel(const std::string&, const std::string&) override { return PromptAnswer::Cancel; }
};

// Set once by main before any benchmark runs; every benchmark reads these three and none reassigns
// them.
CMainFrame* frame = nullptr;
CTsObject* navigationBar = nullptr;
std::vector<CTsObject*> blocks;

// Depth-first and pre-order: the object itself is tested before its children, so the first match
// in document order wins; nullptr when nothing in the subtree has a type ending in the suffix.
CTsObject* FindOfType(CTsObject* object, const char* suffix) {
    if (object->type.size() >= std::strlen(suffix) && object->type.ends_with(suffix)) return object;
    for (CTsObject* child : object->children)
        if (CTsObject* found = FindOfType(child, suffix)) return found;
    return nullptr;
}

// grab() renders the pane into a pixmap, which forces the paint; DoNotOptimize keeps that result
// from being discarded.
void ShowAndPaint(CTsObject* object) {
    CPropertiesWnd* pane = frame->PropertiesWnd();
    pane->ShowProperties(object);
    benchmark::DoNotOptimize(pane->grab());
}

// The pane is filled once, outside the timed loop, so each iteration measures painting alone: the
// baseline the two rebuild benchmarks are read against.
void BM_PaintOnly(benchmark::State& state) {
    frame->PropertiesWnd()->ShowProperties(navigationBar);
    for (auto _ : state) benchmark::DoNotOptimize(frame->PropertiesWnd()->grab());
}

void BM_ShowPropertiesNavigationBar(benchmark::State& state) {
    for (auto _ : state) ShowAndPaint(navigationBar);
}

// The 50 blocks are checked once, before the loop, so only the rebuild and paint of each iteration
// are timed.
void BM_ShowProperties50Blocks(benchmark::State& state) {
    frame->ObjectView()->CheckObjects(blocks);
    for (auto _ : state) ShowAndPaint(nullptr);
}

// Each benchmark runs five times and only the aggregates across those runs are printed.
BENCHMARK(BM_PaintOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ShowPropertiesNavigationBar)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ShowProperties50Blocks)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // The platform plugin is chosen when QApplication is constructed, so the variable must be set
    // before that line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QuilloraApp::PrepareProcess(argc, argv);
    QApplication application(argc, argv);
    QuietPrompt prompt;
    QuilloraApp app;
    // Installed before InitInstance so that any question raised while the demo opens goes to
    // QuietPrompt.
    app.prompt = &prompt;
    const QString demo = QString::fromStdString(ProgramDirectory()) + "template/Business/Oakline/Oakline.quillora";
    if (!app.InitInstance({demo})) return 1;
    frame = app.MainFrame();
    CTesseraView* view = frame->ActiveView();
    if (!view) return 1;
    navigationBar = FindOfType(&view->Document()->site, "NavBar");
    if (!navigationBar) return 1;
    CTsObject* page = view->CurrentPage();
    for (int i = 0; i < 50; ++i) {
        auto* block = new CTsObject(page, "Block");
        page->AppendChild(block);
        blocks.push_back(block);
    }
    // Dispatched after the blocks are appended and before the benchmarks start.
    AppEventHub::Instance().Dispatch(RefreshWidgetTree);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The added blocks change the document, so closing the frame would ask about saving; this
    // answers No without a dialog.
    CDocManager::askSaveChanges = [](const QString&) { return int(QMessageBox::No); };
    frame->close();
    return app.ExitInstance(0);
}
