/*
 * Tests that the site's name index keeps up with changes that bypass the tree operations, and how
 * fresh names are numbered. These changes include raw writes to the name text, objects pushed
 * straight onto a children vector, and properties copied from another object. Names are matched
 * ignoring case and surrounding spaces, so " Beta " blocks "beta" and "beta" becomes "beta1". A
 * taken name gets the lowest free number after its stem. An object attached as is keeps a
 * duplicate name, and name lookups then give the first match in document order.
 */
#include <gtest/gtest.h>

#include "tests/core/model/ModelFixture.h"

namespace {

// The site answers name questions from an index; these changes bypass the tree
// operations and must still be seen.
class NameIndexTest : public ModelFixture {
protected:
    // The base fixture is set up before the site is made, and the site before anything is attached
    // to its page.
    void SetUp() override {
        ModelFixture::SetUp();
        MakeSite();
        alpha = Attach(Page(), "Text", "Alpha");
    }
    // Attaches a Text asking for a name and gives back the one it got, so a taken name shows up as
    // a numbered one.
    std::string NameOfNew(const std::string& name) { return Attach(Page(), "Text", name)->GetName(); }
    CTsObject* alpha = nullptr;
};

TEST_F(NameIndexTest, DirectWritesToTheNameAreSeen) {
    // A raw write to the stored text, not through SetValue. "Alpha" becomes free and " Beta " now
    // holds "beta".
    alpha->properties.At("name").value.text = " Beta ";
    EXPECT_EQ(NameOfNew("beta"), "beta1");
    EXPECT_EQ(NameOfNew("Alpha"), "Alpha");
    CTsProperty* name = alpha->properties.FindOwn("name");
    name->SetValue("Gamma");
    EXPECT_TRUE(site->ContainsName("GAMMA"));
    EXPECT_EQ(site->FindObjectByName("gamma"), alpha);
}

TEST_F(NameIndexTest, ChildrenAddedDirectlyAreSeen) {
    CTsObject* pushed = new CTsObject(Page(), "Text");
    pushed->SetName("Pushed");
    // Pushed straight onto the vector, bypassing AppendChild.
    Page()->children.push_back(pushed);
    EXPECT_EQ(NameOfNew("Pushed"), "Pushed1");
    Page()->RemoveChild(pushed);
    pushed->Release();
    EXPECT_EQ(NameOfNew("Pushed"), "Pushed");
}

TEST_F(NameIndexTest, CopiedPropertiesBringTheirName) {
    CTsObject* other = Attach(Page(), "Text", "Other");
    // CopyFrom and Assign also copy alpha's name, so "Other" and "Assigned" become free again.
    other->CopyFrom(*alpha);
    EXPECT_EQ(NameOfNew("Other"), "Other");
    CTsObject* assigned = Attach(Page(), "Text", "Assigned");
    assigned->properties.Assign(alpha->properties);
    EXPECT_EQ(NameOfNew("Assigned"), "Assigned");
}

TEST_F(NameIndexTest, FreedNumbersAreTakenAgainLowestFirst) {
    std::vector<CTsObject*> texts;
    // Unnamed attaches are numbered Text1 to Text4.
    for (int i = 0; i < 4; ++i) texts.push_back(Attach(Page(), "Text"));
    EXPECT_EQ(texts[3]->GetName(), "Text4");
    Page()->RemoveChild(texts[1]);
    texts[1]->Release();
    EXPECT_EQ(Attach(Page(), "Text")->GetName(), "Text2");
    // Renaming frees "Text3" just as removal does.
    texts[2]->SetProperty("name", "Renamed");
    EXPECT_EQ(Attach(Page(), "Text")->GetName(), "Text3");
    EXPECT_EQ(Attach(Page(), "Text")->GetName(), "Text5");
}

TEST_F(NameIndexTest, FreedNumbersOfAStemEndingInADigitAreTakenAgainLowestFirst) {
    // An all-digit name takes its type as stem: type "H1" numbers on as H11, H12, ...
    std::vector<CTsObject*> headings;
    // Each requested name is "7", all digits, so the type is the stem.
    for (int i = 0; i < 4; ++i) headings.push_back(Attach(Page(), "H1", "7"));
    EXPECT_EQ(headings[3]->GetName(), "H13");
    // Freed highest first, yet they are taken again lowest first.
    for (CTsObject* freed : {headings[2], headings[1]}) {  // H12 first, then H11
        Page()->RemoveChild(freed);
        freed->Release();
    }
    EXPECT_EQ(Attach(Page(), "H1", "7")->GetName(), "H11");
    EXPECT_EQ(Attach(Page(), "H1", "7")->GetName(), "H12");
    EXPECT_EQ(Attach(Page(), "H1", "7")->GetName(), "H14");
}

TEST_F(NameIndexTest, DuplicatesTakenAsTheyStandAreFoundInDocumentOrder) {
    CTsObject* box = Attach(Page(), "Container", "Box");
    CTsObject* first = new CTsObject(box, "Text");
    first->SetName("Dup");
    // AttachAsIs keeps the name as given, so "Dup" and "dup" stand side by side.
    box->AttachAsIs(first);
    CTsObject* second = new CTsObject(Page(), "Text");
    second->properties.FindOwn("name")->value.text = "dup";
    Page()->AttachAsIs(second);
    EXPECT_EQ(second->GetName(), "dup");  // not renamed
    // The box comes before the second object on the page, so its child is first in document order.
    EXPECT_EQ(site->FindObjectByName("DUP"), first);
    EXPECT_TRUE(site->HasNameConflict(first));
    EXPECT_FALSE(box->HasNameConflict(first));  // a subtree is walked
}

}  // namespace
