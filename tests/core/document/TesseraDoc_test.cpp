/*
 * Tests the document's life cycle: new sites and pending templates, failed opens with a fixed
 * message and a detail, saving and reopening, and Save to a chosen directory that collects
 * referenced files and rewrites their addresses. It also covers saves that fail part way and leave
 * the old file whole, page deletion rules, and the page clipboard outliving its site. The first
 * fixture works on the document the fixture builds. The library fixtures build sites from real
 * widget definitions, so saved files can be compared byte for byte. CScriptedChooser stands in for
 * the directory dialog for exactly as long as it exists.
 */
#include "core/document/TesseraDoc.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <json/json.h>

#include <filesystem>

#include "core/document/TreeEdits.h"
#include "core/library/Instantiate.h"
#include "core/model/SharedObjects.h"
#include "core/model/SiteWriter.h"
#include "core/model/Viewport.h"
#include "core/services/DetailedMessage.h"
#include "core/services/Paths.h"
#include "core/services/TextFile.h"
#include "tests/core/document/DocumentFixture.h"
#include "tests/core/document/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {

// Registers itself as the directory chooser on construction and removes itself on destruction.
// Each call records the title and the proposed site name. It returns false when cancel is set.
// Otherwise it hands back chosenDirectory and replaces the site name only when chosenName is not
// empty.
class CScriptedChooser : public IDirectoryChooser {
public:
    CScriptedChooser() { SetDirectoryChooser(this); }
    ~CScriptedChooser() override { SetDirectoryChooser(nullptr); }
    bool ChooseDirectory(const std::string& title, std::string& directory, std::string& siteName) override {
        titles.push_back(title);
        proposedNames.push_back(siteName);
        if (cancel) return false;
        directory = chosenDirectory;
        if (!chosenName.empty()) siteName = chosenName;
        return true;
    }
    bool cancel = false;
    std::string chosenDirectory, chosenName;
    std::vector<std::string> titles, proposedNames;
};

class TesseraDocTest : public CDocumentFixture {
protected:
    // The result of ReadTextFile is ignored, so a failed read shows up only as a text that does
    // not match.
    std::string Read(const std::string& path) {
        std::string text;
        ReadTextFile(path, text);
        return text;
    }
    CScratchDirectory scratch;
};

// The title is "Quillora" followed by a number, and substr(8) takes the part after those eight
// letters. If this document is Quillora1, the next new one is Quillora2. An unsaved site's
// directory is the program directory.
TEST_F(TesseraDocTest, ANewSiteHasPageIndexWithBlock1AndAnUntitledName) {
    ASSERT_EQ(doc->site.children.size(), 1u);
    CTsObject* page = Page(0);
    EXPECT_EQ(page->type, "Page");
    EXPECT_EQ(Outline(doc->site), "Site1(index(Block1))");
    EXPECT_EQ(Base(*page->children[0], "innerHTML"), kDefaultBlockText);
    EXPECT_EQ(std::string(kDefaultBlockText).substr(0, 38), "<p>This is a block, like a brick to a ");
    EXPECT_EQ(doc->title.rfind("Quillora", 0), 0u);
    CTesseraDoc second;
    ASSERT_TRUE(second.OnNewDocument());
    EXPECT_EQ(std::stoi(second.title.substr(8)), std::stoi(doc->title.substr(8)) + 1);
    EXPECT_EQ(doc->GetDocumentDirectory(), ProgramDirectory());
}

