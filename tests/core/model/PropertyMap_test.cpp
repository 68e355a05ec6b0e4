/*
 * Tests the property layer. The first group covers how text turns into a typed value, and how a
 * property converts values and shares its definition with its copies until one is edited.
 * CPropertyMap reads and writes through the list of the current viewport, which is set directly,
 * by an accessor, or by a CViewportScope for its lifetime. Viewport 0 and any viewport beyond the
 * lists read the base. A map can sit over a shared sorted defaults table, storing only the entries
 * written to it and merging the rest in name order. Further tests cover the walks over entries
 * that hold a value, and how objects format CSS rules from their values, falling back to the
 * site's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/model/PropertyDefaults.h"
#include "tests/core/model/ModelFixture.h"

namespace {

// Builds a property from a definition with only a type, a default and the per-viewport flag. The
// tests below that clear the flag show an empty flag means no per-viewport values.
CTsProperty Make(const std::string& type, const std::string& value, const std::string& multi = "") {
    CPropertyDefinition definition;
    definition.type = type;
    definition.defaultValue = value;
    definition.supportMultiViewport = multi;
    return CTsProperty::FromDefinition(definition);
}

// For Int, a leading space is skipped, a sign is read, trailing units are ignored, and text not
// starting with a digit gives 0. Values past 32 bits clamp to the int32 limits, and the type
// matches in any case. Non-string types keep no text. A String keeps its text with integer 0, and
// so does text given no type.
TEST(PropertyValueTest, TextIsReadByType) {
    struct Case {
        const char* text;
        const char* type;
        int32_t integer;
        const char* stored;
    } cases[] = {
        {"42", "String", 0, "42"},
        {" -7px", "Int", -7, ""},
        {"+12", "INT", 12, ""},
        {"px5", "Int", 0, ""},
        {"", "Int", 0, ""},
        {"99999999999", "Int", 2147483647, ""},
        {"-99999999999", "Int", -2147483647 - 1, ""},
        {"hello", "Bool", 0, ""},
    };
    for (const Case& c : cases) {
        const CPropertyValue value = CPropertyValue::FromText(c.text, c.type);
        EXPECT_EQ(value.integer, c.integer) << c.text << " " << c.type;
        EXPECT_EQ(value.text, c.stored) << c.text << " " << c.type;
    }
    EXPECT_EQ(CPropertyValue::FromText("12").text, "12");
    EXPECT_EQ(CPropertyValue::FromText("12").integer, 0);
}

TEST(PropertyValueTest, ValuesConvertByThePropertyType) {
    // SetValue reads text by the property's type, so "17px" stores 17 and unreadable text stores
    // 0.
    CTsProperty number = Make("Int", "3");
    EXPECT_EQ(number.GetValue(), PropertyVariant(3));
    number.SetValue("17px");
    EXPECT_EQ(number.value.integer, 17);
    number.SetValue("not a number");
    EXPECT_EQ(number.value.integer, 0);

    CTsProperty text = Make("string", "a");
    // A String property given an integer stores it as text.
    text.SetValue(int32_t(-5));
    EXPECT_EQ(text.GetValue(), PropertyVariant("-5"));

    CTsProperty untyped = Make("Bool", "x");
    // A Bool property reads as empty text and ignores text written to it, keeping {9, "kept"}.
    untyped.value = {9, "kept"};
    EXPECT_EQ(untyped.GetValue(), PropertyVariant(""));
    untyped.SetValue("other");
    EXPECT_EQ(untyped.value, (CPropertyValue{9, "kept"}));
}

TEST(PropertyValueTest, CopiesShareTheDefinitionUntilOneIsEdited) {
    CPropertyDefinition definition;
    definition.name = "color";
    definition.type = "String";
    definition.options = {"red", "blue"};
    const CTsProperty original = CTsProperty::FromDefinition(definition);
    CTsProperty copy = original;
    EXPECT_EQ(copy.SharedDefinition(), original.SharedDefinition());
    copy.value.text = "red";
    EXPECT_EQ(original.value.text, "");
    // EditDefinition gives the copy a definition of its own before changing it. The original still
    // lists two options.
    copy.EditDefinition().options.push_back("green");
    EXPECT_NE(copy.SharedDefinition(), original.SharedDefinition());
    EXPECT_EQ(original.Options().size(), 2u);
    EXPECT_EQ(copy.Options().size(), 3u);
    EXPECT_EQ(copy.Name(), "color");
}

// A map with base values and one viewport list holding "color".
class RedirectTest : public ::testing::Test {
protected:
    // List i holds viewport i + 1, so viewport 1 reads list 0 and viewport 0 reads the base. Only
    // "color" is per viewport, and "title" exists in the base alone.
    void SetUp() override {
        map.SetOwn("color", Make("String", "base", "true"));
        map.SetOwn("title", Make("String", "plain"));
        for (int i = 0; i < 2; ++i) {
            CPropertyMap list;
            list.SetOwn("color", Make("String", "viewport" + std::to_string(i + 1), "true"));
            map.ViewportLists().push_back(list);
        }
    }
    // The current viewport outlives a test, so it is put back to 0.
    void TearDown() override { SetCurrentViewport(0); }
    CPropertyMap map;
};

TEST_F(RedirectTest, ReadsAndWritesFollowTheCurrentViewport) {
    EXPECT_EQ(map.At("color").value.text, "base");
    SetCurrentViewport(2);
    EXPECT_EQ(map.At("color").value.text, "viewport2");
    // A per-viewport name is written into the current list, while a single-valued one is written
    // into the base.
    map.At("color").SetValue("edited");
    map.At("title").SetValue("for all");  // single-valued: the base changes
    CTsProperty found;
    ASSERT_TRUE(map.Lookup("color", found));
    EXPECT_EQ(found.value.text, "edited");
    std::map<std::string, std::string> seen;
    // The walk gives the merged view: the list's value for a per-viewport name and the base value
    // for the rest.
    map.IterateEffective([&](const std::string& name, CTsProperty& p) { seen[name] = p.value.text; });
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{"color", "edited"}, {"title", "for all"}}));

    SetCurrentViewport(0);
    EXPECT_EQ(map.At("color").value.text, "base");
    EXPECT_EQ(map.At("title").value.text, "for all");
    SetCurrentViewport(1);
    EXPECT_EQ(map.At("color").value.text, "viewport1");
    SetCurrentViewport(3);  // beyond the lists: base values
    EXPECT_EQ(map.At("color").value.text, "base");
}

TEST_F(RedirectTest, AnAccessorOrAScopeDecidesTheViewport) {
    int active = 1;
    // While set, the accessor decides the viewport.
    SetCurrentViewportAccessor([&] { return active; });
    EXPECT_EQ(map.Find("color")->value.text, "viewport1");
    {
        // The scope overrides the accessor until it ends, after which the accessor's value applies
        // again.
        CViewportScope scope(2);
        EXPECT_EQ(map.Find("color")->value.text, "viewport2");
    }
    EXPECT_EQ(map.Find("color")->value.text, "viewport1");
    active = 0;
    EXPECT_EQ(map.Find("color")->value.text, "base");
    // Cleared so later tests read the viewport set directly.
    SetCurrentViewportAccessor(nullptr);
}

TEST_F(RedirectTest, MissingNamesAreAbsentOrInsertedEmpty) {
    SetCurrentViewport(1);
    CTsProperty out;
    EXPECT_FALSE(map.Lookup("missing", out));
    EXPECT_EQ(map.Find("missing"), nullptr);
    // At inserts an untyped empty entry into the base, not into the current viewport's list.
    CTsProperty& inserted = map.At("missing");
    EXPECT_TRUE(inserted.Type().empty());
    EXPECT_TRUE(map.HasOwn("missing"));
    EXPECT_FALSE(map.ViewportLists()[0].HasOwn("missing"));
}

TEST_F(RedirectTest, AssignCopiesBaseValuesAndListsWhateverIsShown) {
    SetCurrentViewport(1);
    CPropertyMap copy;
    copy.SetOwn("stale", Make("String", "x"));
    // Assign replaces the whole content. It takes the source's base values, not the ones shown for
    // viewport 1, copies every list, and keeps redirection on.
    copy.Assign(map);
    EXPECT_TRUE(copy.Redirects());
    EXPECT_FALSE(copy.HasOwn("stale"));
    EXPECT_EQ(copy.FindOwn("color")->value.text, "base");
    ASSERT_EQ(copy.ViewportLists().size(), 2u);
    EXPECT_EQ(copy.ViewportLists()[1].FindOwn("color")->value.text, "viewport2");
    EXPECT_EQ(copy.Find("color")->value.text, "viewport1");

    // The source is one of the copy's own lists: its content becomes the base, and since that list
    // has no lists of its own, none remain.
    copy.Assign(copy.ViewportLists()[0]);  // from one of its own lists
    EXPECT_EQ(copy.FindOwn("color")->value.text, "viewport1");
    EXPECT_TRUE(copy.ViewportLists().empty());
}

TEST_F(RedirectTest, RedirectFlagOffReadsTheBase) {
    SetCurrentViewport(1);
    // With redirection off, the base is read whatever the current viewport.
    map.SetRedirect(false);
    EXPECT_EQ(map.At("color").value.text, "base");
}

// A map over a shared table of "alpha" (per viewport), "beta" and "gamma" (per
// viewport), with "zeta" of its own.
class SharedDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPropertyMap table;
        table.SetOwn("alpha", Make("String", "a", "true"));
        table.SetOwn("beta", Make("Int", "2"));
        table.SetOwn("gamma", Make("String", "g", "true"));
        // The table is frozen into shared const defaults, which any number of maps can adopt.
        defaults = table.MakeDefaults();
        map.AdoptDefaults(defaults);
        map.SetOwn("zeta", Make("String", "z", "true"));
    }
    // Lists the own entries as name=value in iteration order, e.g. "alpha=a beta=2 ".
    static std::string Listed(const CPropertyMap& listed) {
        std::string text;
        for (const auto& [name, property] : listed.Own()) text += name + "=" + property.GetValue().AsText() + " ";
        return text;
    }
    std::shared_ptr<const CPropertyDefaults> defaults;
    CPropertyMap map;
};

TEST_F(SharedDefaultsTest, OnlyWrittenEntriesAreStoredAndReadsMergeInNameOrder) {
    EXPECT_EQ(Listed(map), "alpha=a beta=2 gamma=g zeta=z ");
    // Only "zeta", set on the map itself, is stored at first.
    EXPECT_EQ(map.WrittenCount(), 1u);
    EXPECT_EQ(std::as_const(map).Own().size(), 4u);

    // Reading, and reading back a stored value equal to the default, store nothing.
    EXPECT_EQ(std::as_const(map).FindOwn("beta")->value.integer, 2);
    // Writing a value equal to the default returns true but stores nothing, while an unknown name
    // returns false and is not inserted.
    EXPECT_TRUE(map.SetOwnValue("beta", PropertyVariant("2")));
    EXPECT_TRUE(map.SetOwnValue("alpha", PropertyVariant("a")));
    EXPECT_FALSE(map.SetOwnValue("missing", PropertyVariant("x")));
    EXPECT_EQ(map.WrittenCount(), 1u);

    // The non-const FindOwn stores a copy, which then counts as written.
    CTsProperty* beta = map.FindOwn("beta");  // for writing: the map's own copy
    beta->SetValue(7);
    EXPECT_TRUE(map.SetOwnValue("gamma", PropertyVariant("G")));
    map.At("omega");  // an untyped extra
    EXPECT_EQ(beta, map.FindOwn("beta"));  // entries keep their address
    EXPECT_EQ(Listed(map), "alpha=a beta=7 gamma=G omega= zeta=z ");
    // The four written entries are beta, gamma, omega and zeta.
    EXPECT_EQ(map.WrittenCount(), 4u);
    // The table is untouched: a second map over it still reads the defaults.
    CPropertyMap other;
    other.AdoptDefaults(defaults);
    EXPECT_EQ(Listed(other), "alpha=a beta=2 gamma=g ");

    // Copies, and the plain map of the non-const entries, hold the same.
    const CPropertyMap copy = map;
    EXPECT_EQ(Listed(copy), Listed(map));
    CPropertyMap plain = map;
    // The non-const Own() stores every entry, so afterwards all five count as written.
    EXPECT_EQ(plain.Own().size(), 5u);
    EXPECT_EQ(plain.WrittenCount(), 5u);
    EXPECT_EQ(Listed(plain), Listed(map));
}

// A reader stores a map's values in turn, carrying on from one name to the next:
// whatever the order, the map ends as when each is stored on its own.
TEST_F(SharedDefaultsTest, ValuesStoredInTurnEndAsStoredOneByOne) {
    const std::vector<std::vector<std::string>> orders = {
        {"alpha", "beta", "gamma", "zeta"},  // the map's own order, as a saved file has it
        {"zeta", "gamma", "beta", "alpha"},
        {"beta", "beta", "alpha", "alpha"},
        {"alpha", "missing", "gamma", "", "beta"},
        {"gamma", "alpha", "zeta", "beta"},
    };
    for (const auto& order : orders) {
        CPropertyMap inTurn = map, oneByOne = map;
        // A cursor carried from one SetOwnValue to the next. The orders include repeats, an
        // unknown name and an empty one, and each call must give what the plain call gives.
        uint32_t next = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            // Each step writes a different value, e.g. "beta0" then "beta1" for a repeated name.
            const PropertyVariant value(order[i] + std::to_string(i));
            EXPECT_EQ(inTurn.SetOwnValue(order[i], value, next), oneByOne.SetOwnValue(order[i], value)) << order[i];
        }
        EXPECT_EQ(Listed(inTurn), Listed(oneByOne)) << order.front();
        EXPECT_EQ(inTurn.WrittenCount(), oneByOne.WrittenCount()) << order.front();
    }
}

// Names alike but for a byte, prefixes of each other, long and empty: each is
// found at its own entry, and nothing else is found.
TEST(PropertyDefaultsTest, FindsEveryNameAndNoOther) {
    std::vector<std::string> names = {"", "a", "ab", "abc", "abcdefgh", "abcdefghi", "background-gradient-color1",
                                      "background-gradient-color2", "background-gradient-color", std::string(300, 'x')};
    for (int i = 0; i < 200; ++i) names.push_back("style-" + std::to_string(i));
    // The entries are given in sorted order, and each name must be found at its own index in that
    // order.
    std::sort(names.begin(), names.end());
    std::vector<CPropertyDefaults::Entry> entries;
    for (const std::string& name : names) entries.emplace_back(name, CTsProperty());
    const CPropertyDefaults table(std::move(entries));
    for (size_t i = 0; i < names.size(); ++i) {
        const CPropertyDefaults::Entry* found = table.Find(names[i]);
        ASSERT_TRUE(found) << names[i];
        EXPECT_EQ(found - table.Entries().data(), static_cast<ptrdiff_t>(i)) << names[i];
        // The second argument is a starting position, and any position, near or far, must give the
        // same entry.
        EXPECT_EQ(table.Find(names[i], i), found) << names[i];
        EXPECT_EQ(table.Find(names[i], names.size() - 1 - i), found) << names[i];
    }
    // Absent names lie between present ones, e.g. "abcd" after "abc", or differ only in case, e.g.
    // "A".
    for (const char* absent : {"abcd", "b", "style-200", "style-", "background-gradient-color3", "A"})
        EXPECT_EQ(table.Find(absent), nullptr) << absent;
}

TEST_F(SharedDefaultsTest, ViewportCopiesHoldThePerViewportEntriesInEffect) {
    map.FindOwn("alpha")->SetValue("A");
    // Only per-viewport entries are copied, with the values in effect: the written "A", the
    // table's "g" and the map's own "zeta"; "beta" is left out.
    EXPECT_EQ(Listed(map.MultiViewportCopy()), "alpha=A gamma=g zeta=z ");
    // A written entry whose definition no longer supports per-viewport values
    // hides the table's, which does.
    map.FindOwn("gamma")->EditDefinition().supportMultiViewport = "";
    map.FindOwn("zeta")->EditDefinition().supportMultiViewport = "";
    EXPECT_EQ(Listed(map.MultiViewportCopy()), "alpha=A ");
}

// The walk over what holds a value gives the names, in the full walk's order,
// whose property in effect holds one: table entries with and without a value,
// written over either way, extras, and viewport lists that give a value, take
// one away, lack the name or hold one the map lacks (which only the walk over
// the list's own names gives).
TEST(ValuedWalkTest, GivesWhatTheFullWalkGivesThatHoldsAValue) {
    // A text holds a value when it is not empty, and an Int only when it is 1 or more, so the
    // table's "delta" and "kappa" hold none.
    CPropertyMap table;
    table.SetOwn("alpha", Make("String", "a", "true"));
    table.SetOwn("beta", Make("Int", "2"));
    table.SetOwn("delta", Make("String", "", "true"));
    table.SetOwn("gamma", Make("String", "g", "true"));
    table.SetOwn("kappa", Make("Int", "0", "true"));
    const std::shared_ptr<const CPropertyDefaults> defaults = table.MakeDefaults();
    CPropertyMap map;
    map.AdoptDefaults(defaults);
    map.SetOwn("omega", Make("String", ""));
    map.SetOwn("zeta", Make("String", "z", "true"));
    map.FindOwn("alpha")->SetValue("");   // written over without a value
    map.FindOwn("delta")->SetValue("d");  // with one where the table has none
    map.FindOwn("kappa")->SetValue(-3);   // below 1: none
    CPropertyMap first, second, third;
    // Adopts the table's per-viewport entries only.
    first.AdoptDefaults(defaults->MultiViewport());
    first.FindOwn("alpha")->SetValue("A");
    first.FindOwn("gamma")->SetValue("");
    first.FindOwn("kappa")->SetValue(4);
    first.SetOwn("nu", Make("String", "n"));
    // Viewport 1 then reads this 0 for "beta", so "beta" holds nothing there. "nu" exists only in
    // this list.
    first.SetOwn("beta", Make("Int", "0"));  // a name the list's table lacks, taking the value
    // Viewport 2 reads "a", "g" and an empty "delta" from the adopted table, 6 for "beta", and
    // "zeta" from the map, since the list lacks it.
    second.AdoptDefaults(defaults->MultiViewport());  // the table's "" hides "delta"
    second.SetOwn("beta", Make("Int", "6"));
    // With no table, the empty "zeta" hides the map's, "mu" exists only here, and "xi" holds
    // nothing. "alpha" falls back to the map's empty value.
    third.SetOwn("beta", Make("Int", "9"));
    third.SetOwn("zeta", Make("String", ""));
    third.SetOwn("mu", Make("Int", "3"));
    third.SetOwn("xi", Make("String", ""));
    map.ViewportLists() = {first, second, third};

    const struct {
        int viewport;
        bool redirect;
        std::string expected, listedOnly;
    } cases[] = {
        {0, true, "beta=2 delta=d gamma=g zeta=z ", ""},
        {1, true, "alpha=A kappa=4 zeta=z ", "nu=n "},
        {2, true, "alpha=a beta=6 gamma=g zeta=z ", ""},
        {3, true, "beta=9 delta=d gamma=g ", "mu=3 "},
        {4, true, "beta=2 delta=d gamma=g zeta=z ", ""},
        {1, false, "beta=2 delta=d gamma=g zeta=z ", ""},
    };
    for (const auto& c : cases) {
        CViewportScope shown(c.viewport);
        map.SetRedirect(c.redirect);
        std::string full, valued, listedOnly;
        // The full walk, filtered by HoldsValue, must give exactly what VisitValued gives.
        map.VisitEffective([&](const std::string& name, const CTsProperty& property) {
            if (property.HoldsValue()) full += name + "=" + property.GetValue().AsText() + " ";
        });
        map.VisitValued([&](const std::string& name, const CTsProperty& property) {
            valued += name + "=" + property.GetValue().AsText() + " ";
        });
        // Gives only the names that exist in the current list alone, and Find must resolve each to
        // that same entry.
        map.VisitValuedListedOnly([&](const std::string& name, const CTsProperty& property) {
            listedOnly += name + "=" + property.GetValue().AsText() + " ";
            EXPECT_EQ(map.Find(name), &property) << name;
        });
        EXPECT_EQ(valued, c.expected) << c.viewport;
        EXPECT_EQ(valued, full) << c.viewport;
        EXPECT_EQ(listedOnly, c.listedOnly) << c.viewport;
    }
}

class DeclareTest : public ModelFixture {};

// A rule is made only from a value that is held, i.e. an integer of 1 or more or non-empty text. A
// Bool and a missing name give nothing, and the missing name is not inserted.
TEST_F(DeclareTest, FormatsPositiveNumbersAndNonEmptyTexts) {
    MakeSite();
    CTsObject* widget = Attach(Page(), "Text", "W");
    Add(*widget, "image", "String", "", "");
    widget->properties.At("image").EditDefinition().subtype = "File";
    Add(*widget, "kind", "Bool", "x", "");

    EXPECT_EQ(widget->Declare("count", "z:%d;"), "");  // 0 gives no rule
    widget->properties.At("count").SetValue(-2);
    EXPECT_EQ(widget->Declare("count", "z:%d;"), "");
    widget->properties.At("count").SetValue(12);
    EXPECT_EQ(widget->Declare("count", "z:%d;"), "z:12;");
    EXPECT_EQ(widget->Declare("color", "color:%s;"), "");
    widget->properties.At("color").SetValue("#00ff00");
    EXPECT_EQ(widget->Declare("color", "color:%s;"), "color:#00ff00;");
    widget->properties.At("image").SetValue("files/a.png");
    // A File value is wrapped in url().
    EXPECT_EQ(widget->Declare("image", "background:%s;"), "background:url(files/a.png);");
    EXPECT_EQ(widget->Declare("width", "width:%s%%;"), "");
    widget->properties.At("width").SetValue("50");
    // Only the first placeholder is filled and "%%" becomes "%". Any later "%s" or "%n" is left as
    // written.
    EXPECT_EQ(widget->Declare("width", "width:%s%%; %s %n"), "width:50%; %s %n");
    EXPECT_EQ(widget->Declare("kind", "%s"), "");
    EXPECT_EQ(widget->Declare("missing", "%s"), "");
    EXPECT_FALSE(widget->properties.HasOwn("missing"));
}

TEST_F(DeclareTest, SiteValuesFillWhatTheObjectLeavesEmpty) {
    MakeSite();
    CTsObject* widget = Attach(Page(), "Text", "W");
    site->properties.At("color").SetValue("#123456");
    // An empty object value falls back to the site's, and the object's own value wins once it is
    // set.
    EXPECT_EQ(widget->DeclareOrSite("color", "color:%s;"), "color:#123456;");
    EXPECT_EQ(widget->ValueOrSite("color"), "#123456");
    widget->properties.At("color").SetValue("red");
    EXPECT_EQ(widget->DeclareOrSite("color", "color:%s;"), "color:red;");
    EXPECT_EQ(widget->OwnValue("missing"), "");
    EXPECT_FALSE(widget->HasProperty("missing"));
    EXPECT_TRUE(widget->HasProperty("color"));
}

}  // namespace
