/*
 * Checks that a parse aided by CSplitArrayReading yields the same result and events as the
 * tolerant parser reading the text on its own. ParseAlone gives the reference events. ParseSplit
 * gives the reading a factory of fresh logs and a callback that, once a helper's part is taken,
 * appends that log to the main one. Each case then compares results and event lists, and, where
 * the case asks, that a part was taken.
 */
#include "core/model/SplitArrayReading.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/TolerantJsonParser.h"
#include "core/services/ArrivingText.h"

namespace {

// Every event as a line, texts and numbers included.
class CEventLog final : public IJsonEvents {
public:
    // Events are kept in arrival order, so comparing two logs checks order as well as content.
    std::vector<std::string> lines;
    void Key(std::string_view key) override { lines.push_back("key " + std::string(key)); }
    void StartObject() override { lines.push_back("{"); }
    void EndObject() override { lines.push_back("}"); }
    void StartArray() override { lines.push_back("["); }
    void EndArray() override { lines.push_back("]"); }
    // Answering true lets texts arrive through Text, whose line carries the text itself, so the
    // comparison covers texts and not only structure.
    bool WantsText() const override { return true; }
    void Text(std::string_view text) override { lines.push_back("text " + std::string(text)); }
    void SkippedText() override { lines.push_back("skipped"); }
    void Number(int number) override { lines.push_back("number " + std::to_string(number)); }
    void Literal() override { lines.push_back("literal"); }
};

struct Parsed {
    bool read = false;
    std::vector<std::string> events;
    bool split = false;  // the helper's part was taken
};

Parsed ParseAlone(const std::string& text) {
    CWholeText whole(text);
    CEventLog log;
    Parsed parsed;
    parsed.read = CTolerantJsonParser().Parse(whole, log);
    parsed.events = log.lines;
    return parsed;
}

// depth is the nesting level of the list to split: in Site's text the children list opens third,
// after two objects, hence 3 in the cases.
Parsed ParseSplit(const std::string& text, int depth) {
    CWholeText whole(text);
    CEventLog log;
    Parsed parsed;
    // The 0 sets no lower size, so any text may be split; the second test raises it past the
    // text's length.
    CSplitArrayReading split(
        whole, 0, depth, [] { return std::make_unique<CEventLog>(); },
        [&](IJsonEvents& attempt) {
            const auto& read = static_cast<CEventLog&>(attempt).lines;
            // The helper's events join the main log at the moment its part is taken, so the merged
            // list matches ParseAlone only if that part lands in the right place.
            log.lines.insert(log.lines.end(), read.begin(), read.end());
            parsed.split = true;
            return true;
        });
    parsed.read = CTolerantJsonParser().Parse(whole, log, &split);
    split.Stop();
    parsed.events = log.lines;
    return parsed;
}

// `count` elements {"object": ...}, each holding a list of children of its own.
std::string Elements(int count, const std::string& separator, const std::string& last = "") {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i) text += separator;
        // Each element nests children two levels deep and holds a decimal, true and null, so
        // numbers, literals and deeper lists occur inside every page.
        text += "{\"object\": {\"name\": \"p" + std::to_string(i) + "\", \"children\": [{\"object\": {\"n\": 1}}, " +
                "{\"object\": {\"n\": 2, \"children\": [{\"object\": {}}, {\"object\": [1, 2.5, true, null]}]}}]}}";
    }
    return text + last;
}

// The "type" key after the list makes the parse go on past it, so events after the split part are
// compared too.
std::string Site(const std::string& elements) { return "{\"object\": {\"children\": [" + elements + "], \"type\": \"Site\"}}"; }

TEST(SplitArrayReadingTest, GivesTheEventsOfOneParse) {
    // A fault in the first or last page must fail both parses alike; comments between pages, a
    // list deeper than asked, a second list of pages and an empty list must give the same events
    // whether or not a part is taken.
    const struct {
        const char* name;
        std::string text;
        int depth;
        bool read;
        bool split;  // whether the helper's part must be taken
    } cases[] = {
        {"pages", Site(Elements(400, ", ")), 3, true, true},
        {"pages on lines of their own", Site(Elements(400, ",\n      ")), 3, true, true},
        {"comments between pages", Site(Elements(400, ", /* page */ ")), 3, true, false},
        {"a fault in the last page", Site(Elements(400, ", ", ", {\"object\": x}")), 3, false, false},
        {"a fault in the first page", Site("{\"object\": -x}, " + Elements(400, ", ")), 3, false, false},
        {"the list deeper than asked", "{\"a\": " + Site(Elements(400, ", ")) + "}", 3, true, false},
        {"a second list of pages", "{\"object\": {\"children\": [" + Elements(400, ", ") + "], \"children\": [" +
                                       Elements(3, ", ") + "]}}", 3, true, false},
        {"a text cut by a zero byte", Site(Elements(400, ", ")) + std::string(1, '\0') + Elements(400, ", "), 3, true,
         true},
        {"no pages", Site(""), 3, true, false},
    };
    for (const auto& c : cases) {
        const Parsed alone = ParseAlone(c.text);
        const Parsed split = ParseSplit(c.text, c.depth);
        EXPECT_EQ(alone.read, c.read) << c.name;
        EXPECT_EQ(split.read, alone.read) << c.name;
        EXPECT_EQ(split.events, alone.events) << c.name;
        // Where split is false the test asks only for equal events, leaving the reading free to
        // take or refuse the helper's part.
        if (c.split) {
            EXPECT_TRUE(split.split) << c.name;
        }
    }
}

// A text too small to be worth a second thread is read by the main parse alone.
TEST(SplitArrayReadingTest, LeavesSmallTextsToTheMainParse) {
    const std::string text = Site(Elements(400, ", "));
    CWholeText whole(text);
    CEventLog log;
    bool taken = false;
    // A lower size one byte above the text's length keeps this text below the bar.
    CSplitArrayReading split(whole, text.size() + 1, 3, [] { return std::make_unique<CEventLog>(); },
                             [&](IJsonEvents&) { return taken = true; });
    EXPECT_TRUE(CTolerantJsonParser().Parse(whole, log, &split));
    EXPECT_FALSE(taken);
}

}  // namespace
