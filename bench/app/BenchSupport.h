#pragma once
// What the Qt benchmarks of the design view share: a silent prompt, waiting for
// a signal, a page of positioned blocks and the median of a series.
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "core/model/TsObject.h"
#include "core/services/Prompt.h"

class QuietPrompt : public IPrompt {
public:
    void ShowMessage(const std::string&, const std::string&) override {}
    PromptAnswer AskYesNo(const std::string&, const std::string&) override { return PromptAnswer::No; }
    PromptAnswer AskOkCancel(const std::string&, const std::string&) override { return PromptAnswer::Cancel; }
};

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
