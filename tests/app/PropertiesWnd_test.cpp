#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QtTest>

#include <thread>

#include "app/properties/PropertiesWnd.h"
#include "app/properties/PropertyEditors.h"
#include "app/properties/PropertyGrid.h"
#include "app/properties/PropertyGridRows.h"
#include "app/properties/PropertyPaneHost.h"
#include "core/document/AppEventHub.h"
#include "core/model/TsObject.h"
#include "tests/support/RecordingPrompt.h"

namespace {

// The frame as the pane sees it, without a main window, a document or a browser.
class CFakeFrame : public IPropertyPaneHost {
public:
    LISTINGCONTEXT ListingContext() const override { return {}; }
    CTesseraDoc* ActiveDocument() const override { return nullptr; }
    std::vector<CTsObject*> CheckedObjects() const override { return {}; }
    void ShowPropertiesPane() override { ++panesShown; }
    void HideAdjustDialogs() override {}
    void OpenAdjustTwoNumbers(const std::vector<std::string>&, const std::string&,
                              const std::vector<CTsObject*>&) override {}
    void OpenAdjustShadow(const std::vector<std::string>&, const std::string&, const std::vector<CTsObject*>&) override {}
    void OpenAdjustSlider(const std::vector<int>&, const std::string&, const std::vector<bool>&,
                          const std::vector<CTsObject*>&) override {}
    int panesShown = 0;
};

void Define(CTsObject& object, const std::string& name, const std::string& subtype, const std::string& value) {
    CPropertyDefinition definition;
    definition.name = name;
    definition.type = "String";
    definition.subtype = subtype;
    definition.groupName = "position";
    definition.position = "1";
    definition.defaultValue = value;
    object.properties.SetOwn(name, CTsProperty::FromDefinition(definition));
}

struct CAPTIONED {
    std::string name, caption, subtype, value, description;
};

void DefineCaptioned(CTsObject& object, const CAPTIONED& d) {
    CPropertyDefinition definition;
    definition.name = d.name;
    definition.displayName = d.caption;
    definition.type = "String";
    definition.subtype = d.subtype;
    definition.groupName = "appearance";
    definition.position = "2";
    definition.defaultValue = d.value;
    definition.description = d.description;
    object.properties.SetOwn(d.name, CTsProperty::FromDefinition(definition));
}

// Runs queued work for a moment, as waiting for the page or a modal dialog does.
void WaitInLocalLoop() {
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

// Stands for the design view's pane: its report refills the grid from queued work
// that runs while it waits for the page in a local event loop.
class CRefillingCallback : public CPropertyCallback {
public:
    CRefillingCallback(CPropertyGrid& grid, PropertyRowKind kind) : grid_(grid), kind_(kind) {}
    // Fills the grid with one row, "left", showing 10px.
    void Fill() {
        PROPERTYROW row;
        row.name = row.caption = "left";
        row.kind = kind_;
        row.value = std::string("10px");
        auto* group = new CCallbackPropertyGridProperty(QString("position"));
        group->addChild(MakeGridRow(row, this));
        grid_.RemoveAll();
        grid_.AddGroup(group);
    }
    void OnPropertyButton(CCallbackPropertyGridProperty*, const CTsProperty&) override {}
    bool OnPropertyChanged(const std::string&, const PropertyVariant&, CCallbackPropertyGridProperty*) override {
        ++reports;
        QTimer::singleShot(0, [this] { Fill(); });
        WaitInLocalLoop();
        editorLivedThroughReport = !editor.isNull();
        return true;
    }
    // The editor open on "left".
    QWidget* OpenEditor() {
        grid_.EditRow(grid_.FindRow("left"));
        editor = grid_.EditorOf(grid_.FindRow("left"));
        return editor;
    }
    QPointer<QWidget> editor;
    bool editorLivedThroughReport = false;
    int reports = 0;

private:
    CPropertyGrid& grid_;
    PropertyRowKind kind_;
};

}  // namespace

// The property pane on its own: built with a stand-in frame, fed one object.
class PropertiesWndTest : public QObject {
    Q_OBJECT