// A pending template that names a missing file is ignored and stays pending. One that exists
// supplies the content, is recorded as templatePath and is cleared. The new site still has no
// path, a Quillora title, and the template's folder, with a trailing slash, as its directory.
TEST_F(TesseraDocTest, ANewDocumentTakesThePendingTemplateOnlyWhenItExists) {
    Attach(Page(0), "_Button", "Go");
    const std::string templateFile = scratch.Join("tpl/Shop.quillora");
    MakeDirectories(scratch.Join("tpl"));
    ASSERT_TRUE(doc->OnSaveDocument(templateFile));

    PendingTemplatePath() = scratch.Join("tpl/None.quillora");
    CTesseraDoc plain;
    ASSERT_TRUE(plain.OnNewDocument());
    EXPECT_EQ(Outline(plain.site), "Site1(index(Block1))");
    EXPECT_EQ(PendingTemplatePath(), scratch.Join("tpl/None.quillora"));

    PendingTemplatePath() = templateFile;
    CTesseraDoc fromTemplate;
    ASSERT_TRUE(fromTemplate.OnNewDocument());
    EXPECT_EQ(Outline(fromTemplate.site), "Site1(index(Block1 Go))");
    EXPECT_EQ(fromTemplate.templatePath, templateFile);
    EXPECT_TRUE(PendingTemplatePath().empty());
    EXPECT_TRUE(fromTemplate.path.empty());
    EXPECT_EQ(fromTemplate.title.rfind("Quillora", 0), 0u);
    EXPECT_EQ(fromTemplate.GetDocumentDirectory(), scratch.Join("tpl/"));
}

TEST_F(TesseraDocTest, OpeningAnythingButASiteFileFailsWithOneMessage) {
    const std::string deep(200000, '[');
    // The bad inputs are: empty, not JSON, an array, a bare string, 200000 nested brackets, a
    // leading NUL byte, and a truncated object. Each must fail with exactly one message and leave
    // no pages.
    const std::string cases[] = {"", "not json", "[1, 2]", "\"text\"", deep, std::string(1, '\0') + "{}", "{\"a\":"};
    int number = 0;
    for (const std::string& text : cases) {
        const std::string file = scratch.Join("bad" + std::to_string(number++) + ".quillora");
        WriteTextFile(file, text);
        CTesseraDoc opened;
        prompt.messages.clear();
        EXPECT_FALSE(opened.OnOpenDocument(file)) << number;
        EXPECT_EQ(prompt.messages, std::vector<std::string>{"Failed to open document."}) << number;
        EXPECT_TRUE(opened.site.children.empty());
    }
    CTesseraDoc missing;
    EXPECT_FALSE(missing.OnOpenDocument(scratch.Join("missing.quillora")));
}

// The fixed message stays as it is; the file and the reason come as its detail.
TEST_F(TesseraDocTest, AFailedOpenNamesTheFileAndTheReason) {
    // Implements both prompt interfaces, so a failed open shows the fixed text and also a detail,
    // and both are kept here.
    struct CDetailRecorder : CRecordingPrompt, IDetailedPrompt {
        void ShowDetailedMessage(const std::string& text, const std::string& detail, const std::string&) override {
            messages.push_back(text);
            details.push_back(detail);
        }
        std::vector<std::string> details;
    } recorder;
    // Builds one more viewport than kMaxViewports allows. The quotes are escaped because the list
    // sits inside the JSON string value of the site's "viewport" property.
    std::string manyViewports = "[";
    for (size_t i = 0; i <= kMaxViewports; ++i) manyViewports += std::string(i ? "," : "") + "{\\\"name\\\":\\\"v\\\"}";
    manyViewports += "]";
    const std::string tooMany = "{\"object\":{\"type\":\"Site\",\"propertylist\":[{\"property\":{\"name\":"
                                "\"viewport\",\"type\":\"String\",\"value\":{\"int\":0,\"str\":\"" +
                                manyViewports + "\"}}}]}}";
    const struct {
        const char* file;
        std::string text;  // none: the file is not written
        std::string detail;
    } cases[] = {
        {"empty.quillora", " \n", "empty.quillora: The file is empty."},
        {"notes.quillora", "not json", "notes.quillora: The file is not JSON, or holds no site."},
        {"many.quillora", tooMany, "many.quillora: The site has more than 64 viewports."},
        {"missing.quillora", "", "missing.quillora: The file does not exist."},
    };
    // An empty text means the file is never written, which is how "missing.quillora" stays absent.
    // A file holding only whitespace counts as empty.
    for (const auto& c : cases) {
        if (!c.text.empty()) WriteTextFile(scratch.Join(c.file), c.text);
        CTesseraDoc opened;
        recorder.messages.clear();
        recorder.details.clear();
        EXPECT_FALSE(opened.OnOpenDocument(scratch.Join(c.file)));
        EXPECT_EQ(recorder.messages, std::vector<std::string>{"Failed to open document."}) << c.file;
        EXPECT_EQ(recorder.details, std::vector<std::string>{c.detail});
    }
    // A folder with a site file's name gets a detail of its own.
    MakeDirectories(scratch.Join("folder.quillora"));
    CTesseraDoc folder;
    recorder.details.clear();
    EXPECT_FALSE(folder.OnOpenDocument(scratch.Join("folder.quillora")));
    EXPECT_EQ(recorder.details, std::vector<std::string>{"folder.quillora: It is a folder, not a file."});
}

