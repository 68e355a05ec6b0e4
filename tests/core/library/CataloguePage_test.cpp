/*
 * Compares the catalogue pages built from the fixture library's widget and template trees with
 * stored HTML fixtures. It also checks how a template type name maps to its site file under the
 * library directory.
 */
#include "core/library/CataloguePage.h"

#include <gtest/gtest.h>

#include <string>

#include "core/library/ConfigLoader.h"
#include "core/services/Paths.h"
#include "core/services/TextFile.h"
#include "tests/support/RecordingPrompt.h"

namespace {

const std::string kTree = std::string(QUILLORA_FIXTURES_DIR) + "/library/tree/";
const std::string kExpected = std::string(QUILLORA_FIXTURES_DIR) + "/catalogue/";

// The expected page with "@LIBRARY@" standing for the library's file URL.
std::string Expected(const std::string& fileName) {
    std::string text;
    EXPECT_TRUE(ReadTextFile(kExpected + fileName, text)) << fileName;
    const std::string base = FileUrlFromPath(kTree);
    // Every "@LIBRARY@" (nine characters) is replaced by the tree's file URL, so the fixtures do
    // not depend on where the tests run.
    for (size_t at; (at = text.find("@LIBRARY@")) != std::string::npos;) text.replace(at, 9, base);
    return text;
}

class Catalogue : public ::testing::Test {
protected:
    // Each test loads the fixture library fresh.
    void SetUp() override { loader.LoadFrom(kTree); }
    CRecordingPrompt prompt;
    CConfigLoader loader;
};

TEST_F(Catalogue, PagesMatchTheFixtureByteForByte) {
    EXPECT_EQ(CataloguePageText(loader.WidgetTree(), false, kTree), Expected("widgets.htm"));
    EXPECT_EQ(CataloguePageText(loader.TemplateTree(), true, kTree), Expected("template.htm"));
    EXPECT_STREQ(CatalogueFileName(false), "widgets.htm");
    EXPECT_STREQ(CatalogueFileName(true), "template.htm");
}

TEST_F(Catalogue, TemplatePathsComeFromTheTemplateTree) {
    struct Case {
        const char* typeName;
        const char* relative;  // empty: no such demo site
    } cases[] = {
        {"_Shop", "template/Shop/Shop.quillora"},
        {"_Demo_Blog", "template/Demo/Blog/Blog.quillora"},
        {"_Demo_My_Site", "template/Demo/My_Site/My_Site.quillora"},
        {"_Odd", ""},
        {"_Demo_My", ""},
        {"_Basic_Button", ""},
    };
    for (const Case& c : cases) {
        const std::string path = TemplatePathOfTypeName(loader.TemplateTree(), kTree, c.typeName);
        // An empty relative path means no file may be found. "_Demo_My" only starts a demo name,
        // and "_Basic_Button" is a widget, not a template.
        EXPECT_EQ(path, *c.relative ? kTree + c.relative : std::string()) << c.typeName;
        if (!path.empty()) {
            EXPECT_TRUE(FileExists(path)) << path;
        }
    }
}

}  // namespace
