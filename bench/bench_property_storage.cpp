// Ways of storing the properties of many objects, compared on the definitions of
// the library beside the program. Each object is a "Block" or "Container" that
// sets what a positioned block of a real site sets: its name, position, box and
// text, and its box again in each of two viewports. Reported per object: the time
// to build it and the heap it holds ("bytes_per_object").
//
//   PlainMap     every property its own map entry (what a copied map costs)
//   SharedMap    one map shared with the definition, copied whole on first write
//   WrittenMap   shared defaults plus a map of what was written
//   FlatWritten  shared defaults plus a vector of what was written, sorted by the
//                default's position, entries in place (they move when others are
//                added, so no address handed out stays valid)
//   InUse        the property map in use: shared defaults plus that vector holding
//                each written entry by pointer, so entries keep their address
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/library/ConfigLoader.h"
#include "core/model/TsObject.h"
#include "core/services/Prompt.h"

namespace {

constexpr int kViewports = 2;
const char* const kBase[] = {"position", "top", "left", "width", "height", "innerHTML"};
const char* const kPerViewport[] = {"top", "left", "width", "height"};

struct TypeTables {
    std::shared_ptr<const CPropertyDefaults> base;
    std::shared_ptr<const CPropertyDefaults> perViewport;
};

std::vector<TypeTables>& Tables() {
    static std::vector<TypeTables> tables;
    return tables;
}

void PrepareTables() {
    if (!Tables().empty()) return;
    for (const char* type : {"Block", "Container"}) {
        CTsObject object(nullptr, type);
        auto base = std::as_const(object.properties).MakeDefaults();
        Tables().push_back({base, base->MultiViewport()});
    }
}

std::string ValueOf(int object, const char* name) { return std::to_string(object % 977) + "px " + name; }

size_t HeapInUse() { return mallinfo2().uordblks; }

// Builds `count` objects with `build` and reports the time and the heap per object.
template <typename Object, typename Build>
void Run(benchmark::State& state, Build build) {
    PrepareTables();
    const int count = static_cast<int>(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        std::vector<Object> objects;
        objects.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) objects.push_back(build(i, Tables()[static_cast<size_t>(i % 2)]));
        bytes = HeapInUse() - before;
        state.PauseTiming();
        objects.clear();
        state.ResumeTiming();
    }
    state.counters["bytes_per_object"] = static_cast<double>(bytes) / count;
}

// Each model below holds one map, built from a table, with its viewport lists.
template <typename Object>
Object Positioned(int i, const TypeTables& tables) {
    Object object(tables.base);
    object.Write("name").SetValue(ValueOf(i, "name"));
    for (const char* name : kBase) object.Write(name).SetValue(ValueOf(i, name));
    for (int v = 0; v < kViewports; ++v) {
        object.lists.emplace_back(tables.perViewport);
        for (const char* name : kPerViewport) object.lists.back().Write(name).SetValue(ValueOf(i + v, name));
    }
    return object;
}

using PlainMap = std::map<std::string, CTsProperty>;
using Table = std::shared_ptr<const CPropertyDefaults>;

struct PlainObject {
    explicit PlainObject(const Table& table) : map(table->Entries().begin(), table->Entries().end()) {}
    CTsProperty& Write(const std::string& name) { return map[name]; }
    PlainMap map;
    std::vector<PlainObject> lists;
};

struct SharedMapObject {
    explicit SharedMapObject(const Table& table) {
        static std::map<const CPropertyDefaults*, std::shared_ptr<const PlainMap>> maps;
        auto& map = maps[table.get()];
        if (!map) map = std::make_shared<const PlainMap>(table->Entries().begin(), table->Entries().end());
        shared = map;
    }
    CTsProperty& Write(const std::string& name) {
        if (!own) own = std::make_unique<PlainMap>(*shared);
        return (*own)[name];
    }
    std::shared_ptr<const PlainMap> shared;
    std::unique_ptr<PlainMap> own;  // the copy made on the first write
    std::vector<SharedMapObject> lists;
};

struct WrittenMapObject {
    explicit WrittenMapObject(const Table& table) : defaults(table) {}
    CTsProperty& Write(const std::string& name) {
        auto found = written.find(name);
        if (found == written.end()) found = written.emplace(*defaults->Find(name)).first;
        return found->second;
    }
    Table defaults;
    PlainMap written;
    std::vector<WrittenMapObject> lists;
};

struct FlatObject {
    explicit FlatObject(const Table& table) : defaults(table) {}
    CTsProperty& Write(const std::string& name) {
        const auto* entry = defaults->Find(name);
        const auto position = static_cast<uint32_t>(entry - defaults->Entries().data());
        auto found = std::lower_bound(written.begin(), written.end(), position,
                                      [](const auto& item, uint32_t key) { return item.first < key; });
        if (found == written.end() || found->first != position) found = written.emplace(found, position, entry->second);
        return found->second;
    }
    Table defaults;
    std::vector<std::pair<uint32_t, CTsProperty>> written;  // by position in the defaults
    std::vector<FlatObject> lists;
};

void BM_PlainMap(benchmark::State& state) { Run<PlainObject>(state, Positioned<PlainObject>); }
void BM_SharedMap(benchmark::State& state) { Run<SharedMapObject>(state, Positioned<SharedMapObject>); }
void BM_WrittenMap(benchmark::State& state) { Run<WrittenMapObject>(state, Positioned<WrittenMapObject>); }
void BM_FlatWritten(benchmark::State& state) { Run<FlatObject>(state, Positioned<FlatObject>); }

void BM_InUse(benchmark::State& state) {
    Run<CPropertyMap>(state, [](int i, const TypeTables& tables) {
        CPropertyMap object;
        object.AdoptDefaults(tables.base);
        object.SetOwnValue("name", ValueOf(i, "name"));
        for (const char* name : kBase) object.SetOwnValue(name, ValueOf(i, name));
        for (int v = 0; v < kViewports; ++v) {
            object.ViewportLists().push_back(object.MultiViewportCopy());
            for (const char* name : kPerViewport) object.ViewportLists().back().SetOwnValue(name, ValueOf(i + v, name));
        }
        return object;
    });
}

BENCHMARK(BM_PlainMap)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedMap)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrittenMap)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatWritten)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InUse)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ConfigLoader().Load();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
