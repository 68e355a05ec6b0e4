/*
 * Qt Test cases that drive the real design view of a running program through CDesignViewFixture.
 * The program starts once in initTestCase, and init then closes every open document and opens a
 * fresh copy of the fixture site at 100 % zoom, so each case edits its own copy. A case edits
 * objects or dispatches AppEventHub events such as RefreshDesignPage, waits for the page load this
 * causes, and then checks the result in the page through AskPage and ElementBox, in the site and
 * object trees, in the undo list and in the recording prompt. Commands that open a modal dialog
 * are answered by a QTimer::singleShot queued before the command runs, so the timer fires inside
 * the dialog's own event loop. openedPaths collects every path the program hands to the default
 * handler once initTestCase installs RecordOpened.
 */
#include <QDockWidget>
#include <QListWidget>
#include <QPushButton>
#include <QMdiArea>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QtTest>

#include <functional>

#include "app/browser/ChooseDirDlg.h"
#include "app/browser/InvokeScript.h"
#include "app/design/SiteCommands.h"
#include "app/design/TesseraView.h"
#include "app/design/ViewClientHandler.h"
#include "app/dialogs/LeftOutFilesDlg.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocManager.h"
#include "app/shell/MainFrame.h"
#include "app/shell/ObjectView.h"
#include "app/shell/QuilloraApp.h"
#include "app/shell/SiteView.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/generation/PageRender.h"
#include "core/library/ConfigLoader.h"
#include "core/model/TsObject.h"
#include "core/model/ValueSyntax.h"
#include "core/services/Paths.h"
#include "tests/app/DesignViewFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

// The restaurant demo template, loaded through the LoadTemplate event by the resize test because
// its page has a Masthead spanning the page width.
const QString kDemoSite = QStringLiteral(QUILLORA_PROGRAM_DIR "/template/Restaurant/Limone/Limone.quillora");

// Filled only once initTestCase sets openWithDefaultHandler to RecordOpened, and never emptied on
// its own: cases clear it before a command and then compare the whole list.
QStringList openedPaths;
void RecordOpened(const QString& path) { openedPaths << path; }

// Direct children's names in tree order, so a move can be checked as one list, for example
// {"Hero", "Footer", "Box"}.
QStringList ChildNames(const CTsObject* object) {
    QStringList names;
    for (const CTsObject* child : object->children) names << QString::fromStdString(child->GetName());
    return names;
}

// The element's box in document coordinates, as the page lays it out.
QRect ElementBox(QWebEnginePage* page, const QString& id) {
    // The script joins the four numbers into one string because AskPage returns text. Adding
    // scrollX and scrollY turns the viewport box into document coordinates, which are what the
    // object rectangles hold, so the result does not depend on how far the page is scrolled.
    const QString text = AskPage(
        page, QString("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                                 "return [r.left+window.scrollX,r.top+window.scrollY,r.width,r.height].join(',');})()")
                             .arg(id));
    const QStringList parts = text.split(',');
    // A reply that does not split into exactly four parts gives a null QRect, which callers test
    // with isNull; a reply of "10.4,20,200,100" gives QRect(10, 20, 200, 100), each part rounded.
    if (parts.size() != 4) return {};
    return QRect(qRound(parts[0].toDouble()), qRound(parts[1].toDouble()), qRound(parts[2].toDouble()),
                 qRound(parts[3].toDouble()));
}
// Same measurement taken in the page the view's handler shows.
QRect ElementBox(CTesseraView* view, const QString& id) { return ElementBox(view->Handler(), id); }

// Turns the stored edges into origin and size: left 10, top 20, right 210, bottom 120 gives
// QRect(10, 20, 200, 100). The result matches ElementBox's form, so the two can be compared with
// QCOMPARE.
QRect RectOf(const CTsObject* object) {
    const TSRECT& r = object->rect;
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace

// QObject provides the slots QTest runs in declaration order, with init before each case. The
// fixture supplies app, prompt and frame, and the View, Named and wait helpers.
class DesignViewTest : public QObject, public CDesignViewFixture {
    Q_OBJECT

    // Fills Hero with `kilobytes` of text that percent-encoding doubles and waits
    // for the page to show it.
    void LoadLargePage(int kilobytes) {
        // The unit is eight characters, half of them blanks. Each blank percent-encodes to three
        // bytes and each letter stays one, so eight characters become sixteen bytes. 1024 KB gives
        // 131072 repeats, which is 1048576 characters and about 2 MB once encoded.
        const QString unit = "a b c d ";
        const QString text = unit.repeated(kilobytes * 1024 / unit.size());
        // The paragraph is hidden so that the large text does not move the page's other objects.
        Named("Hero")->SetProperty("innerHTML", ("<p id='large' style='display:none'>" + text + "</p>").toStdString());
        QVERIFY(LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); }));
        // Comparing the length of the text the page holds shows that the whole text reached the
        // page, not a cut-off part.
        QCOMPARE(AskPage(View()->Handler(), "String(document.getElementById('large').textContent.length)"),
                 QString::number(text.size()));
        // A measurable Footer shows the page was laid out past the large element.
        QVERIFY(!ElementBox(View(), "Footer").isNull());
    }

    // A fresh copy of the fixture opened in its own window (edits stay private).
    void OpenFreshFixture() {
        // Closes front documents until the list is empty, because each close removes the document
        // from the list being read.
        while (!frame->Documents()->Documents().empty())
            frame->Documents()->CloseDocument(frame->Documents()->Documents().front(), false);
        // The windows of the closed documents are awaited for up to 5 s before the next open, so
        // that View() afterwards can only be the new window's view.
        QVERIFY(WaitUntil([&] { return frame->MdiArea()->subWindowList().isEmpty(); }, 5000));
        // Both are static, so the folder lasts the whole run and each call copies to a new name
        // (copy1, copy2, …). No file that may still be open gets overwritten.
        static QTemporaryDir scratch;
        static int copies = 0;
        const QString path = scratch.filePath(QString("copy%1.quillora").arg(++copies));
        QVERIFY(QFile::copy(kDesignFixture, path));
        QVERIFY(frame->Documents()->OpenDocumentFile(path));
        // Waits for the first load, as Start does, before the case touches the page.
        QVERIFY(WaitUntil([&] { return View() && View()->CompletedLoads() >= 1; }));
    }

    // The site's pages in order.
    std::vector<CTsObject*> Pages() const {
        // Copies the page pointers so a reordering can be compared with an expected vector in one
        // QCOMPARE.
        return std::vector<CTsObject*>(Document()->site.children.begin(), Document()->site.children.end());
    }

