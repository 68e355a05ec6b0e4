/*
 * Tests the code, data and link editing dialogs, both built directly and opened by the event hub
 * through the design view fixture, and checks what they store back into objects and the site.
 * Dispatching an editing event runs its dialog modally and returns only once the dialog has
 * closed, so each test first schedules its actions with WhenShown and then raises the event.
 * TypeIntoRow, TypeText, Shape and RowNamed type into grids and editors and flatten trees to text
 * for comparison. Refusals and questions are checked through the fixture's recording prompt, which
 * init resets before each test.
 */
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "app/design/TesseraView.h"
#include "app/dialogs/EditLinkDlg.h"
#include "app/dialogs/EditorDlg.h"
#include "app/dialogs/NavDataDlg.h"
#include "app/properties/DataProperties.h"
#include "app/properties/PropertiesWnd.h"
#include "app/properties/PropertyEditors.h"
#include "app/properties/PropertyGridRows.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MainFrame.h"
#include "app/shell/QuilloraApp.h"
#include "core/dialogs/NavData.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/generation/LinkValue.h"
#include "core/model/TsObject.h"
#include "core/model/Viewport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/DesignViewFixture.h"
#include "tests/support/MenuDataFormat.h"
#include "tests/support/RecordingPrompt.h"

namespace {

// The CSV fixtures' folder comes from a build-time macro; file names are appended to it.
const QString kCsvDir = QStringLiteral(QUILLORA_FIXTURES_DIR "/csv/");

// Event arguments are integers, so pointers are passed through this cast.
intptr_t Arg(const void* pointer) { return reinterpret_cast<intptr_t>(pointer); }

// Acts on the next modal dialog of that class once it is shown (the event that
// opens it runs it to completion before returning). A dialog of another class
// still open after 20 seconds is rejected, so a failing test cannot hang.
template <typename Dialog>
void WhenShown(std::function<void(Dialog&)> act) {
    // The timer and stopwatch live on the heap because the check runs after this function has
    // returned; both are freed once the timer stops.
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto* started = new QElapsedTimer;
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, started, act] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<Dialog*>(modal);
        // After 20 seconds the check stops waiting even without a matching dialog.
        const bool late = started->elapsed() > 20000;
        // Until then, a missing, hidden or other dialog just waits for the next 10 ms tick.
        if ((!dialog || !dialog->isVisible()) && !late) return;
        timer->stop();
        timer->deleteLater();
        delete started;
        // A late poll that finds a modal widget that is not a QDialog stops without acting on it.
        if (dialog && dialog->isVisible()) act(*dialog);
        else if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
    });
    timer->start();
}

// Types a text into a row of a grid through the row's editor, as leaving the
// cell commits it.
void TypeIntoRow(CPropertyGrid* grid, const std::string& name, const QString& text) {
    // A missing row fails the test and returns from this helper only; the caller carries on.
    CCallbackPropertyGridProperty* row = grid->FindRow(name);
    QVERIFY2(row, name.c_str());
    // Opening the row gives one of three editors: a line edit, a line with a button, or an
    // editable combo box.
    grid->EditRow(row);
    QWidget* editor = grid->EditorOf(row);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText(text);
    else if (auto* button = qobject_cast<CLineButtonEditor*>(editor)) button->Line()->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(editor)) combo->setEditText(text);
    else QFAIL("no text editor");
    // Emitting commitData and then closeEditor does what leaving the cell does, so the typed text
    // reaches the row's value.
    emit grid->Tree()->itemDelegate()->commitData(editor);
    emit grid->Tree()->itemDelegate()->closeEditor(editor);
}

// Key presses carrying any characters (the test keyboard knows Latin-1 only).
void TypeText(QWidget* widget, const QString& text) {
    // Each character is sent as its own press and release with Key_unknown and the character as
    // text, so characters outside Latin-1 still reach the widget.
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &release);
    }
}

// The tree as text: labels, children in brackets ("a[b c] d").
QString Shape(QTreeWidgetItem* parent, QTreeWidget* tree) {
    // A null parent lists the top-level items; labels containing spaces make the text ambiguous,
    // so tests use it only for comparison.
    QStringList parts;
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* row = parent ? parent->child(i) : tree->topLevelItem(i);
        QString part = row->text(0);
        if (row->childCount()) part += "[" + Shape(row, tree) + "]";
        parts << part;
    }
    return parts.join(' ');
}
QString Shape(QTreeWidget* tree) { return Shape(nullptr, tree); }

QTreeWidgetItem* RowNamed(QTreeWidget* tree, const QString& label) {
    // The search matches whole labels at any depth and returns the first match, or null when there
    // is none.
    const QList<QTreeWidgetItem*> rows = tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
    return rows.isEmpty() ? nullptr : rows.front();
}

}  // namespace

class EditingDialogsTest : public QObject, public CDesignViewFixture {
    Q_OBJECT

