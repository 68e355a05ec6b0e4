// Feeds arbitrary bytes to the CSV import, strict or not by the first byte: no
// input may crash or hang, every imported item bears a name no other item bears
// (without regard to case), and the items survive writing and reading back.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include <csv.h>

#include "core/dialogs/CsvImport.h"
#include "core/services/TextCompare.h"
#include "tests/support/MenuDataFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const CPropertyMap format = MenuDataFormat();
    if (size == 0) return 0;
    const unsigned char options = (data[0] & 1) ? CSV_STRICT : 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    CsvTable table = ReadCsvText("input.csv", text, options);
    LinkList items;
    if (!ImportCsvRows(table, format, items).empty()) return 0;

    std::set<std::string> names;
    for (const auto& item : items)
        if (!names.insert(FoldCase(item->Label())).second) __builtin_trap();
    if (items.empty()) return 0;
    const std::string written = WriteNavData(items);
    NavDataRead read = ReadNavData(written, format);
    if (read.formatError || WriteNavData(read.items) != written) __builtin_trap();
    return 0;
}
