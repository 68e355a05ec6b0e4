// Sites seen on phones: a site built by drawing blocks side by side and arranged
// for its phone viewport, and every page of the demo sites, exported and shown in
// Chromium at phone widths, neither scroll sideways nor pile objects on each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/design/DrawnObject.h"
#include "core/design/ViewportArrangement.h"
#include "core/document/TesseraDoc.h"
#include "core/generation/ExportSite.h"
#include "core/library/Instantiate.h"
#include "core/model/SharedObjects.h"
#include "core/model/Viewport.h"
#include "core/model/ViewportWidths.h"
#include "tests/core/document/ScratchDirectory.h"
#include "tests/support/FrameLayout.h"
#include "tests/support/HeadlessBrowser.h"
#include "tests/support/RecordingPrompt.h"
#include "tests/support/ScopedLibrary.h"

namespace {

// The fields live for one test each; the scratch folder holds the exported pages the browser then
// opens.
class PhoneLayout : public ::testing::Test {
protected:
    PhoneLayout() {
        InstallInstantiation();
        InstallSharedObjectHooks();
    }
    // Loads the exported page file into a frame of the given width. A page fits only if its scroll
    // width is no wider than the frame and no overlaps are reported. The trace names the page and
    // width, so a failure inside a loop says which one.
    void ExpectFits(const std::string& directory, const CTsObject& page, int width) {
        SCOPED_TRACE(page.GetName() + " at " + std::to_string(width) + "px");
        const FRAMELAYOUT layout = MeasureInFrame(directory + "/" + page.GetFileName(), page.GetName(), width);
        EXPECT_LE(layout.scrollWidth, width) << "the page scrolls sideways";
        // The streamed message is only evaluated when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(layout.overlaps.empty()) << layout.overlaps.front();
    }

    CRecordingPrompt prompt;
    CScopedLibrary library;
    CScratchDirectory scratch;
};

TEST_F(PhoneLayout, ThreeBlocksDrawnSideBySideAndArrangedFitPhones) {
    // Without the headless browser the test stops here, with kMissing as the message.
    ASSERT_TRUE(CHeadlessBrowser::Available()) << CHeadlessBrowser::kMissing;
    CTesseraDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CTsObject& page = *doc.site.children[0];
    // A desktop-wide page. The blocks sit at left 40, 340 and 640, each 280 wide, so the row
    // reaches 920, past both phone widths checked below.
    page.rect = {0, 0, 960, 8192};
    for (int i = 0; i < 3; ++i) {
        const int left = 40 + 300 * i;
        CTsObject* block = MakeDrawnObject(page, "Block", {left, 280, left + 280, 420});
        page.AppendChild(block);
        block->SetInnerHTML("<p>Block " + std::to_string(i + 1) + " tells a little about what we do here.</p>");
    }
    // As drawn the row can't fit 390 or 360, so the test relies on this arrangement to make it
    // fit.
    ArrangeForViewport(page, 1);
    const std::string out = scratch.Join("export");
    ASSERT_TRUE(ExportSite(doc.site, out, scratch.Path()));
    for (int width : {390, 360}) ExpectFits(out, page, width);
}

TEST_F(PhoneLayout, EveryDemoPageFitsItsPhonePreviewWidth) {
    ASSERT_TRUE(CHeadlessBrowser::Available()) << CHeadlessBrowser::kMissing;
    const std::filesystem::path demos = std::filesystem::path(QUILLORA_PROGRAM_DIR) / "template";
    int sites = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(demos)) {
        if (entry.path().extension() != ".quillora") continue;
        SCOPED_TRACE(entry.path().string());
        CTesseraDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(entry.path().string()));
        // The site's first viewport sets the width every page is checked at; a site without
        // viewports fails rather than being skipped.
        const VIEWPORTARRAY viewports = ParseViewports(doc.site.OwnValue("viewport"));
        ASSERT_FALSE(viewports.empty());
        const std::string out = scratch.Join(entry.path().stem().string());
        ASSERT_TRUE(ExportSite(doc.site, out, doc.GetDocumentDirectory()));
        for (const CTsObject* page : doc.site.children) ExpectFits(out, *page, PreviewWidth(viewports[0], 0));
        ++sites;
    }
    // Guards against the folder walk finding fewer sites and passing with little or nothing
    // checked.
    EXPECT_GE(sites, 4);
}

}  // namespace
