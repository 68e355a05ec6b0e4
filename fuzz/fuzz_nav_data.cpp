// Feeds arbitrary bytes to the navigation data reader: no input may crash or hang,
// and whatever was read must be written in a form that reads back to the same
// items (the second writing equals the first).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/dialogs/NavData.h"
#include "tests/support/MenuDataFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const CPropertyMap format = MenuDataFormat();
    const std::string text(reinterpret_cast<const char*>(data), size);
    NavDataRead read = ReadNavData(text, format);
    const std::string written = WriteNavData(read.items);
    if (read.items.empty()) return 0;
    NavDataRead again = ReadNavData(written, format);
    if (again.formatError || WriteNavData(again.items) != written) __builtin_trap();

    auto item = MakeDefaultLink(format);
    GiveUniqueName(*item, read.items);
    return 0;
}