// Every new page, the first one of a new site included, has a title: its name.
// The starter text names its typeface, so the first widget's style sheets do not
// change it.
TEST_F(TesseraDocTest, NewPagesAreTitledWithTheirNames) {
    // The hook adds a title to pages and font properties to blocks, so the test can see the values
    // a new site fills in. The first page's title is "index", and the starter block names its
    // typeface and sizes.
    SetInstantiateHook([this](CTsObject& object, const std::string& type) {
        Instantiate(object, type);
        if (object.IsPage()) Add(object, "title", "String", "");
        if (type == "Block")
            for (const char* style : {"font-family", "font-size", "line-height"}) Add(object, style, "String", "");
    });
    CTesseraDoc fresh;
    ASSERT_TRUE(fresh.OnNewDocument());
    EXPECT_EQ(Base(*fresh.site.children[0], "title"), "index");
    EXPECT_EQ(Base(*fresh.site.children[0]->children[0], "font-family"), "arial,helvetica,sans-serif");
    EXPECT_EQ(Base(*fresh.site.children[0]->children[0], "font-size"), "14px");
    EXPECT_EQ(Base(*fresh.site.children[0]->children[0], "line-height"), "20px");
    EXPECT_NE(Base(*fresh.site.children[0]->children[0], "innerHTML").find("change its content."), std::string::npos);
    // AddPageCommand returns the index of the new page in site.children.
    const int added = fresh.AddPageCommand();
    const CTsObject& page = *fresh.site.children[static_cast<size_t>(added)];
    EXPECT_EQ(Base(page, "title"), page.GetName());
    EXPECT_FALSE(page.GetName().empty());
}

TEST_F(TesseraDocTest, AHundredMegabyteFileOpensOrFailsWithoutHanging) {
    // 100u << 20 is 104857600 bytes. A valid site whose name is that long opens with the name
    // intact. The same number of spaces followed by truncated JSON is refused with one message.
    const std::string huge(100u << 20, 'x');
    const std::string valid = "{\"object\":{\"type\":\"Site\",\"propertylist\":[{\"property\":{\"name\":\"name\","
                              "\"type\":\"String\",\"value\":{\"int\":0,\"str\":\"" + huge + "\"}}}]}}";
    const std::string file = scratch.Join("huge.quillora");
    WriteTextFile(file, valid);
    CTesseraDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(file));
    EXPECT_EQ(opened.site.GetName().size(), huge.size());
    WriteTextFile(file, std::string(100u << 20, ' ') + "{ \"object\" : [ 1, 2,");
    CTesseraDoc refused;
    EXPECT_FALSE(refused.OnOpenDocument(file));
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Failed to open document."});
}

