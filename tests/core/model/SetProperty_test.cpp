/*
 * Tests how setting a property on a site object updates its value and which events follow. SetUp
 * builds a site whose page holds an Image named "Logo" and a Text named "Intro", then empties the
 * event lists so each test sees only what its own calls raise. Renames are checked for trimming
 * and name clashes, and refused renames are checked against the prompt's messages and the last
 * refused object. Other properties and the site's viewport text are checked for their events and
 * where their values are stored.
 */
#include <gtest/gtest.h>

#include <utility>

#include "tests/core/model/ModelFixture.h"

namespace {

class SetPropertyTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        MakeSite();
        logo = Attach(Page(), "Image", "Logo");
        text = Attach(Page(), "Text", "Intro");
        // Attaching the two widgets raises events of its own; clearing here keeps them out of
        // every test's expected list.
        events.clear();
        posted.clear();
    }
    CTsObject* logo = nullptr;
    CTsObject* text = nullptr;
};

// Tests compare the refusal message verbatim against what the prompt received.
const char* const kRefused = "Can't set to this name, cause there is already same name exists.";

TEST_F(SetPropertyTest, RenameRaisesTheTreeEvents) {
    text->SetProperty("name", "Welcome");
    EXPECT_EQ(text->GetName(), "Welcome");
    EXPECT_EQ(events, (std::vector<int>{RefreshWidgetTree, SetModified}));
    EXPECT_EQ(posted, (std::vector<int>{RefreshSiteTree}));
    EXPECT_TRUE(prompt.messages.empty());
}

// Pages are generated on several threads without any preparation: reading a
// name must write nothing, so a name is stored without its blanks.
TEST_F(SetPropertyTest, ANameIsStoredTrimmed) {
    text->SetProperty("name", " Welcome\t");
    const CTsProperty* stored = std::as_const(text->properties).Find("name");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->value.text, "Welcome");
    EXPECT_EQ(events, (std::vector<int>{RefreshWidgetTree, SetModified}));
}

TEST_F(SetPropertyTest, RefusedRenameIsReportedEveryOtherTime) {
    // The grid commits a refused edit a second time when the message box closes.
    const size_t expectedMessages[] = {1, 1, 2, 2};
    // "NAME" with blanks around "logo" clashes with "Logo", so the property name and the name
    // clash are both matched without regard to case or surrounding blanks.
    for (size_t attempt = 0; attempt < 4; ++attempt) {
        text->SetProperty("NAME", " logo ");
        EXPECT_EQ(text->GetName(), "Intro");
        // The expected counts 1, 1, 2, 2 mean attempts 0 and 2 show the message while attempts 1
        // and 3 add none; across the four attempts only two RefreshProperties events are raised.
        EXPECT_EQ(prompt.messages.size(), expectedMessages[attempt]) << attempt;
    }
    EXPECT_EQ(prompt.messages[0], kRefused);
    EXPECT_EQ(events, (std::vector<int>{RefreshProperties, RefreshProperties}));
    EXPECT_TRUE(posted.empty());
}

TEST_F(SetPropertyTest, RenamingToTheOwnNameIsRefused) {
    // "intro" differs from the object's own "Intro" only in case, yet it counts as a clash, so the
    // object is not exempt from its own name.
    text->SetProperty("name", "intro");
    EXPECT_EQ(prompt.messages, std::vector<std::string>{kRefused});
    EXPECT_EQ(LastRefusedObject(), text);
}

// The refused object is removed and released while it is still recorded; destroying it must clear
// that record, so LastRefusedObject gives null rather than a freed pointer.
TEST_F(SetPropertyTest, TheLastRefusedObjectIsForgottenWhenDestroyed) {
    text->SetProperty("name", "Logo");
    Page()->RemoveChild(text);
    text->Release();
    EXPECT_EQ(LastRefusedObject(), nullptr);
}

TEST_F(SetPropertyTest, OtherPropertiesRaiseOnlySetModified) {
    text->SetProperty("color", "red");
    EXPECT_EQ(text->OwnValue("color"), "red");
    EXPECT_EQ(events, std::vector<int>{SetModified});
    text->SetInnerHTML("<b>hi</b>");  // an unknown name stores nothing typed
    EXPECT_EQ(text->OwnValue("innerHTML"), "");
}

TEST_F(SetPropertyTest, ViewportTextRefreshesTheDesignPage) {
    site->SetProperty("viewport", "[{\"name\":\"Phone\"}]");
    EXPECT_EQ(logo->properties.ViewportLists().size(), 1u);
    EXPECT_EQ(events, (std::vector<int>{RefreshDesignPage, SetModified}));
    {
        // While this scope is open, SetProperty writes to the first viewport list instead of the
        // base value, as the checks below show: the base color stays empty and the list holds
        // "blue".
        CViewportScope phone(1);
        logo->SetProperty("color", "blue");
    }
    ASSERT_EQ(logo->OwnValue("color"), "");
    events.clear();
    site->SetProperty("viewport", "[{\"name\":\"Phone\"}]");  // unchanged: the phone's values stay
    ASSERT_EQ(logo->properties.ViewportLists().size(), 1u);
    const CTsProperty* phoneColor = logo->properties.ViewportLists()[0].FindOwn("color");
    ASSERT_NE(phoneColor, nullptr);
    EXPECT_EQ(phoneColor->value.text, "blue");
    // Setting the same viewport text again still raises both events, even though nothing changed.
    EXPECT_EQ(events, (std::vector<int>{RefreshDesignPage, SetModified}));
}

}  // namespace
