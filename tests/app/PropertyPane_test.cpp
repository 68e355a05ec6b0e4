/*
 * Tests the property pane inside the full design view given by CDesignViewFixture. Selections fill
 * the grouped grid, typed values are checked, written, recorded for undo and shown on the page,
 * and the colour, length menu, slider, shadow, two-number and data-item editors write their
 * values. Helpers open a row's editor and commit it the way the view does when a cell is left.
 * CEventLog notes hub events while still passing them to the handlers in place. Every slot shares
 * the one document started in initTestCase, so some of them set back the values they change.
 */
#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

#include "app/browser/InvokeScript.h"
#include "app/design/TesseraView.h"
#include "app/dialogs/AdjustBarDlg.h"
#include "app/dialogs/AdjustShadowDlg.h"
#include "app/dialogs/AdjustTwoNumberDlg.h"
#include "app/properties/DataProperties.h"
#include "app/properties/PropertiesWnd.h"
#include "app/properties/PropertyEditors.h"
#include "app/properties/PropertyGrid.h"
#include "app/properties/PropertyGridRows.h"
#include "app/shell/DocManager.h"
#include "app/shell/MainFrame.h"
#include "app/shell/ObjectView.h"
#include "app/shell/QuilloraApp.h"
#include "core/design/LengthMenu.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/model/TsObject.h"
#include "tests/app/DesignViewFixture.h"

namespace {

// Turns an object pointer into the integer argument Dispatch carries, as in the RefreshProperties
// call of refillsKeepTheGridScrolled.
intptr_t Arg(const void* pointer) { return reinterpret_cast<intptr_t>(pointer); }

// Builds a property from a definition in group "item"; its type, subtype, options and
// subProperties decide which editor the data grid gives the row, as dataItemGridEditorsByKind
// shows.
CTsProperty Property(const std::string& name, const std::string& type, const std::string& value,
                     const std::string& subtype = "", std::vector<std::string> options = {},
                     std::vector<std::string> subProperties = {}) {
    CPropertyDefinition definition;
    definition.name = name;
    definition.type = type;
    definition.subtype = subtype;
    definition.defaultValue = value;
    definition.options = std::move(options);
    definition.subProperties = std::move(subProperties);
    definition.groupName = "item";
    return CTsProperty::FromDefinition(definition);
}

// Opens the row's editor, lets `change` act on it and commits it as leaving the cell does.
template <typename Editor>
Editor* OpenEditor(CPropertyGrid* grid, const std::string& name) {
    CCallbackPropertyGridProperty* row = grid->FindRow(name);
    if (!row) return nullptr;
    grid->EditRow(row);
    // Null either when no row has the name or when the editor is not an Editor, since qobject_cast
    // fails; callers check the result with QVERIFY.
    return qobject_cast<Editor*>(grid->EditorOf(row));
}

void CommitEditor(CPropertyGrid* grid, QWidget* editor) {
    // commitData comes first so the delegate reads the value while the editor still exists;
    // closeEditor then ends the edit.
    emit grid->Tree()->itemDelegate()->commitData(editor);
    emit grid->Tree()->itemDelegate()->closeEditor(editor);
}

// Records the number of every hub event while it lives, each handler still running
// after its number is noted; posted events are noted when they run.
class CEventLog {
public:
    CEventLog() {
        AppEventHub& hub = AppEventHub::Instance();
        for (int event = 0; event < kAppEventCount; ++event) {
            // Each handler already installed is saved, then wrapped by one that notes the number
            // and calls it, so the application still reacts while logging.
            saved_.push_back(hub.HandlerOf(event));
            hub.SetHandler(event, [this, event, handler = saved_.back()](const EventRecord& record) {
                events.push_back(event);
                if (handler) handler(record);
            });
        }
    }
    ~CEventLog() {
        // Handlers are put back when the log dies, which is why oneTypedValueRaisesEachEventOnce
        // ends its first log in a block before starting the second.
        for (int event = 0; event < kAppEventCount; ++event) AppEventHub::Instance().SetHandler(event, saved_[event]);
    }
    int Count(int event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
    // The events among `numbers`, in the order they ran.
    std::vector<int> Only(std::initializer_list<int> numbers) const {
        // Keeps order and repeats: events [RecordPropertyChange, RefreshWidgetTree, SetModified]
        // filtered by {RecordPropertyChange, SetModified} gives [RecordPropertyChange,
        // SetModified].
        std::vector<int> kept;
        for (int event : events)
            if (std::find(numbers.begin(), numbers.end(), event) != numbers.end()) kept.push_back(event);
        return kept;
    }
    std::vector<int> events;

private:
    std::vector<AppEventHub::Handler> saved_;
};

class RenameListener : public CSelectedNameChange {
public:
    // Every reported name is kept, so the data grid test can expect exactly one report.
    void OnSelectedNameChange(const std::string& name) override { names.push_back(name); }
    std::vector<std::string> names;
};

}  // namespace

class PropertyPaneTest : public QObject, public CDesignViewFixture {
    Q_OBJECT

