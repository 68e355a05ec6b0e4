/*
 * Tests BeginInPlaceEdit and EndInPlaceEdit on a page with three objects: Text edits inline, Nav
 * names a default edit property, and Box does neither. The fixture gives every hub event a handler
 * that records its number in dispatched, and a poster that keeps each posted record, so a test can
 * tell events handled at once from those queued for later. Beginning an inline edit marks object
 * and page as editing, posts a page refresh and dispatches DisableAccelerators; ending asks a
 * callback for the editor's content by object name and, when the edit is kept and content comes
 * back, stores it as one undo step. The recording prompt collects refusal messages.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/design/InPlaceEditing.h"
#include "tests/core/design/SurfaceFixture.h"
#include "tests/support/RecordingPrompt.h"

namespace {

// "Text" edits inline, "Nav" names a data property, "Box" does neither. The hub
// records what is dispatched and what is posted.
class InPlaceEditingTest : public SurfaceFixture {
protected:
    void SetUp() override {
        SurfaceFixture::SetUp();
        text = &Place("Text", {10, 10, 210, 60});
        SetText(*text, "innerHTML", "<p>old</p>");
        text->canInlineEdit = true;
        nav = &Place("Nav", {10, 100, 210, 140});
        nav->defaultEditProperty = "data";
        box = &Place("Box", {10, 200, 210, 240});
        AppEventHub& hub = AppEventHub::Instance();
        hub.SetUserInterfaceThread(std::this_thread::get_id());
        // Every event number below kAppEventCount gets the same recorder, so no dispatched event
        // goes unseen.
        for (int event = 0; event < kAppEventCount; ++event)
            hub.SetHandler(event, [this](const EventRecord& record) { dispatched.push_back(record.event); });
        hub.SetPoster([this](EventRecord record) { posted.push_back(record); });
    }
    void TearDown() override {
        // The poster is cleared so no later code posts into this fixture's vector after it is
        // destroyed.
        AppEventHub::Instance().SetPoster(nullptr);
        SurfaceFixture::TearDown();
    }
    int Dispatched(int event) const { return static_cast<int>(std::ranges::count(dispatched, event)); }
    std::vector<int> PostedEvents() const {
        std::vector<int> events;
        for (const EventRecord& record : posted) events.push_back(record.event);
        return events;
    }

    CRecordingPrompt prompt;
    CTsObject* text = nullptr;
    CTsObject* nav = nullptr;
    CTsObject* box = nullptr;
    std::vector<int> dispatched;
    std::vector<EventRecord> posted;
};

TEST_F(InPlaceEditingTest, AnInlineEditableObjectAndItsPageEnterEditingMode) {
    BeginInPlaceEdit(site.page, text);
    EXPECT_TRUE(text->editing);
    EXPECT_TRUE(site.page->editing);
    EXPECT_EQ(site.page->FindEditing(), text);
    // Beginning posts only a refresh of the design page and dispatches DisableAccelerators once.
    EXPECT_EQ(PostedEvents(), std::vector<int>{RefreshDesignPage});
    EXPECT_EQ(Dispatched(DisableAccelerators), 1);

    // A second edit is refused and changes nothing.
    posted.clear();
    // Only one object on a page may be edited at a time; the second request gets a message and
    // posts nothing.
    BeginInPlaceEdit(site.page, box);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"already in edit mode."});
    EXPECT_EQ(site.page->FindEditing(), text);
    EXPECT_TRUE(posted.empty());
}

TEST_F(InPlaceEditingTest, AnObjectWithADefaultEditPropertyAsksForItsDataEditor) {
    BeginInPlaceEdit(site.page, nav);
    EXPECT_FALSE(nav->editing);
    EXPECT_FALSE(site.page->editing);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].event, EditNavData);
    // The posted record carries the address of Nav's property map and the property name, and
    // neither Nav nor the page enters editing mode.
    EXPECT_EQ(posted[0].first, reinterpret_cast<intptr_t>(&nav->properties));
    EXPECT_EQ(posted[0].text, "data");
    EXPECT_EQ(Dispatched(DisableAccelerators), 0);
}

TEST_F(InPlaceEditingTest, NothingHappensWithoutAnEditableObjectOrPage) {
    BeginInPlaceEdit(site.page, box);
    BeginInPlaceEdit(site.page, nullptr);
    BeginInPlaceEdit(nullptr, text);
    EXPECT_FALSE(text->editing);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(dispatched.empty());
    EXPECT_TRUE(prompt.messages.empty());
    // With nothing being edited, ending returns nullptr and never stores the callback's content.
    EXPECT_EQ(EndInPlaceEdit(site.page, true, [](const std::string&) { return std::optional<std::string>("x"); }),
              nullptr);
    EXPECT_TRUE(dispatched.empty());
}

TEST_F(InPlaceEditingTest, KeepingStoresTheEditorContentInOneUndoStep) {
    BeginInPlaceEdit(site.page, text);
    dispatched.clear();
    posted.clear();
    std::string asked;
    // The callback is given the object's name, and its answer replaces innerHTML.
    EXPECT_EQ(EndInPlaceEdit(site.page, true, [&](const std::string& name) {
                  asked = name;
                  return std::optional<std::string>("<p>new</p>");
              }),
              text);
    EXPECT_EQ(asked, "Text");
    EXPECT_EQ(EditorContentScript("Text"), "CKEDITOR.instances['Text'].getData()");
    EXPECT_EQ(text->OwnValue("innerHTML"), "<p>new</p>");
    // One RecordPropertyChange and one SetModified make the change a single undo step.
    EXPECT_EQ(Dispatched(RecordPropertyChange), 1);
    EXPECT_EQ(Dispatched(SetModified), 1);
    EXPECT_FALSE(text->editing);
    EXPECT_FALSE(site.page->editing);
    // After ending, the design page is refreshed and then the properties view.
    EXPECT_EQ(PostedEvents(), (std::vector<int>{RefreshDesignPage, RefreshProperties}));
}

TEST_F(InPlaceEditingTest, DiscardingChangesNothingAndRecordsNothing) {
    BeginInPlaceEdit(site.page, text);
    dispatched.clear();
    posted.clear();
    bool read = false;
    EXPECT_EQ(EndInPlaceEdit(site.page, false, [&](const std::string&) {
                  read = true;
                  return std::optional<std::string>("<p>new</p>");
              }),
              text);
    // Discarding never asks for the editor's content.
    EXPECT_FALSE(read);
    EXPECT_EQ(text->OwnValue("innerHTML"), "<p>old</p>");
    EXPECT_TRUE(dispatched.empty());
    EXPECT_FALSE(site.page->FindEditing());
    EXPECT_EQ(PostedEvents(), (std::vector<int>{RefreshDesignPage, RefreshProperties}));
}

// The editing page never loaded (it could not be written): keeping an edit
// whose editor is not there must not empty the text.
TEST_F(InPlaceEditingTest, KeepingWithoutAnEditorLeavesTheTextAlone) {
    BeginInPlaceEdit(site.page, text);
    dispatched.clear();
    posted.clear();
    // An empty optional means no editor answered; the text keeps its old value and no undo step is
    // recorded, while editing still ends and both refreshes are posted.
    EXPECT_EQ(EndInPlaceEdit(site.page, true, [](const std::string&) { return std::optional<std::string>(); }), text);
    EXPECT_EQ(text->OwnValue("innerHTML"), "<p>old</p>");
    EXPECT_TRUE(dispatched.empty());
    EXPECT_FALSE(site.page->FindEditing());
    EXPECT_EQ(PostedEvents(), (std::vector<int>{RefreshDesignPage, RefreshProperties}));
}

}  // namespace
