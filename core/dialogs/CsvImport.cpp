/*
 * Turns CSV bytes into a CsvTable and then into navigation items. ReadCsvFile and ReadCsvText
 * differ only in the block source they hand to Parse, which pushes blocks of up to 1024 bytes
 * through libcsv. The parser's field and record callbacks share one Collector: it gathers fields
 * into the current record, files the first record as the header and each later one as a row.
 * ImportCsvRows then maps header titles to data-format properties, escapes the cells of text
 * fields and names each new item against the items already present.
 */
#include "core/dialogs/CsvImport.h"

#include <csv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "core/services/MarkupText.h"
#include "core/services/TextCompare.h"

namespace {

// Size of each block handed to csv_parse; both block sources fill at most this many bytes per
// call.
constexpr size_t kBlockSize = 1024;

// Collects the fields of the record being read and files it when it ends.
struct Collector {
    CsvTable* table;
    std::vector<std::string> record;
    // False until the first record has ended; that record becomes the header.
    bool headerRead = false;
};

void OnField(void* data, size_t size, void* context) {
    auto* collector = static_cast<Collector*>(context);
    collector->record.emplace_back(static_cast<const char*>(data), size);
}

void OnRecordEnd(int, void* context) {
    auto* collector = static_cast<Collector*>(context);
    if (!collector->headerRead) {
        collector->table->header = std::move(collector->record);
        collector->headerRead = true;
    } else {
        collector->table->rows.push_back(std::move(collector->record));
    }
    // The moved-from vector is left valid but in an unspecified state, so clearing it makes the
    // next record start empty.
    collector->record.clear();
}

// Feeds blocks from `next` (which fills a block and returns its size, 0 at the end)
// into the parser.
CsvTable Parse(const std::string& path, unsigned char options,
               const std::function<size_t(char*)>& next) {
    CsvTable table;
    Collector collector{&table, {}, false};
    csv_parser parser;
    // A failed csv_init is reported as a memory error, and the table comes back with no records.
    if (csv_init(&parser, options) != 0) {
        table.error = "Error while processing " + path + ": " + csv_strerror(CSV_ENOMEM) + "\n";
        return table;
    }
    char block[kBlockSize];
    unsigned long offset = 0;
    // offset counts the bytes of all earlier blocks, so a parse error can be placed within the
    // whole input.
    for (size_t size; (size = next(block)) > 0; offset += size) {
        size_t used = csv_parse(&parser, block, size, OnField, OnRecordEnd, &collector);
        if (used != size) {
            int status = csv_error(&parser);
            // The byte number is one-based: a failure after 10 bytes of a block that starts at
            // offset 1024 is reported at byte 1035.
            table.error = status == CSV_EPARSE
                              ? path + ": malformed at byte " + std::to_string(offset + used + 1) + "\n"
                              : "Error while processing " + path + ": " + csv_strerror(status) + "\n";
            csv_free(&parser);
            return table;
        }
    }
    // csv_fini ends a last record that has no line end, so its fields still reach OnRecordEnd and
    // the table.
    csv_fini(&parser, OnField, OnRecordEnd, &collector);
    csv_free(&parser);
    return table;
}

// A cell is text, not markup: in a field shown as text "&", "<" and ">" become
// character references. Fields that hold a file, a link, a socket's object name or
// nested data keep their bytes (their own markup escapes or reads them).
bool HoldsText(const CTsProperty& field) {
    static const char* const kNotText[] = {"File", "CSSFile", "JSFile", "FontFile", "Link", "Socket", "DataList", "DataTree"};
    for (const char* subtype : kNotText)
        if (EqualsNoCase(field.Subtype(), subtype)) return false;
    return true;
}

}  // namespace

CsvTable ReadCsvFile(const std::string& path, unsigned char options) {
    const auto openFailure = [&path](int error) { return "Failed to open " + path + ": " + std::strerror(error); };
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        CsvTable table;
        table.error = openFailure(errno);
        return table;
    }
    int readError = 0;  // a directory opens but cannot be read
    CsvTable table = Parse(path, options, [&](char* block) {
        size_t size = std::fread(block, 1, kBlockSize, file.get());
        // Only a zero-size read with the stream's error flag set counts as a failure; a zero read
        // at end of file just stops the parse.
        if (size == 0 && std::ferror(file.get())) readError = errno;
        return size;
    });
    // A parse error found first keeps its own message.
    if (readError && table.error.empty()) table.error = openFailure(readError);
    return table;
}

CsvTable ReadCsvText(const std::string& path, const std::string& text, unsigned char options) {
    size_t position = 0;
    return Parse(path, options, [&](char* block) {
        // The remaining length shrinks by a block per call; once position reaches the end, size is
        // 0 and Parse stops.
        size_t size = std::min(kBlockSize, text.size() - position);
        std::memcpy(block, text.data() + position, size);
        position += size;
        return size;
    });
}

std::string ImportCsvRows(const CsvTable& table, const CPropertyMap& dataFormat, LinkList& items) {
    // Every title is checked before any item is built, so a mismatch leaves items unchanged.
    for (const std::string& title : table.header)
        if (!dataFormat.HasOwn(title)) return "csv file title not match with property map";
    // The namer is built once for all rows, so each new item is also named against the rows
    // imported before it.
    CUniqueNamer namer(items);
    for (const auto& row : table.rows) {
        auto item = MakeDefaultLink(dataFormat);
        // Fields beyond the header are dropped; a short row leaves its remaining properties at
        // their defaults.
        size_t columns = std::min(row.size(), table.header.size());
        for (size_t i = 0; i < columns; ++i) {
            // Never null: the title passed the HasOwn check above, and MakeDefaultLink copies
            // every property of the format.
            CTsProperty* property = item->properties.FindOwn(table.header[i]);
            const std::string cell = HoldsText(*property) ? EscapeMarkupText(row[i]) : row[i];
            property->value = CPropertyValue::FromText(cell, property->Type());
        }
        namer.Name(*item);
        items.push_back(std::move(item));
    }
    return {};
}
