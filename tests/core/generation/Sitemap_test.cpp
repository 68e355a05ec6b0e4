/*
 * Checks the sitemap writer and two page-list helpers against a small site built in memory.
 * WriteSitemap refuses while the site has no domain, saying so through the prompt. Once the domain
 * is set, it writes one url per page, in page order, with CRLF line ends and no line end after the
 * closing tag.
 */
#include <gtest/gtest.h>

#include "core/generation/PageLists.h"
#include "core/generation/Sitemap.h"
#include "core/model/PageEvaluator.h"
#include "core/services/TextFile.h"
#include "tests/core/document/ScratchDirectory.h"
#include "tests/support/RecordingPrompt.h"
#include "tests/support/SiteBuilder.h"

TEST(Sitemap, WrittenFromTheSitesPagesWithCrLf) {
    CScratchDirectory scratch;
    CRecordingPrompt prompt;
    TestSite site("Index");
    AddObject(*site.site, "Page", "my page", "");
    const std::string path = scratch.Join("sitemap.xml");

    const SitemapDate date{2024, 3, 7};
    EXPECT_FALSE(WriteSitemap(*site.site, path, date));
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Please set domain name first."});

    // With the domain's trailing slash, the Index page's entry is the bare domain. The other page
    // adds its file name, with the space written as %20.
    SetText(*site.site, "domain", "http://a.example/");
    ASSERT_TRUE(WriteSitemap(*site.site, path, date));
    std::string text;
    ASSERT_TRUE(ReadTextFile(path, text));
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                    "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\r\n"
                    "<url><loc>http://a.example/</loc><lastmod>2024-03-07</lastmod></url>\r\n"
                    "<url><loc>http://a.example/my%20page.htm</loc><lastmod>2024-03-07</lastmod></url>\r\n"
                    "</urlset>");
}

TEST(PageLists, PageFileNamesAndAnchors) {
    TestSite site("index");
    AddObject(*site.site, "Page", "about", "");
    EXPECT_EQ(PageFileNames(*site.site), (std::vector<std::string>{"index.htm", "about.htm"}));

    // One evaluation answers with a line per anchor, as a string (the only kind of
    // value the design page hands back).
    class CAnchors : public IPageEvaluator {
    public:
        std::string Evaluate(const std::string& script) override {
            scripts.push_back(script);
            return "top\nnews\n";
        }
        std::vector<std::string> scripts;
    } anchors;
    // The script's answer is split into lines, empty ones dropped, each becoming a fragment; one
    // page needs just one evaluation.
    EXPECT_EQ(PageAnchors(&anchors), (std::vector<std::string>{"#top", "#news"}));
    EXPECT_EQ(anchors.scripts.size(), 1u);
    // Without an evaluator there is nothing to ask, and the list is empty.
    EXPECT_TRUE(PageAnchors(nullptr).empty());
}
