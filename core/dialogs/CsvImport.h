#pragma once
#include <string>
#include <vector>

#include "core/dialogs/NavData.h"

// The records of a CSV file: the first record is the header, every later one a row.
struct CsvTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    // Empty when the whole file was read, else the message to show; the records
    // read before the failure are kept.
    std::string error;
};

// Reads a CSV file with libcsv in blocks of 1024 bytes (comma, double quotes,
// `options` as libcsv's; the editor uses the default 0). Fields keep their bytes.
CsvTable ReadCsvFile(const std::string& path, unsigned char options = 0);

// The same from text already in memory, with `path` naming it in messages.
CsvTable ReadCsvText(const std::string& path, const std::string& text, unsigned char options = 0);

// Appends one top-level item per row to `items`: defaults first, then header[i]
// set to field i (a short row keeps the defaults of its missing columns; a cell of
// a text field is taken as text, its "&", "<" and ">" escaped), then a
// unique name. Returns "csv file title not match with property map" and adds
// nothing when a header title is not a property of the data format (exact case).
std::string ImportCsvRows(const CsvTable& table, const CPropertyMap& dataFormat, LinkList& items);
