/*
 * Measures how an exported page lays out at a given width. It writes a harness page beside the
 * page that frames it at that width, loads the harness in headless Chromium and reads back what
 * the harness script logged to the console. The script reports the framed document's scroll width,
 * each overlapping pair among the children of the element whose id is pageName, and a final done
 * line. MeasureInFrame parses those lines into a FRAMELAYOUT and fails the test when the done line
 * never arrives.
 */
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunProcess.h"

// How an exported page lays out in a browser window of a given width. Headless
// Chromium windows are not narrower than 500 pixels, so the page is shown in a
// frame of that width inside a harness page written beside it.
struct FRAMELAYOUT {
    bool measured = false;
    int scrollWidth = 0;                // of the page's document
    std::vector<std::string> overlaps;  // "A B": two objects of the page's top level whose boxes meet
};

inline FRAMELAYOUT MeasureInFrame(const std::string& pagePath, const std::string& pageName, int width) {
    namespace fs = std::filesystem;
    const fs::path page(pagePath);
    // The width is part of the harness name, so harnesses for one page at several widths do not
    // overwrite each other.
    const fs::path harness = page.parent_path() / ("frame-" + std::to_string(width) + "-" + page.filename().string());
    // Only children with an id and a non-empty box are compared. A pair counts as overlapping when
    // it shares more than 1 pixel both across and down, so boxes that merely touch are not
    // reported.
    std::ofstream(harness, std::ios::binary)
        << "<!DOCTYPE html><html><body style=\"margin:0\"><iframe id=\"f\" src=\"" << page.filename().string()
        << "\" style=\"border:0;width:" << width << "px;height:900px\"></iframe><script>"
           "document.getElementById('f').addEventListener('load',function(){setTimeout(function(){"
           "var d=document.getElementById('f').contentDocument;"
           "console.log('LAYOUT-SCROLL '+d.documentElement.scrollWidth);"
           "var page=d.getElementById('" << pageName << "');"
           "var items=[].slice.call(page?page.children:[]).filter(function(e){"
           "var r=e.getBoundingClientRect();return e.id&&r.width>0&&r.height>0;});"
           "for(var i=0;i<items.length;++i)for(var j=i+1;j<items.length;++j){"
           "var a=items[i].getBoundingClientRect(),b=items[j].getBoundingClientRect();"
           "if(Math.min(a.right,b.right)-Math.max(a.left,b.left)>1&&Math.min(a.bottom,b.bottom)-Math.max(a.top,b.top)>1)"
           "console.log('LAYOUT-OVERLAP '+items[i].id+' '+items[j].id);}"
           "console.log('LAYOUT-DONE');},500);});</script></body></html>";
    std::string profile = (fs::temp_directory_path() / "quillora-frame-XXXXXX").string();
    if (mkdtemp(profile.data()) == nullptr) ADD_FAILURE() << "no profile folder for the browser";
    // --allow-file-access-from-files lets the harness reach the framed file's document. "2>&1
    // >/dev/null" keeps the logging stream in the captured output and drops the dumped DOM.
    const ProcessResult result = RunProcess(
        "timeout 120 chromium --headless --no-sandbox --disable-gpu --disable-background-networking "
        "--disable-component-update --no-first-run --disable-sync --allow-file-access-from-files "
        "--enable-logging=stderr --v=0 --user-data-dir='" + profile + "' --virtual-time-budget=4000 --dump-dom 'file://" +
        harness.string() + "' 2>&1 >/dev/null");
    // Removal errors are collected rather than thrown, so cleanup cannot end the measurement.
    std::error_code ignored;
    fs::remove_all(profile, ignored);
    fs::remove(harness, ignored);
    FRAMELAYOUT layout;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(":CONSOLE") == std::string::npos) continue;
        // Returns the text after key up to the next double quote, where the logged message ends. A
        // line holding LAYOUT-OVERLAP a b followed by a quote gives "a b".
        const auto after = [&](const char* key) {
            const size_t at = line.find(key);
            if (at == std::string::npos) return std::string();
            const std::string rest = line.substr(at + std::string(key).size());
            return rest.substr(0, rest.find('"'));
        };
        if (const std::string scroll = after("LAYOUT-SCROLL "); !scroll.empty()) layout.scrollWidth = std::atoi(scroll.c_str());
        if (const std::string pair = after("LAYOUT-OVERLAP "); !pair.empty()) layout.overlaps.push_back(pair);
        if (line.find("LAYOUT-DONE") != std::string::npos) layout.measured = true;
    }
    // Without the done line the failure is recorded and the defaults come back: measured false,
    // width 0 and no overlaps.
    EXPECT_TRUE(layout.measured) << "the frame was not measured: " << result.output;
    return layout;
}
