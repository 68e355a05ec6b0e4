/*
 * Tests two helpers for values typed into editors. CodeEditorMode maps a kind word to an editor
 * mode number, and StoreEditedValue writes a property's value, finding the owning object through
 * OwnerOfMap. For a map owned by an object, a changed value marks the document modified and, for
 * the site's viewport text, rebuilds the viewport lists of every object. A map owned by no object,
 * such as a menu link's, is written directly and raises no events.
 */
#include "core/design/EditorValues.h"

#include <gtest/gtest.h>

#include "core/dialogs/NavData.h"
#include "tests/core/model/ModelFixture.h"
#include "tests/support/MenuDataFormat.h"

namespace {

TEST(EditorValuesTest, CodeEditorModeOfEachKindWord) {
    const std::pair<const char*, int> cases[] = {
        {"Html", 0}, {"Javascript", 1}, {"JAVASCRIPT", 1}, {"CSS", 2}, {"css", 2}, {"", 0}, {"Python", 0}};
    for (const auto& [kind, mode] : cases) EXPECT_EQ(CodeEditorMode(kind), mode) << kind;
}

class EditorValuesStoreTest : public ModelFixture {};

TEST_F(EditorValuesStoreTest, ANewViewportTextRebuildsTheListsOfEveryObject) {
    MakeSite();
    CTsObject* widget = Attach(Page(), "Text", "W");
    ASSERT_TRUE(widget->properties.ViewportLists().empty());
    EXPECT_EQ(OwnerOfMap(site, &widget->properties), widget);
    EXPECT_EQ(OwnerOfMap(site, &site->properties), site);

    // One viewport entry, so every object should end up with exactly one viewport list.
    const std::string viewports =
        R"([{"name":"Phone", "media-min-width":"0px", "media-max-width":"480px", "page-width":"320px", "enable":"yes"}])";
    events.clear();
    ASSERT_TRUE(StoreEditedValue(site, site->properties, "viewport", viewports));
    EXPECT_EQ(site->OwnValue("viewport"), viewports);
    EXPECT_EQ(widget->properties.ViewportLists().size(), 1u);
    EXPECT_EQ(Page()->properties.ViewportLists().size(), 1u);
    // A stored change raises SetModified among its events.
    EXPECT_NE(std::find(events.begin(), events.end(), SetModified), events.end());

    events.clear();
    // Storing the same text again, or naming a property the map lacks, returns false and raises
    // nothing.
    EXPECT_FALSE(StoreEditedValue(site, site->properties, "viewport", viewports));  // unchanged
    EXPECT_FALSE(StoreEditedValue(site, site->properties, "missing", "x"));
    EXPECT_TRUE(events.empty());
}

TEST_F(EditorValuesStoreTest, AMapOfNoObjectIsWrittenDirectly) {
    MakeSite();
    const CPropertyMap format = MenuDataFormat();
    std::unique_ptr<LINK> item = MakeDefaultLink(format);
    // A menu link's map belongs to no object in the site.
    EXPECT_EQ(OwnerOfMap(site, &item->properties), nullptr);
    events.clear();
    EXPECT_TRUE(StoreEditedValue(site, item->properties, "url", "a.htm"));
    EXPECT_EQ(item->properties.FindOwn("url")->GetValue().AsText(), "a.htm");
    // The text "3" is stored as the integer 3, and a null site is accepted for an ownerless map.
    EXPECT_TRUE(StoreEditedValue(nullptr, item->properties, "level", "3"));
    EXPECT_EQ(item->properties.FindOwn("level")->GetValue(), PropertyVariant(3));
    EXPECT_TRUE(events.empty());  // no document to mark
}

}  // namespace