TEST_F(TesseraDocTest, SavingBringsTheSharedCopiesOfTheShownPageUpToDateAndOpensBack) {
    CTsObject* about = edits->AddPage();
    CTsObject* footer = Attach(Page(0), "Container", "Footer");
    // AppendObject events are handed to edits, so the appends raised by PasteAsShared are carried
    // out on the tree.
    AppEventHub::Instance().SetHandler(AppendObject, [this](const EventRecord& record) {
        edits->AppendObject(reinterpret_cast<CTsObject*>(record.first), reinterpret_cast<CTsObject*>(record.second));
    });
    ASSERT_EQ(PasteAsShared({footer}, *about), 1);
    CTsObject* copy = about->children.back();
    ASSERT_TRUE(edits->ShowPage(about, false));
    // The copy on "about" is changed while "about" is shown. Saving must push the change to the
    // original footer on index.
    SetBase(*copy, "color", "#abcdef");

    const std::string file = scratch.Join("site.quillora");
    // The flag is set by hand so the test can check that a successful save clears it.
    doc->modified = true;
    ASSERT_TRUE(doc->OnSaveDocument(file));
    EXPECT_FALSE(doc->modified);
    EXPECT_EQ(Base(*footer, "color"), "#abcdef");

    CTesseraDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(file));
    // The reopened site keeps one shared group of two members. Its directory is the file's folder,
    // with a trailing slash.
    EXPECT_EQ(opened.path, file);
    EXPECT_EQ(opened.title, "site.quillora");
    EXPECT_FALSE(opened.modified);
    EXPECT_EQ(Outline(opened.site), Outline(doc->site));
    EXPECT_EQ(Base(*opened.site.FindObjectByName("Footer"), "color"), "#abcdef");
    ASSERT_EQ(opened.site.sharedGroups.size(), 1u);
    EXPECT_EQ(opened.site.sharedGroups[0].size(), 2u);
    EXPECT_EQ(opened.GetDocumentDirectory(), scratch.Path() + "/");
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front();
}

TEST_F(TesseraDocTest, SaveToDirectoryCollectsTheTemplatesFilesAndAdoptsThePath) {
    // A template with sub-folders of its own and references to files in them, and
    // one to a file outside its folder, which is not the template's to hand on.
    MakeDirectories(scratch.Join("tpl/images"));
    // bg.png is not referenced, yet it is expected in the saved folder under images/. The two
    // pictures under elsewhere are referenced by file URL. private/key.png lies outside the
    // template's folder, so it must neither be copied nor have its address changed.
    WriteTextFile(scratch.Join("tpl/images/bg.png"), "bg");
    MakeDirectories(scratch.Join("tpl/elsewhere"));
    WriteTextFile(scratch.Join("tpl/elsewhere/logo (1).png"), "logo");
    WriteTextFile(scratch.Join("tpl/elsewhere/pic.png"), "pic");
    MakeDirectories(scratch.Join("private"));
    WriteTextFile(scratch.Join("private/key.png"), "private");
    const std::string privateUrl = FileUrlFromPath(scratch.Join("private/key.png"));
    CTsObject* block = Page(0)->children[0];
    SetBase(*block, "image", FileUrlFromPath(scratch.Join("tpl/elsewhere/logo (1).png")));
    SetBase(*block, "innerHTML", "<img src=\"" + FileUrlFromPath(scratch.Join("tpl/elsewhere/pic.png")) + "\"><img src=\"" +
                                     privateUrl + "\">");
    const std::string templateFile = scratch.Join("tpl/Shop.quillora");
    ASSERT_TRUE(doc->OnSaveDocument(templateFile));
    PendingTemplatePath() = templateFile;
    CTesseraDoc fresh;
    ASSERT_TRUE(fresh.OnNewDocument());

    // With no path given, DoSave asks the chooser. Cancelling fails and leaves the site without a
    // path.
    CScriptedChooser chooser;
    chooser.cancel = true;
    EXPECT_FALSE(fresh.DoSave(nullptr));
    EXPECT_TRUE(fresh.path.empty());

    chooser.cancel = false;
    // The chosen name renames the site and sets the file name to MySite.quillora. The chooser was
    // offered the old name, "Site1".
    chooser.chosenDirectory = scratch.Join("out/new site");
    chooser.chosenName = "MySite";
    ASSERT_TRUE(fresh.DoSave(nullptr));
    EXPECT_EQ(chooser.titles.back(), "Save Site to Directory");
    EXPECT_EQ(chooser.proposedNames.back(), "Site1");
    const std::string saved = scratch.Join("out/new site/MySite.quillora");
    EXPECT_EQ(fresh.path, saved);
    EXPECT_EQ(fresh.title, "MySite.quillora");
    EXPECT_EQ(fresh.site.GetName(), "MySite");
    EXPECT_EQ(Read(scratch.Join("out/new site/images/bg.png")), "bg");
    // Referenced files land in files/ under their own names. The rewritten address is
    // percent-encoded, so "logo (1).png" becomes files/logo%20%281%29.png. The private file's URL
    // stays as it was.
    EXPECT_EQ(Read(scratch.Join("out/new site/files/logo (1).png")), "logo");
    EXPECT_EQ(Read(scratch.Join("out/new site/files/pic.png")), "pic");
    CTsObject* savedBlock = fresh.site.FindObjectByName("Block1");
    EXPECT_EQ(Base(*savedBlock, "image"), "files/logo%20%281%29.png");
    EXPECT_EQ(Base(*savedBlock, "innerHTML"), "<img src=\"files/pic.png\"><img src=\"" + privateUrl + "\">");
    EXPECT_FALSE(FileExists(scratch.Join("out/new site/files/key.png")));
    EXPECT_NE(Read(saved).find("files/logo%20%281%29.png"), std::string::npos);

    // Save again in place: nothing new to copy, the file is rewritten.
    ASSERT_TRUE(fresh.DoSave(&fresh.path));
    EXPECT_EQ(fresh.path, saved);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front();
}