    CPropertiesWnd* Pane() const { return frame->PropertiesWnd(); }
    CPropertyGrid* Grid() const { return Pane()->Grid(); }

    // Waits until no page load has ended for a while, then loads the page once more
    // so its boxes are measured from a page that no other load replaces.
    bool Settle() {
        WaitForLoadsToSettle();
        // Returns LoadsAfter's answer for a RefreshDesignPage dispatch, so callers can fail when
        // that reload does not happen.
        return LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); });
    }
    void Select(const std::vector<CTsObject*>& objects) {
        frame->ObjectView()->CheckObjects(objects);
        // Dispatched without an argument; refillsKeepTheGridScrolled passes Arg of an object
        // instead, which makes that object the selection.
        AppEventHub::Instance().Dispatch(RefreshProperties);
    }
    QString StyleOf(const char* name, const char* member) {
        // Reads only the inline style by element id, so it is empty for values applied through a
        // stylesheet rule.
        return AskPage(View()->Handler(), QString("document.getElementById('%1').style.%2").arg(name, member));
    }
    // Commits a typed text into a row through its line editor.
    void Type(const std::string& name, const QString& text) {
        QWidget* editor = OpenEditor<QWidget>(Grid(), name);
        QVERIFY2(editor, name.c_str());
        // Text goes into a plain line edit, the line part of a line-and-button editor, or an
        // editable combo's text; any other editor fails the test.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText(text);
        else if (auto* button = qobject_cast<CLineButtonEditor*>(editor)) button->Line()->setText(text);
        else if (auto* combo = qobject_cast<QComboBox*>(editor)) combo->setEditText(text);
        else QFAIL("no text editor");
        CommitEditor(Grid(), editor);
    }

