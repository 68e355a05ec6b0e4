// The demo sites installed beside the program open without a message, share their
// header and footer across pages, rearrange on phones, and export pages that load
// in a real browser engine without script errors or missing files. The icon picker
// page answers a click with the address the picker dialog reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/document/TesseraDoc.h"
#include "core/generation/ExportSite.h"
#include "core/generation/PageRender.h"
#include "core/library/ConfigLoader.h"
#include "core/library/Instantiate.h"
#include "core/library/WidgetTree.h"
#include "core/model/SharedObjects.h"
#include "core/model/TsObject.h"
#include "core/model/ValueSyntax.h"
#include "core/services/Paths.h"
#include "tests/core/document/ScratchDirectory.h"
#include "tests/support/HeadlessBrowser.h"
#include "tests/support/MarkupAudit.h"
#include "tests/support/RecordingPrompt.h"
#include "tests/support/ScopedLibrary.h"

namespace {

// A demo site as the tests address it: its folder, and the .quillora document inside that folder,
// which carries the folder's own name.
struct DemoSite {
    std::string name;
    std::string directory;
    std::string file;
};

// Walks the template tree depth first. Each name at a node becomes a site at
// directory/name/name.quillora, and each child node appends its own name to the directory before
// recursing. For example, a child node "shop" holding the name "Cafe" gives
// template/shop/Cafe/Cafe.quillora.
void CollectSites(const CWidgetTree& node, const std::string& directory, std::vector<DemoSite>& out) {
    for (const std::string& name : node.names)
        out.push_back({name, PathJoin(directory, name), PathJoin(PathJoin(directory, name), name + ".quillora")});
    for (const CWidgetTree& child : node.children) CollectSites(child, PathJoin(directory, child.name), out);
}

class DemoSites : public ::testing::Test {
protected:
    // The site list is read from the library's template tree, so it can only be collected after
    // the library exists.
    DemoSites() {
        InstallInstantiation();
        InstallSharedObjectHooks();
        prompt = std::make_unique<CRecordingPrompt>();
        library = std::make_unique<CScopedLibrary>();
        CollectSites(library->loader.TemplateTree(), PathJoin(QUILLORA_PROGRAM_DIR, "template"), sites);
    }

    // Runs `check`(site, opened document) on every demo site.
    template <typename Check>
    void ForEachOpenedSite(Check check) {
        // Each site opens in a fresh document, so state from one site never reaches the next.
        for (const DemoSite& demo : sites) {
            SCOPED_TRACE(demo.name);
            CTesseraDoc doc;
            // ASSERT returns from this member function, so a site that fails to open ends the loop
            // and the sites after it go unchecked.
            ASSERT_TRUE(doc.OnOpenDocument(demo.file));
            check(demo, doc);
        }
    }