TEST_F(TesseraDocTest, ARefusedSiteNameSavesUnderTheOldName) {
    CScriptedChooser chooser;
    chooser.chosenDirectory = scratch.Path();
    // "INDEX" clashes with the page named index. The name is refused with a message, yet the save
    // still goes ahead under the old name, giving Site1.quillora.
    chooser.chosenName = "INDEX";  // the page bears it
    ASSERT_TRUE(doc->DoSave(nullptr));
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{"Can't set to this name, cause there is already same name exists."});
    EXPECT_EQ(doc->path, scratch.Join("Site1.quillora"));
    EXPECT_TRUE(FileExists(doc->path));
}

TEST_F(TesseraDocTest, AFailedSaveLeavesTheOldFileUntouched) {
    const std::string file = scratch.Join("site.quillora");
    ASSERT_TRUE(doc->OnSaveDocument(file));
    const std::string before = Read(file);
    for (int i = 0; i < 40; ++i) Attach(Page(0), "Block", "More" + std::to_string(i));
    doc->modified = true;

    // The file system refuses anything longer than the old file.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = before.size() + 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool result = doc->OnSaveDocument(file);
    setrlimit(RLIMIT_FSIZE, &saved);

    // A failed save reports one message, keeps the modified flag, leaves the old bytes in place
    // and leaves no other file in the folder.
    EXPECT_FALSE(result);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Failed to save document."});
    EXPECT_TRUE(doc->modified);
    EXPECT_EQ(Read(file), before);
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(scratch.Path())) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1u);  // no temporary file left behind

    // A text of many pieces that fails after the first ones were written.
    for (int i = 0; i < 40; ++i) SetBase(*Page(0)->children[static_cast<size_t>(i)], "innerHTML", std::string(100000, 'x'));
    limited.rlim_cur = 1500000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool bigResult = doc->OnSaveDocument(file);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(bigResult);
    EXPECT_EQ(Read(file), before);
    entries = 0;
    for (const auto& entry : fs::directory_iterator(scratch.Path())) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1u);

    prompt.messages.clear();
    // A folder that does not exist gives "Incorrect filename.". The final save without a limit
    // writes exactly SiteFileText, which is over 4000000 bytes.
    EXPECT_FALSE(doc->OnSaveDocument(scratch.Join("no/such/dir/site.quillora")));
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Incorrect filename."});
    ASSERT_TRUE(doc->OnSaveDocument(file));
    EXPECT_EQ(Read(file), SiteFileText(doc->site));
    EXPECT_GT(Read(file).size(), 4000000u);
}

