// The document windows of the main frame as a user drives them through the
// commands: undo and redo across pages, the tabs and the panes while documents
// close, the Window menu, saving, the page commands and the command prompts.
#include <QFocusEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/browser/ChooseDirDlg.h"
#include "app/design/ChildFrame.h"
#include "app/dialogs/VersionsDlg.h"
#include "app/design/TesseraView.h"
#include "app/design/Workspace.h"
#include "app/shell/CommandIds.h"
#include "app/shell/CommandPrompts.h"
#include "app/shell/DocManager.h"
#include "app/shell/MainFrame.h"
#include "app/shell/ObjectView.h"
#include "app/shell/QuilloraApp.h"
#include "app/shell/SiteView.h"
#include "app/shell/WindowsDlg.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/document/TreeEdits.h"
#include "core/model/TsObject.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/RecordingPrompt.h"

namespace {

const QString kFixture = QStringLiteral(QUILLORA_FIXTURES_DIR "/app/design.quillora");

QString Name(const CTsObject* object) { return object ? QString::fromStdString(object->GetName()) : QString(); }

QStringList PageNames(const CTesseraDoc* document) {
    QStringList names;
    for (const CTsObject* page : document->site.children) names << Name(page);
    return names;
}

// Every action of a menu and its sub-menus.
void CollectActions(const QMenu* menu, QList<QAction*>& actions) {
    for (QAction* action : menu->actions()) {
        if (action->menu()) CollectActions(action->menu(), actions);
        else if (!action->isSeparator()) actions << action;
    }
}

}  // namespace

class DocumentWindowsTest : public QObject {
    Q_OBJECT

    QuilloraApp app;
    CRecordingPrompt prompt;
    CMainFrame* frame = nullptr;
    QTemporaryDir scratch;
    QStringList asked;
    QList<int> answers;

    CTesseraView* View() const { return frame->ActiveView(); }
    CTesseraDoc* Document() const { return View()->Document(); }
    CDocManager* Documents() const { return frame->Documents(); }
    QTreeWidget* SiteTree() const { return frame->SiteView()->Tree(); }
    void Trigger(int id) { frame->Command(id)->trigger(); }

    // The page shown, its document's shown page and the page highlighted in the
    // site tree all agree, and the page is one of the site's.
    void VerifyShownPage(const CTsObject* page) {
        QCOMPARE(View()->CurrentPage(), page);
        QCOMPARE(Document()->shownPage, page);
        QVERIFY(Document()->HasPage(page));
        QCOMPARE(CTreePane::ObjectOf(SiteTree()->currentItem()), page);
        QCOMPARE(View()->FrameText(), Name(&Document()->site) + " : " + Name(page));
    }

    bool NoWindowsLeft() {
        return WaitUntil([&] { return frame->MdiArea()->subWindowList().isEmpty(); }, 5000);
    }

    CTesseraDoc* OpenCopy(const QString& name) {
        const QString path = scratch.filePath(name);
        QFile::remove(path);
        if (!QFile::copy(kFixture, path)) return nullptr;
        return Documents()->OpenDocumentFile(path);
    }

private slots:
    void initTestCase() {
        KeepTestsOnThisMachine();
        app.prompt = &prompt;
        QVERIFY(app.InitInstance(QStringList{}));
        frame = app.MainFrame();
        CDocManager::askSaveChanges = [this](const QString& title) {
            asked << title;
            return answers.isEmpty() ? int(QMessageBox::No) : answers.takeFirst();
        };
    }

    // Every case starts with one new, unmodified site and nothing asked.
    void init() {
        while (!Documents()->Documents().empty()) Documents()->CloseDocument(Documents()->Documents().front(), false);
        QVERIFY(NoWindowsLeft());
        QVERIFY(Documents()->OnFileNew());
        asked.clear();
        answers.clear();
        prompt.messages.clear();
        prompt.questions.clear();
        prompt.answers.clear();
    }

    void cleanupTestCase() {
        while (!Documents()->Documents().empty()) Documents()->CloseDocument(Documents()->Documents().front(), false);
        app.ExitInstance(0);
    }