private slots:
    // Set up once for the whole class, so document state carries from one slot to the next.
    void initTestCase() { QVERIFY(Start()); }
    void cleanupTestCase() { Stop(); }

    void selectionFillsTheGroupedGrid() {
        QVERIFY(frame->AdjustBar() && !frame->AdjustBar()->isVisible());
        Select({Named("Hero")});
        QCOMPARE(Pane()->Selection(), std::vector<CTsObject*>{Named("Hero")});
        QTreeWidget* tree = Grid()->Tree();
        QCOMPARE(tree->headerItem()->text(0), QString("Property"));
        QCOMPARE(tree->headerItem()->text(1), QString("Value"));
        QVERIFY(tree->topLevelItemCount() > 1);
        // Rows sit under group headers, and the first top-level item is one of those groups.
        QVERIFY(static_cast<CCallbackPropertyGridProperty*>(tree->topLevelItem(0))->IsGroup());
        CCallbackPropertyGridProperty* left = Grid()->FindRow("left");
        QVERIFY(left);
        QCOMPARE(left->text(1), QString("10px"));
        Grid()->Tree()->setCurrentItem(left);
        QVERIFY(Grid()->DescriptionArea()->text().contains(QString::fromStdString(left->Row().caption)));
        QCOMPARE(tree->font().family(), QApplication::font("QMessageBox").family());

        frame->Command(32823)->trigger();  // Show Site Property
        QVERIFY(Pane()->Selection().front()->IsSite());
        // One entry, since the site has no viewport yet; viewportSelectorSwitchesTheValuesEdited
        // adds one and expects two.
        QCOMPARE(Pane()->ViewportSelector()->count(), 1);
    }

    void refillsKeepTheGridScrolled() {
        Select({Named("Hero")});
        // Collapsing and then expanding opens every group, so the tree is tall enough to scroll
        // past 5.
        Grid()->Tree()->collapseAll();
        Grid()->Tree()->expandAll();
        QScrollBar* bar = Grid()->Tree()->verticalScrollBar();
        QVERIFY(bar->maximum() > 5);
        Grid()->SetScrollPosition(5);
        // A refill with another object must keep scroll position 5.
        AppEventHub::Instance().Dispatch(RefreshProperties, Arg(Named("Box")));
        QCOMPARE(Grid()->ScrollPosition(), 5);
        QCOMPARE(Pane()->Selection(), std::vector<CTsObject*>{Named("Box")});
    }

    void joinedNamesAreReadOnlyAndChangeNothing() {
        Select({Named("Hero"), Named("Box")});
        CCallbackPropertyGridProperty* name = Grid()->FindRow("name");
        QVERIFY(name);
        QCOMPARE(name->text(1), QString("Hero,Box"));
        QVERIFY(!name->IsEditable());
        // Submitting the joined text is accepted but renames nothing, as the check of Hero's name
        // below shows.
        QVERIFY(Pane()->OnPropertyChanged("name", std::string("Hero,Box"), name));
        QVERIFY(Pane()->OnPropertyChanged("left", std::string("-"), Grid()->FindRow("left")));
        QCOMPARE(QString::fromStdString(Named("Hero")->GetName()), QString("Hero"));
        QCOMPARE(Grid()->FindRow("left")->text(1), QString("-"));
        Select({Named("Hero")});
        QVERIFY(Grid()->FindRow("name")->IsEditable());
    }

    void anEditIsWrittenRecordedAndShownOnThePage() {
        Select({Named("Hero"), Named("Box")});
        // Marked now to check that the edit and the reload keep the mark, as tested further down.
        Named("Hero")->selected = true;
        const size_t steps = Document()->history.UndoList().size();
        QVERIFY(LoadsAfter([&] { Type("padding-top", "7"); }));
        QCOMPARE(QString::fromStdString(Named("Hero")->OwnValue("padding-top")), QString("7px"));
        QCOMPARE(QString::fromStdString(Named("Box")->OwnValue("padding-top")), QString("7px"));
        // One undo step per selected object, hence two for Hero and Box.
        QCOMPARE(Document()->history.UndoList().size(), steps + 2);
        QVERIFY(Document()->modified);
        QCOMPARE(StyleOf("Hero", "paddingTop"), QString());  // a rule, not an inline style
        // The computed style shows the 7px that the rule applies, while the inline style stays
        // empty.
        QCOMPARE(AskPage(View()->Handler(), "getComputedStyle(document.getElementById('Hero')).paddingTop"),
                 QString("7px"));
        QVERIFY(Named("Hero")->selected);
        QCOMPARE(Grid()->FindRow("padding-top")->text(1), QString("7px"));
        QVERIFY(Grid()->FindRow("padding-top")->font(1).bold());  // no longer the default

        // A refused length: the message, the row set back, nothing written.
        prompt.messages.clear();
        // A word where a length is expected gives one message, sets the row back to 7px and adds
        // no undo step.
        Type("padding-top", "wide");
        QCOMPARE(prompt.messages.size(), size_t(1));
        QCOMPARE(Grid()->FindRow("padding-top")->text(1), QString("7px"));
        QCOMPARE(Document()->history.UndoList().size(), steps + 2);
    }

    void oneTypedValueRaisesEachEventOnce() {
        Select({Named("Hero")});
        {
            CEventLog log;
            QVERIFY(LoadsAfter([&] { Type("left", "12"); }));
            QCOMPARE(log.Count(SetModified), 1);
            QCOMPARE(log.Count(RecordPropertyChange), 1);
            QCOMPARE(log.Only({RecordPropertyChange, SetModified, RefreshDesignPage}),
                     (std::vector<int>{RecordPropertyChange, SetModified, RefreshDesignPage}));
        }
        QCOMPARE(QString::fromStdString(Named("Hero")->OwnValue("left")), QString("12px"));
        QVERIFY(Document()->modified);
        // Sets left back to its original value, since later slots expect 10px.
        QVERIFY(LoadsAfter([&] { Type("left", "10"); }));

        // A rename also redraws the trees: the widget tree at once, the site tree
        // once the edit has ended.
        CEventLog log;
        QVERIFY(LoadsAfter([&] { Type("name", "Heading"); }));
        // RefreshSiteTree comes only once the edit has ended, so it is awaited for up to 5 s
        // before the order is checked.
        QVERIFY(QTest::qWaitFor([&] { return log.Count(RefreshSiteTree) == 1; }, 5000));
        QCOMPARE(log.Only({RecordPropertyChange, RefreshWidgetTree, SetModified, RefreshDesignPage, RefreshSiteTree}),
                 (std::vector<int>{RecordPropertyChange, RefreshWidgetTree, SetModified, RefreshDesignPage,
                                   RefreshSiteTree}));
        // Renamed back so Named("Hero") still finds the object in later slots.
        QVERIFY(LoadsAfter([&] { Type("name", "Hero"); }));
        QVERIFY(Named("Hero"));
    }

    void colourPaletteAndAuto() {
        Select({Named("Hero")});
        auto* colors = OpenEditor<CColorEditor>(Grid(), "background-color");
        QVERIFY(colors);
        // The chosen value has red in its lowest byte, so 0x0000ff is stored as #ff0000.
        colors->Choose(0x0000ff);
        QCOMPARE(QString::fromStdString(Named("Hero")->OwnValue("background-color")), QString("#ff0000"));
        colors = OpenEditor<CColorEditor>(Grid(), "background-color");
        QVERIFY(colors);
        QAction* automatic = colors->menu()->findChild<QAction*>("auto");
        QVERIFY(automatic);
        // The "auto" action clears the own value, leaving the row empty.
        automatic->trigger();
        QCOMPARE(QString::fromStdString(Named("Hero")->OwnValue("background-color")), QString());
        QVERIFY(Grid()->FindRow("background-color")->text(1).isEmpty());
    }

    void viewportSelectorSwitchesTheValuesEdited() {
        CTsObject& site = Document()->site;
        // One enabled viewport makes the selector list the default entry plus "Mobile Phone".
        site.SetProperty("viewport", std::string("[{\"name\":\"Mobile Phone\",\"media-max-width\":\"480px\","
                                                 "\"page-width\":\"320px\",\"enable\":\"yes\"}]"));
        Select({Named("Hero")});
        QComboBox* selector = Pane()->ViewportSelector();
        QCOMPARE(selector->count(), 2);
        QCOMPARE(selector->itemText(1), QString("Mobile Phone"));
        QVERIFY(LoadsAfter([&] { emit selector->activated(1); }));
        QCOMPARE(Document()->currentViewport, 1);
        QCOMPARE(selector->currentIndex(), 1);
        // A length typed in viewport 1 does not change viewport 0: switching back shows 10px in
        // both the row and the own value.
        QVERIFY(LoadsAfter([&] { Type("left", "40px"); }));
        QCOMPARE(Grid()->FindRow("left")->text(1), QString("40px"));
        QVERIFY(LoadsAfter([&] { emit selector->activated(0); }));
        QCOMPARE(Document()->currentViewport, 0);
        QCOMPARE(Grid()->FindRow("left")->text(1), QString("10px"));
        QCOMPARE(QString::fromStdString(Named("Hero")->OwnValue("left")), QString("10px"));
    }

    void lengthMenuConvertsThroughTheParentBox() {
        Select({Named("Inner")});
        CTsObject* inner = Named("Inner");
        // Settle follows the change so the parent's box is measured from a page that already has
        // the new width.
        inner->SetProperty("width", std::string("50%"));
        QVERIFY(Settle());
        const TSRECT& box = inner->parent->rect;
        const int parentWidth = box.right - box.left;
        QVERIFY(parentWidth > 0);
        QStringList offered;
        // menuChooser stands in for showing the menu: it records every entry text and picks the
        // kConvertToPixel action, turning 50% of a 600 px parent into 300px (integer halving).
        Pane()->menuChooser = [&](QMenu& menu) -> QAction* {
            for (QAction* action : menu.actions()) offered << action->text();
            for (QAction* action : menu.actions())
                if (action->data().toInt() == kConvertToPixel) return action;
            return nullptr;
        };
        Pane()->OnPropertyButton(Grid()->FindRow("width"), Grid()->FindRow("width")->Property());
        QVERIFY(offered.contains("Set to full page width"));
        QCOMPARE(QString::fromStdString(inner->OwnValue("width")), QString("%1px").arg(parentWidth / 2));
        // The pane and the page follow once the menu has closed.
        QVERIFY(WaitUntil([&] { return Grid()->FindRow("width")->text(1) == QString("%1px").arg(parentWidth / 2); }));
        offered.clear();
        Pane()->menuChooser = [&](QMenu& menu) -> QAction* {
            for (QAction* action : menu.actions()) offered << action->text();
            return nullptr;  // the menu closed without a choice
        };
        Pane()->OnPropertyButton(Grid()->FindRow("height"), Grid()->FindRow("height")->Property());
        QVERIFY(!offered.contains("Set to full page width"));
        // Cleared because the chooser captures the local offered list by reference, which ends
        // with this slot.
        Pane()->menuChooser = nullptr;
    }

    void sliderMovesTheLengthLiveWithOneUndoStep() {
        CTsObject* inner = Named("Inner");
        inner->SetProperty("width", std::string("50%"));
        QVERIFY(Settle());
        Select({inner});
        const size_t steps = Document()->history.UndoList().size();
        const int loads = View()->CompletedLoads();
        // Opens the adjust bar for width as a horizontal length.
        Pane()->RunLengthCommand(kAdjustBySlider, "width", "LengthX");
        CAdjustBarDlg* bar = frame->AdjustBar();
        QVERIFY(bar->isVisible());
        // The slider is an offset from the starting 50%: a value of 10 gives 60%, and the inline
        // style and the measured box (parent width × 60 / 100) follow without a reload.
        bar->Slider()->setValue(10);
        QCOMPARE(QString::fromStdString(inner->OwnValue("width")), QString("60%"));
        QCOMPARE(StyleOf("Inner", "width"), QString("60%"));
        const TSRECT& parentBox = inner->parent->rect;
        QCOMPARE(inner->rect.right - inner->rect.left, (parentBox.right - parentBox.left) * 60 / 100);
        QCOMPARE(Grid()->FindRow("width")->text(1), QString("60%"));
        QVERIFY(bar->isVisible());  // the grid refresh keeps it open
        bar->Slider()->setValue(0);
        QCOMPARE(QString::fromStdString(inner->OwnValue("width")), QString("50%"));
        // The whole drag, out to 60% and back to 50%, counts as a single undo step.
        QCOMPARE(Document()->history.UndoList().size(), steps + 1);
        QCOMPARE(View()->CompletedLoads(), loads);  // no reload while dragging
        // After moving to 45%, undo restores 50%, not an intermediate value, and reloads the page.
        bar->Slider()->setValue(-5);
        QVERIFY(LoadsAfter([&] { frame->Documents()->OnEditUndo(); }));
        QCOMPARE(QString::fromStdString(inner->OwnValue("width")), QString("50%"));
        QVERIFY(!bar->isVisible());  // a refresh without the keep flag hides it
    }

    void shadowAndTwoNumberDialogsWriteEveryObject() {
        QVERIFY(Settle());
        Select({Named("Hero"), Named("Box")});
        CCallbackPropertyGridProperty* shadow = Grid()->FindRow("text-shadow");
        QVERIFY(shadow);
        Pane()->OnPropertyButton(shadow, shadow->Property());
        CAdjustShadowDlg* dialog = frame->AdjustShadow();
        QVERIFY(dialog->isVisible());
        // A new shadow dialog starts at "no shadow"; moving the horizontal offset to 3 switches it
        // to outset and writes the same value to both selected objects.
        QVERIFY(dialog->NoShadow()->isChecked());
        QVERIFY(dialog->Inset()->isHidden());
        dialog->Horizontal()->setValue(3);
        QVERIFY(dialog->Outset()->isChecked());
        for (const char* name : {"Hero", "Box"})
            QCOMPARE(QString::fromStdString(Named(name)->OwnValue("text-shadow")), QString("3px 2px 2px #888888"));
        QVERIFY(StyleOf("Box", "textShadow").contains("3px 2px 2px"));

        CCallbackPropertyGridProperty* size = Grid()->FindRow("background-size");
        QVERIFY(size);
        Pane()->OnPropertyButton(size, size->Property());
        CAdjustTwoNumberDlg* pair = frame->AdjustTwoNumber();
        QVERIFY(pair->isVisible());
        // The two-number dialog offers three presets, one of them "cover", which is clicked below.
        QCOMPARE(pair->Presets()->count(), 3);
        pair->FirstSlider()->setValue(10);
        QCOMPARE(QString::fromStdString(Named("Box")->OwnValue("background-size")), QString("60% 50%"));
        QVERIFY(LoadsAfter([&] { emit pair->Presets()->itemClicked(pair->Presets()->findItems("cover", Qt::MatchExactly)[0]); }));
        QCOMPARE(QString::fromStdString(Named("Hero")->OwnValue("background-size")), QString("cover"));
        // A plain properties refresh hides both dialogs.
        AppEventHub::Instance().Dispatch(RefreshProperties);
        QVERIFY(!pair->isVisible() && !dialog->isVisible());
    }

    void dataItemGridEditorsByKind() {
        CPropertyMap item;
        item.SetOwn("name", Property("name", "String", "Home"));
        item.SetOwn("count", Property("count", "Int", "3"));
        item.SetOwn("level", Property("level", "Int", "1", "", {"1", "2", "3"}));
        item.SetOwn("margin", Property("margin", "String", "10px 5px", "List", {}, {"top", "right", "bottom", "left"}));
        item.SetOwn("picture", Property("picture", "String", "", "File"));
        CDataProperties grid;
        RenameListener listener;
        grid.SetListener(&listener);
        grid.SetMap(&item);
        grid.resize(400, 500);
        grid.show();

        auto* spin = OpenEditor<CIntSpinEditor>(&grid, "count");
        QVERIFY(spin);
        // An Int row gets a spin box ranging from -1 to 4096, and committing 4 stores an integer,
        // not text.
        QCOMPARE(spin->minimum(), -1);
        QCOMPARE(spin->maximum(), 4096);
        spin->setValue(4);
        CommitEditor(&grid, spin);
        QCOMPARE(item.Find("count")->GetValue(), PropertyVariant(4));
        auto* combo = OpenEditor<QComboBox>(&grid, "level");
        QVERIFY(combo);
        QCOMPARE(combo->count(), 3);
        // Options turn the row into an editable combo box holding one entry per option.
        QVERIFY(combo->isEditable());
        CommitEditor(&grid, combo);

        CCallbackPropertyGridProperty* list = grid.FindRow("margin");
        QCOMPARE(list->childCount(), 4);
        QCOMPARE(list->child(1)->text(1), QString("5px"));
        QCOMPARE(list->child(3)->text(1), QString());
        auto* element = static_cast<CCallbackPropertyGridProperty*>(list->child(2));
        // Committing 7 to the third of the four parts of "10px 5px" stores "10px 5px 7px 0 ": a px
        // unit is added, and the empty fourth part is written as 0.
        element->Commit(&grid, std::string("7"));
        QCOMPARE(item.Find("margin")->GetValue(), PropertyVariant(std::string("10px 5px 7px 0 ")));

        const QString chosen = QDir::temp().filePath("picture.png");
        const auto savedBrowser = CCallbackPropertyGridFileProperty::browser;
        CCallbackPropertyGridFileProperty::browser = [&](QWidget*, const QString& filter, bool folder) {
            if (folder || !filter.startsWith("Image Files (*.jpg *.png")) return QString();
            return chosen;
        };
        auto* file = OpenEditor<CLineButtonEditor>(&grid, "picture");
        QVERIFY(file);
        file->Button()->click();
        // Reported as the dialog closed: the editor is still open.
        QCOMPARE(QString::fromStdString(item.Find("picture")->GetValue().AsText()), QString("file://") + chosen);
        CCallbackPropertyGridFileProperty::browser = savedBrowser;

        OpenEditor<QLineEdit>(&grid, "name")->setText("About");
        CommitEditor(&grid, grid.EditorOf(grid.FindRow("name")));
        // Committing the name row reports the new name once through the listener.
        QCOMPARE(listener.names, std::vector<std::string>{"About"});
    }
};

QTEST_MAIN(PropertyPaneTest)
#include "PropertyPane_test.moc"