TEST_F(TesseraDocTest, PageEditsRefuseTheLastPageAndPagesThroughTheObjectInterface) {
    // Pages and the site cannot be deleted through DeleteObject, and the last page cannot be
    // deleted at all. Each refusal shows its message, in this order.
    EXPECT_FALSE(edits->DeleteObject(Page(0), true));
    EXPECT_FALSE(edits->DeleteObject(&doc->site, true));
    EXPECT_FALSE(edits->DeletePage(Page(0)));
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"can't delete page or site through this interface.",
                                                         "can't delete page or site through this interface.",
                                                         "Can't delete last page of site."}));
    CTsObject* second = edits->AddPage();
    ASSERT_TRUE(edits->ShowPage(second, false));
    // Deleting the shown page shows the first page. That switch is not recorded, so one Undo
    // restores the deleted page at index 1.
    ASSERT_TRUE(edits->DeletePage(second));
    EXPECT_EQ(doc->shownPage, Page(0));
    EXPECT_EQ(doc->site.children.size(), 1u);
    ASSERT_TRUE(doc->history.Undo());  // the switch to the first page was not recorded: the deletion
    EXPECT_EQ(doc->site.children.size(), 2u);
    EXPECT_EQ(doc->site.children[1], second);
}

TEST_F(TesseraDocTest, ClonedAndPastedPagesGetNamesOfTheirOwnAndTheClipboardOutlivesTheSite) {
    // The clone is named index1 and its block is named Block2. Undo removes it.
    CTsObject* copy = edits->ClonePage(Page(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Outline(doc->site), "Site1(index(Block1) index1(Block2))");
    ASSERT_TRUE(doc->history.Undo());
    EXPECT_EQ(doc->site.children.size(), 1u);

    // The copied page stays live after its document is closed and destroyed.
    edits->CopyPage(Page(0));
    doc->OnCloseDocument();
    doc.reset();
    ASSERT_EQ(PageClipboard().pages.size(), 1u);
    EXPECT_TRUE(CTsObject::IsLive(PageClipboard().pages[0]));

    CTesseraDoc other;
    ASSERT_TRUE(other.OnNewDocument());
    CTreeEdits otherEdits(other);
    // Pasting into another site gives the same outline there, with the page's root pointing at the
    // new site.
    CTsObject* pasted = otherEdits.PastePage();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(Outline(other.site), "Site1(index(Block1) index1(Block2))");
    EXPECT_EQ(pasted->root, &other.site);

    // Cutting puts the page itself on the clipboard, marked as cut. Clearing the clipboard does
    // not destroy it, because the undo history still refers to it.
    ASSERT_TRUE(otherEdits.CutPage(pasted));
    EXPECT_EQ(other.site.children.size(), 1u);
    EXPECT_EQ(PageClipboard().pages[0], pasted);
    EXPECT_TRUE(PageClipboard().cut);
    PageClipboard().Clear();
    EXPECT_TRUE(CTsObject::IsLive(pasted));  // the history still holds it
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front();
}

}  // namespace

