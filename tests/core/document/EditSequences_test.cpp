// Random edit sequences run on two documents side by side: one built the way the
// program builds objects (their property maps refer to the shared defaults of
// their definitions and store only what was written) and one whose every property
// map holds all of its entries itself, the plain map. After every step both must
// hold the same values in every viewport, show the same messages and save the
// same bytes; a saved file reopened must do the same again. Every moment of the
// history saves the same bytes whenever undo or redo comes back to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/design/EditCommands.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/document/TreeEdits.h"
#include "core/library/Instantiate.h"
#include "core/model/ModelHooks.h"
#include "core/model/SharedObjects.h"
#include "core/model/SiteWriter.h"
#include "core/model/Viewport.h"
#include "tests/core/document/ScratchDirectory.h"
#include "tests/support/RecordingPrompt.h"
#include "tests/support/ScopedLibrary.h"

namespace {

const char* const kViewportTexts[] = {
    "[{\"name\":\"phone\",\"page-width\":\"320px\",\"media-min-width\":\"\",\"media-max-width\":\"480px\",\"enable\":\"yes\"},"
    "{\"name\":\"tablet\",\"page-width\":\"760px\",\"media-min-width\":\"481px\",\"media-max-width\":\"979px\",\"enable\":\"yes\"}]",
    // The tablet first, the phone gone, a new wide one.
    "[{\"name\":\"tablet\",\"page-width\":\"760px\",\"media-min-width\":\"481px\",\"media-max-width\":\"979px\",\"enable\":\"yes\"},"
    "{\"name\":\"wide\",\"page-width\":\"1200px\",\"media-min-width\":\"1200px\",\"media-max-width\":\"\",\"enable\":\"no\"}]",
    "",
};
const char* const kTexts[] = {"", "red", "12px", " padded ", "50%", "<p>Hello <b>there</b></p>", "0", "-3"};
const char* const kNames[] = {"hero", "Block1", "footer"};
const char* const kTypes[] = {"Block", "Container", "_Basic_Button", "_Basic_Text", "_Content_Card", "_Navigation_NavBar"};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The objects of a tree in pre-order.
void Collect(CTsObject& object, std::vector<CTsObject*>& out) {
    out.push_back(&object);
    for (CTsObject* child : object.children) Collect(*child, out);
}

// Every entry of a map, its lists and their lists, as text.
std::string Entries(const CPropertyMap& map) {
    std::string text;
    for (const auto& [name, property] : map.Own()) {
        text += name + "|" + property.Type() + "|" + property.Subtype() + "|" + std::to_string(property.value.integer) +
                "|" + property.value.text + "\n";
    }
    for (const CPropertyMap& list : map.ViewportLists()) text += "[\n" + Entries(list) + "]\n";
    return text;
}

// What every viewport of the site shows of an object.
std::string EffectiveValues(const CTsObject& object, size_t viewports) {
    std::string text;
    for (size_t viewport = 0; viewport <= viewports; ++viewport) {
        CViewportScope scope(static_cast<int>(viewport));
        object.properties.VisitEffective([&](const std::string& name, const CTsProperty& property) {
            text += name + "=" + property.GetValue().AsText() + "\n";
        });
    }
    return text;
}

// One document with its tree edits and its own object clipboard.
struct Side {
    bool plain = false;
    std::unique_ptr<CTesseraDoc> doc;
    std::unique_ptr<CTreeEdits> edits;
    CObjectClipboard clipboard;
    std::vector<std::string> messages;
};

class EditSequences : public ::testing::Test {
protected:
    void SetUp() override {
        InstallSharedObjectHooks();
        SetCascadePlacementHook(&CascadePlacement);
        SetInstantiateHook([this](CTsObject& object, const std::string& type) {
            Instantiate(object, type);
            // The non-const view of the entries copies every default in.
            if (acting_ && acting_->plain) object.properties.Own();
        });
        AppEventHub& hub = AppEventHub::Instance();
        hub.SetHandler(AppendObject, [this](const EventRecord& record) {
            acting_->edits->AppendObject(reinterpret_cast<CTsObject*>(record.first),
                                         reinterpret_cast<CTsObject*>(record.second), record.text);
        });
        hub.SetHandler(RecordPropertyChange, [this](const EventRecord& record) {
            acting_->edits->RecordPropertyChange(reinterpret_cast<CTsObject*>(record.first));
        });
        hub.SetHandler(ShowPage, [this](const EventRecord& record) {
            acting_->edits->ShowPage(reinterpret_cast<CTsObject*>(record.first), record.second != 0);
        });
        plain_.plain = true;
        for (Side* side : {&lean_, &plain_}) {
            Act(*side, [&] {
                side->doc = std::make_unique<CTesseraDoc>();
                ASSERT_TRUE(side->doc->OnNewDocument());
                side->edits = std::make_unique<CTreeEdits>(*side->doc);
                side->edits->ShowPage(side->doc->FirstPage(), true);
            });
        }
    }

