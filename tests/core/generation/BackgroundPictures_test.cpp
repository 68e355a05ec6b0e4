// Background pictures of a page's style shown through their WebP copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/generation/BackgroundPictures.h"

namespace {

// Copies exist for "files/wide.jpg" (2000 px) and "files/small.png" (800 px).
std::optional<BackgroundCopies> KnownCopies(const std::string& address) {
    if (address == "files/wide.jpg") return BackgroundCopies{"files/wide-2000w.webp", {{1440, "files/wide-1440w.webp"}, {960, "files/wide-960w.webp"}}};
    if (address == "files/small.png") return BackgroundCopies{"files/small-800w.webp", {}};
    return std::nullopt;
}

TEST(BackgroundPictures, CopyWidthsAreThePicturesOwnAndThoseForSmallerScreens) {
    const struct {
        int width;
        std::vector<int> widths;
    } cases[] = {{3000, {3000, 1440, 960}}, {1440, {1440, 960}}, {1000, {1000, 960}}, {960, {960}}, {300, {300}}};
    for (const auto& c : cases) EXPECT_EQ(BackgroundCopyWidths(c.width), c.widths) << c.width;
}

TEST(BackgroundPictures, TheWebpCopyFollowsTheOriginalDeclaration) {
    const std::string out = AddBackgroundCopies("#Box {\nbackground-image: url(\"files/small.png\");\ncolor: red;\n}\n", KnownCopies);
    EXPECT_EQ(out,
              "#Box {\nbackground-image: url(\"files/small.png\");\n"
              "background-image: image-set(url(\"files/small-800w.webp\") type(\"image/webp\") 1x, url(\"files/small.png\") 1x);\n"
              "color: red;\n}\n");
}

// A picture scaled to its box gets a rule per smaller copy right after its own
// rule, the narrowest screens last so they win; later rules still win over them.
TEST(BackgroundPictures, APictureScaledToItsBoxGetsSmallerCopiesOnSmallScreens) {
    const std::string out = AddBackgroundCopies(
        "@media (min-width: 768px) and (max-width: 1199px) {\n"
        "#Hero {\nbackground-image: url(files/wide.jpg);\nbackground-size: cover;\n}\n}\n"
        "#Hero:hover {\nopacity: 1;\n}\n",
        KnownCopies);
    const size_t rule = out.find("#Hero {");
    const size_t tablet = out.find("@media (max-width: 720px) {\n#Hero {\nbackground-image: image-set(url(\"files/wide-1440w.webp\")");
    const size_t phone = out.find("@media (max-width: 480px) {\n#Hero {\nbackground-image: image-set(url(\"files/wide-960w.webp\")");
    const size_t hover = out.find("#Hero:hover");
    ASSERT_NE(rule, std::string::npos) << out;
    ASSERT_NE(tablet, std::string::npos) << out;
    ASSERT_NE(phone, std::string::npos) << out;
    EXPECT_LT(rule, tablet);
    EXPECT_LT(tablet, phone);
    EXPECT_LT(phone, out.find("}\n}\n#Hero:hover")) << "inside the viewport's block: " << out;
    EXPECT_LT(phone, hover);
    EXPECT_NE(out.find("url(\"files/wide-2000w.webp\") type(\"image/webp\") 1x, url(\"files/wide.jpg\") 1x"), std::string::npos) << out;
}

TEST(BackgroundPictures, WhatCannotBeCopiedStaysAsWritten) {
    const char* const sheets[] = {
        "#A {\nbackground-image: url(files/other.jpg);\n}\n",                                        // no copies
        "#A {\nbackground-image: url(files/wide.jpg) !important;\n}\n",                              // important
        "#A {\nbackground-image: url(files/wide.jpg), url(files/small.png);\n}\n",                   // layers
        "#A {\nbackground: url(files/wide.jpg) no-repeat;\n}\n",                                     // shorthand
        "#A {\nbackground-image: linear-gradient(red, blue);\n}\n/* files/wide.jpg */",              // no picture
        "#A {\ncontent: \"background-image: url(files/wide.jpg)\";\n}\n",                             // a string
    };
    for (const char* css : sheets) EXPECT_EQ(AddBackgroundCopies(css, KnownCopies), css);
}

// A page's style may nest its groups as deep as its author likes: the deep ones
// stay as written (before, each level copied the rest of the sheet once more and
// took a call of its own: gigabytes and a broken stack for a few hundred KB).
TEST(BackgroundPictures, GroupsNestedBeyondReasonStayAsWritten) {
    const std::string shallow = "@media screen {\n#Box {\nbackground-image: url(\"files/small.png\");\n}\n}\n";
    const size_t levels = 50000;
    std::string deep;
    for (size_t i = 0; i < levels; ++i) deep += "@media screen {";
    deep += "#Deep {\nbackground-image: url(\"files/small.png\");\n}" + std::string(levels, '}');
    const std::string out = AddBackgroundCopies(shallow + deep, KnownCopies);
    EXPECT_NE(out.find("url(\"files/small-800w.webp\")"), std::string::npos);
    EXPECT_EQ(out.find("small-800w.webp", out.find("#Deep")), std::string::npos);
    EXPECT_NE(out.find("#Deep {\nbackground-image: url(\"files/small.png\");\n}" + std::string(levels - 16, '}')), std::string::npos);
}

}  // namespace