namespace {

// The document over the definitions of a real widget library (the library
// fixture): a saved site opens again as it was, without a message.
class TesseraDocWithLibraryTest : public ::testing::Test {
protected:
    // The folder name under the fixtures' library directory selects which widget definitions are
    // loaded. TearDown removes both hooks and the loader that SetUp installed.
    virtual const char* LibraryName() const { return "tree"; }
    void SetUp() override {
        loader.LoadFrom(std::string(QUILLORA_FIXTURES_DIR) + "/library/" + LibraryName() + "/");
        UseConfigLoader(&loader);
        InstallInstantiation();
    }
    void TearDown() override {
        SetInstantiateHook(nullptr);
        SetCascadePlacementHook(nullptr);
        UseConfigLoader(nullptr);
    }
    CConfigLoader loader;
    CRecordingPrompt prompt;
    CScratchDirectory scratch;
};

// A button with a caption and a page holding a container are saved and opened again. Saving the
// reopened site must write the same bytes, and no message may appear.
TEST_F(TesseraDocWithLibraryTest, ASavedSiteOpensAgainAsItWas) {
    CTesseraDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CTreeEdits edits(doc);
    CTsObject* page = doc.FirstPage();
    CTsObject* button = edits.AppendObject(page, nullptr, "_Button");
    button->SetProperty("caption", PropertyVariant("Go"));
    edits.AppendObject(edits.AddPage(), nullptr, "Container");
    const std::string file = scratch.Join("site.quillora");
    ASSERT_TRUE(doc.OnSaveDocument(file));

    CTesseraDoc opened;
    prompt.messages.clear();
    ASSERT_TRUE(opened.OnOpenDocument(file));
    EXPECT_EQ(opened.site.children.size(), 2u);
    CTsObject* readButton = opened.site.FindObjectByName(button->GetName());
    ASSERT_NE(readButton, nullptr);
    EXPECT_EQ(readButton->OwnValue("caption"), "Go");
    EXPECT_EQ(readButton->OwnValue("left"), button->OwnValue("left"));
    std::string saved, again;
    ReadTextFile(file, saved);
    ASSERT_TRUE(opened.OnSaveDocument(file));
    ReadTextFile(file, again);
    EXPECT_EQ(again, saved);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front();
}

// Save As collects the files that records of data lists and trees refer to,
// nested lists and child records included, whatever letters their names hold.
class TesseraDocWithRecordsTest : public TesseraDocWithLibraryTest {
    // Uses the "records" library, whose _Gallery keeps its slides as JSON text in a property.
    const char* LibraryName() const override { return "records"; }
};

TEST_F(TesseraDocWithRecordsTest, SaveAsCopiesTheFilesOfEveryRecordAndRewritesTheirAddresses) {
    // The pictures lie in the folder the site is first saved to, then saved from.
    MakeDirectories(scratch.Join("first/pictures"));
    // The file names hold non-ASCII bytes and one holds a space. The sites refer to them by
    // percent-encoded file URLs.
    for (const char* name : {"Fl\xC3\xBCgel.png", "caf\xC3\xA9 bar.png", "\xE6\x97\xA5.png"})
        WriteTextFile(scratch.Join(std::string("first/pictures/") + name), name);
    const std::string pictures = "file://" + scratch.Join("first/pictures/");
    {
        CTesseraDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        CTsObject* gallery = CTreeEdits(doc).AppendObject(doc.FirstPage(), nullptr, "_Gallery");
        // The addresses sit in three places: a record's picture, a child record's picture, and
        // thumbs, which is JSON text nested inside a string field.
        const std::string thumbs = "[{\"image\":\"" + pictures + "%E6%97%A5.png\"}]";
        Json::Value slides(Json::arrayValue);
        Json::Value slide;
        slide["caption"] = "wing";
        slide["picture"] = pictures + "Fl%C3%BCgel.png";
        slide["thumbs"] = thumbs;
        Json::Value child;
        child["picture"] = pictures + "caf%C3%A9%20bar.png";
        slide["children"].append(child);
        slides.append(slide);
        gallery->SetProperty("slides", PropertyVariant(Json::FastWriter().write(slides)));

        CScriptedChooser chooser;
        chooser.chosenDirectory = scratch.Join("first");
        chooser.chosenName = "Gallery";
        // The first save goes to the folder that holds the pictures. The second, a Save As to
        // "saved", must copy all three pictures into saved/files.
        ASSERT_TRUE(doc.DoSave(nullptr));
        chooser.chosenDirectory = scratch.Join("saved");
        ASSERT_TRUE(doc.DoSave(nullptr));
    }
    for (const char* name : {"Fl\xC3\xBCgel.png", "caf\xC3\xA9 bar.png", "\xE6\x97\xA5.png"}) {
        std::string copied;
        EXPECT_TRUE(ReadTextFile(scratch.Join(std::string("saved/files/") + name), copied)) << name;
        EXPECT_EQ(copied, name);
    }
    CTesseraDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(scratch.Join("saved/Gallery.quillora")));
    Json::Value slides;
    // Each rewritten address points into files/ and keeps its percent-encoding, including the one
    // inside the nested thumbs text.
    ASSERT_TRUE(Json::Reader().parse(saved.site.FindObjectByName("Gallery1")->OwnValue("slides"), slides));
    EXPECT_EQ(slides[0]["picture"].asString(), "files/Fl%C3%BCgel.png");
    EXPECT_EQ(slides[0]["children"][0]["picture"].asString(), "files/caf%C3%A9%20bar.png");
    Json::Value thumbs;
    ASSERT_TRUE(Json::Reader().parse(slides[0]["thumbs"].asString(), thumbs));
    EXPECT_EQ(thumbs[0]["image"].asString(), "files/%E6%97%A5.png");
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front();
}

}  // namespace
