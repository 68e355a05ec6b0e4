/*
 * Tests building the property grid rows for a selection. ListProperties reads the first object's
 * map and keeps only properties every selected object shares with the same subtype, showing a dash
 * where values differ. Rows are ordered by their position text and grouped by the group of each
 * group's first row, and each row gets an editor kind from its type and subtype. The helpers build
 * bare objects so each case controls exactly which properties exist.
 */
#include "core/design/PropertyListing.h"

#include "tests/core/design/PropertyFixture.h"

namespace {

class PropertyListingTest : public PropertyFixture {
protected:
    // Leaves only "name" (group "basic", position "0") on the object.
    CTsObject* Bare(const std::string& type, const std::string& name) {
        // All own properties except name are erased, and name is redefined with position 0 so it
        // sorts before the rest.
        CTsObject* object = Attach(Page(), type, name);
        auto& own = object->properties.Own();
        for (auto it = own.begin(); it != own.end();) it = it->first == "name" ? std::next(it) : own.erase(it);
        Define(*object, {.name = "name", .value = name, .position = "0"});
        return object;
    }
    std::vector<PROPERTYGROUP> List(std::vector<CTsObject*> selection, bool advanced = false) {
        LISTINGCONTEXT context;
        context.showAdvanced = advanced;
        context.page = Page();
        context.site = site;
        // Rows come from the first selected object's map, and the whole selection is passed so
        // that shared values can be compared.
        return ListProperties(selection.front()->properties, &selection, context);
    }
    static std::vector<std::string> RowNames(const std::vector<PROPERTYGROUP>& groups) {
        std::vector<std::string> names;
        for (const PROPERTYGROUP& group : groups)
            for (const PROPERTYROW& row : group.rows) names.push_back(row.name);
        return names;
    }
    static const PROPERTYROW& Row(const std::vector<PROPERTYGROUP>& groups, const std::string& name) {
        for (const PROPERTYGROUP& group : groups)
            for (const PROPERTYROW& row : group.rows)
                if (row.name == name) return row;
        // A row that is not listed throws, so the test fails instead of reading an absent row.
        throw std::runtime_error("no row " + name);
    }
};

TEST_F(PropertyListingTest, TwoTypesListOnlySharedSameSubtypePropertiesWithDashForDifferences) {
    CTsObject* a = Bare("_Basic_Button", "a");
    CTsObject* b = Bare("_Basic_Image", "b");
    for (CTsObject* object : {a, b}) Define(*object, {.name = "color", .value = "#ff0000", .subtype = "Color"});
    Define(*a, {.name = "title", .value = "x"});
    Define(*b, {.name = "title", .value = "y"});
    Define(*a, {.name = "size", .value = "10px", .subtype = "Length"});
    Define(*b, {.name = "size", .value = "10px", .subtype = "LengthX"});
    Define(*b, {.name = "only-b", .value = ""});

    const auto groups = List({a, b});
    // only-b is absent on a and size differs in subtype, so neither is listed; the joined name of
    // two objects is read-only.
    EXPECT_EQ(RowNames(groups), (std::vector<std::string>{"name", "color", "title"}));
    EXPECT_EQ(Row(groups, "title").ShownText(), "-");
    EXPECT_EQ(Row(groups, "color").ShownText(), "#ff0000");
    EXPECT_EQ(Row(groups, "name").ShownText(), "a,b");
    EXPECT_TRUE(Row(groups, "name").readOnly);

    const auto single = List({a});
    EXPECT_FALSE(Row(single, "name").readOnly);
    EXPECT_EQ(Row(single, "name").ShownText(), "a");
    // Alone, a lists name, color, title and size.
    EXPECT_EQ(RowNames(single).size(), 4u);
}

TEST_F(PropertyListingTest, DifferingColoursShowNoColour) {
    CTsObject* a = Bare("Block", "a");
    CTsObject* b = Bare("Block", "b");
    Define(*a, {.name = "color", .value = "#ff0000", .subtype = "Color"});
    Define(*b, {.name = "color", .value = "#00ff00", .subtype = "Color"});
    // Differing colours give kNoColor; a single object's #00ff00 becomes the integer 0x00ff00.
    EXPECT_EQ(Row(List({a, b}), "color").color, kNoColor);
    EXPECT_EQ(Row(List({b}), "color").color, 0x00ff00);
}

TEST_F(PropertyListingTest, PositionsSortAsTextAndGroupsFollowTheirFirstRow) {
    CTsObject* a = Bare("Block", "a");
    Define(*a, {.name = "nine", .group = "later", .position = "9"});
    Define(*a, {.name = "ten", .group = "first", .position = "10"});
    Define(*a, {.name = "one", .group = "later", .position = "1"});
    const auto groups = List({a});
    // "10_ten" < "1_one" < "9_nine": "_" sorts after the digits.
    EXPECT_EQ(RowNames(groups), (std::vector<std::string>{"name", "ten", "one", "nine"}));
    // Three groups: basic for name, then first and later, ordered by the position of their first
    // row.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[1].name, "first");
    EXPECT_EQ(groups[2].name, "later");
    EXPECT_EQ(groups[2].rows.size(), 2u);
}

TEST_F(PropertyListingTest, AdvancedRowsHiddenUntilShown) {
    CTsObject* a = Bare("Block", "a");
    Define(*a, {.name = "expert", .advanced = "TRUE"});
    // A row marked advanced with TRUE appears only when advanced rows are shown.
    EXPECT_EQ(RowNames(List({a})), (std::vector<std::string>{"name"}));
    EXPECT_EQ(RowNames(List({a}, true)), (std::vector<std::string>{"name", "expert"}));
}

TEST_F(PropertyListingTest, EditorKindsBySubtype) {
    CTsObject* a = Bare("Block", "a");
    // Both images are offered for a socket of type _Basic_Image, though the second type differs in
    // case.
    Bare("_Basic_Image", "pic1");
    Bare("_basic_image", "pic2");
    // The site's external fonts come first in the font list, ahead of the built-in families.
    Define(*site, {.name = "external-font", .value = "[{\"name\":\"Brand\",\"file\":\"b.ttf\"}]"});
    struct CASE {
        DEFINE define;
        PropertyRowKind kind;
        bool button;
    };
    // Int gives a spin box unless options are given, and subtypes match without regard to case;
    // link, LengthX, Shadow, DoubleNumber and HTML carry an editor button, while plain Length does
    // not.
    const std::vector<CASE> cases = {
        {{.name = "count", .value = "3", .type = "Int"}, PropertyRowKind::Spin, false},
        {{.name = "level", .value = "1", .type = "Int", .options = {"1", "2"}}, PropertyRowKind::Options, false},
        {{.name = "text", .value = ""}, PropertyRowKind::Text, false},
        {{.name = "choice", .value = "", .options = {"yes", "no"}}, PropertyRowKind::Options, false},
        {{.name = "color", .value = "", .subtype = "color"}, PropertyRowKind::Color, false},
        {{.name = "picture", .value = "", .subtype = "File"}, PropertyRowKind::File, false},
        {{.name = "script", .value = "", .subtype = "JSFile"}, PropertyRowKind::File, false},
        {{.name = "folder", .value = "", .subtype = "Directory"}, PropertyRowKind::Folder, false},
        {{.name = "margin", .value = "", .subtype = "List"}, PropertyRowKind::List, false},
        {{.name = "image", .value = "", .subtype = "Socket", .socketType = "_Basic_Image"}, PropertyRowKind::Options, false},
        {{.name = "font", .value = "", .subtype = "FontFamily"}, PropertyRowKind::Options, false},
        {{.name = "link", .value = "", .subtype = "link"}, PropertyRowKind::Text, true},
        {{.name = "left", .value = "", .subtype = "Length"}, PropertyRowKind::Text, false},
        {{.name = "width", .value = "", .subtype = "LengthX"}, PropertyRowKind::Text, true},
        {{.name = "shadow", .value = "", .subtype = "Shadow"}, PropertyRowKind::Text, true},
        {{.name = "pair", .value = "", .subtype = "DoubleNumber"}, PropertyRowKind::Text, true},
        {{.name = "html", .value = "", .subtype = "HTML"}, PropertyRowKind::Text, true},
    };
    for (const CASE& c : cases) Define(*a, c.define);
    const auto groups = List({a});
    for (const CASE& c : cases) {
        const PROPERTYROW& row = Row(groups, c.define.name);
        EXPECT_EQ(row.kind, c.kind) << c.define.name;
        EXPECT_EQ(row.hasButton, c.button) << c.define.name;
    }
    EXPECT_EQ(Row(groups, "count").value, PropertyVariant(3));
    EXPECT_EQ(Row(groups, "image").options, (std::vector<std::string>{"pic1", "pic2"}));
    const auto& fonts = Row(groups, "font").options;
    // Ten fonts: the site's Brand font, then the built-in list.
    ASSERT_EQ(fonts.size(), 10u);
    EXPECT_EQ(fonts.front(), "Brand");
    EXPECT_EQ(fonts[1], "arial,helvetica,sans-serif");
    EXPECT_EQ(Row(groups, "script").fileFilter, "Javascript Files(*.js)|*.js|All Files(*.*)|*.*||");
    EXPECT_EQ(Row(groups, "picture").fileFilter.substr(0, 11), "Image Files");
}

TEST_F(PropertyListingTest, ListValuesSplitIntoElementsAndRejoinNormalised) {
    CTsObject* a = Bare("Block", "a");
    Define(*a, {.name = "margin", .value = "  10px   5px ", .subtype = "List",
                .subProperties = {"top", "right", "bottom", "left"}});
    const auto groups = List({a});
    const PROPERTYROW& row = Row(groups, "margin");
    // Whitespace-separated parts fill the four sub-properties, and parts not given are left empty.
    EXPECT_EQ(row.elements, (std::vector<std::string>{"10px", "5px", "", ""}));
    std::vector<std::string> edited = row.elements;
    edited[2] = "7";
    // Joining adds px to a bare number, writes 0 for an empty part and ends each part with a
    // space; x1 becomes 1px.
    EXPECT_EQ(JoinListElements(edited), "10px 5px 7px 0 ");
    EXPECT_EQ(JoinListElements({"50%", "auto", "x1"}), "50% auto 1px ");
}

TEST_F(PropertyListingTest, ValuesFollowTheViewportShown) {
    site->SetProperty("viewport", std::string("[{\"name\":\"Mobile Phone\",\"media-max-width\":\"480px\"}]"));
    CTsObject* a = Attach(Page(), "Block", "a");
    a->SetProperty("left", std::string("10px"));
    a->SetProperty("top", std::string("5px"));
    // While viewport 1 is current, a left set there shows only there, and top, never set for it,
    // shows the value from viewport 0.
    SetCurrentViewport(1);
    a->SetProperty("left", std::string("20px"));
    EXPECT_EQ(Row(List({a}), "left").ShownText(), "20px");
    EXPECT_EQ(Row(List({a}), "top").ShownText(), "5px");
    SetCurrentViewport(0);
    EXPECT_EQ(Row(List({a}), "left").ShownText(), "10px");
}

// Modified compares the current value with the definition's default, for text and integers alike.
TEST_F(PropertyListingTest, ModifiedMeansOtherThanTheDefault) {
    CTsObject* a = Bare("Block", "a");
    Define(*a, {.name = "title", .value = "x"});
    Define(*a, {.name = "count", .value = "3", .type = "Int"});
    EXPECT_FALSE(Row(List({a}), "title").modified);
    a->SetProperty("title", std::string("y"));
    a->SetProperty("count", PropertyVariant(4));
    EXPECT_TRUE(Row(List({a}), "title").modified);
    EXPECT_TRUE(Row(List({a}), "count").modified);
}

TEST_F(PropertyListingTest, WithoutSelectionEveryPropertyOfTheMapIsListed) {
    CPropertyMap map;
    for (const char* name : {"b", "a"}) {
        CPropertyDefinition definition;
        definition.name = name;
        definition.type = "String";
        definition.defaultValue = std::string("v") + name;
        map.SetOwn(name, CTsProperty::FromDefinition(definition));
    }
    // With no selection, every property of the map is listed; rows come out as a then b, though b
    // was defined first.
    const auto groups = ListProperties(map, nullptr, {});
    EXPECT_EQ(RowNames(groups), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Row(groups, "b").ShownText(), "vb");
}

}  // namespace
