// Saving and re-opening a synthetic site: 100 pages of 50 objects each, two
// viewports, one shared group per page. Every object carries 30 properties, four
// of them per viewport, like a widget of the library. Beside them, the floors
// each one approaches: parsing the same file with simdjson and nothing more, and
// writing the same bytes with one write and one fsync. And the part of an autosave
// that runs on the user-interface thread: turning the site into the recovery
// copy's text (the worker thread writes it).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <simdjson.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "core/document/RecoveryStore.h"
#include "core/document/TesseraDoc.h"
#include "core/model/ModelHooks.h"
#include "core/model/SharedObjects.h"
#include "core/model/SiteWriter.h"
#include "core/model/TolerantJsonParser.h"
#include "core/services/Prompt.h"
#include "core/services/TextFile.h"
#include "tests/support/SilentPrompt.h"
#include "tests/support/PlainProperty.h"

namespace {

constexpr int kPages = 100;
constexpr int kObjectsPerPage = 50;

const char* const kViewports =
    "[{\"name\":\"phone\",\"page-width\":\"320px\",\"media-min-width\":\"\",\"media-max-width\":\"480px\","
    "\"enable\":\"yes\"},{\"name\":\"tablet\",\"page-width\":\"760px\",\"media-min-width\":\"481px\","
    "\"media-max-width\":\"979px\",\"enable\":\"yes\"}]";

void AddProperties(CTsObject& object, const std::string& type) {
    InstantiateNameOnly(object, type);
    for (const char* name : {"left", "top", "width", "height"}) AddPlainProperty(object, name, "String", "100px", "", true);
    for (int i = 0; i < 20; ++i) AddPlainProperty(object, "style-" + std::to_string(i), "String", "value " + std::to_string(i));
    for (int i = 0; i < 4; ++i) AddPlainProperty(object, "number-" + std::to_string(i), "Int", std::to_string(i));
    AddPlainProperty(object, "innerHTML", "String", "<p>Some text of a block, long enough to be a paragraph.</p>");
    if (object.IsPage()) AddPlainProperty(object, "page-width", "String", "960px");
    if (object.IsSite()) AddPlainProperty(object, "viewport", "String", kViewports);
}

// Objects of one type share one table of their properties, as the library's
// instantiation gives them. Opening makes objects on two threads.
void Instantiate(CTsObject& object, const std::string& type) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const CPropertyDefaults>> tables;
    std::shared_ptr<const CPropertyDefaults> table;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        std::shared_ptr<const CPropertyDefaults>& made = tables[type];
        if (!made) {
            AddProperties(object, type);
            made = std::as_const(object.properties).MakeDefaults();
        }
        table = made;
    }
    object.properties.AdoptDefaults(table);
}

void BuildSite(CTsObject& site) {
    for (int p = 0; p < kPages; ++p) {
        CTsObject* page = site.children[static_cast<size_t>(site.CreatePage())];
        for (int o = 0; o < kObjectsPerPage; ++o) {
            auto* object = new CTsObject(page, o % 5 == 0 ? "Container" : "Block");
            object->properties.FindOwn("name")->SetValue(PropertyVariant("O" + std::to_string(p) + "_" + std::to_string(o)));
            page->children.push_back(object);  // names are unique already
        }
    }
    for (int p = 0; p + 1 < kPages; ++p)
        LinkShared(site.sharedGroups, site.children[static_cast<size_t>(p)]->children[0],
                   site.children[static_cast<size_t>(p + 1)]->children[1]);
}

std::string SitePath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("quillora-bench-" + std::to_string(getpid()) + ".quillora")).string();
    return path;
}

void Prepare() {
    static CSilentPrompt prompt;
    SetPrompt(&prompt);
    SetInstantiateHook(Instantiate);
}

void PeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_SaveSite(benchmark::State& state) {
    Prepare();
    CTesseraDoc doc;
    BuildSite(doc.site);
    for (auto _ : state) benchmark::DoNotOptimize(doc.OnSaveDocument(SitePath()));
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(SitePath())) / (1024.0 * 1024.0);
    PeakMemory(state);
    std::filesystem::remove(SitePath());
}

