// In-place text editing on the real editing page: the text widget edited in the
// page's rich-text editor, ended by its Submit and Cancel buttons or by Stop
// Editing, with keys going to the editor while it runs.
#include <QDir>
#include <QMouseEvent>
#include <QtTest>

#include "app/browser/InvokeScript.h"
#include "app/shell/CommandIds.h"
#include "core/design/EditCommands.h"
#include "core/design/SurfaceEditor.h"
#include "core/services/Paths.h"
#include "tests/app/DesignViewFixture.h"

namespace {

const QString kOldText = "<p>old text</p>";

QString EditingFile() { return QString::fromStdString(PathJoin(AppDataDirectory(), "editing.htm")); }

}  // namespace

class InPlaceEditingTest : public QObject, public CDesignViewFixture {
    Q_OBJECT

    QString InnerHtml() const { return QString::fromStdString(Named("Words")->OwnValue("innerHTML")); }
    bool Editing() const { return PageInEditingMode(Page()); }
    QString Script(const QString& script) { return AskPage(View()->Handler(), script); }
    // Runs a statement on the editor of "Words".
    void OnEditor(const QString& statement) { Script("(function(e){" + statement + "})(CKEDITOR.instances['Words']);''"); }
    QString EditorText() { return Script("CKEDITOR.instances['Words'].getData()"); }

    CTsObject* Add(const char* type, const char* name, const char* top) {
        auto* object = new CTsObject(Page(), type);
        Page()->AppendChild(object);
        object->SetProperty("name", std::string(name));
        for (const auto& [property, value] : {std::pair{"position", "absolute"}, {"left", "10px"}, {"top", top},
                                              {"width", "300px"}, {"height", "80px"}})
            object->SetProperty(property, std::string(value));
        return object;
    }

    // Starts editing "Words" with the Edit command and waits for its editor.
    bool BeginEditing() {
        SelectNamed({"Words"});
        if (!Trigger(ID_EDIT_OBJECT)) return false;
        return WaitUntil([&] {
            return Script("String(typeof CKEDITOR != 'undefined' && !!CKEDITOR.instances['Words'] && "
                          "CKEDITOR.instances['Words'].status)") == "ready";
        });
    }
    // Replaces the editor's text and waits until the editor holds it.
    bool TypeIntoEditor(const QString& html) {
        OnEditor(QString("e.setData('%1');").arg(html));
        return WaitUntil([&] { return EditorText().contains(html); });
    }
    // Runs `work` and waits until the edit has ended and the page shows again from memory.
    bool EndsAfter(const std::function<void()>& work) {
        const int loads = View()->CompletedLoads();
        work();
        return WaitUntil([&] { return !Editing() && View()->CompletedLoads() > loads; });
    }

    void DoubleClick(QPoint client) {
        QWidget* input = View()->InputWidget();
        const QPoint screen = input->mapToGlobal(client);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, client, screen, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(input, &event);
        }
    }