    // A new widget of the library on the page shown.
    CTsObject* AddWidget(const char* type) {
        // The widget's type name is used as given; each test that adds one removes it with
        // RemoveWidget before it ends.
        auto* widget = new CTsObject(Page(), type);
        Page()->AppendChild(widget);
        return widget;
    }
    void RemoveWidget(CTsObject* widget) {
        // The widget is detached from the page before it is released.
        Page()->RemoveChild(widget);
        widget->Release();
    }
    // The record carries the property map's address as the first argument and the property's name
    // as its text; second and third default to zero.
    void Raise(int event, CPropertyMap& map, const std::string& name, intptr_t second = 0, intptr_t third = 0) {
        EventRecord record;
        record.event = event;
        record.first = Arg(&map);
        record.second = second;
        record.third = third;
        record.text = name;
        AppEventHub::Instance().Dispatch(record);
    }
    void Select(CNavDataDlg& dialog, const QString& label) {
        QTreeWidgetItem* row = RowNamed(dialog.Tree(), label);
        QVERIFY2(row, qPrintable(label));
        dialog.Tree()->setCurrentItem(row);
    }

private slots:
    void initTestCase() { QVERIFY(Start()); }
    void cleanupTestCase() { Stop(); }
    void init() { ResetPrompt(); }

    // ---- code editor ---------------------------------------------------------------