    void TearDown() override {
        for (Side* side : {&lean_, &plain_}) {
            Act(*side, [&] {
                ObjectClipboard().Clear();
                side->edits.reset();
                side->doc.reset();
            });
        }
        AppEventHub::Instance().ClearHandlers();
        SetInstantiateHook(nullptr);
        SetCascadePlacementHook(nullptr);
        SetActiveDocument(nullptr);
        // Later tests of the model set the viewport themselves.
        SetCurrentViewportAccessor(nullptr);
    }

    // Runs `step` with `side` as the document in use: its clipboard, its viewport,
    // its messages.
    template <typename Step>
    void Act(Side& side, Step step) {
        acting_ = &side;
        std::swap(ObjectClipboard().objects, side.clipboard.objects);
        std::swap(ObjectClipboard().shareable, side.clipboard.shareable);
        SetActiveDocument(side.doc.get());
        const size_t before = prompt_.messages.size();
        step();
        side.messages.insert(side.messages.end(), prompt_.messages.begin() + static_cast<std::ptrdiff_t>(before),
                             prompt_.messages.end());
        SetActiveDocument(nullptr);
        std::swap(ObjectClipboard().objects, side.clipboard.objects);
        std::swap(ObjectClipboard().shareable, side.clipboard.shareable);
        acting_ = nullptr;
    }

    // Runs the same step on both documents; `step` gets the document, its edits
    // and its objects in pre-order.
    template <typename Step>
    void Both(Step step) {
        for (Side* side : {&lean_, &plain_}) {
            Act(*side, [&] {
                std::vector<CTsObject*> objects;
                Collect(side->doc->site, objects);
                step(*side->doc, *side->edits, objects);
            });
        }
    }

    size_t ObjectCount() {
        std::vector<CTsObject*> objects;
        Collect(lean_.doc->site, objects);
        return objects.size();
    }

    void ExpectSame(const std::string& step) {
        SCOPED_TRACE(step);
        std::vector<CTsObject*> lean, plain;
        Collect(lean_.doc->site, lean);
        Collect(plain_.doc->site, plain);
        ASSERT_EQ(lean.size(), plain.size());
        const size_t viewports = lean_.doc->site.properties.ViewportLists().size();
        for (size_t i = 0; i < lean.size(); ++i) {
            ASSERT_EQ(lean[i]->type, plain[i]->type) << i;
            ASSERT_EQ(Entries(lean[i]->properties), Entries(plain[i]->properties)) << i;
            ASSERT_EQ(EffectiveValues(*lean[i], viewports), EffectiveValues(*plain[i], viewports)) << i;
            // The plain document really holds every entry itself.
            ASSERT_EQ(plain[i]->properties.WrittenCount(), std::as_const(plain[i]->properties).Own().size());
        }
        ASSERT_EQ(lean_.messages, plain_.messages);
        ASSERT_EQ(SiteFileText(lean_.doc->site), SiteFileText(plain_.doc->site));
        ASSERT_EQ(lean_.doc->history.UndoList().size(), plain_.doc->history.UndoList().size());
    }

    void RunSequence(unsigned seed, int steps);
    // The saved bytes at the history's position: compared with those of the same
    // moment before when undo or redo brought the document back to it, kept as
    // that moment's bytes while nothing is left to redo.
    void CheckMoment(bool travelled);
    void UndoAndRedoEverything();
    std::string SavedBytes();

