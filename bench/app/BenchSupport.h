#pragma once
// What the Qt benchmarks of the design view share: the program started on a
// page of positioned blocks, waiting for a signal and the median of a series.
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "app/design/TesseraView.h"
#include "app/shell/MainFrame.h"
#include "app/shell/QuilloraApp.h"
#include "core/model/TsObject.h"
#include "tests/support/SilentPrompt.h"

// Waits for `signal` of `sender`, at most 10 s.
template <typename Sender, typename Signal>
void WaitFor(Sender* sender, Signal signal) {
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
}

// Replaces the page's objects with `count` positioned blocks of 60 x 44 pixels,
// 15 to a row.
inline void FillPage(CTsObject& page, int count) {
    while (!page.children.empty()) {
        CTsObject* child = page.children.front();
        page.RemoveChildAt(0);
        child->Release();
    }
    for (int i = 0; i < count; ++i) {
        auto* block = new CTsObject(&page, "Block");
        page.AppendChild(block);
        block->SetProperty("position", std::string("absolute"));
        block->SetProperty("left", std::to_string(8 + (i % 15) * 64) + "px");
        block->SetProperty("top", std::to_string(8 + (i / 15) * 48) + "px");
        block->SetProperty("width", std::string("60px"));
        block->SetProperty("height", std::string("44px"));
        block->SetInnerHTML("<p>Block " + std::to_string(i) + "</p>");
    }
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Starts the program with a new site, silently, and fills the page its design
// view shows with `count` blocks (not reloaded yet). The view, or null.
inline CTesseraView* StartOnBlocks(QuilloraApp& app, int count) {
    static CSilentPrompt prompt;
    app.prompt = &prompt;
    if (!app.InitInstance(QStringList{})) return nullptr;
    CTesseraView* view = app.MainFrame()->ActiveView();
    if (!view) return nullptr;
    if (view->CompletedLoads() == 0) WaitFor(view, &CTesseraView::pageLoaded);
    FillPage(*view->CurrentPage(), count);
    return view;
}