    // The workspace tells of each change of the active window, never twice of the
    // same view, and the view the panes show never outlives its window.
    void workspaceFollowsTheActiveWindow() {
        CWorkspace* workspace = frame->Workspace();
        CTesseraView* first = View();
        QCOMPARE(workspace->PaneView(), first);
        QSignalSpy changes(workspace, &CWorkspace::activeViewChanged);
        QVERIFY(Documents()->OnFileNew());
        QPointer<CTesseraView> second = View();
        QVERIFY(second != first);
        QVERIFY(!changes.isEmpty());
        QCOMPARE(changes.last().first().value<CTesseraView*>(), second.data());
        QCOMPARE(workspace->PaneView(), second.data());
        QCOMPARE(workspace->ActiveDocument(), second->Document());

        Documents()->CloseDocument(second->Document(), false);
        QVERIFY(WaitUntil([&] { return !second && workspace->PaneView() == first; }));
        QCOMPARE(changes.last().first().value<CTesseraView*>(), first);
        for (qsizetype i = 1; i < changes.size(); ++i)
            QVERIFY(changes[i].first().value<CTesseraView*>() != changes[i - 1].first().value<CTesseraView*>());
    }

    // Add a page, delete "index" (the view moves to the new page unrecorded), undo
    // twice: the new page leaves the site while it was shown. The first page is
    // shown instead, so the next edit, which destroys the redo list and that page,
    // leaves nothing on screen pointing at it.
    void undoThatRemovesTheShownPageShowsTheFirstPage() {
        CTsObject* index = Document()->FirstPage();
        Trigger(ID_ADD_PAGE);
        CTsObject* added = Document()->site.children.back();
        SiteTree()->setCurrentItem(frame->SiteView()->ItemOf(index));
        Trigger(ID_DELETE_PAGE);  // answered Yes
        QCOMPARE(prompt.questions, (std::vector<std::string>{"Delete Page ?"}));
        VerifyShownPage(added);
        Trigger(ID_EDIT_UNDO);
        Trigger(ID_EDIT_UNDO);
        QCOMPARE(PageNames(Document()), QStringList{"index"});
        VerifyShownPage(index);
        QVERIFY(WaitUntil([&] { return View()->CompletedLoads() > 0; }));

        Trigger(ID_ADD_PAGE);  // the redo list and the page it held go
        QCOMPARE(Document()->history.RedoList().size(), size_t(0));
        VerifyShownPage(index);
        const int loads = View()->CompletedLoads();
        SiteTree()->setCurrentItem(frame->SiteView()->ItemOf(Document()->site.children.back()));
        VerifyShownPage(Document()->site.children.back());
        QVERIFY(WaitUntil([&] { return View()->CompletedLoads() > loads; }));
    }

    // Undo and redo of page switches highlight the page they show; the site tree
    // getting the focus shows the page it highlights.
    void siteTreeFollowsUndoAndActsOnFocus() {
        CTsObject* index = Document()->FirstPage();
        Trigger(ID_ADD_PAGE);
        CTsObject* added = Document()->site.children.back();
        SiteTree()->setCurrentItem(frame->SiteView()->ItemOf(added));
        VerifyShownPage(added);
        Trigger(ID_EDIT_UNDO);
        VerifyShownPage(index);
        Trigger(ID_EDIT_REDO);
        VerifyShownPage(added);

        {
            const QSignalBlocker quiet(SiteTree());
            SiteTree()->setCurrentItem(frame->SiteView()->ItemOf(index));
        }
        QCOMPARE(View()->CurrentPage(), added);
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(SiteTree(), &focus);
        VerifyShownPage(index);
    }

    // The widget tree getting the focus leaves only the selected item checked.
    void widgetTreeFocusChecksTheSelectedItemOnly() {
        CObjectView* objects = frame->ObjectView();
        CTsObject* page = View()->CurrentPage();
        CTsObject* block = page->children.front();
        objects->Tree()->setCurrentItem(objects->ItemOf(block));
        objects->CheckObjects({page, block});
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(objects->Tree(), &focus);
        QCOMPARE(objects->CollectChecked(), std::vector<CTsObject*>{block});
    }

