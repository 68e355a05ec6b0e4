#include <QComboBox>
#include <QtTest>

#include <thread>

#include "app/properties/PropertiesWnd.h"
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
};

QTEST_MAIN(PropertiesWndTest)
#include "PropertiesWnd_test.moc"
