/*
 * Checks how clicks and rubber bands change which objects on a page are selected. Each case sets a
 * starting selection by name, calls SelectAt or SelectInBand on the fixture's page, and compares
 * the selected names afterwards. For overlapping hits, SelectAt is given a callback that records
 * the offered names and returns the test's answer.
 */
#include "core/design/Selection.h"

#include <sstream>

#include "tests/core/design/SurfaceFixture.h"

namespace {

// Splits on any run of whitespace, so an empty string gives an empty list; the cases rely on this
// for "nothing selected" and "nothing offered".
std::vector<std::string> Words(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

}  // namespace

// A and B overlap without nesting, Inner lies inside A, C stands alone.
class SelectionTest : public SurfaceFixture {
protected:
    void SetUp() override {
        SurfaceFixture::SetUp();
        CTsObject& a = Place("A", {0, 0, 100, 100});
        Place(a, "Inner", {20, 20, 40, 40});
        Place("B", {50, 50, 150, 150});
        Place("C", {300, 300, 400, 400});
    }
    // Clears the selection first so that each case starts only from the names it lists; a name not
    // on the page would dereference a null result.
    void Preselect(const std::string& names) {
        ClearSelection(*site.page);
        for (const std::string& name : Words(names)) site.page->FindObjectByName(name)->selected = true;
    }
};

TEST_F(SelectionTest, ClickSelection) {
    struct Case {
        const char* what;
        const char* before;
        TSPOINT point;
        bool control;
        int answer;  // of the choice among overlapping objects; -1: not expected
        const char* after;
        bool anyHit;
        const char* offered;
    } cases[] = {
        {"empty space clears", "A C", {500, 500}, false, -1, "", false, ""},
        {"empty space with Ctrl keeps", "A", {500, 500}, true, -1, "A", false, ""},
        {"a lone hit replaces", "A", {350, 350}, false, -1, "C", true, ""},
        {"a lone hit with Ctrl adds", "A", {350, 350}, true, -1, "A C", true, ""},
        {"Ctrl on the selected lone hit toggles it", "A C", {350, 350}, true, -1, "A", true, ""},
        {"a selected member keeps its group", "A C", {10, 10}, false, -1, "A C", true, ""},
        {"a selected object under an overlapping one stays", "A", {60, 60}, false, -1, "A", true, ""},
        {"nested hits pick the enclosed one", "", {30, 30}, false, -1, "Inner", true, ""},
        {"a selected outer gives way to a hit inside it", "A", {30, 30}, false, -1, "Inner", true, ""},
        {"overlapping hits ask: the second", "", {60, 60}, false, 1, "B", true, "A B"},
        {"overlapping hits ask: Select All", "C", {60, 60}, false, 2, "A B", true, "A B"},
        {"overlapping hits ask: dismissed takes the first", "", {60, 60}, false, 0, "A", true, "A B"},
        {"overlapping hits with Ctrl add the answer", "C", {60, 60}, true, 1, "B C", true, "A B"},
    };
    // Every case shares the page from SetUp, and Preselect resets the selection before each one.
    for (const Case& c : cases) {
        Preselect(c.before);
        std::vector<std::string> offered;
        bool asked = false;
        // The callback both proves the question was asked and captures its names; with answer 2
        // and two offered names, both A and B end up selected.
        const SELECTRESULT result = SelectAt(*site.page, c.point, c.control, [&](const std::vector<std::string>& names) {
            asked = true;
            offered = names;
            return c.answer;
        });
        EXPECT_EQ(SelectedNames(), c.after) << c.what;
        EXPECT_EQ(result.anyHit, c.anyHit) << c.what;
        EXPECT_EQ(result.menuShown, asked) << c.what;
        // A case with answer -1 claims that no question is asked, so the callback must not run.
        EXPECT_EQ(asked, c.answer >= 0) << c.what;
        EXPECT_EQ(offered, Words(c.offered)) << c.what;
    }
}

TEST_F(SelectionTest, RubberBandSelectsWhatItOverlaps) {
    Preselect("C");
    // The band from 90,90 to 120,120 overlaps A and B but not Inner, which lies between 20 and 40;
    // without Ctrl, C is dropped.
    SelectInBand(*site.page, {90, 90, 120, 120}, false);
    EXPECT_EQ(SelectedNames(), "A B");
    Preselect("C");
    // With Ctrl the band adds to C, and one that lies inside Inner also overlaps its parent A, so
    // both are added.
    SelectInBand(*site.page, {25, 25, 30, 30}, true);
    EXPECT_EQ(SelectedNames(), "A Inner C");
}