    CRecordingPrompt prompt_;
    CScopedLibrary library_;
    CScratchDirectory scratch_;
    Side lean_, plain_;
    Side* acting_ = nullptr;
    // Per depth of the undo list, the bytes saved at that moment; empty for a
    // moment inside one step (a paste of two objects records two insertions).
    std::vector<std::string> moments_;
    size_t lastDepth_ = 0;
};

// What a save writes: the shown page's shared copies brought up to date (on both
// sides, which stay alike), then the text.
std::string EditSequences::SavedBytes() {
    for (Side* side : {&lean_, &plain_})
        Act(*side, [&] {
            if (side->doc->shownPage) SyncSharedFromPage(*side->doc->shownPage);
        });
    return SiteFileText(lean_.doc->site);
}

void EditSequences::CheckMoment(bool travelled) {
    const CUndoRedo& history = lean_.doc->history;
    const size_t depth = history.UndoList().size();
    // The plain document saves the same bytes (ExpectSame).
    const std::string bytes = SavedBytes();
    const bool known = depth < moments_.size() && !moments_[depth].empty();
    if (known && (travelled || !history.RedoList().empty())) {
        ASSERT_EQ(bytes, moments_[depth]) << "depth " << depth << "\n" << history.DumpText();
    }
    const size_t before = lastDepth_;
    lastDepth_ = depth;
    if (!history.RedoList().empty()) return;
    moments_.resize(depth + 1);
    // Moments a step went through at once were never seen on their own.
    for (size_t inside = std::min(before, depth) + 1; inside < depth; ++inside) moments_[inside].clear();
    moments_[depth] = bytes;
}

void EditSequences::UndoAndRedoEverything() {
    for (const bool undo : {true, false}) {
        SCOPED_TRACE(undo ? "undo all" : "redo all");
        bool moved = true;
        while (moved) {
            Both([&](CTesseraDoc& doc, CTreeEdits&, std::vector<CTsObject*>&) {
                moved = undo ? doc.history.Undo() : doc.history.Redo();
            });
            ExpectSame("travel");
            CheckMoment(true);
            if (HasFatalFailure()) return;
        }
    }
}

// A property an edit can change (neither the name nor the viewports, which have
// steps of their own), chosen by `pick`; empty when the object has none.
std::string EditableName(const CTsObject& object, unsigned pick) {
    std::vector<std::string> names;
    for (const auto& [name, property] : object.properties.Own())
        if (name != "name" && name != "viewport") names.push_back(name);
    return names.empty() ? std::string() : names[pick % names.size()];
}

void EditSequences::RunSequence(unsigned seed, int steps) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    moments_.clear();
    lastDepth_ = lean_.doc->history.UndoList().size();
    for (int step = 0; step < steps; ++step) {
        const unsigned kind = random() % 15;
        const unsigned a = random(), b = random(), c = random();
        const size_t count = ObjectCount();
        std::string label = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " kind " + std::to_string(kind);
        switch (kind) {
            case 0:  // set, base layout
            case 1:  // set, in one viewport
                Both([&](CTesseraDoc& doc, CTreeEdits& edits, std::vector<CTsObject*>& objects) {
                    CTsObject* object = objects[a % count];
                    const std::string name = EditableName(*object, b);
                    if (name.empty()) return;
                    const size_t lists = object->properties.ViewportLists().size();
                    doc.currentViewport = kind == 1 && lists > 0 ? static_cast<int>(1 + c % lists) : 0;
                    edits.RecordPropertyChange(object);
                    object->SetProperty(name, PropertyVariant(kTexts[c % std::size(kTexts)]));
                    doc.currentViewport = 0;
                });
                break;
            case 2:  // rename, refused when the name is taken
                Both([&](CTesseraDoc&, CTreeEdits& edits, std::vector<CTsObject*>& objects) {
                    CTsObject* object = objects[a % count];
                    edits.RecordPropertyChange(object);
                    object->SetProperty("name", PropertyVariant(kNames[b % std::size(kNames)]));
                });
                break;
            case 3:  // the site's viewports
                Both([&](CTesseraDoc& doc, CTreeEdits& edits, std::vector<CTsObject*>&) {
                    edits.RecordPropertyChange(&doc.site);
                    doc.site.SetProperty("viewport", PropertyVariant(kViewportTexts[a % std::size(kViewportTexts)]));
                });
                break;
            case 4:
                Both([&](CTesseraDoc& doc, CTreeEdits&, std::vector<CTsObject*>&) { doc.history.Undo(); });
                break;
            case 5:
                Both([&](CTesseraDoc& doc, CTreeEdits&, std::vector<CTsObject*>&) { doc.history.Redo(); });
                break;
            case 6:  // copy one or two objects of the page shown
                Both([&](CTesseraDoc& doc, CTreeEdits&, std::vector<CTsObject*>&) {
                    CTsObject& page = *doc.shownPage;
                    if (page.children.empty()) return;
                    for (CTsObject* child : page.children) child->selected = false;
                    page.children[a % page.children.size()]->selected = true;
                    page.children[b % page.children.size()]->selected = true;
                    CopySelection(page);
                    for (CTsObject* child : page.children) child->selected = false;
                });
                break;
            case 7:  // paste as shared, or plainly, onto a page
                Both([&](CTesseraDoc& doc, CTreeEdits&, std::vector<CTsObject*>&) {
                    CTsObject& page = *doc.site.children[a % doc.site.children.size()];
                    if (b % 3 == 0 ? !CanPaste(&page) : !CanPasteAsShared(&page)) return;
                    if (b % 3 == 0) PasteClipboard(page);
                    else PasteClipboardAsShared(page);
                });
                break;
            case 8:  // another page shown: the page left pushes its shared copies
                Both([&](CTesseraDoc& doc, CTreeEdits& edits, std::vector<CTsObject*>&) {
                    edits.ShowPage(doc.site.children[a % doc.site.children.size()], false);
                });
                break;
            case 9:  // a new object or a new page
                Both([&](CTesseraDoc& doc, CTreeEdits& edits, std::vector<CTsObject*>&) {
                    if (a % 4 == 0) edits.AddPage();
                    else edits.AppendObject(doc.shownPage, nullptr, kTypes[b % std::size(kTypes)]);
                });
                break;
            case 12:  // a member of a shared group edited on its page
                Both([&](CTesseraDoc& doc, CTreeEdits& edits, std::vector<CTsObject*>&) {
                    std::vector<CTsObject*> members;
                    for (const COneSharedObjectList& group : doc.site.sharedGroups)
                        for (CTsObject* member : group)
                            if (member->GetPage() && doc.HasPage(member->GetPage())) members.push_back(member);
                    if (members.empty()) return;
                    CTsObject* member = members[a % members.size()];
                    edits.ShowPage(member->GetPage(), false);
                    const std::string name = EditableName(*member, b);
                    if (name.empty()) return;
                    edits.RecordPropertyChange(member);
                    member->SetProperty(name, PropertyVariant(kTexts[c % std::size(kTexts)]));
                });
                break;
            case 13:  // undo everything, then redo everything
                UndoAndRedoEverything();
                break;
            case 14:  // undo a few steps
                Both([&](CTesseraDoc& doc, CTreeEdits&, std::vector<CTsObject*>&) {
                    for (unsigned n = 0; n < 1 + a % 4; ++n) doc.history.Undo();
                });
                break;
            case 10:  // save, then reopen
            case 11: {
                const std::string leanPath = scratch_.Join("lean.quillora"), plainPath = scratch_.Join("plain.quillora");
                Act(lean_, [&] { ASSERT_TRUE(lean_.doc->OnSaveDocument(leanPath)); });
                Act(plain_, [&] { ASSERT_TRUE(plain_.doc->OnSaveDocument(plainPath)); });
                ASSERT_EQ(ReadFile(leanPath), ReadFile(plainPath)) << label;
                if (kind == 11) break;
                label += " reopened";
                for (Side* side : {&lean_, &plain_}) {
                    Act(*side, [&] {
                        ObjectClipboard().Clear();
                        side->edits.reset();
                        side->doc = std::make_unique<CTesseraDoc>();
                        ASSERT_TRUE(side->doc->OnOpenDocument(side == &lean_ ? leanPath : plainPath));
                        side->edits = std::make_unique<CTreeEdits>(*side->doc);
                        side->edits->ShowPage(side->doc->FirstPage(), true);
                    });
                }
                break;
            }
        }
        SCOPED_TRACE(label);
        ExpectSame(label);
        if (HasFatalFailure()) return;
        if (kind == 10) {
            moments_.clear();
            lastDepth_ = 0;
        }
        CheckMoment(kind == 4 || kind == 5 || kind == 14);
        if (HasFatalFailure()) return;
    }
    UndoAndRedoEverything();
}

TEST_F(EditSequences, LeanMapsBehaveAsPlainMapsThroughRandomEdits) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        RunSequence(seed, 50);
        if (HasFatalFailure()) return;
    }
    // And the lean document stores a small part of what the plain one does.
    std::vector<CTsObject*> lean, plain;
    Collect(lean_.doc->site, lean);
    Collect(plain_.doc->site, plain);
    size_t leanEntries = 0, plainEntries = 0;
    for (size_t i = 0; i < lean.size(); ++i) {
        leanEntries += lean[i]->properties.WrittenCount();
        plainEntries += plain[i]->properties.WrittenCount();
    }
    EXPECT_LT(leanEntries * 3, plainEntries) << leanEntries << " of " << plainEntries;
}

}  // namespace
