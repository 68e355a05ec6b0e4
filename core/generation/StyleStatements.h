#pragma once
#include <string>
#include <vector>

// A style sheet read into its statements, for the passes of an optimized export
// that keep, drop or add rules.

// One statement of a sheet: a rule ("prelude { body }"), a grouping rule whose
// body holds statements (@media, @supports, @document), or an at-rule ending in
// ";" (body empty, no block). A grouping rule nested deeper than a sheet
// sensibly goes is not read into: its body stays text, written back as it is.
struct StyleStatement {
    std::string prelude;
    std::string body;
    bool block = true;
    bool grouped = false;  // a grouping rule whose body was read into `children`
    std::vector<StyleStatement> children;
};

// Whether a prelude opens a grouping rule.
bool IsGroupingRule(const std::string& prelude);
// The statements of a sheet, comments left out; time and memory stay in
// proportion to the sheet however deep its grouping rules nest.
std::vector<StyleStatement> ParseStyleStatements(const std::string& css);
// The statements as a sheet again, one per line.
std::string WriteStyleStatements(const std::vector<StyleStatement>& statements);

// Past the quoted string starting at `at` (its quote).
size_t SkipQuoted(const std::string& text, size_t at);
// The sheet with each comment replaced by a blank; strings stay as written.
std::string WithoutStyleComments(const std::string& css);