    // Collects the messages raised while documents open or export; the tests expect it to stay
    // empty.
    std::unique_ptr<CRecordingPrompt> prompt;
    std::unique_ptr<CScopedLibrary> library;
    std::vector<DemoSite> sites;
};

// Some object of the page takes another place or size on phones.
bool RearrangesOnPhones(const CTsObject& object) {
    // Only descendants are compared, never the object passed in. Each child is checked against its
    // first viewport list only, as text, and a key missing on either side is skipped. For example,
    // a child with own left "20px" and phone left "0px" returns true.
    for (const CTsObject* child : object.children) {
        const auto& lists = child->properties.ViewportLists();
        if (!lists.empty())
            for (const char* key : {"left", "top", "width", "height"}) {
                const CTsProperty* own = child->properties.FindOwn(key);
                const CTsProperty* phone = lists[0].FindOwn(key);
                if (own && phone && own->value.text != phone->value.text) return true;
            }
        if (RearrangesOnPhones(*child)) return true;
    }
    return false;
}

TEST_F(DemoSites, EveryDemoSiteOpensWithoutAMessage) {
    // The template tree must yield at least four sites before any of them is opened.
    ASSERT_GE(sites.size(), 4u);
    for (const DemoSite& demo : sites) {
        SCOPED_TRACE(demo.name);
        CTesseraDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(demo.file));
        // The text after << is evaluated only when the check fails, so front() is called only when
        // messages is non-empty.
        EXPECT_TRUE(prompt->messages.empty()) << prompt->messages.front();
        // Cleared for each site, so one site's messages are not blamed on the next one.
        prompt->messages.clear();
        ASSERT_GE(doc.site.children.size(), 3u);
        EXPECT_NE(doc.site.OwnValue("viewport").find("Mobile Phone"), std::string::npos);
        // Header and footer parts are shared copies on every page.
        size_t sharedEverywhere = 0;
        // A shared group counts only when it holds one copy per page. For example, a three-page
        // site with groups of sizes 3, 3 and 2 counts 2.
        for (const COneSharedObjectList& group : doc.site.sharedGroups)
            if (group.size() == doc.site.children.size()) ++sharedEverywhere;
        EXPECT_GE(sharedEverywhere, 2u);
        for (const CTsObject* page : doc.site.children) {
            EXPECT_FALSE(page->OwnValue("title").empty()) << page->GetName();
            // Each page needs at least one descendant whose place or size differs in the phone
            // viewport.
            EXPECT_TRUE(RearrangesOnPhones(*page)) << page->GetName();
        }
    }
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search resumes one character past the previous start, so overlapping matches count: "aa"
    // occurs three times in "aaaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// What a browser audit checks that can be checked without one: the language and
// icon of the site, the outline of headings, the roles of the widgets, and one
// current item in the navigation.
TEST_F(DemoSites, PagesDeclareTheirLanguageAndKeepTheirOutline) {
    ForEachOpenedSite([](const DemoSite& demo, CTesseraDoc& doc) {
        const std::string lang = doc.site.OwnValue("lang");
        EXPECT_FALSE(lang.empty());
        const std::string icon = doc.site.OwnValue("site-icon");
        // The icon value is a path relative to the site's folder.
        EXPECT_TRUE(std::filesystem::is_regular_file(PathJoin(demo.directory, icon))) << "site icon " << icon;
        for (CTsObject* page : doc.site.children) {
            SCOPED_TRACE(page->GetName());
            const std::string document = RenderPage(*page, PageForm::Export, {ConfigLoader()});
            EXPECT_EQ(HtmlLanguage(document), lang);
            // The icon link must appear in exactly this spelling, including the self-closing tag.
            EXPECT_NE(document.find("<link rel=\"icon\" href=\"" + icon + "\" />"), std::string::npos);
            EXPECT_EQ(SkippedHeading(HeadingLevels(document), 0), "");
            const std::vector<std::string> faults = ForbiddenAriaAttributes(document);
            EXPECT_TRUE(faults.empty()) << faults.front();
            // The navigation runs from the first navbar nav to the next closing tag. Without a
            // closing tag, find returns npos and substr takes the rest of the document.
            const size_t menu = document.find("<nav class=\"navbar");
            ASSERT_NE(menu, std::string::npos);
            const std::string navigation = document.substr(menu, document.find("</nav>", menu) - menu);
            // A navigation with no current item passes; only two or more fail.
            EXPECT_LE(Occurrences(navigation, "aria-current=\"page\""), 1u) << "more than one menu item marked current";
        }
    });
}

// A length of an object measured against the window instead of its parent.
bool UsesWindowUnits(const CPropertyMap& map) {
    // Only these four keys are checked, and "vw" anywhere in a value counts, as in "50vw" or
    // "calc(100vw - 20px)".
    for (const char* key : {"left", "width", "margin-left", "margin-right"})
        if (const CTsProperty* own = map.FindOwn(key); own && own->value.text.find("vw") != std::string::npos) return true;
    return false;
}

// The bands that span the window are page-width objects, direct children of their
// page, in every viewport: the design surface places them across any window, as the
// export does.
TEST_F(DemoSites, BandsAcrossTheWindowArePageWidthObjects) {
    ForEachOpenedSite([](const DemoSite&, CTesseraDoc& doc) {
        for (const CTsObject* page : doc.site.children) {
            size_t bands = 0;
            for (const CTsObject* object : page->children) {
                EXPECT_FALSE(UsesWindowUnits(object->properties)) << object->GetName();
                // Window units are rejected in the object's own properties and in every viewport
                // list, but only for direct children of the page.
                for (const CPropertyMap& viewport : object->properties.ViewportLists())
                    EXPECT_FALSE(UsesWindowUnits(viewport)) << object->GetName() << " in a viewport";
                // Counts page-width bands, and each page needs at least two of them.
                if (IsFullPageWidth(*object)) ++bands;
            }
            EXPECT_GE(bands, 2u) << page->GetName() << ": header and footer bands";
        }
    });
}

// The demo sites beside the program, found by their folders (a folder X holding
// X.quillora), so that each becomes a test of its own that CTest can run alongside
// the others.
std::vector<DemoSite> DemoSitesOnDisk() {
    std::vector<DemoSite> found;
    const std::filesystem::path root = PathJoin(QUILLORA_PROGRAM_DIR, "template");
    std::error_code error;
    // With the error_code overload, a missing template folder yields an empty list instead of
    // throwing, and the browser suite then gets no instances.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
        const std::filesystem::path folder = entry.path();
        const std::string name = folder.filename().string();
        // A folder counts only when it holds a file named after itself with ".quillora". Folders
        // below it are still walked, so nested sites are found too.
        if (entry.is_directory() && std::filesystem::exists(folder / (name + ".quillora")))
            found.push_back({name, folder.string(), (folder / (name + ".quillora")).string()});
    }
    // Sorting by name fixes the order of the instances and matches the sorted list compared in
    // AreTheSitesOfTheTemplateTree.
    std::sort(found.begin(), found.end(), [](const DemoSite& a, const DemoSite& b) { return a.name < b.name; });
    return found;
}

