// The page-script extension "tessera", the page selector it asks for, the icon
// picker and the widget and demo-site catalogues.
#include <QCheckBox>
#include <QFile>
#include <QSettings>
#include <QTimer>
#include <QWebEngineView>
#include <QtTest>

#include "app/browser/BrowserDlg.h"
#include "app/browser/InvokeScript.h"
#include "app/browser/PageScriptBridge.h"
#include "app/design/ClientExtensionHandler.h"
#include "app/design/TesseraView.h"
#include "app/dialogs/PageSelectorDlg.h"
#include "app/dialogs/WidgetListDlg.h"
#include "app/shell/CatalogueDialogs.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MainFrame.h"
#include "app/shell/QuilloraApp.h"
#include "app/shell/UserSettings.h"
#include "core/design/SurfaceEditor.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/library/ConfigLoader.h"
#include "core/model/TsObject.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/DesignViewFixture.h"
#include "tests/support/RecordingPrompt.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Waits for a modal dialog of type `Dialog` whose page answers `readyScript` with
// "yes", then runs `action` on it inside the dialog's own event loop.
template <typename Dialog>
class CWhenShown {
public:
    CWhenShown(QString readyScript, std::function<void(Dialog*)> action)
        : readyScript_(std::move(readyScript)), action_(std::move(action)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Check(); });
        timer_.start(50);
    }
    bool ran = false;

private:
    void Check() {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (ran || !dialog || !dialog->Handler()) return;
        if (InvokeScript(dialog->Handler(), readyScript_, 1000) != "yes") return;
        ran = true;
        timer_.stop();
        action_(dialog);
    }
    QString readyScript_;
    std::function<void(Dialog*)> action_;
    QTimer timer_;
};

// A page script's text result, as a string or as JSON text.
QString Run(QWebEnginePage* page, const QString& script) { return AskPage(page, script); }

const char* const kPagesListed = "document.querySelectorAll('a.list-group-item').length > 1 ? 'yes' : ''";
const char* const kIconsListed = "document.querySelectorAll('#icons button').length > 100 ? 'yes' : ''";
const char* const kCatalogueListed = "document.querySelectorAll('a.btn').length > 0 ? 'yes' : ''";

}  // namespace

class SelectorDialogsTest : public QObject, public CDesignViewFixture {
    Q_OBJECT

    CTsObject& Site() const { return View()->Document()->site; }
    QWebEnginePage* DesignPage() const { return View()->Handler(); }

    // Gives the site two pages, Page1 and About.
    void NameThePages() {
        CTsObject& site = Site();
        while (site.children.size() < 2) site.CreatePage();
        site.children[1]->SetProperty("name", std::string("About"));  // it was Page1
        site.children[0]->SetProperty("name", std::string("Page1"));
    }

private slots:
    void initTestCase() {
        QVERIFY(Start(QString()));
        NameThePages();
    }
    void cleanupTestCase() { Stop(); }

    // Every browser the program makes gets the same six functions and nothing else.
    void everyPageHasTheSixFunctions() {
        const QString keys = "Object.keys(tessera).sort().join(',')";
        const QString six = "get_cur_page_list,get_custom_font_list,get_local_flash_file,get_local_image_file,"
                            "get_page_selector_result,show_page_selector";
        QCOMPARE(Run(DesignPage(), keys), six);
        CBrowserDlg dialog(nullptr, false, frame);
        dialog.show();
        QVERIFY(WaitUntil([&] { return Run(dialog.Handler(), "typeof tessera") == "object"; }));
        QCOMPARE(Run(dialog.Handler(), keys), six);
        // A frame inside the page has it too.
        dialog.Handler()->setHtml("<iframe srcdoc='<p>inner</p>'></iframe>", QUrl("file:///tmp/outer.htm"));
        QVERIFY(WaitUntil([&] {
            return Run(dialog.Handler(), "(function(){var f=document.querySelector('iframe');"
                                         "return f && f.contentWindow.tessera ? Object.keys(f.contentWindow.tessera)"
                                         ".length + '' : ''})()") == "6";
        }));
    }

