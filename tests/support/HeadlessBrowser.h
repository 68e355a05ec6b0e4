#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunProcess.h"

// Loads local pages in headless Chromium and reports what their scripts said. A page
// is loaded through a copy in a private folder that carries, first in its head, a
// base address (the page's own folder unless another is given, so its relative
// addresses hold) and a probe script: the probe reports resources that fail to
// load, fonts that fail, uncaught errors and navigations, as console lines
// beginning with "PROBE-", and ends with "PROBE-DONE". The page's own console lines
// come back as well. Chromium runs with a profile folder of its own, removed after.
// A run in which Chromium fails or the probe never finishes is a test failure:
// a page that was not loaded proves nothing.
class CHeadlessBrowser {
public:
    // Chromium is part of the test set-up (scripts/setup installs it); a missing
    // one fails the test instead of skipping it.
    static bool Available() { return RunProcess("command -v chromium >/dev/null 2>&1").exitCode == 0; }
    static constexpr const char* kMissing = "chromium is not installed (scripts/setup installs it)";

    // Console lines of the page after it has loaded and `extraScript` has run
    // (the script runs 500 ms after the load event).
    static std::vector<std::string> Load(const std::string& pagePath, const std::string& extraScript = "",
                                         const std::string& baseDirectory = "") {
        const std::filesystem::path folder = PrivateFolder();
        const std::string base =
            baseDirectory.empty() ? std::filesystem::path(pagePath).parent_path().string() : baseDirectory;
        const std::string probePath = (folder / "probe.htm").string();
        WriteProbeCopy(pagePath, probePath, base, extraScript);
        const std::string command =
            "timeout 120 chromium --headless --no-sandbox --disable-gpu --disable-background-networking "
            "--disable-component-update --no-first-run --disable-sync --enable-logging=stderr --v=0 "
            "--user-data-dir='" + (folder / "profile").string() + "' "
            "--virtual-time-budget=4000 --dump-dom 'file://" + probePath + "' 2>&1 >/dev/null";
        const ProcessResult result = RunProcess(command);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::vector<std::string> lines;
        bool probeDone = false;
        std::istringstream stream(result.output);
        for (std::string line; std::getline(stream, line);) {
            if (line.find(":CONSOLE") == std::string::npos) continue;
            lines.push_back(line);
            if (line.find("PROBE-DONE") != std::string::npos) probeDone = true;
        }
        EXPECT_EQ(result.exitCode, 0) << "chromium failed on " << pagePath << ":\n" << result.output;
        EXPECT_TRUE(probeDone) << "the probe did not finish in " << pagePath << ":\n" << result.output;
        return lines;
    }

    // Lines that tell of a fault: uncaught errors and local files that did not load.
    static std::vector<std::string> Faults(const std::vector<std::string>& consoleLines) {
        std::vector<std::string> faults;
        for (const std::string& line : consoleLines)
            if (line.find("Uncaught") != std::string::npos || line.find("PROBE-MISSING") != std::string::npos ||
                line.find("PROBE-ERROR") != std::string::npos)
                faults.push_back(line);
        return faults;
    }

private:
    static std::filesystem::path PrivateFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillora-browser-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no private folder for the browser";
        return pattern;
    }

    static void WriteProbeCopy(const std::string& pagePath, const std::string& probePath, const std::string& base,
                               const std::string& extra) {
        std::ifstream in(pagePath, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string html = buffer.str();
        const std::string probe =
            "<base href=\"file://" + base + "/\">"
            "<script type=\"text/javascript\">(function(){"
            "window.addEventListener('error',function(e){var t=e.target;"
            "if(t&&t!==window&&(t.src||t.href)){console.log('PROBE-MISSING '+(t.src||t.href));}"
            "else{console.log('PROBE-ERROR '+e.message);}},true);"
            "if(window.navigation){navigation.addEventListener('navigate',function(e){"
            "console.log('PROBE-NAVIGATE '+e.destination.url);if(e.cancelable)e.preventDefault();});}"
            "window.addEventListener('load',function(){setTimeout(function(){"
            "if(document.fonts){document.fonts.forEach(function(f){if(f.status==='error')"
            "console.log('PROBE-MISSING font '+f.family);});}"
            "try{" + extra + "}finally{console.log('PROBE-DONE');}"
            "},500);});})();</script>\n";
        const size_t head = html.find("<head>");
        const size_t at = head == std::string::npos ? 0 : head + 6;
        html.insert(at, probe);
        std::ofstream(probePath, std::ios::binary) << html;
    }
};