    CFakeFrame frame;
    CRecordingPrompt prompt;
    std::vector<int> events;
    CTsObject* site = nullptr;
    CTsObject* block = nullptr;

private slots:
    void init() {
        AppEventHub& hub = AppEventHub::Instance();
        hub.SetUserInterfaceThread(std::this_thread::get_id());
        for (int event = 0; event < kAppEventCount; ++event)
            hub.SetHandler(event, [this](const EventRecord& record) { events.push_back(record.event); });
        hub.SetPoster([this](EventRecord record) { events.push_back(record.event); });
        site = new CTsObject();
        site->CreatePage();
        block = new CTsObject(site->children.front(), "Block");
        block->SetName("Box");
        Define(*block, "left", "LengthX", "10px");
        site->children.front()->AppendChild(block);
        events.clear();
        prompt.messages.clear();
    }

    void cleanup() {
        delete site;
        AppEventHub::Instance().ClearHandlers();
        AppEventHub::Instance().SetPoster(nullptr);
    }

    void showsTheObjectAndTheFrameShowsThePane() {
        CPropertiesWnd pane(&frame, nullptr);
        pane.RefreshProperties(block, false);
        QCOMPARE(frame.panesShown, 1);
        QCOMPARE(pane.Selection(), std::vector<CTsObject*>{block});
        CCallbackPropertyGridProperty* left = pane.Grid()->FindRow("left");
        QVERIFY(left);
        QCOMPARE(left->text(1), QString("10px"));
        QCOMPARE(pane.ViewportSelector()->count(), 1);  // the site has no viewports
        pane.Clear();
        QVERIFY(pane.Selection().empty());
        QVERIFY(!pane.Grid()->HasRows());
    }

    void aTypedValueIsStoredOnceAndARefusedOneSetBack() {
        CPropertiesWnd pane(&frame, nullptr);
        pane.ShowProperties(block);
        CCallbackPropertyGridProperty* left = pane.Grid()->FindRow("left");
        QVERIFY(pane.OnPropertyChanged("left", std::string("12"), left));
        QCOMPARE(QString::fromStdString(block->OwnValue("left")), QString("12px"));
        QCOMPARE(left->text(1), QString("12px"));
        QCOMPARE(events, (std::vector<int>{RecordPropertyChange, SetModified, RefreshDesignPage}));

        events.clear();
        QVERIFY(!pane.OnPropertyChanged("left", std::string("wide"), left));
        QCOMPARE(prompt.messages.size(), size_t(1));
        QCOMPARE(left->text(1), QString("12px"));
        QCOMPARE(QString::fromStdString(block->OwnValue("left")), QString("12px"));
        QVERIFY(events.empty());
    }

    // Captions that share their start stay apart: the name column widens to the
    // longest one, the tip gives caption, name and description; a width the user
    // chose is kept by later refills.
    void theNameColumnFitsItsCaptions() {
        DefineCaptioned(*block, {"side-background-color", "side background color", "Color", "", "Colour beside the page."});
        DefineCaptioned(*block, {"side-background-image", "side background image", "File", "", ""});
        CPropertiesWnd pane(&frame, nullptr);
        pane.resize(360, 400);
        pane.ShowProperties(block);
        QTreeWidget* tree = pane.Grid()->Tree();
        CCallbackPropertyGridProperty* color = pane.Grid()->FindRow("side-background-color");
        QVERIFY(color);
        QVERIFY(tree->columnWidth(0) >= tree->fontMetrics().horizontalAdvance("side background image"));
        QVERIFY(tree->columnWidth(0) <= 280);
        QCOMPARE(color->toolTip(0), QString("side background color (side-background-color)\nColour beside the page."));

        tree->header()->resizeSection(0, 120);
        pane.ShowProperties(block);
        QCOMPARE(tree->columnWidth(0), 120);
    }