    void pageListFollowsTheSiteOrder() {
        QCOMPARE(Run(DesignPage(), "JSON.stringify(tessera.get_cur_page_list())"),
                 QString(R"(["Page1.htm","About.htm"])"));
    }

    void fontListNamesEachFontOnce_data() {
        QTest::addColumn<QString>("fonts");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << "" << "";
        QTest::newRow("twice") << R"([{"name":"Roboto","file":"a.ttf"},{"name":"Roboto","file":"b.ttf"}])"
                               << "Roboto/Roboto;";
        QTest::newRow("two, any case") << R"([{"name":"Lato","file":"l.ttf"},{"name":"Roboto"},{"name":"lato"}])"
                                       << "Lato/Lato;Roboto/Roboto;";
        QTest::newRow("not a list") << "Roboto" << "";
    }
    void fontListNamesEachFontOnce() {
        QFETCH(QString, fonts);
        QFETCH(QString, expected);
        Site().SetProperty("external-font", fonts.toStdString());
        QCOMPARE(Run(DesignPage(), "tessera.get_custom_font_list()"), expected);
        Site().SetProperty("external-font", std::string());
    }

    // The bridge answers the six names only; a page that forges a call to anything
    // else, or a malformed call, is refused and its script sees the refusal.
    void otherNativeNamesAreRefused_data() {
        QTest::addColumn<QString>("call");
        QTest::newRow("unknown name") << R"({"name":"DeleteFile","arguments":["/etc/passwd"]})";
        QTest::newRow("case differs") << R"({"name":"getcurpagelist","arguments":[]})";
        QTest::newRow("inherited name") << R"({"name":"constructor","arguments":[]})";
        QTest::newRow("no arguments") << R"({"name":"GetCurPageList"})";
        QTest::newRow("not JSON") << "GetCurPageList()";
    }
    void otherNativeNamesAreRefused() {
        QFETCH(QString, call);
        const QString script = QString("prompt(%1 + %2, '')")
                                   .arg("'" + QString(kNativeCallPrefix) + "'", "'" + call + "'");
        const QString answer = Run(DesignPage(), script);
        QVERIFY2(answer.startsWith(R"({"error":)") || answer.contains(R"("ok":false)"), qPrintable(answer));
        QVERIFY(!answer.contains("Page1.htm"));
        QVERIFY(frame->isVisible() && !QApplication::activeModalWidget());
    }

    // The wrong number of arguments shows the message, and the script sees the call fail.
    void showPageSelectorWantsOneArgument() {
        prompt.messages.clear();
        const QString call = QString("'%1' + JSON.stringify({name:'ShowPageSelector',arguments:[]})").arg(kNativeCallPrefix);
        QVERIFY(Run(DesignPage(), "prompt(" + call + ", '')").contains(R"("ok":false)"));
        QCOMPARE(prompt.messages, std::vector<std::string>{"ShowPageSelector wrong arguments."});
        QCOMPARE(Run(DesignPage(), "tessera.get_page_selector_result()"), QString("__NOPAGESELECTOR__"));
    }

    // show_page_selector returns at once; polls say "not complete" while the selector
    // is open, then give the picked page once, then "no selector".
    void pageSelectorIsRequestedAndPolled() {
        QCOMPARE(Run(DesignPage(), "tessera.get_page_selector_result()"), QString("__NOPAGESELECTOR__"));
        QStringList polls;
        bool returned = false;
        QString returnedValue;
        QStringList shownPages;
        CWhenShown<CPageSelectorDlg> pick(kPagesListed, [&](CPageSelectorDlg* dialog) {
            polls << Run(DesignPage(), "tessera.get_page_selector_result()");
            polls << Run(DesignPage(), "tessera.get_page_selector_result()");
            shownPages << Run(dialog->Handler(), "Array.prototype.map.call(document.querySelectorAll('a'),"
                                                 "function(a){return a.textContent+(a.className.indexOf('active')>0?'*':'')}).join(',')");
            QCOMPARE(dialog->SelectorMode(), CPageSelectorDlg::Mode::Page);
            QCOMPARE(dialog->StartArgument(), QString("Page2.htm"));
            Run(dialog->Handler(), "document.querySelector('a[href$=\"About.htm\"]').click()");
        });
        DesignPage()->runJavaScript("tessera.show_page_selector('Page2.htm')", [&](const QVariant& value) {
            returned = true;
            returnedValue = value.toString();
        });
        QVERIFY(WaitUntil([&] { return pick.ran && !QApplication::activeModalWidget(); }));
        QVERIFY(returned);
        QCOMPARE(returnedValue, QString("Page2.htm"));
        QCOMPARE(polls, QStringList({"__NOTCOMPLETEYET__", "__NOTCOMPLETEYET__"}));
        QCOMPARE(shownPages, QStringList{"Page1.htm,About.htm"});
        QCOMPARE(Run(DesignPage(), "tessera.get_page_selector_result()"), QString("About.htm"));
        QCOMPARE(Run(DesignPage(), "tessera.get_page_selector_result()"), QString("__NOPAGESELECTOR__"));
    }

