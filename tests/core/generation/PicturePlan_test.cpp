// Which copies a page's pictures get and how they load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/generation/HashedAssets.h"
#include "core/generation/PicturePlan.h"

namespace {

// The copy steps are 480, 960 and 1440. A step past the picture's width is dropped, and the
// picture's own width takes the place of the first step it can't fill. So 1200 gives 480, 960,
// 1200; 960 stops at 960; and 300 gives only 300.
TEST(PicturePlan, CopyWidthsNeverExceedThePicture) {
    const struct {
        int width;
        std::vector<int> widths;
    } cases[] = {
        {3000, {480, 960, 1440}},
        {1440, {480, 960, 1440}},
        {1200, {480, 960, 1200}},
        {960, {480, 960}},
        {300, {300}},
    };
    for (const auto& c : cases) {
        // Only the picture's width matters to its copies; one picture gives one plan.
        const std::vector<PicturePlan> plans = PlanPictures({PictureOnPage{{c.width, 100}, 0, 0}});
        EXPECT_EQ(plans[0].widths, c.widths) << c.width;
    }
}

// A picture at 1400 lies below the first screen and loads lazily. A place of -1 loads at once, and
// a picture in an unchosen tab is lazy wherever it sits. Among the eager ones, the widest on the
// page gets high priority, and the earlier of two equals wins, so the second picture is first and
// the third is not.
TEST(PicturePlan, BelowTheFirstScreenLoadsLazilyAndTheWidestAboveFirst) {
    const std::vector<PicturePlan> plans = PlanPictures({
        PictureOnPage{{800, 600}, 40, 120},    // a logo in the header
        PictureOnPage{{1600, 900}, 200, 960},  // the wide picture under it
        PictureOnPage{{1600, 900}, 300, 960},  // as wide, later: not first
        PictureOnPage{{2000, 900}, 1400, 0},   // further down the page
        PictureOnPage{{640, 480}, -1, 0},      // place unknown: loaded at once
        PictureOnPage{{2000, 900}, 200, 1200, true},  // widest, but in a tab not chosen yet
    });
    const bool lazy[] = {false, false, false, true, false, true};
    const bool first[] = {false, true, false, false, false, false};
    for (size_t i = 0; i < plans.size(); ++i) {
        EXPECT_EQ(plans[i].lazy, lazy[i]) << i;
        EXPECT_EQ(plans[i].highPriority, first[i]) << i;
    }
    // A picture shown 960 wide fills the viewport below 960px and stays 960px above it. One with
    // no shown width gets 100vw.
    EXPECT_EQ(plans[1].sizes, "(max-width: 960px) 100vw, 960px");
    EXPECT_EQ(plans[3].sizes, "100vw");
}

// Even the only picture on a page isn't marked first when it lies below the first screen.
TEST(PicturePlan, APageWithEveryPictureBelowTheFirstScreenPutsNoneFirst) {
    const std::vector<PicturePlan> plans = PlanPictures({PictureOnPage{{800, 600}, 1200, 0}});
    EXPECT_TRUE(plans[0].lazy);
    EXPECT_FALSE(plans[0].highPriority);
}

// The folder and stem stay, and ten hash characters of the bytes go before the last extension. A
// dot in the stem or folder doesn't move them, a name without extension gets them at the end, and
// one extra space in the bytes changes them.
TEST(HashedNames, TheNameFollowsTheContentOnly) {
    const struct {
        const char* path;
        const char* bytes;
        const char* name;
    } cases[] = {
        {"bootstrap/css/bootstrap.css", "body{}", "bootstrap/css/bootstrap.7c98040a54.css"},
        {"files/photo.final.jpg", "body{}", "files/photo.final.7c98040a54.jpg"},
        {"files.d/LICENSE", "body{}", "files.d/LICENSE.7c98040a54"},
        {"icon.svg", "", "icon.e3b0c44298.svg"},
    };
    for (const auto& c : cases) EXPECT_EQ(HashedFileName(c.path, c.bytes), c.name);
    EXPECT_NE(HashedFileName("a.css", "body{}"), HashedFileName("a.css", "body{ }"));
}

// What a page writes is split into a path and a suffix starting at the first ? or #, with percent
// escapes in the path decoded. Only a relative path is local. A full address, a scheme-relative
// one, one from the site root, a data URL and a bare fragment are not.
TEST(HashedNames, ReferencesLeavingTheExportAreNotLocal) {
    const struct {
        const char* written;
        const char* path;
        const char* suffix;
        bool local;
    } cases[] = {
        {"files/a%20b.png", "files/a b.png", "", true},
        {"../fonts/x.woff2?v=4.7.0", "../fonts/x.woff2", "?v=4.7.0", true},
        {"x.eot?#iefix&v=4.7.0", "x.eot", "?#iefix&v=4.7.0", true},
        {"https://example.com/a.png", "https://example.com/a.png", "", false},
        {"//cdn.example.com/a.js", "//cdn.example.com/a.js", "", false},
        {"/root.css", "/root.css", "", false},
        {"data:image/png;base64,AAAA", "data:image/png;base64,AAAA", "", false},
        {"#top", "", "#top", false},
    };
    for (const auto& c : cases) {
        const AssetReference reference = SplitReference(c.written);
        EXPECT_EQ(reference.path, c.path) << c.written;
        EXPECT_EQ(reference.suffix, c.suffix) << c.written;
        EXPECT_EQ(reference.local, c.local) << c.written;
    }
}

}  // namespace