// googletest calls this to show a parameter in test output; only the site's name is printed.
void PrintTo(const DemoSite& site, std::ostream* out) { *out << site.name; }

// Inherits the fixture, so each browser test gets the same hooks, prompt and library as the other
// tests.
class DemoSiteInBrowser : public DemoSites, public ::testing::WithParamInterface<DemoSite> {};

TEST_P(DemoSiteInBrowser, ExportedPagesLoadWithoutFaults) {
    // Fails rather than skips when no headless browser is present; kMissing says why.
    ASSERT_TRUE(CHeadlessBrowser::Available()) << CHeadlessBrowser::kMissing;
    const DemoSite& demo = GetParam();
    CTesseraDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(demo.file));
    CScratchDirectory scratch;
    const std::string out = scratch.Join(demo.name);
    std::filesystem::create_directories(out);
    // Each site exports into its own scratch folder, with the site's folder given as the third
    // argument.
    ASSERT_TRUE(ExportSite(doc.site, out, demo.directory));
    EXPECT_TRUE(prompt->messages.empty()) << prompt->messages.front();
    for (const CTsObject* page : doc.site.children) {
        // Each page is expected as its name plus ".htm" in the output folder.
        const std::string file = PathJoin(out, page->GetName() + ".htm");
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        const std::vector<std::string> faults = CHeadlessBrowser::Faults(CHeadlessBrowser::Load(file));
        EXPECT_TRUE(faults.empty()) << page->GetName() << ": " << faults.front();
    }
}

// The disk scan runs when the suite is instantiated, before any fixture exists. Each site's name
// becomes part of its test name, so site names must be unique and valid in test names.
INSTANTIATE_TEST_SUITE_P(DemoSites, DemoSiteInBrowser, ::testing::ValuesIn(DemoSitesOnDisk()),
                         [](const ::testing::TestParamInfo<DemoSite>& info) { return info.param.name; });

TEST(DemoSitesOnDisk, AreTheSitesOfTheTemplateTree) {
    CRecordingPrompt prompt;
    CScopedLibrary library;
    std::vector<DemoSite> listed;
    // Both lists are sorted by name, so the comparison fails on any site found by only one side or
    // on a duplicate on one side.
    CollectSites(library.loader.TemplateTree(), PathJoin(QUILLORA_PROGRAM_DIR, "template"), listed);
    std::vector<std::string> names;
    for (const DemoSite& site : listed) names.push_back(site.name);
    std::sort(names.begin(), names.end());
    std::vector<std::string> onDisk;
    for (const DemoSite& site : DemoSitesOnDisk()) onDisk.push_back(site.name);
    EXPECT_EQ(onDisk, names);
}

TEST(IconPicker, ClickingAnIconNavigatesToItsValue) {
    ASSERT_TRUE(CHeadlessBrowser::Available()) << CHeadlessBrowser::kMissing;
    const std::string page = PathJoin(QUILLORA_PROGRAM_DIR, "pageselector/iconpicker/iconpicker.htm");
    ASSERT_TRUE(std::filesystem::exists(page));
    // The script types "star" into the search box, fires an input event so the page filters its
    // grid, logs the count text, then clicks the fa-star-o button.
    const std::vector<std::string> lines = CHeadlessBrowser::Load(
        page,
        "var box=document.getElementById('search');box.value='star';"
        "box.dispatchEvent(new Event('input'));"
        "console.log('PROBE-SHOWN '+document.getElementById('count').textContent);"
        "document.querySelector('button[data-value=\"fa-star-o\"]').click();");
    std::string navigation;
    std::string shown;
    for (const std::string& line : lines) {
        // If several lines match, the last one wins.
        if (line.find("PROBE-NAVIGATE ") != std::string::npos) navigation = line;
        if (line.find("PROBE-SHOWN ") != std::string::npos) shown = line;
    }
    // "PROBE-SHOWN 12 of 786 icons": the search narrowed the grid.
    const size_t count = shown.find("PROBE-SHOWN ");
    ASSERT_NE(count, std::string::npos);
    // 12 is the length of "PROBE-SHOWN ", so atoi reads the leading count: 12 from "12 of 786
    // icons".
    const int matching = std::atoi(shown.c_str() + count + 12);
    // The total is the number after " of ", which is 786 in that example.
    const int all = std::atoi(shown.c_str() + shown.find(" of ") + 4);
    EXPECT_GT(matching, 0);
    EXPECT_GT(all, 700) << "the whole Font Awesome set is offered";
    EXPECT_LT(matching, all);
    ASSERT_NE(navigation.find("http://iconpicker/icons/fa-star-o"), std::string::npos) << navigation;
    EXPECT_TRUE(CHeadlessBrowser::Faults(lines).empty()) << CHeadlessBrowser::Faults(lines).front();
}

}  // namespace