    // Values stored as JSON read as words; the exact value stays for the editor
    // behind "...", and the text field cannot send the words back as the value.
    void jsonValuesShowASummary() {
        DefineCaptioned(*block, {"link", "link", "Link", R"({"link":"about.htm","target":"_blank"})", ""});
        DefineCaptioned(*block, {"data", "menu items", "DataTree", R"([{"name":"a"},{"name":"b"},{"name":"c"}])", ""});
        CPropertiesWnd pane(&frame, nullptr);
        pane.ShowProperties(block);
        CCallbackPropertyGridProperty* link = pane.Grid()->FindRow("link");
        QCOMPARE(link->text(1), QString("about.htm, new window"));
        QCOMPARE(pane.Grid()->FindRow("data")->text(1), QString("3 menu items"));
        QCOMPARE(link->ShownValue().AsText(), std::string(R"({"link":"about.htm","target":"_blank"})"));

        pane.Grid()->EditRow(link);
        auto* editor = qobject_cast<CLineButtonEditor*>(pane.Grid()->EditorOf(link));
        QVERIFY(editor);
        QVERIFY(editor->Line()->isReadOnly());
        QCOMPARE(editor->Line()->text(), QString("about.htm, new window"));
        emit pane.Grid()->Tree()->itemDelegate()->commitData(editor);
        QVERIFY(events.empty());
        QCOMPARE(QString::fromStdString(block->OwnValue("link")), QString(R"({"link":"about.htm","target":"_blank"})"));
    }

    // The view still uses an editor when the commit returns: a refill while the
    // report waits for the page must not delete it before then.
    void anEditorOutlivesACommitThatRefillsTheGrid() {
        CPropertyGrid grid;
        CRefillingCallback callback(grid, PropertyRowKind::Text);
        callback.Fill();
        auto* line = qobject_cast<QLineEdit*>(callback.OpenEditor());
        QVERIFY(line);
        line->setText("12px");
        emit grid.Tree()->itemDelegate()->commitData(line);
        QCOMPARE(callback.reports, 1);
        QVERIFY(callback.editorLivedThroughReport);
        QVERIFY(line->isHidden());
        QCOMPARE(grid.FindRow("left")->text(1), QString("10px"));
        QTRY_VERIFY(callback.editor.isNull());  // deleted once the commit is over
    }

    // A browse dialog may outlast its editor when the grid is refilled meanwhile:
    // the path chosen then is dropped.
    void aPathBrowsedForAClosedEditorIsDropped() {
        CPropertyGrid grid;
        CRefillingCallback callback(grid, PropertyRowKind::File);
        callback.Fill();
        auto* editor = qobject_cast<CLineButtonEditor*>(callback.OpenEditor());
        QVERIFY(editor);
        const auto savedBrowser = CCallbackPropertyGridFileProperty::browser;
        CCallbackPropertyGridFileProperty::browser = [&](QWidget*, const QString&, bool) {
            callback.Fill();
            WaitInLocalLoop();
            return QString("/pictures/boat.png");
        };
        editor->Button()->click();
        CCallbackPropertyGridFileProperty::browser = savedBrowser;
        QVERIFY(callback.editor.isNull());
        QCOMPARE(callback.reports, 0);
        QCOMPARE(grid.FindRow("left")->text(1), QString("10px"));
    }

    // A picture's sample description, emptied, marks its row; a written one does not.
    void anEmptiedSampleDescriptionIsMarked() {
        DefineCaptioned(*block, {"src", "image file", "File", "picture.jpg", ""});
        DefineCaptioned(*block, {"alt", "alternative text", "", "A calm lake", ""});
        CPropertiesWnd pane(&frame, nullptr);
        pane.ShowProperties(block);
        QVERIFY(pane.Grid()->FindRow("alt")->icon(1).isNull());
        QVERIFY(pane.OnPropertyChanged("src", std::string("/pictures/boat.png"), pane.Grid()->FindRow("src")));
        QCOMPARE(QString::fromStdString(block->OwnValue("alt")), QString());
        // The row shows it at once, not only once the selection is shown again.
        QCOMPARE(pane.Grid()->FindRow("alt")->text(1), QString());
        QVERIFY(!pane.Grid()->FindRow("alt")->icon(1).isNull());
        pane.ShowProperties(block);
        CCallbackPropertyGridProperty* alt = pane.Grid()->FindRow("alt");
        QVERIFY(!alt->icon(1).isNull());
        QVERIFY(alt->toolTip(1).contains("describe the picture"));
        QVERIFY(pane.OnPropertyChanged("alt", std::string("A boat on the lake"), alt));
        QVERIFY(alt->icon(1).isNull());
    }
};

QTEST_MAIN(PropertiesWndTest)
#include "PropertiesWnd_test.moc"
