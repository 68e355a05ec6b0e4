#include "core/model/SiteReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/JsonArchive.h"
#include "core/model/SiteArchive.h"
#include "core/model/SiteLoading.h"
#include "core/model/SiteWriter.h"
#include "core/model/TsObject.h"
#include "core/services/ArrivingText.h"
#include "core/services/ReadAheadFile.h"
#include "core/services/TextFile.h"
#include "tests/core/document/ScratchDirectory.h"
#include "tests/core/document/SiteFixture.h"

namespace {

// A text whose bytes arrive one at a time, as slowly as a parse can meet: every
// token and every run of blanks is split at every place. Bytes its reader says it
// is done with are overwritten, so a parse that still looked at them would read
// something else.
class CDribbledText final : public IArrivingText {
public:
    explicit CDribbledText(std::string text) : text_(std::move(text)), counted_(strnlen(text_.data(), text_.size())) {}
    std::string_view After(size_t have) override {
        return std::string_view(text_.data(), std::min(counted_, have + 1));
    }
    size_t ExpectedSize() const override { return counted_; }
    bool Complete() override { return true; }
    void Consumed(size_t offset) override {
        ASSERT_LE(offset, counted_);
        std::fill_n(text_.begin(), offset, '#');
    }
    void Release() override {
        std::string().swap(text_);
        counted_ = 0;
    }

private:
    std::string text_;
    size_t counted_;
};

class SiteReaderTest : public CSiteFixture {
protected:
    struct Reading {
        bool read = false;
        std::vector<std::string> messages;
        std::string saved;
    };
    template <typename ReadFunction>
    Reading ReadWith(const ReadFunction& read) {
        prompt.messages.clear();
        CTsObject site;
        Reading reading;
        reading.read = read(site);
        reading.messages = prompt.messages;
        reading.saved = SiteFileText(site);
        return reading;
    }
    // Reads with both readers, which must agree (the direct one also as the bytes
    // arrive), and tells whether the text was read.
    bool ReadsAlike(const std::string& text) {
        const Reading archive = ReadWith([&](CTsObject& site) {
            CJsonArchive loading(text);
            return SerializeSite(site, loading);
        });
        std::string fault, dribbledFault;
        const Reading direct = ReadWith([&](CTsObject& site) { return ReadSiteText(site, text, fault); });
        EXPECT_EQ(direct.read, archive.read) << text;
        EXPECT_EQ(direct.messages, archive.messages) << text;
        EXPECT_EQ(direct.saved, archive.saved) << text;
        // Parsing as the bytes arrive changes nothing.
        const Reading dribbled = ReadWith([&](CTsObject& site) {
            CDribbledText arriving(text);
            return ReadSiteText(site, arriving, dribbledFault);
        });
        EXPECT_EQ(dribbled.read, direct.read) << text;
        EXPECT_EQ(dribbled.messages, direct.messages) << text;
        EXPECT_EQ(dribbled.saved, direct.saved) << text;
        EXPECT_EQ(dribbledFault, fault) << text;
        return direct.read;
    }
    // A saved site's text reads back to itself from memory, alike with both
    // readers, and from a file, where the helper's part arrives alongside the start.
    void ExpectReadsBackToTheSameText(const std::string& text) {
        CTsObject read;
        ASSERT_TRUE(ReadSiteText(read, text));
        EXPECT_EQ(SiteFileText(read), text);
        EXPECT_TRUE(ReadsAlike(text));
        CScratchDirectory scratch;
        ASSERT_TRUE(WriteTextFile(scratch.Join("site.quillora"), text));
        CReadAheadFile file;
        ASSERT_TRUE(file.Open(scratch.Join("site.quillora")));
        CTsObject fromFile;
        std::string fault;
        ASSERT_TRUE(ReadSiteText(fromFile, file, fault)) << fault;
        EXPECT_EQ(SiteFileText(fromFile), text);
    }
};

// A site whose name is the given JSON value.
std::string Named(const std::string& value) {
    return "{\"object\":{\"type\":\"Site\",\"propertylist\":[{\"property\":{\"name\":\"name\",\"type\":\"String\","
           "\"value\":{\"int\":0,\"str\":" + value + "}}}]}}";
}

// A site whose page has the given z-index JSON value.
std::string ZIndex(const std::string& value) {
    return "{\"object\":{\"children\":[{\"object\":{\"type\":\"Page\",\"propertylist\":[{\"property\":{\"name\":"
           "\"z-index\",\"type\":\"Int\",\"value\":{\"int\":" + value + "}}}]}}]}}";
}

TEST_F(SiteReaderTest, AcceptsAndRefusesWhatTheArchiveReaderDoes) {
    // The root object is level 1: a value may sit at level 1000, not deeper.
    const std::string deepOk = std::string(998, '[') + "1" + std::string(998, ']');
    const std::string deepTooFar = std::string(999, '[') + "1" + std::string(999, ']');
    const struct {
        std::string text;
        bool read;
    } cases[] = {
        {"", false},
        {"[]", false},
        {"{}", true},
        {"// a site\n{} trailing words [", true},
        {"/* open", false},
        {"{\"a\":1,}", false},                   // a trailing comma ...
        {"{\"\":1,}", true},                     // ... unless the name before it is empty
        {"{\"a\":1 /**/ x \"b\":2}", true},      // after a comment any token separates
        {"{\"a\" /**/ : 1}", false},
        {"{/**/\"a\": /**/ 1 /**/ }", true},
        {"{\"a\":[ /**/ ]}", false},
        {"{\"a\":[1,]}", false},
        {"{\"a\":-}", true},
        {"{\"a\":01}", true},
        {"{\"a\":1.}", true},
        {"{\"a\":-.5}", true},
        {"{\"a\":1e}", false},
        {"{\"a\":1e999}", false},
        {"{\"a\":-1e999}", false},
        {"{\"a\":1e-999}", true},
        {"{\"a\":" + std::string(400, '9') + "}", false},
        {"{\"a\":tru}", false},
        {"{\"a\":\"\\x\"}", false},
        {"{\"a\":\"\\u12g4\"}", false},
        {"{\"a\":\"\\ud800\"}", false},
        {"{\"a\":\"\\ud800\\u0041\"}", true},   // the second half is not checked
        {"{\"a\":\"raw\ttab\"}", true},
        {"{\"a\":\"open}", false},
        {"{\"a\":" + deepOk + "}", true},
        {"{\"a\":" + deepTooFar + "}", false},
        {"{\"a\":" + std::string(100000, '[') + "}", false},
        {Named("\"\\u00e9\\ud83d\\ude00\\/\\b\\f\\n\\r\\t\\\\\\\"\""), true},
        {Named("\"a\\u0000b\""), true},
        {Named("5"), true},
        {Named("\"x\"") + std::string(1, '\0') + "garbage", true},
        {ZIndex("7"), true},
        {ZIndex("-2147483648"), true},
        {ZIndex("2147483648"), true},
        {ZIndex("-2147483649"), true},
        {ZIndex("2.9"), true},
        {ZIndex("-2.9"), true},
        {ZIndex("18446744073709551616"), true},
        {ZIndex("-"), true},
        {ZIndex("true"), true},
        {ZIndex("\"12\""), true},
        // Runs of blanks around and between the tokens, shorter and longer than the
        // stretches passed at once, and blanks inside a text, which stay.
        {"{" + std::string(8, ' ') + "\"a\"" + std::string(7, ' ') + ":" + std::string(16, ' ') + "1" +
             std::string(9, ' ') + "}",
         true},
        {"{    \t  \r\n    \"a\":1}", true},
        {"{" + std::string(31, ' ') + "\"a\":" + std::string(32, '\n') + "1" + std::string(33, '\t') + "}", true},
        {"{\n" + std::string(70, ' ') + "\"a\"\r\n" + std::string(40, ' ') + ":1" + std::string(64, ' ') + "}", true},
        // tabs and carriage returns inside long runs, also just past a whole stretch
        {"{" + std::string(32, ' ') + "\t" + std::string(31, '\n') + "\r\n" + std::string(40, ' ') + "\"a\" \t \r :" +
             std::string(32, ' ') + "\t\t1" + std::string(64, '\n') + "\r}",
         true},
        {"{" + std::string(8, ' ') + "x}", false},
        {"{" + std::string(32, ' ') + "\t" + std::string(40, ' ') + "x}", false},
        {"{\"a\":1" + std::string(17, ' '), false},
        {Named(std::string(24, ' ') + "\" a        b \"" + std::string(8, ' ')), true},
    };
    for (const auto& test : cases) EXPECT_EQ(ReadsAlike(test.text), test.read) << test.text.substr(0, 60);
}

TEST_F(SiteReaderTest, OddShapesAndRepeatedMembersReadAlike) {
    siteViewports = kTwoViewports;
    const std::string cases[] = {
        // a repeated member replaces the earlier one, whatever its shape
        "{\"object\":{\"type\":\"Page\"},\"object\":{\"children\":[{\"object\":{\"type\":\"Page\"}}]}}",
        "{\"object\":{\"children\":[{\"object\":{\"type\":\"Page\"}}],\"children\":{}}}",
        "{\"object\":{\"children\":[{\"object\":{\"type\":\"Block\"},\"object\":5}]}}",
        "{\"object\":{\"propertylist\":[{\"property\":{\"name\":\"name\",\"type\":\"String\",\"value\":{\"str\":\"a\"}},"
        "\"property\":{\"name\":\"title\"}}]}}",
        // containers where text or numbers belong, and the reverse
        "{\"object\":{\"propertylist\":{\"a\":[1]},\"viewportpropertylist\":{\"b\":2},\"children\":\"x\"}}",
        "{\"object\":{\"propertylist\":[1,null,[],{\"property\":[]}],\"type\":[\"Site\"]}}",
        "{\"object\":{\"children\":[1,{\"object\":[]},{\"object\":{\"type\":\"_Nowhere\"}}]}}",
        // viewport lists too short, too long, nested and of other shapes
        "{\"object\":{\"children\":[{\"object\":{\"type\":\"Page\",\"viewportpropertylist\":[{\"propertylist\":"
        "[{\"property\":{\"name\":\"left\",\"type\":\"String\",\"value\":{\"str\":\"9px\"}}}]},5,"
        "{\"viewportpropertylist\":[{}]}]}}]}}",
        // shared groups: names, non-names, unknown names, too few members
        "{\"object\":{\"children\":[{\"object\":{\"type\":\"Page\",\"children\":[{\"object\":{\"type\":\"Block\","
        "\"propertylist\":[{\"property\":{\"name\":\"name\",\"type\":\"String\",\"value\":{\"str\":\"b\"}}}]}},"
        "{\"object\":{\"type\":\"Block\",\"propertylist\":[{\"property\":{\"name\":\"name\",\"type\":\"String\","
        "\"value\":{\"str\":\"c\"}}}]}}]}}],\"sharedobject\":[[\"b\",5,\"c\",\"nobody\"],[\"b\"],7,{}]}}",
        // a child stored as a site becomes a root of its own, as the archive reader makes it
        "{\"object\":{\"children\":[{\"object\":{\"type\":\"Site\",\"sharedobject\":[[\"x\",\"y\"]]}}]}}",
    };
    for (const std::string& text : cases) EXPECT_TRUE(ReadsAlike(text)) << text;
}

// A stored type names the kind of value whatever its letter case; any other
// type reads as no value.
TEST_F(SiteReaderTest, StoredTypesAreTakenWithoutRegardToCase) {
    const struct {
        const char* property;
        const char* type;
        int integer;
        const char* text;
    } cases[] = {
        {"z-index", "Int", 7, ""},  {"z-index", "iNT", 7, ""},  {"z-index", "int", 7, ""},
        {"z-index", "Ints", 0, ""}, {"z-index", "In", 0, ""},   {"z-index", "", 0, ""},
        {"z-index", "\u0130nt", 0, ""},  // a capital I with a dot is no ASCII letter
        {"innerHTML", "String", 0, "x"}, {"innerHTML", "sTRING", 0, "x"}, {"innerHTML", "Strin", 0, ""},
        // an escaped type reads as its text, and that text ends at a zero byte
        {"innerHTML", "\\u0053tring", 0, "x"}, {"innerHTML", "String\\u0000", 0, "x"},
        {"z-index", "Int\\u0000String", 7, ""}, {"z-index", "\\u0000Int", 0, ""},
    };
    for (const auto& c : cases) {
        const std::string text =
            "{\"object\":{\"children\":[{\"object\":{\"type\":\"Page\",\"propertylist\":[{\"property\":{"
            "\"name\":\"" +
            std::string(c.property) + "\",\"type\":\"" + c.type + "\",\"value\":{\"int\":7,\"str\":\"x\"}}}]}}]}}";
        CTsObject site;
        ASSERT_TRUE(ReadSiteText(site, text)) << c.type;
        ASSERT_EQ(site.children.size(), 1u) << c.type;
        const CTsProperty* stored = site.children[0]->properties.FindOwn(c.property);
        ASSERT_TRUE(stored) << c.type;
        EXPECT_EQ(stored->value.integer, c.integer) << c.type;
        EXPECT_EQ(stored->value.text, c.text) << c.type;
    }
}

// Property lists whose names come in differing orders, with a name repeated,
// escaped or unknown, read as with the archive reader: a name is not taken for the
// one that followed the same name before unless it is that one.
TEST_F(SiteReaderTest, PropertyNamesInAnyOrderReadAlike) {
    const std::vector<std::vector<std::string>> orders = {
        {"name", "left", "margin", "color"},
        {"name", "margin", "left", "color"},
        {"left", "name", "color", "margin", "left"},
        {"name", "\\u006ceft", "margin", "no-such", "color"},
        {"name", "left", "margin", "color", "colour"},
        {"name", "left", "margin", "color"},
    };
    std::string blocks;
    for (size_t b = 0; b < orders.size(); ++b) {
        std::string list;
        for (const std::string& name : orders[b])
            list += std::string(list.empty() ? "" : ",") + "{\"property\":{\"name\":\"" + name +
                    "\",\"type\":\"String\",\"value\":{\"str\":\"" + name + std::to_string(b) + "\"}}}";
        blocks += std::string(b ? "," : "") + "{\"object\":{\"type\":\"Block\",\"propertylist\":[" + list + "]}}";
    }
    EXPECT_TRUE(ReadsAlike("{\"object\":{\"children\":[{\"object\":{\"type\":\"Page\",\"children\":[" + blocks +
                           "]}}]}}"));
}

// A saved site large enough that a second thread reads its later pages.
TEST_F(SiteReaderTest, ALargeSavedSiteReadsBackToTheSameText) {
    siteViewports = kTwoViewports;
    CTsObject site;
    std::string text;
    while (text.size() < (size_t{6} << 20)) {
        for (int p = 0; p < 20; ++p) {
            CTsObject* page = site.children[static_cast<size_t>(site.CreatePage())];
            for (const char* type : {"Block", "Container", "_Button", "Block"}) {
                auto* child = new CTsObject(page, type);
                page->AppendChild(child);
                child->SetInnerHTML("<p>, {\"object\": \"not one\"} " + std::to_string(p) + "</p>");
            }
        }
        text = SiteFileText(site);
    }
    ExpectReadsBackToTheSameText(text);
}

// A stored page of `blocks` blocks, each storing a few values; in an odd page the
// first is of a type no library has and stores a value no block has.
std::string StoredPage(int page, int blocks, bool odd) {
    const auto value = [](const std::string& name, const std::string& text) {
        return "{\"property\":{\"name\":\"" + name + "\",\"type\":\"String\",\"value\":{\"int\":0,\"str\":\"" + text +
               "\"}}}";
    };
    std::string children;
    for (int b = 0; b < blocks; ++b) {
        const std::string id = std::to_string(page) + "_" + std::to_string(b);
        const bool unknown = odd && b == 0;
        children += std::string(b ? "," : "") + "{\"object\":{\"type\":\"" +
                    (unknown ? "_Nowhere" + std::to_string(page) : std::string("Block")) + "\",\"propertylist\":[" +
                    value("name", "b" + id) + "," + value("left", std::to_string(b) + "px") + "," +
                    value("margin", "1px") + "," + value("innerHTML", "<p>" + id + "</p>") + "," +
                    value(unknown ? "no-such-" + std::to_string(page) : std::string("color"), "x") + "]}}";
    }
    return "{\"object\":{\"type\":\"Page\",\"propertylist\":[" + value("name", "p" + std::to_string(page)) +
           "],\"children\":[" + children + "]}}";
}

// A site large enough that its later pages are made on a second thread: what
// either thread reports comes as from the archive reader, in order, also past the
// number of messages shown, and the objects are the same.
TEST_F(SiteReaderTest, ALargeSiteReportsWhatItsPagesLackInOrder) {
    std::string pages;
    for (int p = 0; p < 100; ++p) {
        // Two odd pages early, and many late: the messages shown come from both threads.
        const bool odd = p == 1 || p == 2 || (p >= 55 && p < 75);
        pages += std::string(p ? "," : "") + StoredPage(p, 12, odd);
    }
    const std::string text = "{\"object\":{\"children\":[" + pages + "],\"type\":\"Site\"}}";
    EXPECT_TRUE(ReadsAlike(text));
    prompt.messages.clear();
    CTsObject site;
    ASSERT_TRUE(ReadSiteText(site, text));
    ASSERT_EQ(site.children.size(), 100u);
    EXPECT_EQ(site.children[99]->children[11]->GetName(), "b99_11");
    ASSERT_EQ(prompt.messages.size(), size_t{kShownReadMessages} + 1);
    EXPECT_EQ(prompt.messages[0], "_Nowhere1 is not a valid widget.");
    EXPECT_EQ(prompt.messages[4], "_Nowhere55 is not a valid widget.");
    EXPECT_EQ(prompt.messages.back(), "\u2026and 24 more; see the log");
}

TEST_F(SiteReaderTest, ASavedSiteReadsBackToTheSameText) {
    siteViewports = kTwoViewports;
    CTsObject site;
    CTsObject* page = site.children[static_cast<size_t>(site.CreatePage())];
    for (const char* type : {"Block", "Container", "_Button"}) {
        auto* child = new CTsObject(page, type);
        page->AppendChild(child);
        child->SetInnerHTML("<p>\"quoted\" \\ \u00e9 \t</p>");
    }
    page->children[0]->properties.ViewportLists()[1].SetOwn("left", *page->children[0]->properties.FindOwn("left"));
    const std::string text = SiteFileText(site);
    ExpectReadsBackToTheSameText(text);
}

}  // namespace