    // Only the active tab carries a close button, and closing a document in the
    // background leaves the panes showing the active one.
    void closingABackgroundDocumentKeepsTheActivePanes() {
        CTesseraDoc* first = Document();
        CTesseraDoc* second = OpenCopy("second.quillora");
        QVERIFY(second);
        QCOMPARE(Document(), second);
        auto* tabs = frame->MdiArea()->findChild<QTabBar*>();
        QVERIFY(tabs);
        QVERIFY(WaitUntil([&] {
            int buttons = 0;
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabButton(i, QTabBar::RightSide) || tabs->tabButton(i, QTabBar::LeftSide)) ++buttons;
            return tabs->count() == 2 && buttons == 1 &&
                   (tabs->tabButton(tabs->currentIndex(), QTabBar::RightSide) ||
                    tabs->tabButton(tabs->currentIndex(), QTabBar::LeftSide));
        }));

        // The active site's trees are left as they are: same items, same selection.
        const int loads = View()->CompletedLoads();
        SiteTree()->setCurrentItem(SiteTree()->topLevelItem(0)->child(1));
        QVERIFY(WaitUntil([&] { return View()->CompletedLoads() > loads; }));
        QCoreApplication::processEvents();
        QTreeWidgetItem* about = SiteTree()->currentItem();
        QCOMPARE(CTreePane::ObjectOf(about), second->site.children[1]);
        QTreeWidgetItem* pageItem = frame->ObjectView()->Tree()->topLevelItem(0);
        Documents()->CloseDocument(first);
        QVERIFY(WaitUntil([&] { return frame->MdiArea()->subWindowList().size() == 1; }));
        QCoreApplication::processEvents();
        QCOMPARE(SiteTree()->currentItem(), about);
        QCOMPARE(frame->ObjectView()->Tree()->topLevelItem(0), pageItem);
        QCOMPARE(CTreePane::ObjectOf(SiteTree()->topLevelItem(0)), &second->site);
        QCOMPARE(SiteTree()->topLevelItem(0)->childCount(), 2);
        QCOMPARE(CTreePane::ObjectOf(frame->ObjectView()->Tree()->topLevelItem(0)), View()->CurrentPage());
        QCOMPARE(frame->windowTitle(), QString("second.quillora - Quillora"));
    }

    // Exit asks about every modified site before it closes any: a cancel at the
    // second keeps the program and both sites open, the active one with its panes;
    // answering No to both closes them all.
    void exitCancelledAtTheSecondSiteKeepsEverySiteOpen() {
        CTesseraDoc* first = Document();
        CTesseraDoc* second = OpenCopy("modified.quillora");
        QVERIFY(second);
        frame->MdiArea()->setActiveSubWindow(Documents()->FramesOf(first).front());
        for (CTesseraDoc* document : {first, second}) CTreeEdits(*document).AddPage();
        answers = {QMessageBox::No, QMessageBox::Cancel};
        QVERIFY(!frame->close());
        QCOMPARE(asked, (QStringList{QString::fromStdString(first->site.GetName()), "modified.quillora"}));
        QVERIFY(frame->isVisible());
        QCOMPARE(Documents()->Documents(), (std::vector<CTesseraDoc*>{first, second}));
        QVERIFY(first->modified && second->modified);
        QVERIFY(WaitUntil([&] { return SiteTree()->topLevelItem(0) != nullptr; }));
        QCOMPARE(CTreePane::ObjectOf(SiteTree()->topLevelItem(0)), &first->site);
        QVERIFY(frame->ObjectView()->Tree()->topLevelItem(0));

        asked.clear();
        answers = {QMessageBox::No, QMessageBox::No};
        Documents()->CloseAllDocuments();
        QCOMPARE(asked.size(), 2);
        QVERIFY(NoWindowsLeft());
    }

    // A modified site shows "*" in its tab and in the window title until it is
    // saved; the save question names it by its file name.
    void modifiedSitesAreMarkedInTheTabAndTheTitle() {
        CTesseraDoc* document = OpenCopy("marked.quillora");
        QVERIFY(document);
        auto* window = Documents()->FramesOf(document).front();
        QVERIFY(!window->windowTitle().endsWith("*"));
        QCOMPARE(frame->windowTitle(), QString("marked.quillora - Quillora"));
        Trigger(ID_ADD_PAGE);
        QVERIFY(document->modified);
        QVERIFY(window->windowTitle().endsWith("*"));
        QCOMPARE(frame->windowTitle(), QString("marked.quillora* - Quillora"));
        answers = {QMessageBox::Cancel};
        Trigger(ID_FILE_CLOSE);
        QCOMPARE(asked, QStringList{"marked.quillora"});
        Trigger(ID_FILE_SAVE);
        QVERIFY(!window->windowTitle().endsWith("*"));
        QCOMPARE(frame->windowTitle(), QString("marked.quillora - Quillora"));
    }

    void captionReturnsToTheProgramNameWhenTheLastSiteCloses() {
        QCOMPARE(frame->windowTitle(), QString("%1 - Quillora").arg(QString::fromStdString(Document()->title)));
        Trigger(ID_FILE_CLOSE);
        QVERIFY(NoWindowsLeft());
        QVERIFY(WaitUntil([&] { return frame->windowTitle() == "Quillora"; }, 5000));
    }

    // New Window: a second view of the same site. Closing one of the two asks
    // nothing; closing the last asks to save the modified site.
    void newWindowIsASecondViewOfTheSameSite() {
        CTesseraDoc* document = Document();
        Trigger(ID_WINDOW_NEW);
        QCOMPARE(frame->MdiArea()->subWindowList().size(), 2);
        QCOMPARE(Documents()->Documents(), std::vector<CTesseraDoc*>{document});
        QCOMPARE(Documents()->FramesOf(document).size(), size_t(2));
        QCOMPARE(View()->Document(), document);
        QCOMPARE(View()->CurrentPage(), document->shownPage);

        // Each window shows its own page; the active one's is the site's shown page.
        Trigger(ID_ADD_PAGE);
        QVERIFY(document->modified);
        CTsObject* added = document->site.children.back();
        SiteTree()->setCurrentItem(frame->SiteView()->ItemOf(added));
        QCOMPARE(View()->CurrentPage(), added);
        QMdiSubWindow* second = frame->MdiArea()->currentSubWindow();
        frame->MdiArea()->setActiveSubWindow(frame->MdiArea()->subWindowList().first());
        VerifyShownPage(document->FirstPage());
        frame->MdiArea()->setActiveSubWindow(second);
        VerifyShownPage(added);
        frame->MdiArea()->currentSubWindow()->close();
        QVERIFY(WaitUntil([&] { return frame->MdiArea()->subWindowList().size() == 1; }));
        QVERIFY(asked.isEmpty());
        QCOMPARE(Documents()->Documents(), std::vector<CTesseraDoc*>{document});
        QVERIFY(WaitUntil([&] { return CTreePane::ObjectOf(SiteTree()->topLevelItem(0)) == &document->site; }));
        QCOMPARE(SiteTree()->topLevelItem(0)->childCount(), 2);

        answers = {QMessageBox::Cancel};
        frame->MdiArea()->currentSubWindow()->close();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(frame->MdiArea()->subWindowList().size(), 1);
    }

    // The window list: one line per window; Activate brings the chosen one to
    // the front, Close Window(s) closes the chosen ones.
    void windowListActivatesAndClosesWindows() {
        QVERIFY(OpenCopy("listed.quillora"));
        Trigger(ID_WINDOW_NEW);
        const QList<QMdiSubWindow*> windows = frame->MdiArea()->subWindowList();
        QCOMPARE(windows.size(), 3);
        CWindowsDlg dialog(frame->MdiArea(), Documents(), frame);
        QListWidget* list = dialog.List();
        QCOMPARE(list->count(), 3);
        for (int i = 0; i < 3; ++i) {
            auto* window = qobject_cast<CChildFrame*>(windows[i]);
            QCOMPARE(list->item(i)->text(),
                     QString::fromStdString(window->View()->Document()->title) + " - " + window->windowTitle());
        }
        QCOMPARE(list->currentRow(), 2);
        list->setCurrentRow(0);
        dialog.OnActivate();
        QCOMPARE(frame->MdiArea()->activeSubWindow(), windows[0]);

        CWindowsDlg again(frame->MdiArea(), Documents(), frame);
        again.List()->clearSelection();
        again.List()->item(1)->setSelected(true);
        again.List()->item(2)->setSelected(true);
        again.OnCloseWindows();
        QVERIFY(WaitUntil([&] { return frame->MdiArea()->subWindowList().size() == 1; }));
        QCOMPARE(again.List()->count(), 1);
        QVERIFY(asked.isEmpty());  // the opened copy was not modified

        // Both windows of a modified site: the second to close is its last and asks.
        Trigger(ID_WINDOW_NEW);
        Trigger(ID_ADD_PAGE);
        CWindowsDlg both(frame->MdiArea(), Documents(), frame);
        both.List()->selectAll();
        answers = {QMessageBox::Cancel};
        both.OnCloseWindows();
        QCOMPARE(asked.size(), 1);
        QVERIFY(WaitUntil([&] { return frame->MdiArea()->subWindowList().size() == 1; }));
        QCOMPARE(Documents()->Documents().size(), size_t(1));
    }

    // Every command of the menus has a status-bar description and a tooltip,
    // and hovering it shows the description.
    void commandsCarryPromptsAndTooltips() {
        QCOMPARE(CommandPromptText(32784),
                 QString("Different Paste, paste as a shadow copy of the origin one, if the original one changes, all "
                         "copied will update as well\nPaste as Shared"));
        QCOMPARE(CommandPromptText(32862),
                 QString("Use CSS auto magin to make widget auto align center, it also convert width to a fixed "
                         "pixel instead of percent\nAlign Center"));
        QList<QAction*> actions;
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu()) CollectActions(top->menu(), actions);
        QVERIFY(actions.size() > 30);
        for (QAction* action : actions) {
            if (!action->objectName().startsWith("ID_") || action->objectName().startsWith("ID_5761")) continue;
            const QString text = CommandPromptText(action->objectName().mid(3).toInt());
            QVERIFY2(!text.isEmpty() && text.contains('\n'), qPrintable(action->objectName()));
            QCOMPARE(action->statusTip(), text.section('\n', 0, 0));
            QCOMPARE(action->toolTip(), text.section('\n', 1));
        }
        QAction* save = frame->Command(ID_FILE_SAVE);
        save->showStatusText(frame);
        QCOMPARE(frame->statusBar()->currentMessage(), QString("Save the active site"));
        for (QAction* tool : frame->SiteView()->ToolBar()->actions()) QVERIFY(!tool->statusTip().isEmpty());
    }

    // Save writes the site's file; Save As asks for a directory and a name and
    // moves the document there; closing a modified site answered Yes saves it.
    void saveSaveAsAndCloseWithYes() {
        CTesseraDoc* document = OpenCopy("saved.quillora");
        QVERIFY(document);
        const QString path = scratch.filePath("saved.quillora");
        Trigger(ID_ADD_PAGE);
        QVERIFY(document->modified);
        Trigger(ID_FILE_SAVE);
        QVERIFY(!document->modified);
        CTesseraDoc reread;
        QVERIFY(reread.OnOpenDocument(path.toStdString()));
        QCOMPARE(PageNames(&reread), PageNames(document));

        const QString target = scratch.filePath("moved");
        QTimer::singleShot(0, [target] {
            auto* dialog = qobject_cast<CChooseDirDlg*>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialog->DirectoryEdit()->setText(target);
            dialog->SiteNameEdit()->setText("Moved");
            dialog->OnOK();
        });
        Trigger(ID_FILE_SAVE_AS);
        const QString moved = target + "/Moved.quillora";
        QCOMPARE(QString::fromStdString(document->path), moved);
        QVERIFY(QFile::exists(moved));
        QCOMPARE(frame->windowTitle(), QString("Moved.quillora - Quillora"));
        QCOMPARE(Documents()->RecentFiles().front(), moved);

        Trigger(ID_ADD_PAGE);
        answers = {QMessageBox::Yes};
        Trigger(ID_FILE_CLOSE);
        QCOMPARE(asked, QStringList{"Moved.quillora"});
        QVERIFY(WaitUntil([&] { return Documents()->Documents().size() == 1; }));
        CTesseraDoc closed;
        QVERIFY(closed.OnOpenDocument(moved.toStdString()));
        QCOMPARE(closed.site.children.size(), reread.site.children.size() + 1);
    }

    // Each save keeps the file it replaces; reverting to the older of two opens it
    // modified under the site's path, in place of the site open unchanged.
    void revertOpensAnOlderVersionModifiedUnderTheSitePath() {
        CTesseraDoc* document = OpenCopy("versions.quillora");
        QVERIFY(document);
        const size_t fixturePages = document->site.children.size();
        for (int save = 0; save < 2; ++save) {
            Trigger(ID_ADD_PAGE);
            Trigger(ID_FILE_SAVE);
        }
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<CVersionsDlg*>(QApplication::activeModalWidget());
            if (!dialog || dialog->Rows()->topLevelItemCount() != 2) return;
            dialog->Rows()->setCurrentItem(dialog->Rows()->topLevelItem(1));  // the older
            dialog->accept();
        });
        frame->findChild<QAction*>("RevertToSavedVersion")->trigger();
        QVERIFY(WaitUntil([&] { return Documents()->Documents().size() == 2; }));
        CTesseraDoc* reverted = Document();
        QCOMPARE(QString::fromStdString(reverted->path), scratch.filePath("versions.quillora"));
        QVERIFY(reverted->modified);
        QCOMPARE(reverted->site.children.size(), fixturePages);
        QCOMPARE(frame->windowTitle(), QString("versions.quillora* - Quillora"));
    }

    // Redo and the page commands of the main menu.
    void pageCommandsAndRedoFromTheMenus() {
        CTesseraDoc* document = Document();
        Trigger(ID_ADD_PAGE);
        const QStringList two = PageNames(document);
        QCOMPARE(two.size(), 2);
        SiteTree()->setCurrentItem(frame->SiteView()->ItemOf(document->site.children[1]));
        Trigger(ID_CLONE_PAGE);
        QCOMPARE(document->site.children.size(), size_t(3));
        Trigger(ID_EDIT_UNDO);
        QCOMPARE(PageNames(document), two);
        Trigger(ID_EDIT_REDO);
        QCOMPARE(document->site.children.size(), size_t(3));

        Trigger(ID_COPY_PAGE);  // the page shown
        Trigger(ID_PASTE_PAGE);
        QCOMPARE(document->site.children.size(), size_t(4));
        SiteTree()->setCurrentItem(frame->SiteView()->ItemOf(document->site.children[3]));
        Trigger(ID_CUT_PAGE);
        QCOMPARE(document->site.children.size(), size_t(3));
        QVERIFY(document->HasPage(View()->CurrentPage()));
        SiteTree()->setCurrentItem(frame->SiteView()->ItemOf(document->site.children[2]));
        Trigger(ID_DELETE_PAGE);
        QCOMPARE(document->site.children.size(), size_t(2));
        QCOMPARE(PageNames(document), two);
        QVERIFY(prompt.messages.empty());
    }

    // A template loaded through the event hub becomes a new site.
    void loadTemplateThroughTheHub() {
        const size_t before = Documents()->Documents().size();
        EventRecord record;
        record.event = LoadTemplate;
        record.text = kFixture.toStdString();
        AppEventHub::Instance().Dispatch(record);
        QCOMPARE(Documents()->Documents().size(), before + 1);
        QCOMPARE(QString::fromStdString(Document()->templatePath), kFixture);
        QCOMPARE(PageNames(Document()), (QStringList{"index", "about"}));
        QVERIFY(Document()->path.empty());
        QVERIFY(PendingTemplatePath().empty());
    }
};

int main(int argc, char** argv) {
    QuilloraApp::PrepareProcess(argc, argv);
    QApplication application(argc, argv);
    DocumentWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DocumentWindows_test.moc"