    // Closing the selector without a choice gives empty text, once.
    void cancelledPageSelectorGivesEmptyText() {
        CWhenShown<CPageSelectorDlg> cancel(kPagesListed, [](CPageSelectorDlg* dialog) { dialog->reject(); });
        QCOMPARE(Run(DesignPage(), "tessera.show_page_selector('About.htm')"), QString("About.htm"));
        QVERIFY(WaitUntil([&] { return cancel.ran && !QApplication::activeModalWidget(); }));
        QCOMPARE(Run(DesignPage(), "tessera.get_page_selector_result()"), QString(""));
        QCOMPARE(Run(DesignPage(), "tessera.get_page_selector_result()"), QString("__NOPAGESELECTOR__"));
    }

    void pickedFileComesBackAsAFileUrl() {
        QString filter;
        ClientExtensionHandler::filePicker = [&](QWidget*, const std::string& text) {
            filter = Q(text);
            return QString("/pics/a (1).png");
        };
        QCOMPARE(Run(DesignPage(), "tessera.get_local_image_file()"), QString("file:///pics/a%20%281%29.png"));
        QVERIFY(filter.startsWith("Image Files(*.jpg;"));
        ClientExtensionHandler::filePicker = [&](QWidget*, const std::string& text) {
            filter = Q(text);
            return QString();
        };
        QCOMPARE(Run(DesignPage(), "tessera.get_local_flash_file()"), QString(""));
        QVERIFY(filter.startsWith("Flash Files(*.swf;)"));
    }