private slots:
    void initTestCase() { QVERIFY(Start(kDesignFixture, true)); }
    void cleanupTestCase() { Stop(); }

    // "Words", a text widget, above a navigation bar; no history.
    void init() {
        for (CTsObject* page : Document()->site.children) Empty(page);
        CTsObject* words = Add("_Basic_Text", "Words", "20px");
        words->SetProperty("innerHTML", kOldText.toStdString());
        Add("_Navigation_NavBar", "Nav", "200px");
        Document()->history.Clear();
        ResetPrompt();
        AppEventHub::Instance().Dispatch(RefreshWidgetTree);
        QVERIFY(ReloadUntilMeasured(words, 300));
    }

    void cleanup() {
        if (Editing()) QVERIFY(EndsAfter([] { AppEventHub::Instance().Dispatch(EndEdit, 0); }));
    }

    void submitKeepsTheTextInOneUndoStep() {
        QVERIFY(Named("Words")->canInlineEdit);
        QVERIFY(BeginEditing());
        QVERIFY(QFile::exists(EditingFile()));
        QCOMPARE(View()->Handler()->url().toString(), View()->EditingFileUrl());
        // The surface is frozen and a second edit is refused.
        QVERIFY(!Trigger(ID_EDIT_CUT));
        QVERIFY(!Trigger(ID_EDIT_OBJECT));
        AppEventHub::Instance().Dispatch(EditObject, reinterpret_cast<intptr_t>(Named("Words")));
        QCOMPARE(prompt.messages, std::vector<std::string>{"already in edit mode."});

        QVERIFY(TypeIntoEditor("<p>new text</p>"));
        QVERIFY(EndsAfter([&] { OnEditor("e.execCommand('quilloraSubmit');"); }));
        QCOMPARE(InnerHtml().trimmed(), QString("<p>new text</p>"));
        QCOMPARE(UndoCount(), size_t(1));
        QVERIFY(!QFile::exists(EditingFile()));
        QVERIFY(Document()->modified);
        QVERIFY(!frame->Command(ID_EDIT_UNDO)->shortcut().isEmpty());

        QVERIFY(LoadsAfter([&] { QVERIFY(Trigger(ID_EDIT_UNDO)); }));
        QCOMPARE(InnerHtml(), kOldText);
    }

    void cancelChangesNothingAndRecordsNothing() {
        QVERIFY(BeginEditing());
        QVERIFY(TypeIntoEditor("<p>thrown away</p>"));
        QVERIFY(EndsAfter([&] { OnEditor("e.execCommand('quilloraCancel');"); }));
        QCOMPARE(InnerHtml(), kOldText);
        QCOMPARE(UndoCount(), size_t(0));
        QVERIFY(!QFile::exists(EditingFile()));
        QVERIFY(!Script("document.getElementById('Words').innerHTML").contains("thrown away"));
    }

    void stopEditingKeepsTheText() {
        QVERIFY(BeginEditing());
        QVERIFY(TypeIntoEditor("<p>kept by the menu</p>"));
        QVERIFY(EndsAfter([&] { QVERIFY(Trigger(ID_STOP_EDITING)); }));
        QCOMPARE(InnerHtml().trimmed(), QString("<p>kept by the menu</p>"));
        QCOMPARE(UndoCount(), size_t(1));
        QVERIFY(!QFile::exists(EditingFile()));
    }

    // Ctrl+I is the Insert Block shortcut outside an edit; inside one it must
    // reach the editor (italic) instead of answering that nothing can be inserted.
    void typedKeysReachTheEditorNotTheShortcuts() {
        QVERIFY(BeginEditing());
        View()->InputWidget()->setFocus();
        OnEditor("e.focus(); var r = e.createRange(); r.moveToElementEditEnd(r.root); e.getSelection().selectRanges([r]);");
        QTest::keyClicks(View()->InputWidget(), " abc");
        QTest::keyClick(View()->InputWidget(), Qt::Key_I, Qt::ControlModifier);
        QTest::keyClicks(View()->InputWidget(), "xyz");
        QVERIFY(WaitUntil([&] { return EditorText().contains("xyz"); }, 5000));
        QVERIFY2(EditorText().contains("old text abc<em>xyz</em>"), qPrintable(EditorText()));
        QVERIFY(prompt.messages.empty());
        QVERIFY(!View()->Editor().InsertArmed());
        QVERIFY(EndsAfter([&] { QVERIFY(Trigger(ID_STOP_EDITING)); }));
        QCOMPARE(frame->Command(ID_INSERT_BLOCK)->shortcut(), QKeySequence("Ctrl+I"));
    }

    // The link dialog opens whether or not the page-script extension is there;
    // its page chooser comes only with the extension.
    void theLinkDialogOpensWithItsExtrasOnlyWhenTheProgramOffersThem() {
        QVERIFY(BeginEditing());
        OnEditor("e.focus(); e.execCommand('link');");
        QVERIFY(WaitUntil([&] {
            return Script("String(!!CKEDITOR.dialog.getCurrent() && CKEDITOR.dialog.getCurrent().getName())") == "link";
        }, 10000));
        const QString extension = Script("String(typeof tessera != 'undefined' && !!tessera.get_cur_page_list)");
        const QString chooser = Script("String(!!CKEDITOR.dialog.getCurrent().getContentElement('info', 'quilloraPage'))");
        QCOMPARE(chooser, extension);
        Script("CKEDITOR.dialog.getCurrent().hide(); ''");
    }

    // Showing another page in the middle of an edit keeps what was typed and
    // leaves no page in editing mode behind.
    void leavingThePageEndsTheEditKeepingTheText() {
        QVERIFY(BeginEditing());
        QVERIFY(TypeIntoEditor("<p>typed before leaving</p>"));
        CTsObject* edited = Page();
        CTsObject* other = nullptr;
        for (CTsObject* page : Document()->site.children)
            if (page != edited) other = page;
        QVERIFY(other);
        QVERIFY(LoadsAfter([&] { AppEventHub::Instance().Dispatch(ShowPage, reinterpret_cast<intptr_t>(other)); }));
        QCOMPARE(Page(), other);
        QVERIFY(!PageInEditingMode(edited));
        QCOMPARE(InnerHtml().trimmed(), QString("<p>typed before leaving</p>"));
        QVERIFY(!QFile::exists(EditingFile()));
        QCOMPARE(frame->Command(ID_INSERT_BLOCK)->shortcut(), QKeySequence("Ctrl+I"));
        QVERIFY(LoadsAfter([&] { AppEventHub::Instance().Dispatch(ShowPage, reinterpret_cast<intptr_t>(edited)); }));
    }

    // The editor's known failure message makes the editing page start afresh.
    void theEditorsFailureReloadsTheEditingPage() {
        QVERIFY(BeginEditing());
        Script("window.beforeReload = 'yes'; ''");
        QVERIFY(LoadsAfter([&] {
            Script("console.log(\"Uncaught TypeError: Object #<Object> has no method 'getParent'\"); ''");
        }));
        QCOMPARE(Script("String(window.beforeReload)"), QString("undefined"));
        QCOMPARE(View()->Handler()->url().toString(), View()->EditingFileUrl());
        QVERIFY(Editing());
    }

    // When the editing page cannot be written the edit still ends, and keeping
    // it does not empty the text the editor never showed.
    void anUnwritableEditingPageIsReportedAndKeepsTheText() {
        QVERIFY(QDir().mkpath(EditingFile()));  // a folder where the file should go
        SelectNamed({"Words"});
        QVERIFY(Trigger(ID_EDIT_OBJECT));
        QVERIFY(WaitUntil([&] { return !prompt.messages.empty(); }, 5000));  // the reload is posted
        QCOMPARE(prompt.messages, std::vector<std::string>{"Can't access temporary editing page."});
        QVERIFY(Editing());
        QVERIFY(EndsAfter([&] { QVERIFY(Trigger(ID_STOP_EDITING)); }));
        QCOMPARE(InnerHtml(), kOldText);
        QCOMPARE(UndoCount(), size_t(0));
        QVERIFY(QDir().rmdir(EditingFile()));
    }

    // A widget edited through a data list asks for its data editor instead.
    void doubleClickOnADataWidgetAsksForItsDataEditor() {
        AppEventHub& hub = AppEventHub::Instance();
        const AppEventHub::Handler saved = hub.HandlerOf(EditNavData);
        std::vector<EventRecord> asked;
        hub.SetHandler(EditNavData, [&](const EventRecord& record) { asked.push_back(record); });
        const TSRECT& r = Named("Nav")->rect;
        int scrollX = 0, scrollY = 0;
        View()->ReadScroll(scrollX, scrollY);
        DoubleClick(QPoint((r.left + r.right) / 2 - scrollX, (r.top + r.bottom) / 2 - scrollY));
        QVERIFY(WaitUntil([&] { return !asked.empty(); }, 5000));
        hub.SetHandler(EditNavData, saved);
        QCOMPARE(asked.size(), size_t(1));
        QCOMPARE(asked[0].first, reinterpret_cast<intptr_t>(&Named("Nav")->properties));
        QCOMPARE(asked[0].text, std::string("data"));
        QVERIFY(!Editing());
    }
};

QTEST_MAIN(InPlaceEditingTest)
#include "InPlaceEditing_test.moc"