private slots:
    // RecordOpened is installed before Start so that opens during start-up are recorded as well.
    // The start-up messages are logged before QVERIFY, so a failed start still shows what the
    // program said.
    void initTestCase() {
        openWithDefaultHandler = RecordOpened;
        const bool started = Start();
        for (const std::string& message : prompt.messages) qInfo("start-up message: %s", message.c_str());
        QVERIFY(started);
    }

    void cleanupTestCase() { Stop(); }

    // Every case starts from the fixture as it is on disk, at 100 %.
    void init() {
        // The zoom is reset before the new window opens, so a case that changed the zoom cannot
        // carry it over.
        frame->SetZoom(100);
        OpenFreshFixture();
    }

    // The fixture has two pages, index and about. The site tree's root therefore has two items,
    // and the object tree's root is the page being shown.
    void fixtureOpensOnItsFirstPage() {
        QCOMPARE(View()->FrameText(), QString("Fixture : index"));
        QCOMPARE(View()->CurrentPage(), Document()->site.children.front());
        QCOMPARE(frame->SiteView()->Tree()->topLevelItem(0)->childCount(), 2);
        QCOMPARE(frame->SiteView()->Tree()->topLevelItem(0)->child(1)->text(0), QString("about.htm"));
        QCOMPARE(frame->ObjectView()->Tree()->topLevelItem(0)->text(0), QString("index.htm"));
    }

    // Each object's rectangle, as the program measured it, must equal the box the page reports for
    // the element with the same id.
    void measuredRectanglesMatchThePage() {
        for (const char* name : {"Hero", "Box", "Inner", "Footer"}) {
            const QRect expected = ElementBox(View(), name);
            QVERIFY2(!expected.isNull(), name);
            QCOMPARE(RectOf(Named(name)), expected);
        }
        QCOMPARE(RectOf(Named("Hero")).size(), QSize(200, 100));
    }

    // Checking objects in the object tree and then dispatching MarkCheckedObjects makes them
    // selected and reloads the page. The overlay then holds one red frame per checked object.
    void checkedObjectsGetRedFrames() {
        frame->ObjectView()->CheckObjects({Named("Hero"), Named("Inner")});
        QVERIFY(LoadsAfter([] { AppEventHub::Instance().Dispatch(MarkCheckedObjects); }));
        QVERIFY(Named("Hero")->selected && Named("Inner")->selected && !Named("Box")->selected);
        const QString overlay = AskPage(View()->Handler(), "shadow_objects.innerHTML");
        QCOMPARE(overlay.count("2px solid red"), 2);
        const TSRECT& r = Named("Inner")->rect;
        // The frame's width and height are 4 less than the measured rectangle, 2px of border on
        // each side; an Inner 100px wide gives "width: 96px".
        QVERIFY(overlay.contains(QString("left: %1px; top: %2px; width: %3px; height: %4px; border: 2px solid red")
                                     .arg(r.left)
                                     .arg(r.top)
                                     .arg(r.right - r.left - 4)
                                     .arg(r.bottom - r.top - 4)));
        QCOMPARE(overlay.count("1px dotted #B7B7B7"), 3);  // the page, Box and Footer
    }

    // The percentage reaches the browser as a factor: 120 becomes 1.2, and 100 becomes 1.0.
    void zoomReachesTheView() {
        frame->SetZoom(120);
        QCOMPARE(View()->ZoomPercent(), 120);
        QCOMPARE(View()->Browser()->zoomFactor(), 1.2);
        frame->SetZoom(100);
        QCOMPARE(View()->Browser()->zoomFactor(), 1.0);
    }

    // A scroll position set in the page survives refreshes, and ScrollToObject on Hero, at the
    // page's top, scrolls back to the origin.
    void reloadsKeepTheScrollPosition() {
        // A footer far down makes the page taller than the view.
        Named("Footer")->SetProperty("top", std::string("2000px"));
        QVERIFY(LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); }));
        // ScrollScript builds the script that scrolls to (0, 60); RunScript runs it in the page.
        View()->RunScript(View()->ScrollScript(0, 60));
        int x = -1, y = -1;
        View()->ReadScroll(x, y);
        QCOMPARE(y, 60);
        // Two refreshes in a row: the position must hold across repeated refreshes, not only a
        // single one.
        QVERIFY(LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); }));
        QVERIFY(LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); }));
        // The position is restored in the page after the load, so it is polled for up to 3 s
        // rather than read at once.
        QVERIFY(WaitUntil([&] {
            View()->ReadScroll(x, y);
            return y == 60;
        }, 3000));
        // The event carries the object's pointer in its integer argument.
        AppEventHub::Instance().Dispatch(ScrollToObject, reinterpret_cast<intptr_t>(Named("Hero")));
        View()->ReadScroll(x, y);
        QCOMPARE(QPoint(x, y), QPoint(0, 0));
    }

    // A refresh whose document differs from the shown one in its body alone,
    // with no script anywhere, replaces the body in place: the edit shows, and
    // the document is the one a fresh load of the same text gives.
    void aRefreshAfterAnEditShowsItWithoutALoad() {
        // Waits out any load still arriving from opening the copy, so it cannot satisfy LoadsAfter
        // or show up in the loadStarted spy.
        WaitForLoadsToSettle();
        Named("Hero")->SetProperty("innerHTML", std::string("<p id='edited'>Edited text</p>"));
        // The spy is on the browser's loadStarted: a body replaced in place starts no load, so the
        // spy must stay empty.
        QSignalSpy started(View()->Browser(), &QWebEngineView::loadStarted);
        QVERIFY(LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); }));
        QVERIFY(started.isEmpty());
        QCOMPARE(AskPage(View()->Handler(), "document.getElementById('edited').textContent"), QString("Edited text"));
        // The measurement taken after the in-place replacement still matches the page.
        QCOMPARE(RectOf(Named("Hero")), ElementBox(View(), "Hero"));
        const QString inPlace = AskPage(View()->Handler(), "document.documentElement.outerHTML");
        View()->RunScript("''");  // may have changed the document: the next refresh loads it
        QVERIFY(LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); }));
        // Exactly one load started, the one for the second refresh.
        QCOMPARE(started.size(), 1);
        // The document from the in-place replacement is text-equal to the one a real load of the
        // same content produces.
        QCOMPARE(AskPage(View()->Handler(), "document.documentElement.outerHTML"), inPlace);
    }

    // An image changed on disk while the program was not in front shows after
    // the next refresh, which loads the page anew rather than replacing its body.
    void aFileChangedWhileAwayShowsAfterTheNextRefresh() {
        WaitForLoadsToSettle();
        // The image is written into the site's own folder, so the relative src resolves to it.
        const QString folder = QString::fromStdString(Document()->GetDocumentDirectory());
        auto writeSquare = [&](int size) {
            QImage image(size, size, QImage::Format_RGB32);
            image.fill(Qt::red);
            return image.save(folder + "/square.png");
        };
        QVERIFY(writeSquare(10));
        Named("Hero")->SetProperty("innerHTML", std::string("<img id='square' src='square.png'>"));
        QVERIFY(LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); }));
        const QString width = "String(document.getElementById('square').naturalWidth)";
        // naturalWidth is read as a string and polled, because the image decodes after the load
        // has ended.
        QVERIFY(WaitUntil([&] { return AskPage(View()->Handler(), width) == "10"; }));
        QVERIFY(writeSquare(20));
        // Leaving the application and coming back, as the window system would report it.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        // The added newline makes the new body differ from the shown one. The 20-pixel width
        // afterwards shows that this refresh loaded the page anew and read the image again.
        Named("Hero")->SetProperty("innerHTML", std::string("<img id='square' src='square.png'>\n"));
        QVERIFY(LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); }));
        QVERIFY(WaitUntil([&] { return AskPage(View()->Handler(), width) == "20"; }));
    }

    // A page that runs a script of its own is loaded anew on every refresh, so
    // that its script runs on what it shows.
    void aPageWithAScriptIsLoadedAnew() {
        WaitForLoadsToSettle();
        const std::string marked = "<script>document.getElementById('runs').textContent='ran'</script>";
        Named("Hero")->SetProperty("innerHTML", "<p id='runs'></p>" + marked);
        QSignalSpy started(View()->Browser(), &QWebEngineView::loadStarted);
        // Every refresh starts a load of its own: the spy counts 1 after the first and 2 after the
        // second, and each time the script has run.
        for (int refresh = 1; refresh <= 2; ++refresh) {
            QVERIFY(LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); }));
            QCOMPARE(started.size(), refresh);
            QCOMPARE(AskPage(View()->Handler(), "document.getElementById('runs').textContent"), QString("ran"));
        }
    }

    // A resize comes inside a layout pass (a pane closing, the window resized);
    // measuring through script there would run a local event loop in the middle
    // of it. The overlays follow once the pass is over.
    void resizingRunsNoEventLoopAndRefreshesTheOverlaysAfter() {
        // The zero-delay timer is queued before the resize. If the resize ran a local event loop,
        // the timer would fire while resizing is still true and set ranDuringResize.
        bool resizing = true, ranDuringResize = false, ranAfter = false;
        QTimer::singleShot(0, [&] { (resizing ? ranDuringResize : ranAfter) = true; });
        const QSize size = View()->size();
        View()->resize(size.width() - 40, size.height());
        resizing = false;
        QVERIFY(!ranDuringResize);
        QVERIFY(WaitUntil([&] { return ranAfter; }));
        // The overlay is cleared first. The dotted frames showing up again after the next resize
        // prove the overlays were rebuilt after that resize.
        AskPage(View()->Handler(), "shadow_objects.innerHTML = ''; ''");
        View()->resize(size);
        QVERIFY(WaitUntil([&] {
            return AskPage(View()->Handler(), "shadow_objects.innerHTML").contains("dotted");
        }, 5000));
    }

    // Each row names a target address, the address shown now (empty at start), and whether the
    // design view may go there.
    void navigationRule_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("another site") << "http://127.0.0.1:1/" << "file:///c:/a.htm" << false;
        QTest::newRow("blank while a page shows") << "about:blank" << "file:///c:/a.htm" << false;
        QTest::newRow("blank at start") << "about:blank" << "" << true;
        QTest::newRow("devtools") << "chrome-devtools://devtools/devtools.html?x" << "file:///c:/a.htm" << true;
        // A row in capitals: the base address is matched without regard to case.
        QTest::newRow("base address any case") << "FILE:///C:/A.HTM" << "about:blank" << true;
        QTest::newRow("submit in capitals") << "HTTP://SUBMIT/" << "file:///c:/a.htm" << true;
        QTest::newRow("editing file") << "file:///data/editing.htm" << "file:///c:/a.htm" << true;
        QTest::newRow("design file") << "file:///data/design.htm" << "file:///c:/a.htm" << true;
        QTest::newRow("another file") << "file:///data/other.htm" << "file:///c:/a.htm" << false;
    }
    void navigationRule() {
        QFETCH(QString, target);
        QFETCH(QString, current);
        QFETCH(bool, allowed);
        // The last two arguments are the view's editing file and design file, the only file
        // addresses allowed besides the base.
        QCOMPARE(DesignNavigationAllowed(target, current, "file:///data/editing.htm", "file:///data/design.htm"),
                 allowed);
    }

    // The engine hands the filter decoded addresses; the view's own are encoded.
    void navigationRuleComparesDecodedAddresses() {
        // A folder with an accented letter, blanks and parentheses, all of which percent-encoding
        // changes.
        const QString folder = "/home/Jos\u00e9/my data (1)/Quillora/";
        const QString editing = QString::fromStdString(FileUrlFromPath((folder + "editing.htm").toStdString()));
        const QString design = QString::fromStdString(FileUrlFromPath((folder + "design.htm").toStdString()));
        // The view's own address holds the encoded form: é as %C3%A9, a blank as %20, the
        // parentheses as %28 and %29.
        QVERIFY(editing.contains("Jos%C3%A9/my%20data%20%281%29"));
        for (const QString& own : {editing, design}) {
            // QUrl::toString gives the decoded form, as the engine hands it to the filter. Both
            // forms must be allowed.
            const QUrl arriving(own);
            QVERIFY(DesignNavigationAllowed(arriving.toString(), "file:///c:/a.htm", editing, design));
            QVERIFY(DesignNavigationAllowed(own, "file:///c:/a.htm", editing, design));
        }
        // A file in the same folder that is neither own file is refused, even in decoded form.
        QVERIFY(!DesignNavigationAllowed(QUrl::fromLocalFile(folder + "other.htm").toString(), "file:///c:/a.htm",
                                         editing, design));
    }

    // A refused navigation ends in a failed load of its own: once it has, the
    // page is still the design page and no page load was counted.
    void navigationToAnotherSiteIsRefused() {
        const int loads = View()->CompletedLoads();
        QSignalSpy finished(View()->Handler(), &QWebEnginePage::loadFinished);
        // The address uses a port from LocalHttpServer::ClosedPort, so the request leaves the
        // design page for another host.
        const QString elsewhere = QString("http://127.0.0.1:%1/").arg(LocalHttpServer::ClosedPort());
        // The trailing '' gives the script a string result for AskPage to return.
        AskPage(View()->Handler(), QString("location.href='%1'; ''").arg(elsewhere));
        QVERIFY(WaitUntil([&] { return !finished.isEmpty(); }, 10000));
        // The first finished load reports failure: the refused navigation ends there.
        QCOMPARE(finished.first().at(0).toBool(), false);
        // A refused navigation does not count as a completed page load.
        QCOMPARE(View()->CompletedLoads(), loads);
        QCOMPARE(AskPage(View()->Handler(), "document.getElementById('Hero') ? 'still' : 'gone'"), QString("still"));
    }

    // The two editing requests queue EndEdit (1 submit, 0 cancel) for whatever
    // handles it, and never leave the page: watched on the hub's queue.
    void submitAndCancelQueueEndEdit() {
        AppEventHub& hub = AppEventHub::Instance();
        QList<intptr_t> ends;
        auto deliver = [](EventRecord record) {
            QMetaObject::invokeMethod(
                qApp, [record] { AppEventHub::Instance().Deliver(record); }, Qt::QueuedConnection);
        };
        // The poster is replaced by one that records EndEdit's first argument and still delivers
        // every record through the queued call, so the program keeps working while it is watched.
        hub.SetPoster([&](EventRecord record) {
            if (record.event == EndEdit) ends << record.first;
            deliver(std::move(record));
        });
        // Capitals in the scheme and host: the submit address is recognised without regard to
        // case.
        AskPage(View()->Handler(), "location.href='HTTP://SUBMIT/'; ''");
        QVERIFY(WaitUntil([&] { return !ends.isEmpty(); }, 5000));
        AskPage(View()->Handler(), "location.href='http://cancel/'; ''");
        QVERIFY(WaitUntil([&] { return ends.size() >= 2; }, 5000));
        // A round trip through the page: both requests are long decided.
        QCOMPARE(AskPage(View()->Handler(), "document.getElementById('Hero') ? 'still' : 'gone'"),
                 QString("still"));
        // Lets any delivery still queued run before the recording poster, which captures the local
        // list by reference, is replaced.
        QCoreApplication::processEvents();
        hub.SetPoster(deliver);
        // The submit request queued 1 first, then the cancel request queued 0.
        QCOMPARE(ends, (QList<intptr_t>{1, 0}));
    }

    void pageSwitchThroughTheSiteTreeCanBeUndone() {
        // Switching pages through the site tree is one undo step, and undoing it reloads the first
        // page.
        CTsObject* index = Document()->site.children[0];
        CTsObject* about = Document()->site.children[1];
        const size_t actions = Document()->history.UndoList().size();
        QTreeWidget* tree = frame->SiteView()->Tree();
        QVERIFY(LoadsAfter([&] { tree->setCurrentItem(tree->topLevelItem(0)->child(1)); }));
        QCOMPARE(View()->CurrentPage(), about);
        QCOMPARE(View()->FrameText(), QString("Fixture : about"));
        QCOMPARE(Document()->history.UndoList().size(), actions + 1);
        QCOMPARE(frame->ObjectView()->Tree()->topLevelItem(0)->text(0), QString("about.htm"));
        QVERIFY(LoadsAfter([&] { frame->Command(ID_EDIT_UNDO)->trigger(); }));
        QCOMPARE(View()->CurrentPage(), index);
        QVERIFY(!ElementBox(View(), "Hero").isNull());
    }

    // The same check runs for cutting and for deleting a page.
    void deletingAPageShowsTheFirstPageInViewAndDocument_data() {
        QTest::addColumn<int>("event");
        QTest::newRow("cut page") << int(CutPage);
        QTest::newRow("delete page") << int(DeletePage);
    }
    void deletingAPageShowsTheFirstPageInViewAndDocument() {
        QFETCH(int, event);
        // Each row opens its own copy, because the previous row removed a page.
        OpenFreshFixture();
        AppEventHub& hub = AppEventHub::Instance();
        CTsObject* index = Document()->site.children[0];
        CTsObject* about = Document()->site.children[1];
        // AddPage appends a third page at the end of the site.
        hub.Dispatch(AddPage);
        QCOMPARE(Document()->site.children.size(), size_t(3));
        CTsObject* added = Document()->site.children[2];
        // The about page is shown first, so that the page removed later is not the shown one.
        QVERIFY(LoadsAfter([&] { hub.Dispatch(ShowPage, reinterpret_cast<intptr_t>(about)); }));
        QCOMPARE(Document()->shownPage, about);
        // The page going is not the one shown.
        QVERIFY(LoadsAfter([&] { hub.Dispatch(event, reinterpret_cast<intptr_t>(added)); }));
        // After the removal the shown page becomes index, the first page, in the document as well
        // as in the view, even though about was shown before.
        QCOMPARE(Document()->site.children.size(), size_t(2));
        QCOMPARE(Document()->shownPage, index);
        QCOMPARE(View()->CurrentPage(), index);
        QCOMPARE(View()->FrameText(), QString("Fixture : index"));
        QVERIFY(!ElementBox(View(), "Hero").isNull());
    }

    // setHtml refuses documents whose percent-encoded form passes 2 MB; larger
    // pages load through the view's own file.
    void largePagesLoad_data() {
        // Since encoding doubles the size, 1 MB is about at the limit, 1.5 MB gives about 3 MB and
        // passes it, and 2.5 and 10 MB are well over it.
        QTest::addColumn<int>("kilobytes");
        QTest::newRow("1 MB") << 1024;
        QTest::newRow("1.5 MB") << 1536;
        QTest::newRow("2.5 MB") << 2560;
        QTest::newRow("10 MB") << 10240;
    }
    void largePagesLoad() {
        QFETCH(int, kilobytes);
        // A fresh copy per row, so each row's large text replaces the fixture's own Hero.
        OpenFreshFixture();
        LoadLargePage(kilobytes);
    }

    // The editing file and the design file lie in the application data folder,
    // whose path may hold blanks and letters outside ASCII.
    void ownFilesLoadFromAFolderWithABlankAndAnAccent() {
        OpenFreshFixture();
        QTemporaryDir scratch;
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        // The data folder is moved after start-up. The view's file address reflects it at once, so
        // it is computed on each call.
        qputenv("XDG_DATA_HOME", (scratch.path() + "/data folder Jos\u00e9").toUtf8());
        QVERIFY(View()->EditingFileUrl().contains("data%20folder%20Jos%C3%A9"));
        // An object marked as being edited makes the refresh load the editing file.
        Named("Hero")->editing = true;
        QVERIFY(LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); }));
        QCOMPARE(View()->Handler()->url(), QUrl(View()->EditingFileUrl()));
        QVERIFY(!ElementBox(View(), "Hero").isNull());
        Named("Hero")->editing = false;
        // 2.5 MB goes past the setHtml limit, so this page must load through the design file in
        // the same folder.
        LoadLargePage(2560);
        QCOMPARE(View()->Handler()->url(), QUrl(View()->DesignFileUrl()));
        // The environment is put back so later cases use the usual data folder.
        qputenv("XDG_DATA_HOME", saved);
    }

    // A posted event waits for the handler that posted it, even while that
    // handler waits for a script in a local event loop.
    void postedEventRunsAfterTheHandlerThatEvaluatesAScript() {
        AppEventHub& hub = AppEventHub::Instance();
        // Both handlers are saved so the case can restore them at its end.
        const AppEventHub::Handler savedPosted = hub.HandlerOf(ArmInsertWidget);
        const AppEventHub::Handler savedPosting = hub.HandlerOf(PickIcon);
        QStringList order;
        hub.SetHandler(ArmInsertWidget, [&](const EventRecord&) { order << "posted event"; });
        // The handler posts ArmInsertWidget before it runs a script, whose wait turns the event
        // loop. The posted event must still wait until the handler has returned.
        hub.SetHandler(PickIcon, [&](const EventRecord&) {
            hub.Post(ArmInsertWidget);
            order << "script " + View()->RunScript("'evaluated'");
            order << "handler end";
        });
        hub.Dispatch(PickIcon);
        QVERIFY(WaitUntil([&] { return order.size() == 3; }, 5000));
        // The posted event runs last, after both steps of the handler that posted it.
        QCOMPARE(order, (QStringList{"script evaluated", "handler end", "posted event"}));
        hub.SetHandler(ArmInsertWidget, savedPosted);
        hub.SetHandler(PickIcon, savedPosting);
    }

    // The wait of a script run after a load may deliver the next load end; it is
    // handled once the work on the loaded page has ended, never inside it.
    void aLoadEndArrivingDuringTheWorkAfterALoadWaitsForIt() {
        OpenFreshFixture();
        AppEventHub& hub = AppEventHub::Instance();
        const AppEventHub::Handler saved = hub.HandlerOf(ScrollToObject);
        int loadsBefore = -1, loadsAfter = -1;
        // A guard lets the replacement act only on the first call. It calls the load-end handler
        // directly, as a load end delivered during that work would.
        hub.SetHandler(ScrollToObject, [&](const EventRecord&) {  // runs inside AfterPageLoaded
            if (loadsBefore >= 0) return;
            loadsBefore = View()->CompletedLoads();
            View()->Handler()->OnLoadEnd(true);
            loadsAfter = View()->CompletedLoads();
        });
        // Hero is selected so the work after the load reaches ScrollToObject.
        Named("Hero")->selected = true;
        const int loads = View()->CompletedLoads();
        QVERIFY(LoadsAfter([&] { View()->LoadPage(true); }));
        QVERIFY(loadsBefore >= 0);
        // Inside the work, the injected load end changes no count.
        QCOMPARE(loadsAfter, loadsBefore);
        // Both loads are counted in the end: the real one and the injected one handled after the
        // work.
        QVERIFY(WaitUntil([&] { return View()->CompletedLoads() == loads + 2; }));
        hub.SetHandler(ScrollToObject, saved);
        Named("Hero")->selected = false;
    }

    void f2RenamesThePageInItsTreeItem() {
        CSiteView* sites = frame->SiteView();
        QTreeWidget* tree = sites->Tree();
        CTsObject* about = Document()->site.children[1];
        QVERIFY(LoadsAfter([&] { tree->setCurrentItem(tree->topLevelItem(0)->child(1)); }));
        const size_t actions = UndoCount();
        // Presses F2, types into the visible editor and presses Return, then waits until the item
        // shows a name ending in ".htm" again, the sign that the edit is over.
        auto renameTo = [&](const QString& text) {
            QTest::keyClick(tree, Qt::Key_F2);
            QLineEdit* editor = nullptr;  // an earlier editor may wait to be deleted, hidden
            for (QLineEdit* candidate : tree->findChildren<QLineEdit*>())
                if (candidate->isVisible()) editor = candidate;
            if (!editor) return false;
            if (editor->text() != "about") qWarning("the editor starts at %s", qPrintable(editor->text()));
            editor->setText(text);
            QTest::keyClick(editor, Qt::Key_Return);
            return WaitUntil([&] { return tree->topLevelItem(0)->child(1)->text(0).endsWith(".htm"); });
        };
        ResetPrompt();
        // A name with a blank is refused with the invalid-name message: the page keeps its name
        // and no undo step is added.
        QVERIFY(renameTo("no good"));
        QCOMPARE(prompt.messages, (std::vector<std::string>{kInvalidNameMessage}));
        QCOMPARE(QString::fromStdString(about->GetName()), QString("about"));
        QCOMPARE(UndoCount(), actions);
        // A valid name renames the page and its tree item in one undo step, which undo takes back.
        QVERIFY(renameTo("welcome"));
        QCOMPARE(QString::fromStdString(about->GetName()), QString("welcome"));
        QCOMPARE(tree->topLevelItem(0)->child(1)->text(0), QString("welcome.htm"));
        QCOMPARE(UndoCount(), actions + 1);
        QVERIFY(LoadsAfter([&] { frame->Command(ID_EDIT_UNDO)->trigger(); }));
        QCOMPARE(QString::fromStdString(about->GetName()), QString("about"));
    }

    void draggingAPageInTheSiteTreeReordersThePages() {
        QTreeWidget* tree = frame->SiteView()->Tree();
        CTsObject* index = Document()->site.children[0];
        CTsObject* about = Document()->site.children[1];
        QVERIFY(LoadsAfter([&] { tree->setCurrentItem(tree->topLevelItem(0)->child(1)); }));
        const size_t actions = UndoCount();
        // Dropped on the upper half of the first page's row: before it.
        const QRect row = tree->visualItemRect(tree->topLevelItem(0)->child(0));
        // Two pixels below the row's top lies in its upper half, so the drop puts the about page
        // before index.
        const QPoint at(row.center().x(), row.top() + 2);
        frame->SiteView()->DropSelectedPageAt(at);
        // The model reorders at once; the tree item's text is awaited with QTRY_COMPARE.
        QCOMPARE(Pages(), (std::vector<CTsObject*>{about, index}));
        QTRY_COMPARE(tree->topLevelItem(0)->child(0)->text(0), QString("about.htm"));
        QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
        QCOMPARE(UndoCount(), actions + 1);
        QVERIFY(Document()->modified);
        // Undo restores the order, and the about page stays the one shown.
        QVERIFY(LoadsAfter([&] { frame->Command(ID_EDIT_UNDO)->trigger(); }));
        QCOMPARE(Pages(), (std::vector<CTsObject*>{index, about}));
        QTRY_COMPARE(tree->topLevelItem(0)->child(0)->text(0), QString("index.htm"));
        QCOMPARE(View()->CurrentPage(), about);
    }

    void aBandAtThePageBottomSitsWhereTheExportPutsIt() {
        // As the demo sites do: the body holds the page's bands, one of them
        // kept at its bottom.
        Document()->site.SetProperty("inpage-stylesheet", std::string("body { position: relative; }"));
        auto* band = new CTsObject(Page(), "PageWidthBlock");
        Page()->AppendChild(band);
        // An empty top leaves bottom alone to place the band. fullpagewidth is the program's own
        // width value.
        for (const auto& [property, value] : {std::pair{"name", "BottomBand"}, {"position", "absolute"}, {"top", ""},
                                              {"bottom", "0px"}, {"width", "fullpagewidth"}, {"height", "40px"}})
            band->SetProperty(property, std::string(value));
        QVERIFY(LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); }));
        const QRect designed = ElementBox(View(), "BottomBand");

        QWebEngineView exported;
        exported.resize(View()->Browser()->size());
        // The exported page is shown at the design browser's size so both lay out at the same
        // width.
        exported.show();
        QSignalSpy loaded(exported.page(), &QWebEnginePage::loadFinished);
        const QString folder = QString::fromStdString(Document()->GetDocumentDirectory());
        // The base address is the site's folder with a trailing slash, so relative files in the
        // export resolve there.
        exported.setHtml(QString::fromStdString(RenderPage(*Page(), PageForm::Export, {ConfigLoader()})), QUrl::fromLocalFile(folder + "/"));
        QVERIFY(loaded.wait(20000));
        // The exported page sizes itself once its scripts are ready.
        QVERIFY(WaitUntil([&] { return !InvokeScript(exported.page(), "document.getElementById('index').style.height").isEmpty(); }));
        const QRect shown = ElementBox(exported.page(), "BottomBand");
        // Only the top and the height are compared: the band must sit at the same depth and be as
        // tall in both.
        QCOMPARE(designed.top(), shown.top());
        QCOMPARE(designed.height(), shown.height());
    }

    void deletePageRefusals() {
        CSiteView* sites = frame->SiteView();
        QTreeWidget* tree = sites->Tree();
        ResetPrompt();
        // No item chosen, then the site's own root item: each is refused with a message and no
        // question.
        tree->setCurrentItem(nullptr);
        sites->OnDeletePage();
        tree->setCurrentItem(tree->topLevelItem(0));
        sites->OnDeletePage();
        QCOMPARE(prompt.messages, (std::vector<std::string>{"Please choose the page to delete.", "Can't delete site."}));
        QVERIFY(prompt.questions.empty());

        tree->setCurrentItem(tree->topLevelItem(0)->child(1));
        // The next question is answered No, so the page stays.
        prompt.Script(PromptAnswer::No);
        sites->OnDeletePage();
        QCOMPARE(prompt.questions, (std::vector<std::string>{"Delete Page ?"}));
        QCOMPARE(Document()->site.children.size(), size_t(2));

        sites->OnDeletePage();  // Yes: the about page goes
        QCOMPARE(Document()->site.children.size(), size_t(1));
        // Once only the index page is left, it cannot be deleted.
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        prompt.messages.clear();
        sites->OnDeletePage();
        QCOMPARE(prompt.messages, (std::vector<std::string>{"Can't delete last page of site."}));
        QCOMPARE(Document()->site.children.size(), size_t(1));
    }

    // Each row gives the object, the command, the page's children afterwards and the parent that
    // then holds the object.
    void moves_data() {
        QTest::addColumn<QString>("object");
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("pageChildren");
        QTest::addColumn<QString>("parent");
        // Box moves into Hero, the sibling before it, so the page keeps only Hero and Footer.
        QTest::newRow("right into the previous sibling")
            << "Box" << int(ID_MOVE_RIGHT) << QStringList{"Hero", "Footer"} << "Hero";
        // Inner leaves Box and comes right after it on the page.
        QTest::newRow("left out of the parent")
            << "Inner" << int(ID_MOVE_LEFT) << QStringList{"Hero", "Box", "Inner", "Footer"} << "index";
        QTest::newRow("up before the previous sibling")
            << "Footer" << int(ID_MOVE_UP) << QStringList{"Hero", "Footer", "Box"} << "index";
        QTest::newRow("down after the next sibling")
            << "Hero" << int(ID_MOVE_DOWN) << QStringList{"Box", "Hero", "Footer"} << "index";
    }
    void moves() {
        QFETCH(QString, object);
        QFETCH(int, command);
        QFETCH(QStringList, pageChildren);
        QFETCH(QString, parent);
        // The name is passed to Named as UTF-8 bytes.
        CTsObject* moved = Named(object.toUtf8().constData());
        const size_t actions = Document()->history.UndoList().size();
        frame->ObjectView()->Tree()->setCurrentItem(frame->ObjectView()->ItemOf(moved));
        frame->Command(command)->trigger();
        QCOMPARE(ChildNames(View()->CurrentPage()), pageChildren);
        QCOMPARE(QString::fromStdString(moved->parent->GetName()), parent);
        // Each move adds two undo steps.
        QCOMPARE(Document()->history.UndoList().size(), actions + 2);
        QVERIFY(Document()->modified);
        QVERIFY(frame->ObjectView()->ItemOf(moved));  // the tree was rebuilt
    }

    void moveEnablingRules() {
        CObjectView* objects = frame->ObjectView();
        auto select = [&](const char* name) { objects->Tree()->setCurrentItem(objects->ItemOf(Named(name))); };
        select("Hero");
        // Hero is the first top-level object, so only moving down is possible.
        QVERIFY(!objects->CanMoveLeft() && !objects->CanMoveRight() && !objects->CanMoveUp() && objects->CanMoveDown());
        select("Inner");
        // Inner sits inside Box with no sibling, so it can move left only.
        QVERIFY(objects->CanMoveLeft() && !objects->CanMoveRight() && !objects->CanMoveDown());
        objects->Tree()->setCurrentItem(objects->Tree()->topLevelItem(0));
        // The page item itself can be neither deleted nor moved.
        QVERIFY(!objects->CanDelete() && !objects->CanMoveDown());
    }

    void rebuildKeepsSelectionAndCheckMarks() {
        CObjectView* objects = frame->ObjectView();
        objects->Tree()->setCurrentItem(objects->ItemOf(Named("Box")));
        objects->CheckObjects({Named("Box"), Named("Footer")});
        // The rebuild must restore both the current item and the check marks on the new items.
        AppEventHub::Instance().Dispatch(RefreshWidgetTree);
        QCOMPARE(CTreePane::ObjectOf(objects->Tree()->currentItem()), Named("Box"));
        QCOMPARE(objects->CollectChecked(), (std::vector<CTsObject*>{Named("Box"), Named("Footer")}));
    }

    void exportThroughTheCommandWritesTheSite() {
        QTemporaryDir target;
        const QString directory = target.filePath("out");
        Document()->site.SetProperty("export-directory", directory.toStdString());
        ResetPrompt();
        openedPaths.clear();
        // Queued before the command: the export's folder dialog runs its own loop, in which the
        // timer fires and accepts the dialog.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<CChooseDirDlg*>(QApplication::activeModalWidget());
            if (dialog) dialog->OnOK();
        });
        frame->Command(ID_EXPORT_SITE)->trigger();
        // Both pages are written, and the folder is opened once through the default handler.
        QVERIFY(QFile::exists(directory + "/index.htm"));
        QVERIFY(QFile::exists(directory + "/about.htm"));
        QCOMPARE(openedPaths, QStringList{directory});
        QVERIFY(prompt.messages.empty());

        // The status bar says what was done and offers the folder again.
        auto* notice = frame->statusBar()->findChild<QWidget*>("StatusNotice");
        QVERIFY(notice && notice->isVisible());
        QVERIFY(notice->findChild<QLabel*>());
        QCOMPARE(notice->findChild<QLabel*>()->text(), QString("Exported 2 pages to %1").arg(directory));
        // The notice's button opens the same folder a second time.
        notice->findChild<QPushButton*>("StatusNoticeAction")->click();
        QCOMPARE(openedPaths, (QStringList{directory, directory}));
    }

    // A site file naming a folder that does not exist: the command makes nothing
    // before the user confirms, so Cancel of the dialog leaves nothing behind;
    // OK is the confirmation, and only then is the folder made.
    void exportFolderNamedByTheSiteIsNotCreatedOnCancel() {
        QTemporaryDir target;
        // A folder four levels deep, none of whose levels exists yet.
        const QString directory = target.filePath("new/a/b/c");
        Document()->site.SetProperty("export-directory", directory.toStdString());
        ResetPrompt();
        openedPaths.clear();
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<CChooseDirDlg*>(QApplication::activeModalWidget())) dialog->reject();
        });
        frame->Command(ID_EXPORT_SITE)->trigger();
        // Cancel leaves not even the first level behind, and nothing is opened.
        QVERIFY(!QFileInfo::exists(target.filePath("new")));

        QVERIFY(openedPaths.isEmpty());

        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<CChooseDirDlg*>(QApplication::activeModalWidget())) dialog->OnOK();
        });
        frame->Command(ID_EXPORT_SITE)->trigger();
        // Accepting the dialog makes the folder without asking a further question.
        QVERIFY(prompt.questions.empty());
        QCOMPARE(openedPaths, QStringList{directory});
        QVERIFY(QFile::exists(directory + "/index.htm"));
    }

    // A picture kept outside the site's folder: the export leaves it out, and its
    // notice copies the file the user checks into the site's folder, rewriting its
    // address in one undo step.
    void exportNoticeBringsCheckedFilesIntoTheSiteFolder() {
        QTemporaryDir elsewhere;
        const QString picture = elsewhere.filePath("photo.png");
        // The picture lies in its own temporary folder, outside the site's folder.
        QVERIFY(WriteTestFile(picture, "photo"));
        const std::string url = FileUrlFromPath(picture.toStdString());
        Named("Hero")->SetProperty("innerHTML", "<img src=\"" + url + "\">");
        QTemporaryDir target;
        Document()->site.SetProperty("export-directory", target.filePath("out").toStdString());
        ResetPrompt();
        const size_t steps = Document()->history.UndoList().size();
        int listed = 0, polls = 0;
        // Polls every 10 ms, up to 500 times: it accepts the folder dialog when that is showing,
        // and on the left-out notice checks the first file, presses Copy and stops.
        std::function<void()> answer = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* notice = qobject_cast<CLeftOutFilesDlg*>(modal)) {
                listed = notice->List()->count();
                notice->List()->item(0)->setCheckState(Qt::Checked);
                notice->CopyButton()->click();
                return;
            }
            if (auto* chooser = qobject_cast<CChooseDirDlg*>(modal)) chooser->OnOK();
            if (++polls < 500) QTimer::singleShot(10, answer);
        };
        QTimer::singleShot(0, answer);
        frame->Command(ID_EXPORT_SITE)->trigger();
        QCOMPARE(listed, 1);
        // The export itself did not take the picture.
        QVERIFY(!QFile::exists(target.filePath("out/files/photo.png")));
        // The copy goes into files/ beside the site file, and Hero's address becomes relative to
        // it.
        const QString siteFolder = QFileInfo(QString::fromStdString(Document()->path)).absolutePath();
        QFile copy(siteFolder + "/files/photo.png");
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("photo"));
        QCOMPARE(Named("Hero")->OwnValue("innerHTML"), std::string("<img src=\"files/photo.png\">"));
        // The address rewrite is one undo step; undoing it restores the file address, and the
        // copied file is removed by hand.
        QCOMPARE(Document()->history.UndoList().size(), steps + 1);
        QVERIFY(Document()->history.Undo());
        QCOMPARE(Named("Hero")->OwnValue("innerHTML"), "<img src=\"" + url + "\">");
        copy.remove();
    }

    // A folder of someone else keeps its files: the export goes into a new
    // subfolder named after the site, and a second export there replaces only
    // what the first one wrote.
    void exportIntoAFolderOfSomeoneElseGoesIntoASubfolder() {
        QTemporaryDir documents;
        QFile thesis(documents.filePath("thesis.odt"));
        QVERIFY(thesis.open(QIODevice::WriteOnly));
        thesis.close();
        Document()->site.SetProperty("export-directory", documents.path().toStdString());
        // The question is answered yes, and the original is put back right after the command.
        const auto original = askExportIntoSubfolder;
        askExportIntoSubfolder = [](const std::string&, const std::string&) { return true; };
        ResetPrompt();
        openedPaths.clear();
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<CChooseDirDlg*>(QApplication::activeModalWidget())) dialog->OnOK();
        });
        frame->Command(ID_EXPORT_SITE)->trigger();
        askExportIntoSubfolder = original;
        // The subfolder bears the site's name, and its marker file identifies it as an export,
        // while the existing file stays.
        const QString subfolder = documents.filePath(QString::fromStdString(Document()->site.GetName()));
        QCOMPARE(openedPaths, QStringList{subfolder});
        QVERIFY(QFile::exists(subfolder + "/index.htm"));
        QVERIFY(QFile::exists(subfolder + "/.quillora-export"));
        QVERIFY(thesis.exists());
        QVERIFY(prompt.questions.empty());
    }

    void previewOpensTheShownPageFromAFreshFolder() {
        // A file left in the preview folder must be gone after the preview, which opens only
        // index.htm from a new folder.
        const QString stale = PreviewDirectoryPath() + "/stale.htm";
        QDir().mkpath(PreviewDirectoryPath());
        QFile file(stale);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        openedPaths.clear();
        frame->Command(ID_PREVIEW_SITE)->trigger();
        QCOMPARE(openedPaths.size(), 1);
        QCOMPARE(QFileInfo(openedPaths.front()).fileName(), QString("index.htm"));
        QVERIFY(QFile::exists(openedPaths.front()));
        QVERIFY(!QFile::exists(stale));
    }

    void sitemapNeedsADomain() {
        ResetPrompt();
        // With no domain set, the command stops at this message.
        frame->Command(ID_GENERATE_SITEMAP)->trigger();
        QCOMPARE(prompt.messages, (std::vector<std::string>{"Please set domain name first."}));
    }

    // Closing a pane animates the layout, which resizes the design view step by
    // step; window resizes arriving meanwhile stop that animation. Measuring the
    // page inside those steps let them delete the running animation under Qt's
    // feet. The overlays must still follow the new width once the layout settles.
    void resizesWhilePanesCloseKeepADemoSiteMeasured() {
        // The demo site is loaded through the hub, and the case waits until the document is that
        // template with a load behind it.
        EventRecord record;
        record.event = LoadTemplate;
        record.text = kDemoSite.toStdString();
        AppEventHub::Instance().Dispatch(record);
        QVERIFY(WaitUntil([&] { return View()->Document()->templatePath == record.text && View()->CompletedLoads() >= 1; }));
        QDockWidget* properties = frame->PropertiesPane();
        const QSize original = frame->size();
        const QList<QSize> sizes{{1000, 700}, {1400, 900}, {900, 600}, {1280, 800}, {1100, 750}};
        // Four rounds alternately close and show the properties pane, each followed by five
        // resizes.
        for (int round = 0; round < 4; ++round) {
            if (round % 2 == 0) properties->close();
            else properties->show();
            // The resizes arrive 15 ms apart, inside the pane's layout animation.
            int resized = 0;
            for (int i = 0; i < sizes.size(); ++i)
                QTimer::singleShot(15 * i, frame, [this, &resized, size = sizes[i]] {
                    frame->resize(size);
                    ++resized;
                });
            QVERIFY(WaitUntil([&] { return resized == sizes.size(); }));
        }
        frame->resize(original);
        // Once the layout has settled the overlays follow the page's width.
        QString seen;
        QVERIFY2(WaitUntil([&] {
            const QRect shown = ElementBox(View(), "Masthead");
            // The body is the window's width, or the page's where that is wider.
            const int pageWidth = View()->RunScript("String(document.body.offsetWidth)").toInt();
            const QRect measured = RectOf(Named("Masthead"));
            seen = QString("page %1 wide, Masthead shown at %2,%3 %4x%5, measured %6,%7 %8x%9")
                       .arg(pageWidth).arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                       .arg(measured.x()).arg(measured.y()).arg(measured.width()).arg(measured.height());
            // Passes once the page shows the Masthead, its measured rectangle equals the shown
            // box, and its width is the body's. seen reports the last attempt when this fails.
            return !shown.isNull() && measured == shown && shown.width() == pageWidth;
        }, 20000), qPrintable(seen));
    }

    void closingAModifiedDocumentAsksAndCancelKeepsIt() {
        CTesseraDoc* document = Document();
        AppEventHub::Instance().Dispatch(AddPage);
        QVERIFY(document->modified);
        QStringList asked;
        int answer = QMessageBox::Cancel;
        // The save question is replaced: Cancel first keeps the document open, then No closes it
        // without saving.
        CDocManager::askSaveChanges = [&](const QString& title) {
            asked << title;
            return answer;
        };
        frame->Command(ID_FILE_CLOSE)->trigger();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(frame->Documents()->Documents(), std::vector<CTesseraDoc*>{document});
        answer = QMessageBox::No;
        frame->Command(ID_FILE_CLOSE)->trigger();
        // Closing removes the document later, so the list is polled for up to 3 s.
        QVERIFY(WaitUntil([&] { return frame->Documents()->Documents().empty(); }, 3000));
        // A fixed No is left in place for whatever closes documents afterwards.
        CDocManager::askSaveChanges = [](const QString&) { return int(QMessageBox::No); };
    }
};

int main(int argc, char** argv) {
    // PrepareProcess runs before QApplication exists.
    QuilloraApp::PrepareProcess(argc, argv);
    QApplication application(argc, argv);
    DesignViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DesignView_test.moc"