void BM_OpenSite(benchmark::State& state) {
    Prepare();
    {
        CTesseraDoc doc;
        BuildSite(doc.site);
        doc.OnSaveDocument(SitePath());
    }
    for (auto _ : state) {
        CTesseraDoc doc;
        benchmark::DoNotOptimize(doc.OnOpenDocument(SitePath()));
        if (doc.site.children.size() != kPages) state.SkipWithError("the site did not come back whole");
    }
    PeakMemory(state);
    std::filesystem::remove(SitePath());
}

// The autosave's share of the user-interface thread on the 5 000-object site:
// taking the snapshot and, once the worker has its text, destroying it. Its
// median must stay below 50 ms.
void BM_AutosaveSnapshot(benchmark::State& state) {
    Prepare();
    CTesseraDoc doc;
    BuildSite(doc.site);
    doc.shownPage = doc.FirstPage();
    for (auto _ : state) {
        auto snapshot = std::make_unique<CSiteSnapshot>(doc);
        benchmark::DoNotOptimize(snapshot->site);
        snapshot.reset();
    }
}

// The worker's part: the snapshot's text.
void BM_AutosaveText(benchmark::State& state) {
    Prepare();
    CTesseraDoc doc;
    BuildSite(doc.site);
    CSiteSnapshot snapshot(doc);
    size_t bytes = 0;
    for (auto _ : state) bytes = SiteFileText(*snapshot.site).size();
    state.counters["text_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The site file as saving writes it, left on disk for the floors.
void SaveSiteFile() {
    Prepare();
    CTesseraDoc doc;
    BuildSite(doc.site);
    doc.OnSaveDocument(SitePath());
}

// Reading the file and parsing it with simdjson's document parser.
void BM_ParseFloor(benchmark::State& state) {
    SaveSiteFile();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::padded_string text;
        if (simdjson::padded_string::load(SitePath()).get(text) != simdjson::SUCCESS) {
            state.SkipWithError("cannot read the site file");
            break;
        }
        simdjson::dom::element root;
        if (parser.parse(text).get(root) != simdjson::SUCCESS) state.SkipWithError("simdjson refused the file");
        benchmark::DoNotOptimize(root);
    }
    PeakMemory(state);
    std::filesystem::remove(SitePath());
}

// Reading the file and parsing it with the site reader's parser, building nothing:
// what opening spends before it makes objects.
class CNoEvents final : public IJsonEvents {
public:
    void Key(std::string_view) override {}
    void StartObject() override {}
    void EndObject() override {}
    void StartArray() override {}
    void EndArray() override {}
    bool WantsText() const override { return false; }
    void Text(std::string_view) override {}
    void SkippedText() override {}
    void Number(int) override {}
    void Literal() override {}
};

void BM_ParseOnly(benchmark::State& state) {
    SaveSiteFile();
    for (auto _ : state) {
        std::string text;
        ReadTextFile(SitePath(), text);
        CNoEvents events;
        if (!CTolerantJsonParser().Parse(text, events)) state.SkipWithError("the parser refused the file");
    }
    PeakMemory(state);
    std::filesystem::remove(SitePath());
}

// Writing the saved bytes, already in memory, with one write and one fsync.
void BM_WriteFloor(benchmark::State& state) {
    SaveSiteFile();
    std::string bytes;
    ReadTextFile(SitePath(), bytes);
    const std::string copy = SitePath() + ".floor";
    for (auto _ : state) {
        const int fd = open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool written = fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                             fsync(fd) == 0;
        if (fd >= 0) close(fd);
        if (!written) state.SkipWithError("cannot write the copy");
    }
    PeakMemory(state);
    std::filesystem::remove(copy);
    std::filesystem::remove(SitePath());
}

BENCHMARK(BM_AutosaveSnapshot)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(9);
BENCHMARK(BM_AutosaveText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveSite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenSite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ParseFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WriteFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
