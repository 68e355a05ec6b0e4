// The design view's editing commands on the real view: the update rules of the
// Edit menu's actions, the clipboard, paste as shared, z-order, centre alignment
// and the context menu.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

#include "app/shell/CommandIds.h"
#include "app/shell/DesignCommands.h"
#include "app/shell/DocManager.h"
#include "app/shell/ObjectView.h"
#include "core/document/TreeEdits.h"
#include "tests/app/DesignViewFixture.h"

class EditCommandsTest : public QObject, public CDesignViewFixture {
    Q_OBJECT

    CTsObject* OtherPage() const {
        // Returns the first child of the site that is not the shown page, or nullptr when the site
        // has only that page; callers check the result before using it.
        for (CTsObject* page : Document()->site.children)
            if (page != Page()) return page;
        return nullptr;
    }
    // Reads the object's value through OwnValue; Named must find the object, since its result is
    // dereferenced without a check.
    QString Value(const char* name, const char* property) const {
        return QString::fromStdString(Named(name)->OwnValue(property));
    }

    // Appends a Block to the shown page and names it before giving it absolute position, the given
    // left and width, top 20px and height 40px, so callers control only the horizontal layout.
    CTsObject* Add(const char* name, const char* left, const char* width) {
        auto* object = new CTsObject(Page(), "Block");
        Page()->AppendChild(object);
        object->SetProperty("name", std::string(name));
        for (const auto& [property, value] : {std::pair{"position", "absolute"}, {"left", left}, {"top", "20px"},
                                              {"width", width}, {"height", "40px"}})
            object->SetProperty(property, std::string(value));
        return object;
    }

private slots:
    // Every test needs the running application and view that Start sets up; Stop tears them down
    // after the last test.
    void initTestCase() { QVERIFY(Start()); }
    void cleanupTestCase() { Stop(); }

    // "A" 300 pixels wide and "B" beside it, nothing selected, no history.
    void init() {
        // Each page of the site is emptied, so objects left by an earlier test, such as a shared
        // paste on the other page or a restored cut, cannot change the child counts checked here.
        for (CTsObject* page : Document()->site.children) Empty(page);
        Add("A", "10px", "300px");
        Add("B", "400px", "100px");
        // The history is cleared after the two adds, so UndoCount sees only the steps a test
        // records itself.
        Document()->history.Clear();
        // An empty clipboard keeps Paste and Paste as Shared disabled until a test copies or cuts.
        ObjectClipboard().Clear();
        prompt.messages.clear();
        // The tree is refreshed and the view reloaded until A measures 300 pixels, the width that
        // the centre alignment test expects to be written.
        AppEventHub::Instance().Dispatch(RefreshWidgetTree);
        QVERIFY(ReloadUntilMeasured(Named("A"), 300));
    }