    void codeEditorReturnsEditedUtf8TextUnchangedElsewhere() {
        // The text mixes two-byte letters, CJK characters, a dash, a fraction, an emoji outside
        // the basic plane, a tab and a CRLF ending, all of which must come back unchanged.
        const QString original = QString::fromUtf8("<p title=\"Grüße\">日本語 — ½ 😀\n\tcafé</p>\r\n");
        CEditorDlg dialog(original, CEditorDlg::Html);
        QCOMPARE(dialog.Editor()->text(), original);
        // Undo right after loading must leave the text and the modified flag untouched.
        QVERIFY(!dialog.Editor()->isUndoAvailable());  // the load cannot be undone
        dialog.Editor()->undo();
        QCOMPARE(dialog.Editor()->text(), original);
        QVERIFY(!dialog.Modified());

        // Type after "日本語": the editor's positions count bytes of UTF-8.
        const int typedAt = original.indexOf(QString::fromUtf8("語")) + 1;
        dialog.show();
        // typedAt is 20 UTF-16 units, but the prefix "<p title=\"Grüße\">日本語" is 28 bytes in UTF-8
        // (ü and ß take two bytes each, each CJK character three), and the editor's caret position
        // takes the byte count.
        dialog.Editor()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                                       static_cast<unsigned long>(original.left(typedAt).toUtf8().size()));
        TypeText(dialog.Editor(), QString::fromUtf8("ñ€"));
        QVERIFY(dialog.Modified());
        // OK must accept the dialog; Text then returns the edited document.
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The expected text inserts the typed characters at the UTF-16 index, where the byte
        // position put them.
        QString expected = original;
        expected.insert(typedAt, QString::fromUtf8("ñ€"));
        QCOMPARE(dialog.Text(), expected);
    }

    // Each supported mode gets its language's lexer, line numbers in margin 0 and folding.
    void codeEditorColoursEachLanguageAndRefusesOthers() {
        const std::pair<int, QString> modes[] = {
            {CEditorDlg::Html, "HTML"}, {CEditorDlg::Javascript, "JavaScript"}, {CEditorDlg::Css, "CSS"}};
        for (const auto& [mode, language] : modes) {
            CEditorDlg dialog("a { color: red; }", mode);
            QVERIFY(dialog.Editor()->lexer());
            QCOMPARE(QString(dialog.Editor()->lexer()->language()), language);
            QVERIFY(dialog.Editor()->marginLineNumbers(0));
            QVERIFY(dialog.Editor()->folding() != QsciScintilla::NoFoldStyle);
        }
        QVERIFY(prompt.messages.empty());
        // A mode of 7 gets no lexer but keeps the text, and the refusal is reported once.
        CEditorDlg unsupported("text stays", 7);
        QCOMPARE(prompt.messages, std::vector<std::string>{"NOT a format supported"});
        QVERIFY(!unsupported.Editor()->lexer());
        QCOMPARE(unsupported.Editor()->text(), QString("text stays"));
    }

    void editCodeStoresTheTextAndRefusesWhileThePageIsEdited() {
        CTsObject* hero = Named("Hero");
        // The property is set and the document marked unmodified, so only the editor can change
        // either.
        hero->SetProperty("innerHTML", std::string("<b>old</b>"));
        Document()->modified = false;

        // Both flags are set just around the event and cleared right after, so the refusal is the
        // only effect.
        Page()->editing = hero->editing = true;  // in-place editing runs on the hero
        Raise(EditCode, hero->properties, "innerHTML", Arg("Html"));
        Page()->editing = hero->editing = false;
        QCOMPARE(prompt.messages, std::vector<std::string>{"Can't change innerHTML while in editing mode."});

        // Cancel must discard the appended text and leave the document unmodified.
        WhenShown<CEditorDlg>([](CEditorDlg& dialog) {
            dialog.Editor()->append(QString::fromUtf8("<i>neu ü</i>"));
            dialog.CancelButton()->click();
        });
        Raise(EditCode, hero->properties, "innerHTML", Arg("Html"));
        QCOMPARE(hero->OwnValue("innerHTML"), std::string("<b>old</b>"));
        QVERIFY(!Document()->modified);

        int mode = -1;
        WhenShown<CEditorDlg>([&mode](CEditorDlg& dialog) {
            // mode becomes 1 only when the lexer's language is CSS, so the lowercase "css"
            // argument must choose the CSS mode.
            mode = dialog.Editor()->lexer() ? QString(dialog.Editor()->lexer()->language()) == "CSS" : -1;
            dialog.Editor()->append(QString::fromUtf8("<i>neu ü</i>"));
            dialog.OkButton()->click();
        });
        Raise(EditCode, hero->properties, "innerHTML", Arg("css"));
        QCOMPARE(mode, 1);
        // OK stores the editor's text, the appended fragment joined with no line break, and marks
        // the document modified.
        QCOMPARE(hero->OwnValue("innerHTML"), std::string("<b>old</b><i>neu ü</i>"));
        QVERIFY(Document()->modified);
    }

    // ---- data editor ---------------------------------------------------------------

    void dataEditorAddsRenamesNestsAndReorders() {
        const CPropertyMap format = MenuDataFormat();
        // The last argument allows nesting: the About item opens expanded with its child, and the
        // << and >> buttons are enabled.
        CNavDataDlg dialog("[{\"name\":\"Home\"}, {\"name\":\"About\", \"children\":[{\"name\":\"Team\"}]}]", format, true);
        QTreeWidget* tree = dialog.Tree();
        QCOMPARE(Shape(tree), QString("Home About[Team]"));
        QVERIFY(RowNamed(tree, "About")->isExpanded());
        QVERIFY(dialog.Button("<<")->isEnabled() && dialog.Button(">>")->isEnabled());

        // New: at the top level without a selection (none when the dialog opens),
        // under the selected item in a tree.
        QCOMPARE(tree->currentItem(), static_cast<QTreeWidgetItem*>(nullptr));
        QCOMPARE(dialog.Grid()->Map(), static_cast<CPropertyMap*>(nullptr));
        // With no current item the new item goes to the top level, is named "link" and becomes
        // current.
        dialog.OnNew();
        QCOMPARE(tree->currentItem()->text(0), QString("link"));
        tree->setCurrentItem(nullptr);
        // The next name is numbered: link1, then link2, counting names across the whole tree.
        dialog.OnNew();
        QCOMPARE(Shape(tree), QString("Home About[Team] link link1"));
        QCOMPARE(tree->currentItem()->text(0), QString("link1"));
        Select(dialog, "Home");
        dialog.OnNew();
        QCOMPARE(Shape(tree), QString("Home[link2] About[Team] link link1"));

        // Renaming in the grid relabels the row.
        Select(dialog, "link1");
        QCOMPARE(dialog.Grid()->Map(), &dialog.LinkOf(tree->currentItem())->properties);
        // The grid edits the current item's own property map, so the new name relabels its row.
        TypeIntoRow(dialog.Grid(), "name", "Blog");
        QCOMPARE(tree->currentItem()->text(0), QString("Blog"));

        // UP, DOWN, >> and << move the selected item with its children.
        dialog.OnUp();
        QCOMPARE(Shape(tree), QString("Home[link2] About[Team] Blog link"));
        // Blog climbs one place per call; the last call finds it already first and changes
        // nothing.
        dialog.OnUp();
        dialog.OnUp();
        dialog.OnUp();  // already first
        QCOMPARE(Shape(tree), QString("Blog Home[link2] About[Team] link"));
        Select(dialog, "About");
        // >> makes About the last child of the item above it, Home, keeps it current and expands
        // it.
        dialog.OnMoveIn();
        QCOMPARE(Shape(tree), QString("Blog Home[link2 About[Team]] link"));
        QCOMPARE(tree->currentItem()->text(0), QString("About"));
        QVERIFY(tree->currentItem()->isExpanded());
        // << puts About back after Home, and Down moves it below link.
        dialog.OnMoveOut();
        dialog.OnDown();
        QCOMPARE(Shape(tree), QString("Blog Home[link2] link About[Team]"));
        Select(dialog, "Team");
        // << on Team puts it at the top level after its former parent About.
        dialog.OnMoveOut();
        QCOMPARE(Shape(tree), QString("Blog Home[link2] link About Team"));

        // Each item is written with level, name and url in that order, the defaults filled in;
        // children appear only for items that have them.
        QCOMPARE(dialog.Value(),
                 std::string("[{\"level\":\"1\", \"name\":\"Blog\", \"url\":\"\"}, {\"level\":\"1\", \"name\":\"Home\", \"url\":\"\", "
                             "\"children\":[{\"level\":\"1\", \"name\":\"link2\", \"url\":\"\"}]}, {\"level\":\"1\", \"name\":\"link\", "
                             "\"url\":\"\"}, {\"level\":\"1\", \"name\":\"About\", \"url\":\"\"}, {\"level\":\"1\", \"name\":\"Team\", \"url\":\"\"}]"));

        // Delete asks for an item with children; Clear asks always.
        Select(dialog, "Home");
        // The first delete of Home is asked about and cancelled; the next question is not scripted
        // and gets the prompt's default answer, which lets the delete go ahead.
        prompt.Script(PromptAnswer::Cancel);
        dialog.OnDelete();
        QCOMPARE(prompt.questions, std::vector<std::string>{"Item has children, delete it will also delete all children items."});
        QCOMPARE(Shape(tree), QString("Blog Home[link2] link About Team"));
        dialog.OnDelete();
        QCOMPARE(Shape(tree), QString("Blog link About Team"));
        Select(dialog, "link");
        dialog.OnDelete();  // no children: no question
        // Deleting the childless link asked nothing, so the count stays at two.
        QCOMPARE(prompt.questions.size(), size_t(2));
        prompt.Script(PromptAnswer::Cancel);
        dialog.OnClear();
        QCOMPARE(prompt.questions.back(), std::string("Clear All Data ?"));
        QCOMPARE(Shape(tree), QString("Blog About Team"));
        // The second Clear gets the default answer and empties the tree; with no current item the
        // grid has no map and the value is an empty JSON array.
        dialog.OnClear();
        QCOMPARE(tree->topLevelItemCount(), 0);
        QCOMPARE(dialog.Grid()->Map(), static_cast<CPropertyMap*>(nullptr));
        QCOMPARE(dialog.Value(), std::string("[]"));
    }

    void dataEditorListsStayFlat() {
        const CPropertyMap format = MenuDataFormat();
        // Without nesting, << and >> stay disabled.
        CNavDataDlg dialog("[{\"name\":\"a\"}, {\"name\":\"b\"}]", format, false);
        QVERIFY(!dialog.Button("<<")->isEnabled());
        QVERIFY(!dialog.Button(">>")->isEnabled());
        Select(dialog, "a");
        dialog.OnNew();  // a list adds at the top level even with a selection
        // >> on a list changes nothing, so the shape stays flat.
        dialog.OnMoveIn();
        QCOMPARE(Shape(dialog.Tree()), QString("a b link"));

        // In a list dialog "[]" is reported as a format error and loads nothing, while an empty
        // string in a tree dialog loads with no message.
        CNavDataDlg broken("[]", format, false);
        QCOMPARE(prompt.messages, std::vector<std::string>{"data format error."});
        QCOMPARE(broken.Tree()->topLevelItemCount(), 0);
        prompt.messages.clear();
        CNavDataDlg empty("", format, true);
        QVERIFY(prompt.messages.empty());
    }

    void dataEditorImportsCsvFilesAtTheTopLevel() {
        const CPropertyMap format = MenuDataFormat();
        CNavDataDlg dialog("[{\"name\":\"Home\", \"children\":[{\"name\":\"link\"}]}]", format, true);
        Select(dialog, "link");
        // chooseCsvFile stands in for the file chooser and returns a fixture path.
        dialog.chooseCsvFile = [] { return kCsvDir + "title-mismatch.csv"; };
        dialog.OnImport();
        // A header that does not match the format's properties is reported and imports nothing.
        QCOMPARE(prompt.messages, std::vector<std::string>{"csv file title not match with property map"});
        QCOMPARE(Shape(dialog.Tree()), QString("Home[link]"));

        prompt.messages.clear();
        dialog.chooseCsvFile = [] { return kCsvDir + "menu.csv"; };
        // Imported rows go to the top level although a child item is selected; names already used
        // are numbered, Home becoming Home1 and the links link1 and link2.
        dialog.OnImport();
        QVERIFY(prompt.messages.empty());
        QCOMPARE(Shape(dialog.Tree()), QString("Home[link] Home1 About \"us\" link1 link2"));
        NavDataRead read = ReadNavData(dialog.Value(), format);
        // The fourth item's url keeps its comma, and the row with missing fields gets level 1.
        QCOMPARE(read.items[3]->properties.FindOwn("url")->GetValue().AsText(), std::string("a,b.htm"));
        QCOMPARE(read.items[2]->properties.FindOwn("level")->GetValue(), PropertyVariant(1));  // a short row

        // A missing file is reported with its path and the open error, and the five top-level
        // items stay as they were.
        dialog.ImportCsv(kCsvDir + "missing.csv");
        QCOMPARE(prompt.messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(prompt.messages[0]).startsWith("Failed to open " + kCsvDir + "missing.csv: "));
        QCOMPARE(dialog.Tree()->topLevelItemCount(), 5);
    }

    void navigationDataWithLineBreaksAndTabsReadsBackAfterOk() {
        CTsObject* nav = AddWidget("_Navigation_NavBar");
        CTsProperty* data = nav->properties.Find("data");
        QVERIFY(data);
        LinkList items;
        // The names hold a line break, a tab, a quote and a backslash, written out with
        // WriteNavData as the stored data.
        for (const char* name : {"two\nlines", "tab\there", "quote \" and \\ backslash"}) {
            items.push_back(MakeDefaultLink(data->DataFormat()));
            items.back()->properties.FindOwn("name")->value = CPropertyValue::FromText(name);
        }
        const std::string stored = WriteNavData(items);
        nav->SetProperty("data", stored);

        // Look at every item in the grid and open and leave its name cell.
        WhenShown<CNavDataDlg>([this](CNavDataDlg& dialog) {
            // Each item's name cell is opened and committed without changes, so a read back that
            // differs means the grid changed the text.
            for (QTreeWidgetItemIterator it(dialog.Tree()); *it; ++it) {
                dialog.Tree()->setCurrentItem(*it);
                CCallbackPropertyGridProperty* row = dialog.Grid()->FindRow("name");
                QVERIFY(row);
                dialog.Grid()->EditRow(row);
                QWidget* editor = dialog.Grid()->EditorOf(row);
                QVERIFY(editor);
                emit dialog.Grid()->Tree()->itemDelegate()->commitData(editor);
                emit dialog.Grid()->Tree()->itemDelegate()->closeEditor(editor);
            }
            dialog.Button("OK")->click();
        });
        Raise(EditNavData, nav->properties, "");  // the name defaults to "data"
        NavDataRead read = ReadNavData(nav->OwnValue("data"), data->DataFormat());
        QCOMPARE(read.items.size(), items.size());
        // Labels compare item by item, so each special character must survive the dialog and the
        // write.
        for (size_t i = 0; i < items.size(); ++i) QCOMPARE(read.items[i]->Label(), items[i]->Label());
        RemoveWidget(nav);
    }

    void aDataItemsLinkIsEditedFromTheItemGrid() {
        // The stored link value is JSON holding the link and its target.
        static const std::string kEditedLink = "{\"link\":\"about.htm\", \"target\":\"_blank\"}";
        CTsObject* nav = AddWidget("_Navigation_NavBar");
        nav->SetProperty("data", std::string("[{\"name\":\"Home\"}]"));
        QString shownAfterEdit;
        WhenShown<CNavDataDlg>([&](CNavDataDlg& dialog) {
            Select(dialog, "Home");
            CCallbackPropertyGridProperty* row = dialog.Grid()->FindRow("titlelink");
            QVERIFY(row);
            // The link editor opens over the data editor, on the item, with no object.
            WhenShown<CEditLinkDlg>([](CEditLinkDlg& link) {
                link.LinkKind()->setCurrentText("Page");
                link.Page()->setCurrentText("about.htm");
                link.TargetKind()->setCurrentText("New Window(_blank)");
                link.accept();
            });
            dialog.Grid()->ReportButton(row);
            // The grid shows the new value, as words, once the editor's work has ended.
            auto shown = [&] { return dialog.Grid()->FindRow("titlelink")->text(1); };
            // The grid shows the link as words only after the link editor's work has finished, so
            // the check polls for up to 20 seconds.
            WaitUntil([&] { return shown() == "about.htm, new window"; }, 20000);
            shownAfterEdit = shown();
            // The row's value holds the JSON while its text shows the words.
            QCOMPARE(dialog.Grid()->FindRow("titlelink")->ShownValue().AsText(), kEditedLink);
            dialog.Button("OK")->click();
        });
        Raise(EditNavData, nav->properties, "data");
        QCOMPARE(shownAfterEdit, QString("about.htm, new window"));
        NavDataRead read = ReadNavData(nav->OwnValue("data"), nav->properties.Find("data")->DataFormat());
        QCOMPARE(read.items.size(), size_t(1));
        QCOMPARE(read.items[0]->properties.FindOwn("titlelink")->GetValue().AsText(), kEditedLink);
        RemoveWidget(nav);
    }

    void siteMenuEditsViewportsAndExternalFonts() {
        CTsObject& site = Document()->site;
        // The count of viewports before is read so the new one can be found at the end.
        const size_t before = ParseViewports(site.OwnValue("viewport")).size();
        QVERIFY(frame->Command(ID_SET_SITE_VIEWPORT)->isEnabled());
        WhenShown<CNavDataDlg>([](CNavDataDlg& dialog) {
            // A new item gets a name and media widths typed through the grid, as leaving each cell
            // commits it.
            dialog.OnNew();
            TypeIntoRow(dialog.Grid(), "name", "Tablet");
            TypeIntoRow(dialog.Grid(), "media-min-width", "481px");
            TypeIntoRow(dialog.Grid(), "media-max-width", "1024px");
            dialog.Button("OK")->click();
        });
        // The command shows the viewport list in the data editor, and OK writes it back to the
        // site.
        frame->Command(ID_SET_SITE_VIEWPORT)->trigger();
        const VIEWPORTARRAY viewports = ParseViewports(site.OwnValue("viewport"));
        QCOMPARE(viewports.size(), before + 1);
        QCOMPARE(viewports.back().name, std::string("Tablet"));
        QCOMPARE(viewports.back().mediaMaxWidth, std::string("1024px"));
        // Every object got a value list for the new viewport.
        QCOMPARE(Named("Hero")->properties.ViewportLists().size(), before + 1);
        QVERIFY(Document()->modified);
        // After a refresh for Hero the selector lists Tablet at index before plus one, one place
        // after the matching position in the viewport list.
        AppEventHub::Instance().Dispatch(RefreshProperties, Arg(Named("Hero")));
        QCOMPARE(frame->PropertiesWnd()->ViewportSelector()->itemText(int(before) + 1), QString("Tablet"));

        WhenShown<CNavDataDlg>([](CNavDataDlg& dialog) {
            dialog.OnNew();
            TypeIntoRow(dialog.Grid(), "name", "Roboto");
            TypeIntoRow(dialog.Grid(), "file", "fonts/Roboto.woff");
            dialog.Button("OK")->click();
        });
        frame->Command(ID_ADD_EXTERNAL_FONT)->trigger();
        // The font list is written as JSON with file before name.
        QCOMPARE(site.OwnValue("external-font"), std::string("[{\"file\":\"fonts/Roboto.woff\", \"name\":\"Roboto\"}]"));

        // Cancel keeps the lists.
        WhenShown<CNavDataDlg>([](CNavDataDlg& dialog) {
            // Clear followed by Cancel must leave the stored list as it was.
            dialog.OnClear();
            dialog.Button("Cancel")->click();
        });
        frame->Command(ID_ADD_EXTERNAL_FONT)->trigger();
        QCOMPARE(site.OwnValue("external-font"), std::string("[{\"file\":\"fonts/Roboto.woff\", \"name\":\"Roboto\"}]"));
    }

    // ---- link editor ---------------------------------------------------------------

    void linkEditorWritesTheExactValueOfEachKindAndReopensIt() {
        // The dialogs are given these pages and the anchors #top and #news.
        const std::vector<std::string> pages = {"index.htm", "About.htm"};
        struct Case {
            const char* name;
            std::function<void(CEditLinkDlg&)> set;
            const char* stored;
        } cases[] = {
            {"page in a new window",
             [](CEditLinkDlg& d) {
                 d.LinkKind()->setCurrentText("Page");
                 d.Page()->setCurrentText("About.htm");
                 d.TargetKind()->setCurrentText("New Window(_blank)");
             },
             "{\"link\":\"About.htm\", \"target\":\"_blank\"}"},
            {"address with a protocol",
             [](CEditLinkDlg& d) {
                 d.Protocol()->setCurrentText("https://");
                 d.Url()->setText("example.com/a?b=1");
             },
             "{\"link\":\"https://example.com/a?b=1\", \"target\":\"\"}"},
            {"other address in the same window",
             [](CEditLinkDlg& d) {
                 d.Protocol()->setCurrentText("<other>");
                 d.Url()->setText("files/a.pdf");
                 d.TargetKind()->setCurrentText("Same Window(_self)");
             },
             "{\"link\":\"files/a.pdf\", \"target\":\"_self\"}"},
            {"anchor at the top",
             [](CEditLinkDlg& d) {
                 d.LinkKind()->setCurrentText("Anchor");
                 d.Anchor()->setCurrentText("#news");
                 d.TargetKind()->setCurrentText("Topmost Window(_top)");
             },
             "{\"link\":\"#news\", \"target\":\"_top\"}"},
            {"mail with quotes into the parent",
             [](CEditLinkDlg& d) {
                 d.LinkKind()->setCurrentText("Email");
                 d.Address()->setText("a@b.example");
                 d.Subject()->setText("say \"hi\"");
                 d.Body()->setPlainText("two words");
                 d.TargetKind()->setCurrentText("Parent Window(_parent)");
             },
             "{\"link\":\"emailto:a@b.example?subject=say%20%22hi%22&body=two%20words\", \"target\":\"_parent\"}"},
            {"frame",
             [](CEditLinkDlg& d) {
                 d.Url()->setText("example.com");
                 d.TargetKind()->setCurrentText("<frame>");
                 d.FrameName()->setText("main");
             },
             "{\"link\":\"http://example.com\", \"target\":\"main\"}"},
            {"popup",
             [](CEditLinkDlg& d) {
                 d.LinkKind()->setCurrentText("Page");
                 d.Page()->setCurrentText("index.htm");
                 d.TargetKind()->setCurrentText("<popup window>");
                 d.PopupName()->setText("win");
                 d.PopupSwitch(0)->setChecked(true);
                 d.PopupSwitch(6)->setChecked(true);
                 d.Position(2)->setText("400");
             },
             "{\"link\":\"index.htm\", \"target\":\"window.open(this.href, 'win', 'resizable=yes,status=no,"
             "location=no,toolbar=no,menubar=no,fullscreen=no,scrollbars=yes,dependent=no,width=400'); return false;\"}"},
            {"nothing changed", [](CEditLinkDlg&) {}, "{\"link\":\"http://\", \"target\":\"\"}"},
        };
        // Each case sets the fields in a new dialog, accepts and checks the exact stored value,
        // then reopens it with SetValue, checks that the link and target kinds come back and
        // accepts again to get the same value.
        for (const Case& c : cases) {
            CEditLinkDlg dialog(pages, {"#top", "#news"});
            c.set(dialog);
            dialog.accept();
            QCOMPARE(dialog.Value(), std::string(c.stored));

            CEditLinkDlg reopened(pages, {"#top", "#news"});
            reopened.SetValue(dialog.Value());
            QCOMPARE(reopened.LinkKind()->currentText(), dialog.LinkKind()->currentText());
            QCOMPARE(reopened.TargetKind()->currentText(), dialog.TargetKind()->currentText());
            reopened.accept();
            QVERIFY2(reopened.Value() == c.stored, c.name);
        }
    }

    void linkEditorShowsTheFieldsOfTheChosenKindsInSortedLists() {
        CEditLinkDlg dialog({"index.htm"}, {});
        // The dialog is shown so that isVisible reflects which fields the chosen kinds display.
        dialog.show();
        auto texts = [](QComboBox* combo) {
            QStringList list;
            for (int i = 0; i < combo->count(); ++i) list << combo->itemText(i);
            return list;
        };
        // Each list comes sorted; entries in angle brackets sort before the others.
        QCOMPARE(texts(dialog.LinkKind()), (QStringList{"Anchor", "Email", "Link", "Page"}));
        QCOMPARE(texts(dialog.Protocol()), (QStringList{"<other>", "ftp://", "http://", "https://", "news://"}));
        QCOMPARE(texts(dialog.TargetKind()),
                 (QStringList{"<frame>", "<not set>", "<popup window>", "New Window(_blank)", "Parent Window(_parent)",
                              "Same Window(_self)", "Topmost Window(_top)"}));
        // The default kind, Link, shows only the address field, and the default target shows
        // neither a frame nor a popup name.
        QVERIFY(dialog.Url()->isVisible() && !dialog.Address()->isVisible() && !dialog.Page()->isVisible());
        QVERIFY(!dialog.FrameName()->isVisible() && !dialog.PopupName()->isVisible());
        dialog.LinkKind()->setCurrentText("Email");
        dialog.TargetKind()->setCurrentText("<popup window>");
        // Email shows the address and body fields, and a popup target shows its name, switches and
        // position fields.
        QVERIFY(!dialog.Url()->isVisible() && dialog.Address()->isVisible() && dialog.Body()->isVisible());
        QVERIFY(dialog.PopupName()->isVisible() && dialog.PopupSwitch(7)->isVisible() && dialog.Position(3)->isVisible());

        // A stored anchor that the page no longer has is kept, not lost on OK.
        dialog.SetValue("{\"link\":\"#gone\", \"target\":\"main\"}");
        // A target that is not a listed kind is read as a frame name.
        QCOMPARE(dialog.Anchor()->currentText(), QString("#gone"));
        QCOMPARE(dialog.FrameName()->text(), QString("main"));
        dialog.accept();
        QCOMPARE(dialog.Value(), std::string("{\"link\":\"#gone\", \"target\":\"main\"}"));
        // A page name matches without regard to case; a deleted page opens as an address.
        dialog.SetValue("{\"link\":\"INDEX.htm\", \"target\":\"\"}");
        QCOMPARE(dialog.LinkKind()->currentText(), QString("Page"));
        dialog.SetValue("{\"link\":\"old.htm\", \"target\":\"\"}");
        // A link to a page the dialog was not given opens as a Link with the <other> protocol.
        QCOMPARE(dialog.LinkKind()->currentText(), QString("Link"));
        QCOMPARE(dialog.Protocol()->currentText(), QString("<other>"));
    }

    void editLinkHoldsThePageInEditingModeAndStoresTheValue() {
        // The new button must have a link property whose starting value the cancelled edit has to
        // keep.
        CTsObject* button = AddWidget("_Basic_Button");
        QVERIFY(button->properties.Find("link"));
        const std::string before = button->OwnValue("link");
        QVERIFY(!Page()->editing);

        bool editingWhileOpen = false;
        bool deleteWhileOpen = true;
        QStringList pagesOffered;
        // Only the button is selected, so Delete is enabled before the editor opens and its state
        // while open shows the effect of editing mode.
        Page()->selected = false;
        button->selected = true;
        frame->UpdateCommandStates();
        QVERIFY(frame->Command(ID_DELETE_OBJECT)->isEnabled());
        bool reloadedWhileOpen = false;
        // The number of completed loads is taken once loads already under way have ended, so any
        // later load shows up as a change.
        const int loads = WaitForLoadsToSettle();
        WhenShown<CEditLinkDlg>([&](CEditLinkDlg& dialog) {
            // While the editor is open the page is in editing mode on the button and Delete is
            // disabled.
            editingWhileOpen = Page()->editing && Page()->FindEditing() == button;
            deleteWhileOpen = frame->Command(ID_DELETE_OBJECT)->isEnabled();
            // A reload asked for meanwhile waits, so the page never loads in its
            // editing form for the button.
            AppEventHub::Instance().Post(RefreshDesignPage);
            // The hub holds the posted reload instead of running it; no completed load and no
            // editing.htm file in the app data folder means the page did not load in its editing
            // form.
            WaitUntil([] { return AppEventHub::Instance().HeldCount() > 0; });  // delivered, and kept
            reloadedWhileOpen = View()->CompletedLoads() != loads ||
                                QFile::exists(QString::fromStdString(AppDataDirectory()) + "/editing.htm");
            for (int i = 0; i < dialog.Page()->count(); ++i) pagesOffered << dialog.Page()->itemText(i);
            dialog.LinkKind()->setCurrentText("Page");
            // The kind is changed and then rejected, so the stored link must stay as it was.
            dialog.reject();
        });
        Raise(EditLink, button->properties, "link", 0, Arg(button));
        QVERIFY(editingWhileOpen);
        QVERIFY(!deleteWhileOpen);
        QVERIFY(!reloadedWhileOpen);
        // The held reload runs once the editor has closed, and the page and button leave editing
        // mode.
        QVERIFY(WaitUntil([&] { return View()->CompletedLoads() > loads; }));
        QVERIFY(!Page()->editing && !button->editing);
        QVERIFY(frame->Command(ID_DELETE_OBJECT)->isEnabled());
        button->selected = false;
        // The pages offered come from the document, lowercase and sorted.
        QCOMPARE(pagesOffered, (QStringList{"about.htm", "index.htm"}));
        QCOMPARE(button->OwnValue("link"), before);

        // Accepting a Page link with a new-window target stores it, and editing mode ends again.
        WhenShown<CEditLinkDlg>([](CEditLinkDlg& dialog) {
            dialog.LinkKind()->setCurrentText("Page");
            dialog.Page()->setCurrentText("about.htm");
            dialog.TargetKind()->setCurrentText("New Window(_blank)");
            dialog.accept();
        });
        Raise(EditLink, button->properties, "link", 0, Arg(button));
        QVERIFY(!Page()->editing);
        QCOMPARE(button->OwnValue("link"), std::string("{\"link\":\"about.htm\", \"target\":\"_blank\"}"));
        RemoveWidget(button);
    }

    void editLinkOffersTheAnchorsOfThePageShown() {
        // A section with the anchor "contact" is added and the page reloaded, so the view knows
        // the anchor before the link editor reads it.
        CTsObject* section = AddWidget("_Layout_Section");
        QVERIFY(section->properties.Find("anchor"));
        section->SetProperty("anchor", std::string("contact"));
        // Load the page with the section once the loads still under way have ended.
        const int loads = WaitForLoadsToSettle();
        AppEventHub::Instance().Dispatch(RefreshDesignPage);
        QVERIFY(WaitUntil([&] { return View()->CompletedLoads() > loads; }));
        // The button is added after the reload; the event passes it as the third argument.
        CTsObject* button = AddWidget("_Basic_Button");
        QStringList anchors;
        WhenShown<CEditLinkDlg>([&](CEditLinkDlg& dialog) {
            for (int i = 0; i < dialog.Anchor()->count(); ++i) anchors << dialog.Anchor()->itemText(i);
            dialog.reject();
        });
        Raise(EditLink, button->properties, "link", 0, Arg(button));
        // The anchor list offers page anchors with a leading "#"; the message shows the whole list
        // if the check fails.
        QVERIFY2(anchors.contains("#contact"), qPrintable(anchors.join(',')));
        RemoveWidget(button);
        RemoveWidget(section);
    }
};

QTEST_MAIN(EditingDialogsTest)
#include "EditingDialogs_test.moc"