    void resultIsTheLastPathSegment_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("segment");
        QTest::newRow("icon") << "http://iconpicker/icons/fa-star" << true << "fa-star";
        QTest::newRow("file") << "file:///x/icons/star.png" << true << "star.png";
        QTest::newRow("no icon") << "http://iconpicker/icons/" << true << "";
        QTest::newRow("escaped") << "http://pageselector/pages/My%20Page.htm" << true << "My Page.htm";
        QTest::newRow("slash first only") << "/star" << false << "";
        QTest::newRow("no slash") << "star" << false << "";
    }
    void resultIsTheLastPathSegment() {
        QFETCH(QString, url);
        QFETCH(bool, taken);
        QFETCH(QString, segment);
        QString result;
        QCOMPARE(LastPathSegment(url, result), taken);
        if (taken) QCOMPARE(result, segment);
    }

    // PickIcon: the clicked icon's name becomes the property; Cancel keeps it.
    void iconPickerSetsTheClickedIcon() {
        CTsObject* page = View()->CurrentPage();
        auto* icon = new CTsObject(page, "_Basic_Icon");
        page->AppendChild(icon);
        QCOMPARE(Q(icon->OwnValue("icon")), QString("fa-star"));
        QString shownUrl;
        CWhenShown<CPageSelectorDlg> click(kIconsListed, [&](CPageSelectorDlg* dialog) {
            shownUrl = dialog->Handler()->url().toString();
            // Reloading the picker itself keeps the dialog open.
            QSignalSpy loaded(dialog->Handler(), &QWebEnginePage::loadFinished);
            dialog->Handler()->triggerAction(QWebEnginePage::Reload);
            QVERIFY(WaitUntil([&] { return !loaded.isEmpty(); }));
            QVERIFY(dialog->isVisible());
            QVERIFY(WaitUntil([&] { return Run(dialog->Handler(), kIconsListed) == "yes"; }));
            Run(dialog->Handler(), "document.querySelector('button[data-value=\"fa-heart\"]').click()");
        });
        View()->Document()->modified = false;
        AppEventHub::Instance().Dispatch(PickIcon, reinterpret_cast<intptr_t>(&icon->properties));
        QVERIFY(click.ran);
        QVERIFY(View()->Document()->modified);  // a picked icon is a change to save
        QVERIFY(shownUrl.endsWith("/pageselector/iconpicker/iconpicker.htm"));
        QCOMPARE(Q(icon->OwnValue("icon")), QString("fa-heart"));

        CWhenShown<CPageSelectorDlg> cancel(kIconsListed, [](CPageSelectorDlg* dialog) { dialog->reject(); });
        EventRecord record;
        record.event = PickIcon;
        record.first = reinterpret_cast<intptr_t>(&icon->properties);
        record.text = "icon";
        AppEventHub::Instance().Dispatch(record);
        QVERIFY(cancel.ran);
        QCOMPARE(Q(icon->OwnValue("icon")), QString("fa-heart"));
        page->RemoveChild(icon);
        icon->Release();
    }

    // The catalogue page is written to widgets.htm and shown; an entry's insert
    // button arms the insertion of that widget and closes the dialog.
    void catalogueInsertButtonArmsInsertion() {
        QVERIFY(!View()->Editor().InsertArmed());
        CWhenShown<CWidgetListDlg> insert(kCatalogueListed, [](CWidgetListDlg* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Widget List"));
            QVERIFY(!dialog->StartupCheckBox()->isVisible());
            QVERIFY(dialog->CatalogueFile().endsWith("/Quillora/widgets.htm"));
            QVERIFY(QFile::exists(dialog->CatalogueFile()));
            Run(dialog->Handler(), "document.querySelector('a[href$=\"?_Basic_Button\"]').click()");
        });
        frame->Command(ID_SHOW_WIDGETS_LIST)->trigger();
        QVERIFY(insert.ran);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(WaitUntil([&] { return View()->Editor().InsertArmed(); }));
        QCOMPARE(Q(View()->Editor().InsertType()), QString("_Basic_Button"));
        View()->Editor().ArmInsert(std::string());
    }

    // At 1000 pixels the catalogue's menu is one row beside the brand and the cards
    // of a section stand in three columns, with nothing to scroll sideways; the
    // dialog opens again where and as large as it was left.
    void catalogueFlowsIntoColumnsAndKeepsItsPlace() {
        const QString layout =
            "(function(){var rows={},columns={};"
            "document.querySelectorAll('.navbar .nav > li').forEach(function(li){"
            "rows[Math.round(li.getBoundingClientRect().top)]=1;});"
            "var lists=Array.from(document.querySelectorAll('.thumbnails'));"
            "var fullest=lists.sort(function(a,b){return b.children.length-a.children.length;})[0];"
            "fullest.querySelectorAll(':scope > li').forEach(function(li){"
            "columns[Math.round(li.getBoundingClientRect().left)]=1;});"
            "var sideways=document.documentElement.scrollWidth>document.documentElement.clientWidth;"
            "return Object.keys(rows).length+' '+Object.keys(columns).length+(sideways?' sideways':'');})()";
        QString measured;
        CWhenShown<CWidgetListDlg> measure(kCatalogueListed, [&](CWidgetListDlg* dialog) {
            dialog->resize(1000, 700);
            dialog->move(120, 80);
            QVERIFY(QTest::qWaitFor([&] { return Run(dialog->Handler(), "String(window.innerWidth)") == "1000"; }, 5000));
            QTest::qWait(200);
            measured = Run(dialog->Handler(), layout);
            dialog->reject();
        });
        frame->Command(ID_SHOW_WIDGETS_LIST)->trigger();
        QVERIFY(measure.ran);
        QCOMPARE(measured, QString("1 3"));

        QRect reopened;
        CWhenShown<CWidgetListDlg> look(kCatalogueListed, [&](CWidgetListDlg* dialog) {
            reopened = QRect(dialog->pos(), dialog->size());
            dialog->reject();
        });
        frame->Command(ID_SHOW_WIDGETS_LIST)->trigger();
        QVERIFY(look.ran);
        QCOMPARE(reopened.size(), QSize(1000, 700));
        QCOMPARE(reopened.topLeft(), QPoint(120, 80));
    }

    // The catalogue's navigations: the two pseudo-addresses become hub events with
    // the type name or the demo site's file (found through the template tree) and
    // are cancelled; anything else proceeds.
    void catalogueNavigationsBecomeEvents_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("proceeds");
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("text");
        const QString limone = Q(ConfigLoader().Directory()) + "template/Restaurant/Limone/Limone.quillora";
        QTest::newRow("insert") << "http://InsertWidget?_Basic_Button" << false << int(ArmInsertWidget) << "_Basic_Button";
        QTest::newRow("load") << "http://LoadTemplate?_Restaurant_Limone" << false << int(LoadTemplate) << limone;
        QTest::newRow("unknown demo site") << "http://LoadTemplate?_Restaurant_Nowhere" << false << -1 << "";
        QTest::newRow("anchor") << "file:///x/widgets.htm#_Basic_Button" << true << -1 << "";
        QTest::newRow("other query") << "https://example.com/?q=1" << true << -1 << "";
    }
    void catalogueNavigationsBecomeEvents() {
        QFETCH(QString, url);
        QFETCH(bool, proceeds);
        QFETCH(int, event);
        QFETCH(QString, text);
        AppEventHub& hub = AppEventHub::Instance();
        std::vector<EventRecord> posted;
        hub.SetPoster([&](EventRecord record) { posted.push_back(std::move(record)); });
        CWidgetListHandler handler;
        const bool result = handler.OnBeforeBrowse(QUrl(url), true);
        InstallEventPoster();
        QCOMPARE(result, proceeds);
        QCOMPARE(posted.size(), size_t(event < 0 ? 0 : 1));
        if (event >= 0) {
            QCOMPARE(posted[0].event, event);
            QCOMPARE(Q(posted[0].text), text);
        }
    }

    // After start-up the demo sites show while the setting asks for them; closing
    // keeps a checked box as 1.
    void startupListFollowsTheSetting() {
        WriteShowDemoSiteAfterStarted(0);
        ShowStartupList(frame);
        QVERIFY(!QApplication::activeModalWidget());
        WriteShowDemoSiteAfterStarted(1);
        QString title;
        CWhenShown<CWidgetListDlg> close(kCatalogueListed, [&](CWidgetListDlg* dialog) {
            title = dialog->windowTitle();
            dialog->reject();
        });
        ShowStartupList(frame);
        QVERIFY(close.ran);
        QCOMPARE(title, QString("Demo Sites"));
        QCOMPARE(ReadShowDemoSiteAfterStarted(), 1);
    }

    // The demo sites: the check box stands for ShowDemoSiteAfterStarted and is
    // stored on closing; a Load Template button starts a new site from that demo site.
    void demoSitesStartANewSiteAndKeepTheCheckBox() {
        WriteShowDemoSiteAfterStarted(1);
        const int windows = frame->MdiArea()->subWindowList().size();
        CWhenShown<CWidgetListDlg> load(kCatalogueListed, [](CWidgetListDlg* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Demo Sites"));
            QVERIFY(dialog->StartupCheckBox()->isVisible());
            QVERIFY(dialog->StartupCheckBox()->isChecked());
            QVERIFY(dialog->CatalogueFile().endsWith("/Quillora/template.htm"));
            dialog->StartupCheckBox()->setChecked(false);
            Run(dialog->Handler(), "document.querySelector('a[href*=\"LoadTemplate?_Restaurant_Limone\"]').click()");
        });
        frame->Command(ID_DEMO_SITES)->trigger();
        QVERIFY(load.ran);
        QCOMPARE(ReadShowDemoSiteAfterStarted(), 0);
        QVERIFY(WaitUntil([&] { return frame->MdiArea()->subWindowList().size() == windows + 1; }));
        QVERIFY(View()->Document()->site.FindObjectByName("Masthead"));
        QVERIFY(View()->Document()->path.empty());
    }
};

QTEST_MAIN(SelectorDialogsTest)

#include "SelectorDialogs_test.moc"
