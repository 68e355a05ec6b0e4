// The demo sites beside the program, exported and rendered by quillora-cli: every
// page is written without a message, and the widget library and the site's own
// pictures travel with the export.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RunProcess.h"

namespace fs = std::filesystem;

namespace {

// Collects every .quillora file whose stem equals its folder's name, such as Shop/Shop.quillora,
// searching recursively under the template folder beside the program; other .quillora files are
// skipped.
std::vector<fs::path> DemoSiteFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(ProgramPath("template")))
        if (entry.path().extension() == ".quillora" &&
            entry.path().stem() == entry.path().parent_path().filename())
            files.push_back(entry.path());
    return files;
}

bool HasFileStartingWith(const fs::path& folder, const std::string& prefix) {
    // The error_code form turns a missing folder into an empty iteration and a false result
    // instead of an exception.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) return true;
    return false;
}

TEST(DemoSiteExport, EveryDemoSiteExportsQuietlyWithItsFiles) {
    const std::vector<fs::path> sites = DemoSiteFiles();
    // Requiring at least four sites makes a missing or emptied template folder fail instead of
    // passing with nothing checked.
    ASSERT_GE(sites.size(), 4u);
    const fs::path scratch = fs::temp_directory_path() / ("quillora-templates-" + std::to_string(getpid()));
    for (const fs::path& site : sites) {
        SCOPED_TRACE(site.string());
        // Each site exports to its own subfolder, cleared first so files from an earlier run
        // cannot satisfy the checks.
        const fs::path out = scratch / site.stem();
        fs::remove_all(out);
        const ProcessResult result =
            RunProcess("'" + ProgramPath("quillora-cli") + "' export '" + site.string() + "' '" + out.string() + "' 2>&1");
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output, "") << "export said something";
        size_t pages = 0;
        for (const auto& entry : fs::directory_iterator(out))
            if (entry.path().extension() == ".htm") ++pages;
        // At least three .htm pages per site, one of them index.htm.
        EXPECT_GE(pages, 3u);
        EXPECT_TRUE(fs::exists(out / "index.htm"));
        // The demo sites export optimized: library files carry their content's hash.
        EXPECT_TRUE(HasFileStartingWith(out / "bootstrap/js", "jquery-1.10.2.min."));
        EXPECT_TRUE(HasFileStartingWith(out / "thirdparty/font-awesome/fonts", "fontawesome-webfont."));
        EXPECT_TRUE(fs::is_directory(out / "widgets"));
        EXPECT_TRUE(fs::is_directory(out / "files")) << "the site's own pictures";
    }
    fs::remove_all(scratch);
}

TEST(DemoSiteExport, RenderWritesTheNamedPageWithoutTemplateLeftovers) {
    for (const fs::path& site : DemoSiteFiles()) {
        SCOPED_TRACE(site.string());
        const ProcessResult result =
            RunProcess("'" + ProgramPath("quillora-cli") + "' render '" + site.string() + "' --page index 2>/dev/null");
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_NE(result.output.find("<div id=\"index\">"), std::string::npos);
        EXPECT_EQ(result.output.find("[["), std::string::npos);
        EXPECT_EQ(result.output.find("[#"), std::string::npos);
    }
}

}  // namespace
