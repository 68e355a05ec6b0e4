// Undo and redo across shared copies: undoing everything brings every page back
// to the state it was opened in, redoing everything back to the edited state,
// whichever member of a group was edited and whenever its page was left.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/design/EditCommands.h"
#include "core/document/RecoveryStore.h"
#include "tests/core/document/DocumentFixture.h"
#include "tests/core/document/ScratchDirectory.h"

namespace {

class SharedUndo : public CDocumentFixture {
protected:
    void SetUp() override {
        CDocumentFixture::SetUp();
        AppEventHub& hub = AppEventHub::Instance();
        hub.SetHandler(AppendObject, [this](const EventRecord& record) {
            edits->AppendObject(reinterpret_cast<CTsObject*>(record.first), reinterpret_cast<CTsObject*>(record.second),
                                record.text);
        });
        hub.SetHandler(RecordPropertyChange, [this](const EventRecord& record) {
            edits->RecordPropertyChange(reinterpret_cast<CTsObject*>(record.first));
        });
        // The site as opened: "index" holding the original, an empty "about".
        index = Page(0);
        original = index->children.front();
        original->SetInnerHTML("Ask for a quote");
        about = Page(doc->AddPageCommand());
        about->SetProperty("name", PropertyVariant("about"));
        edits->ShowPage(index, true);
        doc->history.Clear();
    }
    void TearDown() override {
        ObjectClipboard().Clear();
        CDocumentFixture::TearDown();
    }

    // The bytes a save writes now.
    std::string Saved() {
        const std::string path = scratch.Join("site.quillora");
        EXPECT_TRUE(doc->OnSaveDocument(path));
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void CopyOriginal() {
        original->selected = true;
        CopySelection(*index);
        original->selected = false;
    }
    CTsObject* PasteOntoAbout() {
        EXPECT_EQ(PasteClipboardAsShared(*about), 1);
        return about->children.back();
    }
    void EditText(CTsObject* object, const std::string& text) {
        edits->RecordPropertyChange(object);
        object->SetInnerHTML(text);
    }

    CScratchDirectory scratch;
    CTsObject* index = nullptr;
    CTsObject* about = nullptr;
    CTsObject* original = nullptr;
};

// The sequence that lost the edit: copy on index, paste as shared on about,
// change the copy's text, back to index; then undo and redo everything. The
// copy's text is recorded before the page is left (property grid) or as the page
// is left (in-place editing ends when the view moves on).
class SharedUndoOrder : public SharedUndo, public ::testing::WithParamInterface<bool> {};

TEST_P(SharedUndoOrder, UndoAllAndRedoAllRestoreEveryMemberOfTheGroup) {
    const bool editRecordedAfterLeaving = GetParam();
    const std::string opened = Saved();
    CopyOriginal();
    edits->ShowPage(about, false);
    CTsObject* copy = PasteOntoAbout();
    if (editRecordedAfterLeaving) {
        edits->ShowPage(index, false);
        EditText(copy, "Request a quote");
        SyncShared(doc->site.sharedGroups, *copy);
    } else {
        EditText(copy, "Request a quote");
        edits->ShowPage(index, false);
    }
    ASSERT_EQ(Base(*original, "innerHTML"), "Request a quote");
    const std::string edited = Saved();

    while (doc->history.Undo()) {}
    EXPECT_EQ(Base(*original, "innerHTML"), "Ask for a quote");
    EXPECT_TRUE(about->children.empty());
    EXPECT_EQ(Saved(), opened);

    while (doc->history.Redo()) {}
    ASSERT_EQ(about->children.size(), 1u);
    EXPECT_EQ(Base(*about->children.front(), "innerHTML"), "Request a quote");
    EXPECT_EQ(Base(*original, "innerHTML"), "Request a quote");
    EXPECT_EQ(Saved(), edited);
}

INSTANTIATE_TEST_SUITE_P(EditRecorded, SharedUndoOrder, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AsThePageIsLeft" : "BeforeThePageIsLeft"; });

// Editing the original while the copy's page is not shown reaches the copy once
// index is left, and undoing that edit takes it back from both.
TEST_F(SharedUndo, UndoOfAnEditOfTheOriginalReachesTheCopy) {
    CopyOriginal();
    edits->ShowPage(about, false);
    CTsObject* copy = PasteOntoAbout();
    edits->ShowPage(index, false);
    const std::string beforeEdit = Saved();
    EditText(original, "Call us");
    edits->ShowPage(about, false);
    ASSERT_EQ(Base(*copy, "innerHTML"), "Call us");

    doc->history.Undo();  // the page switch
    doc->history.Undo();  // the edit
    EXPECT_EQ(Base(*copy, "innerHTML"), "Ask for a quote");
    EXPECT_EQ(Saved(), beforeEdit);
    doc->history.Redo();
    doc->history.Redo();
    EXPECT_EQ(Base(*copy, "innerHTML"), "Call us");
}

// The autosave writes a snapshot of the site on another thread: its text is the
// text a save writes, shared groups included.
TEST_F(SharedUndo, TheAutosaveSnapshotSavesTheSameBytes) {
    CopyOriginal();
    edits->ShowPage(about, false);
    CTsObject* copy = PasteOntoAbout();
    EditText(copy, "Request a quote");  // not yet pushed to the original
    const std::string snapshotText = RecoveryCopyText(*doc);
    EXPECT_EQ(snapshotText, Saved());
    EXPECT_NE(snapshotText.find("\"sharedobject\" : [\n         [ \""), std::string::npos);
}

}  // namespace
