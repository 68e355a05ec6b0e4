// The export document of a page whose containers nest DEPTH deep, with VIEWPORTS
// enabled viewports and a width of every container's own in each: the style sheet
// grows with the objects, not with the depth. Arguments of each run: depth,
// viewports. The "bytes" counter is the document's size.
#include <benchmark/benchmark.h>

#include <string>

#include "core/generation/PageRender.h"
#include "core/library/ConfigLoader.h"
#include "tests/support/SiteBuilder.h"

namespace {

std::string Viewports(int count) {
    std::string list = "[";
    for (int i = 0; i < count; ++i)
        list += std::string(i ? "," : "") + "{\"name\":\"V" + std::to_string(i) + "\",\"media-min-width\":\"" +
                std::to_string(i * 300) + "px\",\"media-max-width\":\"" + std::to_string(i * 300 + 299) +
                "px\",\"page-width\":\"100%\",\"enable\":\"yes\"}";
    return list + "]";
}

void BM_DeepPageExport(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    TestSite site("index");
    SetText(*site.site, "viewport", Viewports(static_cast<int>(state.range(1))));
    CTsObject* deepest = site.page;
    for (int level = 1; level <= depth; ++level) {
        deepest = &AddObject(*deepest, "Container", "Level" + std::to_string(level));
        SetText(*deepest, "width", "90%");
        int index = 0;
        for (CPropertyMap& list : deepest->properties.ViewportLists())
            list.SetOwn("width", MakeProperty("width", std::to_string(80 + index++) + "%"));
    }
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string document = RenderPage(*site.page, PageForm::Export, {ConfigLoader()});
        bytes = document.size();
        benchmark::DoNotOptimize(document.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(BM_DeepPageExport)
    ->Args({16, 1})
    ->Args({20, 1})
    ->Args({8, 5})
    ->Args({100, 5})
    ->Args({300, 5})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