    void rulesGreyOutCommandsEverywhere() {
        // With nothing selected, no history and an empty clipboard, each command listed next must
        // be disabled once the states are brought up to date.
        frame->UpdateCommandStates();
        for (int id : {ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_PASTE_AS_SHARED,
                       ID_DELETE_OBJECT, ID_BRING_TO_TOP, ID_STOP_EDITING})
            QVERIFY2(!frame->Command(id)->isEnabled(), qPrintable(frame->Command(id)->text()));
        // A disabled shortcut does nothing: Ctrl+V with an empty clipboard pastes nothing.
        const size_t children = Page()->children.size();
        QTest::keyClick(frame, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Page()->children.size(), children);
        // Selecting A alone is enough to enable the selection commands, centre alignment included.
        SelectNamed({"A"});
        frame->UpdateCommandStates();
        for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_DELETE_OBJECT, ID_BRING_TO_TOP, ID_ALIGN_CENTER})
            QVERIFY2(frame->Command(id)->isEnabled(), qPrintable(frame->Command(id)->text()));
    }

    // Copy, paste and cut with the paste-as-shared rule: a copy makes both pastes available, while
    // a cut leaves only the plain paste.
    void copyEnablesPasteAsSharedAndCutDisablesIt() {
        SelectNamed({"A"});
        QVERIFY(Trigger(ID_EDIT_COPY));
        QVERIFY(frame->Command(ID_EDIT_PASTE)->isEnabled());
        QVERIFY(frame->Command(ID_PASTE_AS_SHARED)->isEnabled());
        // LoadsAfter waits for the view to reload after the paste; the pasted copy makes the
        // page's third child and one undo step.
        QVERIFY(LoadsAfter([&] { QVERIFY(Trigger(ID_EDIT_PASTE)); }));
        QCOMPARE(Page()->children.size(), size_t(3));
        QCOMPARE(UndoCount(), size_t(1));

        SelectNamed({"B"});
        QVERIFY(Trigger(ID_EDIT_CUT));
        QVERIFY(!Named("B"));
        QVERIFY(frame->Command(ID_EDIT_PASTE)->isEnabled());
        QVERIFY(!frame->Command(ID_PASTE_AS_SHARED)->isEnabled());
        // Trigger reports false here, as the disabled command does not run.
        QVERIFY(!Trigger(ID_PASTE_AS_SHARED));
        // The cut object comes back as a paste.
        QVERIFY(LoadsAfter([&] { QVERIFY(Trigger(ID_EDIT_PASTE)); }));
        QVERIFY(Named("B"));
    }

    // Paste as shared refuses the copied object's own page and a page that already holds a shared
    // copy, each time with a message.
    void pasteAsSharedRefusals() {
        SelectNamed({"A"});
        QVERIFY(Trigger(ID_EDIT_COPY));
        const size_t children = Page()->children.size();
        QVERIFY(Trigger(ID_PASTE_AS_SHARED));
        // The refusal adds no child and records exactly one message.
        QCOMPARE(Page()->children.size(), children);
        QCOMPARE(prompt.messages, std::vector<std::string>{"Can't paste shared object to same page."});

        CTsObject* other = OtherPage();
        QVERIFY(other);
        // ShowPage takes the page pointer as an integer argument; LoadsAfter waits until the other
        // page has loaded in the view.
        QVERIFY(LoadsAfter([&] { AppEventHub::Instance().Dispatch(ShowPage, reinterpret_cast<intptr_t>(other), 1); }));
        QVERIFY(Trigger(ID_PASTE_AS_SHARED));
        QCOMPARE(other->children.size(), size_t(1));
        // A second shared paste on the same page leaves the count at one and appends the refusal
        // message.
        QVERIFY(Trigger(ID_PASTE_AS_SHARED));
        QCOMPARE(other->children.size(), size_t(1));
        QCOMPARE(prompt.messages.back(), std::string("Already has a shared copied object in this page, can't copy another."));
        // The page holding A is shown again, so the tests that follow work on the page they
        // expect.
        CTsObject* original = Named("A")->GetPage();
        QVERIFY(LoadsAfter([&] { AppEventHub::Instance().Dispatch(ShowPage, reinterpret_cast<intptr_t>(original), 1); }));
    }

    // Each row gives A's and B's starting z-index (empty means none is set), the command and the
    // value expected on A: with no z-index anywhere, top writes 101 and bottom 99; with B at 1,
    // bottom writes 0, one below the lowest.
    void zOrder_data() {
        QTest::addColumn<QString>("startA");
        QTest::addColumn<QString>("startB");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("written");
        QTest::newRow("to top without z-index") << "" << "" << int(ID_BRING_TO_TOP) << "101";
        QTest::newRow("to bottom without z-index") << "" << "" << int(ID_SEND_TO_BOTTOM) << "99";
        QTest::newRow("to bottom when the lowest is 1") << "" << "1" << int(ID_SEND_TO_BOTTOM) << "0";
        QTest::newRow("context menu's bring to top") << "" << "" << int(ID_CONTEXT_BRING_TO_TOP) << "101";
    }
    void zOrder() {
        QFETCH(QString, startA);
        QFETCH(QString, startB);
        QFETCH(int, command);
        QFETCH(QString, written);
        // An empty column leaves the property unset rather than writing an empty value.
        if (!startA.isEmpty()) Named("A")->SetProperty("z-index", startA.toStdString());
        if (!startB.isEmpty()) Named("B")->SetProperty("z-index", startB.toStdString());
        SelectNamed({"A"});
        // The context-menu row finds the item by its object name "ID_<command>" and triggers it,
        // which shows that the menu's item is wired to the same z-order edit.
        if (command == ID_CONTEXT_BRING_TO_TOP) {
            QMenu menu;
            FillDesignContextMenu(menu, View(), frame);
            QAction* item = menu.findChild<QAction*>(QString("ID_%1").arg(command));
            QVERIFY(item && item->isEnabled());
            QVERIFY(LoadsAfter([&] { item->trigger(); }));
        } else {
            QVERIFY(LoadsAfter([&] { QVERIFY(Trigger(command)); }));
        }
        // Exactly one undo step records the change.
        QCOMPARE(Value("A", "z-index"), written);
        QCOMPARE(UndoCount(), size_t(1));
        // Undo brings the old value back.
        QVERIFY(Trigger(ID_EDIT_UNDO));
        QCOMPARE(Value("A", "z-index"), startA);
    }

    // Bringing the top object to the top again keeps z-index at 101 and adds no second undo step;
    // the second trigger's result is not checked.
    void bringToTopOnTheTopObjectRecordsNothing() {
        SelectNamed({"A"});
        QVERIFY(LoadsAfter([&] { QVERIFY(Trigger(ID_BRING_TO_TOP)); }));
        QCOMPARE(UndoCount(), size_t(1));
        // The result is ignored here; only the unchanged value and history count matter.
        Trigger(ID_BRING_TO_TOP);
        QCOMPARE(Value("A", "z-index"), QString("101"));
        QCOMPARE(UndoCount(), size_t(1));
    }

    // The width written comes from the view's measured width, the 300 pixels init waited for, and
    // the margins, position and width change are recorded as one undo step.
    void alignCentreFixesTheMeasuredWidth() {
        SelectNamed({"A"});
        QVERIFY(LoadsAfter([&] { QVERIFY(Trigger(ID_ALIGN_CENTER)); }));
        QCOMPARE(Value("A", "width"), QString("300px"));
        QCOMPARE(Value("A", "margin-left"), QString("auto"));
        QCOMPARE(Value("A", "margin-right"), QString("auto"));
        QCOMPARE(Value("A", "position"), QString("relative"));
        QCOMPARE(UndoCount(), size_t(1));
    }

    // The menu is built for the current view with nothing selected; separators are shown as "-" so
    // the whole layout compares as one string.
    void contextMenuOrder() {
        QMenu menu;
        FillDesignContextMenu(menu, View(), frame);
        QStringList texts;
        for (QAction* action : menu.actions()) texts << (action->isSeparator() ? "-" : action->text());
        QCOMPARE(texts.join("|"), QString("Insert &Block|Insert Page &Width Block|-|&Edit|&Stop Editing|&Delete|-|&Undo|&Redo|-|"
                                          "Cu&t|&Copy|&Paste|Paste as &Shared|-|&Bring to Top|Sen&d to Bottom|-|"
                                          "Fixed width and Align center|Show Related Share Widget|-|Arrange for This Viewport"));
        // Index 10 is the "Cu&t" item: it carries ID_CONTEXT_CUT in its data, not ID_EDIT_CUT.
        QCOMPARE(menu.actions().at(10)->data().toInt(), int(ID_CONTEXT_CUT));
    }

    // Each change an update rule reads moves the commands with it once the work
    // posted meanwhile has run: no key, click or timer comes in between, and the
    // actions are read as the toolbar sees them (not through Command, which would
    // bring them up to date itself).
    void commandStatesFollowEachChange() {
        // Actions are found by object name among the frame's direct children, so reading them does
        // not run the update that Command would.
        AppEventHub& hub = AppEventHub::Instance();
        auto arg = [](const CTsObject* object) { return reinterpret_cast<intptr_t>(object); };
        auto action = [&](int id) { return frame->findChild<QAction*>(QString("ID_%1").arg(id), Qt::FindDirectChildrenOnly); };
        auto makeCurrentInTree = [&](const CTsObject* object) {
            CObjectView* tree = frame->ObjectView();
            // A null object selects the tree's first top-level item, the page's row.
            tree->Tree()->setCurrentItem(object ? tree->ItemOf(object) : tree->Tree()->topLevelItem(0));
        };
        CTsObject* index = Page();
        CTsObject* other = OtherPage();
        QVERIFY(other);
        // The first window is kept so a later step can make it active again and the cleanup can
        // close every other window.
        QMdiSubWindow* first = frame->MdiArea()->subWindowList().first();
        struct STEP {
            const char* change;
            std::function<void()> make;
            int command;
            bool enabled;
        };
        // Each step makes one change, then one command's enabled state must match; the steps run
        // in order and each depends on the state left by the one before.
        const STEP steps[] = {
            {"the surface selects A", [&] { SelectNamed({"A"}); hub.Dispatch(RefreshProperties); }, ID_EDIT_CUT, true},
            {"Copy fills the clipboard", [&] { frame->Command(ID_EDIT_COPY)->trigger(); }, ID_EDIT_PASTE, true},
            {"an edit is recorded", [&] { hub.Dispatch(AppendObject, arg(index)); }, ID_EDIT_UNDO, true},
            {"its step is dropped", [&] { hub.Dispatch(DropLastUndo); }, ID_EDIT_UNDO, false},
            {"A is edited in place",
             [&] {
                 Named("A")->canInlineEdit = true;
                 hub.Dispatch(EditObject, arg(Named("A")));
             },
             ID_STOP_EDITING, true},
            {"the editing is cancelled", [&] { hub.Dispatch(EndEdit, 0); }, ID_STOP_EDITING, false},
            {"the widget tree's current item is the page", [&] { makeCurrentInTree(nullptr); }, ID_MOVE_UP, false},
            {"the widget tree's current item is B", [&] { makeCurrentInTree(Named("B")); }, ID_MOVE_UP, true},
            {"a page without a selection is shown", [&] { hub.Dispatch(ShowPage, arg(other), 1); }, ID_EDIT_CUT, false},
            {"a second window shows the page with B selected",
             [&] {
                 frame->Documents()->OnWindowNew();
                 hub.Dispatch(ShowPage, arg(index), 1);
             },
             ID_EDIT_CUT, true},
            {"the first window is active again", [&] { frame->MdiArea()->setActiveSubWindow(first); }, ID_EDIT_CUT, false},
        };
        for (const STEP& step : steps) {
            step.make();
            // Only work already posted runs here, with no input or timer events, so the states
            // must be updated by work posted from the change itself.
            QCoreApplication::sendPostedEvents();
            QVERIFY2(action(step.command)->isEnabled() == step.enabled, step.change);
        }

        // A command asked for in the same turn as the change is up to date already.
        hub.Dispatch(ShowPage, arg(index), 1);
        // Command updates the state before returning, so no posted work needs to run first.
        QVERIFY(frame->Command(ID_EDIT_CUT)->isEnabled());

        // Windows opened by the steps are closed, then the shown page is reloaded so later tests
        // start with one window and a loaded page.
        for (QMdiSubWindow* window : frame->MdiArea()->subWindowList())
            if (window != first) window->close();
        QVERIFY(WaitUntil([&] { return frame->MdiArea()->subWindowList().size() == 1; }));
        QVERIFY(LoadsAfter([&] { hub.Dispatch(ShowPage, arg(index), 1); }));
    }
};

QTEST_MAIN(EditCommandsTest)
#include "EditCommands_test.moc"
