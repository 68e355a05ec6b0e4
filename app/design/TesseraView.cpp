#include "app/design/TesseraView.h"

#include <signal.h>

#include <cstdlib>

#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QMainWindow>
#include <QPalette>
#include <QStatusBar>
#include <QTemporaryFile>
#include <QWebEngineView>

#include "app/browser/BrowserWindow.h"
#include "app/browser/InvokeScript.h"
#include "app/design/OverlayMarkup.h"
#include "app/design/PageEvaluator.h"
#include "app/design/SurfaceHost.h"
#include "app/design/SurfaceInputHook.h"
#include "app/design/ViewClientHandler.h"
#include "core/design/EditCommands.h"
#include "core/design/InPlaceRefresh.h"
#include "core/design/InPlaceEditing.h"
#include "core/design/SurfaceEditor.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/generation/LibraryPath.h"
#include "core/generation/PageRender.h"
#include "core/library/ConfigLoader.h"
#include "core/model/SharedObjects.h"
#include "core/model/TsObject.h"
#include "core/model/ViewportWidths.h"
#include "core/services/Log.h"
#include "core/services/Paths.h"
#include "core/services/Prompt.h"
#include "core/services/ScriptText.h"
#include "core/services/TextFile.h"

namespace {

// Overlay scripts draw into the design page's overlay layer; the in-place
// editing page has none, nor has a page that is being replaced.
QString WithOverlayLayer(const std::string& script) {
    if (script.empty()) return {};
    return QString("if(document.getElementById('shadow_objects')){%1}").arg(QString::fromStdString(script));
}

constexpr const char* kMemoryBaseUrl = "file:///c:/a.htm";
// setHtml navigates to a data address of the percent-encoded text, and the engine
// refuses addresses longer than 2 MB: larger documents go through a file.
constexpr qsizetype kMaxDataUrl = 2 * 1024 * 1024;
constexpr qsizetype kDataUrlPrefix = 64;  // "data:text/html;charset=UTF-8," and room

// The length of the text once percent-encoded: all but the unreserved
// characters take three.
qsizetype PercentEncodedSize(const QByteArray& text) {
    qsizetype size = 0;
    for (const char c : text) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        size += unreserved ? 1 : 3;
    }
    return size;
}

// Whether setHtml takes the text; a larger document loads through a file.
bool FitsDataUrl(const QByteArray& text) { return PercentEncodedSize(text) + kDataUrlPrefix < kMaxDataUrl; }

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The editing file: the design document of a page while its text is edited in place.
std::string EditingFilePath() { return PathJoin(AppDataDirectory(), "editing.htm"); }
// The design document of a page too large for a data address.
std::string DesignFilePath() { return PathJoin(AppDataDirectory(), "design.htm"); }

int ReadInt(const QString& text) { return text.trimmed().toInt(); }

// The one library a design document may load and still have its body replaced
// in place: it only defines functions when it runs.
std::string InertLibraryUrl() { return ProgramFileUrl("bootstrap/js/jquery-1.10.2.min.js"); }

// How long an evaluation may wait for the page before its script counts as stuck.
constexpr int kScriptTimeoutMs = 5000;
constexpr int kBusyProbeMs = 1000;
constexpr int kStatusMessageMs = 20000;

// The document with a policy that lets none of the page's own script run (nor
// frames, workers or plug-ins); the view's evaluations still work through eval.
std::string WithoutPageScripts(const std::string& html) {
    static const std::string policy =
        "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'unsafe-eval'; object-src 'none'; "
        "frame-src 'none'; child-src 'none'; worker-src 'none'\" />\n";
    const size_t head = html.find("<head>");
    if (head == std::string::npos) return policy + html;
    std::string out = html;
    out.insert(head + 6, "\n" + policy);
    return out;
}

// Sizes the page element as the exported page sizes itself once loaded (the
// document's height, at least the window's), so bands placed at the bottom of
// the page sit where the export puts them; then leaves a window's height of
// room below everything to draw new objects into. When the page is wider than
// the window, the body is made as wide as the page (which then starts at the
// left edge, so it stays where it is), and bands as wide as the body reach the
// page's right edge when the surface is scrolled sideways. Run
// again, it starts afresh. Everything is read before anything is written: one
// layout for the reading, and the measuring that follows lays out only what the
// writing changed.
std::string PageFitScript(const std::string& pageName) {
    return "(function(){var p=document.getElementById(" + ScriptStringLiteral(pageName) +
           ");var d=document.documentElement,b=document.body;if(!p||!b)return;"
           "if(p.style.height||d.style.paddingBottom||b.style.minWidth)"
           "{p.style.height='';d.style.paddingBottom='';b.style.minWidth='';}"
           "var h=Math.max(b.scrollHeight,d.scrollHeight,b.offsetHeight,d.offsetHeight,d.clientHeight),room=d.clientHeight;"
           "var w=p.offsetLeft+p.offsetWidth,wide=w>d.clientWidth;"
           "p.style.height=h+'px';d.style.paddingBottom=room+'px';if(wide)b.style.minWidth=w+'px';})();";
}

}  // namespace

CTesseraView::CTesseraView(CTesseraDoc* document, const VIEWSURROUNDINGS& surroundings, QWidget* parent)
    : QWidget(parent),
      document_(document),
      status_(surroundings.status),
      surfaceHost_(std::make_unique<CViewSurfaceHost>(this, surroundings)),
      editor_(std::make_unique<CSurfaceEditor>(*surfaceHost_)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(200, 150);
    // Around a page shown at a device width the view shows its edge.
    QPalette surround = palette();
    surround.setColor(QPalette::Window, QColor(0x5f, 0x63, 0x68));
    setPalette(surround);
    setAutoFillBackground(true);
    if (!document_->site.children.empty()) {
        currentPage_ = document_->shownPage ? document_->shownPage : document_->FirstPage();
        document_->shownPage = currentPage_;
    }
    CreateBrowser();
    // A file the page shows may change while another program is in front (an
    // image edited, a style sheet saved): a body replaced in place would keep
    // showing the old one, so the first refresh after that loads the page anew.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) pageAltered_ = true;
    });
}

CTesseraView::~CTesseraView() {
    delete inputHook_;  // it works on the editor, which goes first
    if (editingFileLoaded_) RemoveEditingFile();
    if (QWebEngineView* browser = Browser()) browser->setPage(nullptr);
    // The page may run the event loop while it goes: work queued for this view
    // (a measure after a resize) then finds no page rather than a half-gone one.
    CViewClientHandler* handler = handler_;
    handler_ = nullptr;
    delete handler;  // before its profile
}

SANDBOXPLACES CTesseraView::Places() const {
    SANDBOXPLACES places = ProgramPlaces();
    places.folders << Q(document_->GetDocumentDirectory());
    places.files << Q(EditingFilePath()) << Q(DesignFilePath());
    places.addresses << "http://submit/" << "http://cancel/";
    return places;
}

void CTesseraView::CreateBrowser() {
    // A profile of its own: the site's storage is out of every other site's reach.
    profile_ = CreateSiteProfile(this, [view = QPointer<CTesseraView>(this)] {
        return view ? view->Places() : SANDBOXPLACES{};
    });
    handler_ = new CViewClientHandler(this, profile_);
    connect(handler_, &QWebEnginePage::renderProcessTerminated, this, [this] {
        shownDocument_.clear();
        if (pageUnresponsive_) QTimer::singleShot(0, this, &CTesseraView::ShowPageAgain);
    });
    zoomPercent_ = 100;
    CreateBrowserInWindow(this, handler_, QUrl("about:blank"));
}

QWebEngineView* CTesseraView::Browser() const { return handler_ ? handler_->Browser() : nullptr; }

void CTesseraView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutBrowser();
    // The overlays are measured through script, which waits in a local event
    // loop: that must not happen inside the layout pass that resized the view
    // (its geometry animation may end and be deleted meanwhile), so the refresh
    // runs once the pass is over, once for a burst of resizes.
    if (!currentPage_ || completedLoads_ == 0 || overlayRefreshQueued_) return;
    overlayRefreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        overlayRefreshQueued_ = false;
        RefreshAfterResize(kResizeRefreshTries);
    });
}

// The page learns its new width from its renderer some time after the view
// was resized; a measurement taken before that sees the old layout. So the
// overlays are measured once the page has the width the view gave it (or,
// should it never get there, after the last try).
void CTesseraView::RefreshAfterResize(int triesLeft) {
    if (!currentPage_ || overlayRefreshQueued_) return;
    // A page being loaded is measured when its load ends; a window that was
    // closed (its site may be gone already) is not measured at all.
    if (!isVisible() || (handler_ && handler_->IsLoading())) return;
    if (triesLeft > 1 && !PageHasBrowserWidth()) {
        QTimer::singleShot(kResizeRefreshRetryMs, this, [this, triesLeft] { RefreshAfterResize(triesLeft - 1); });
        return;
    }
    AfterPageLoaded(false);
}

bool CTesseraView::PageHasBrowserWidth() {
    QWebEngineView* browser = Browser();
    if (!browser) return true;
    const int pageWidth = RunReadingScript("String(window.innerWidth)").toInt();
    if (pageWidth <= 0) return true;  // no document to measure: nothing is stale
    return std::abs(pageWidth - browser->width() * 100 / zoomPercent_) <= 2;  // rounding of zoom
}

QString CTesseraView::EditingFileUrl() const {
    return Q(FileUrlFromPath(EditingFilePath()));
}

QString CTesseraView::DesignFileUrl() const { return Q(FileUrlFromPath(DesignFilePath())); }

// Marks work on the page as running; the outermost one ending handles
// a load end kept meanwhile. Posted hub events wait for it too.
class CTesseraView::CPageWork {
public:
    explicit CPageWork(CTesseraView& view) : view_(view) { ++view_.pageWork_; }
    ~CPageWork() {
        if (--view_.pageWork_ > 0 || !view_.loadEndDeferred_) return;
        view_.loadEndDeferred_ = false;
        if (view_.handler_) view_.handler_->OnLoadEnd(true);
    }

private:
    CTesseraView& view_;
    AppEventHub::CHoldPosted holdPosted_;
};

int CTesseraView::DeviceWidth() const { return SurfaceWidth(document_->site, document_->currentViewport, width()); }

void CTesseraView::LayoutBrowser() {
    QWebEngineView* browser = Browser();
    if (!browser) return;
    const int device = DeviceWidth() * zoomPercent_ / 100;
    if (device <= 0 || device >= width()) browser->setGeometry(rect());
    else browser->setGeometry((width() - device) / 2, 0, device, height());
}

void CTesseraView::LoadPage(bool selectAfterLoad) {
    if (!currentPage_) return;
    LayoutBrowser();
    if (!document_->HasPage(currentPage_)) {
        FollowAttachedPage();
        return;
    }
    CPageWork work(*this);
    selectAfterLoad_ = selectAfterLoad;
    const RenderContext context{ConfigLoader(), document_->currentViewport, document_->GetDocumentDirectory()};
    const std::string html = RenderPage(*currentPage_, PageForm::Design, context);
    const std::string text = scriptsStopped_ ? WithoutPageScripts(html) : html;
    const bool editing = PageInEditingMode(currentPage_);
    if (!editing && ReplaceShownBody(text)) return;
    if (savedScrollX_ == -1) ReadScroll(savedScrollX_, savedScrollY_);
    // A page found stuck meanwhile is shown again once its renderer has ended.
    if (pageUnresponsive_) return;
    if (editing) {
        if (editingFileLoaded_) return;
        loadingDocument_.clear();
        shownDocument_.clear();
        if (!WriteTextFile(EditingFilePath(), text)) ShowMessage("Can't access temporary editing page.");
        else handler_->load(QUrl(EditingFileUrl()));
        editingFileLoaded_ = true;
        return;
    }
    editingFileLoaded_ = false;
    LoadDocumentText(Q(text));
    loadingDocument_ = text;
    shownDocument_.clear();
    pageAltered_ = false;
}

bool CTesseraView::ReplaceShownBody(const std::string& html) {
    // A load under way, or a scroll position kept for one, ends as loads do.
    if (shownDocument_.empty() || pageAltered_ || inspected_ || pageUnresponsive_ || savedScrollX_ != -1) return false;
    if (!handler_ || handler_->IsLoading() || !ShowsPage() || !currentPage_) return false;
    // A document too large to load from memory is not sent as script either.
    if (!FitsDataUrl(QByteArray::fromStdString(html))) return false;
    const std::optional<std::string> body = BodyReplacingShown(shownDocument_, html, InertLibraryUrl());
    if (!body) return false;
    shownDocument_.clear();  // unknown until the page has answered
    const bool selectAfterLoad = selectAfterLoad_;
    const std::string fit = PageFitScript(currentPage_->GetName());
    if (!ShowMeasuredPage(ReplaceBodyScript(*body, fit, !selectAfterLoad))) {
        selectAfterLoad_ = selectAfterLoad;  // for the load that follows
        return false;
    }
    shownDocument_ = html;
    // Reported once the caller is done, as a load's end would be.
    QMetaObject::invokeMethod(this, [this] {
        ++completedLoads_;
        emit pageLoaded();
    }, Qt::QueuedConnection);
    return true;
}

void CTesseraView::LoadDocumentText(const QString& html) {
    if (!handler_) return;
    const QByteArray text = html.toUtf8();
    if (FitsDataUrl(text)) {
        handler_->ExpectOwnLoad();
        handler_->setHtml(html, QUrl(kMemoryBaseUrl));
        return;
    }
    // Too large for a data address: the same text through a file of its own.
    const std::string path = DesignFilePath();
    if (WriteTextFile(path, text.toStdString())) handler_->load(QUrl(DesignFileUrl()));
    else WriteLog("Can't write the design page %s\n", path.c_str());
}

void CTesseraView::AfterPageLoaded(bool restoreScroll) {
    // The page is fitted and scrolled back in the trip that measures it.
    std::string firstStatements = currentPage_ ? PageFitScript(currentPage_->GetName()) : std::string();
    if (restoreScroll) {
        if (!selectAfterLoad_) firstStatements += ScrollScript(savedScrollX_, savedScrollY_).toStdString();
        savedScrollX_ = -1;
        shownDocument_ = loadingDocument_;
        loadingDocument_.clear();
    }
    if (!currentPage_) return;
    ShowMeasuredPage(firstStatements);
    if (restoreScroll) {
        ++completedLoads_;
        emit pageLoaded();
    }
}

bool CTesseraView::ShowMeasuredPage(const std::string& firstStatements) {
    CPageWork work(*this);
    bool answered = false;
    const std::vector<std::string> frames = MeasuredFrames(firstStatements, &answered);
    if (!handler_ || !Browser()) return answered;
    ExecuteScript(handler_, WithOverlayLayer(OverlayScript(FramesMarkup(frames))));
    shownFrames_ = frames;
    if (selectAfterLoad_) {
        selectAfterLoad_ = false;
        if (CTsObject* selected = currentPage_->FindSelected())
            AppEventHub::Instance().Dispatch(AppEvent::ScrollToObject, reinterpret_cast<intptr_t>(selected));
    }
    return answered;
}

std::vector<std::string> CTesseraView::MeasuredFrames(const std::string& statements, bool* answered) {
    CPageScriptEvaluator evaluator(this, statements);
    currentPage_->MeasureFromPageBatched(evaluator, 0, 0);
    if (answered) *answered = evaluator.Answered();
    CheckLayoutAndReport();
    int scrollX = 0, scrollY = 0;
    if (currentPage_->hasDragRect) ReadScroll(scrollX, scrollY);
    std::vector<const CTsObject*> flagged = layoutFaults_.overflowing;
    flagged.insert(flagged.end(), layoutFaults_.overlapping.begin(), layoutFaults_.overlapping.end());
    return OverlayFrames(*currentPage_, scrollX, scrollY, flagged);
}

void CTesseraView::CheckLayoutAndReport() {
    const int device = DeviceWidth();
    layoutFaults_ = device > 0 ? CheckLayout(*currentPage_, device) : LAYOUTFAULTS{};
    if (!status_) return;
    if (device <= 0) return status_->ReportLayoutStatus(*this, {});
    const VIEWPORTARRAY viewports = ParseViewports(document_->site.OwnValue("viewport"));
    const std::string& name = viewports[static_cast<size_t>(document_->currentViewport - 1)].name;
    status_->ReportLayoutStatus(*this, Q(LayoutStatusText(name, device, layoutFaults_)));
}

void CTesseraView::RefreshOverlays(const std::string& statements) {
    if (!currentPage_ || !handler_ || !Browser()) return;
    CPageWork work(*this);
    if (!statements.empty()) pageAltered_ = true;
    const std::vector<std::string> frames = MeasuredFrames(statements);
    ExecuteScript(handler_, WithOverlayLayer(OverlayUpdateScript(shownFrames_, frames)));
    shownFrames_ = frames;
}

void CTesseraView::ReadScroll(int& x, int& y) {
    x = y = 0;
    if (!Browser()) return;
    // Both values in one evaluation, as text: the evaluation hands back strings only.
    const QStringList values =
        RunReadingScript("[document.body.scrollLeft||document.documentElement.scrollLeft,"
                         "document.body.scrollTop||document.documentElement.scrollTop].join(',')")
            .split(',');
    if (values.size() != 2) return;
    x = ReadInt(values[0]);
    y = ReadInt(values[1]);
}

QString CTesseraView::ScrollScript(int x, int y) const {
    if (!handler_) return {};
    // A page being replaced may have no body yet; the next load restores the scroll.
    return QString("if(document.body){document.body.scrollLeft=%1;document.body.scrollTop=%2;window.scrollTo(%1,%2);}")
        .arg(x)
        .arg(y);
}

bool CTesseraView::ShowsPage() const {
    return handler_ && !handler_->url().isEmpty() && handler_->url() != QUrl("about:blank");
}

// The blank start page has nothing to tell, and a script sent to it while it
// settles may never answer: only a shown page is asked, and only once its
// document is parsed (a page being replaced may have no body yet).
QString CTesseraView::RunScript(const QString& script) {
    pageAltered_ = true;
    return RunReadingScript(script);
}

QString CTesseraView::RunReadingScript(const QString& script) {
    if (!Browser() || !ShowsPage() || pageUnresponsive_) return {};
    bool timedOut = false;
    const QString value = InvokeScript(handler_, OnceParsed(script), kScriptTimeoutMs, &timedOut);
    if (timedOut && PageScriptBusy()) StopPageScripts();
    return value;
}

// An evaluation also goes unanswered when the document it was sent to is being
// replaced: only a page that is not loading and misses a second, short one is
// busy in its own script.
bool CTesseraView::PageScriptBusy() {
    if (!handler_ || handler_->IsLoading()) return false;
    bool timedOut = false;
    InvokeScript(handler_, "''", kBusyProbeMs, &timedOut);
    return timedOut && handler_ && !handler_->IsLoading();
}

void CTesseraView::StopPageScripts() {
    pageUnresponsive_ = true;
    scriptsStopped_ = true;
    const QString text = "The page's script did not answer: it was stopped, and the page is shown without its scripts.";
    WriteLog("%s\n", text.toUtf8().constData());
    if (auto* main = qobject_cast<QMainWindow*>(window())) main->statusBar()->showMessage(text, kStatusMessageMs);
    // The renderer is busy in the page's script and would never take the next
    // page: it is ended, and the next load starts a fresh one.
    if (handler_) {
        const qint64 renderer = handler_->renderProcessPid();
        // The page comes back once the engine has seen its renderer end.
        if (renderer > 0 && renderer != QCoreApplication::applicationPid() && kill(pid_t(renderer), SIGKILL) == 0) return;
    }
    // Not inside the work that waited: once it is over.
    QTimer::singleShot(0, this, &CTesseraView::ShowPageAgain);
}

void CTesseraView::ShowPageAgain() {
    pageUnresponsive_ = false;
    LoadPage(false);
}

void CTesseraView::ApplyZoom(int percent) {
    zoomPercent_ = percent;
    if (QWebEngineView* browser = Browser()) browser->setZoomFactor(percent / 100.0);
    LayoutBrowser();
}

void CTesseraView::SetCurrentPage(CTsObject* page) {
    // Leaving a page in the middle of an edit keeps what was typed.
    if (page != currentPage_) EndEditing(true);
    if (currentPage_) {
        if (!currentPage_->root || !currentPage_->root->IsSite()) ShowMessage("only site object can link two object");
        else if (document_->HasPage(currentPage_)) SyncShared(currentPage_->root->sharedGroups, *currentPage_);
    }
    if (page != currentPage_) scriptsStopped_ = false;
    currentPage_ = page;
    document_->shownPage = page;
    LoadPage(false);
    emit frameTextChanged(FrameText());
}

bool CTesseraView::FollowAttachedPage() {
    if (!currentPage_ || document_->HasPage(currentPage_)) return false;
    document_->KeepShownPageAttached();
    currentPage_ = document_->HasPage(document_->shownPage) ? document_->shownPage : document_->FirstPage();
    LoadPage(false);
    emit frameTextChanged(FrameText());
    return true;
}

QString CTesseraView::FrameText() const {
    if (!currentPage_) return {};
    return Q(document_->site.GetName()) + " : " + Q(currentPage_->GetName());
}

void CTesseraView::ScrollToObject(CTsObject* object) {
    if (!object || object->IsSiteOrPage()) return;
    const TSRECT& r = object->rect;
    const int centreX = (r.left + r.right) / 2, centreY = (r.top + r.bottom) / 2;
    // The browser is narrower than the view while a viewport shows its device width.
    const QWidget* shown = Browser() ? static_cast<QWidget*>(Browser()) : this;
    const int x = std::max(0, centreX - shown->width() / 2);
    const int y = std::max(0, centreY - shown->height() / 2);
    RunReadingScript(ScrollScript(x, y));
}

void CTesseraView::EndEditing(bool keep) {
    if (!EndInPlaceEdit(currentPage_, keep, [this](const std::string& name) { return EditorContent(name); })) return;
    RemoveEditingFile();
    AppEventHub::Instance().Dispatch(RestoreAccelerators);
}

std::optional<std::string> CTesseraView::EditorContent(const std::string& name) {
    // The evaluation cannot tell an empty editor from a missing one: asked first.
    const QString editor = QString("CKEDITOR.instances['%1']").arg(Q(name));
    if (RunScript(QString("String(typeof CKEDITOR != 'undefined' && !!%1)").arg(editor)) != "true") return std::nullopt;
    return RunScript(Q(EditorContentScript(name))).toStdString();
}

void CTesseraView::RemoveEditingFile() {
    QFile::remove(Q(EditingFilePath()));
    editingFileLoaded_ = false;
}

void CTesseraView::ShowDevTools() {
    // What the developer tools change in the page is not known here: from now
    // on every refresh loads the page anew.
    inspected_ = true;
    if (handler_) handler_->ShowDevTools();
}

void CTesseraView::InstallInputHook() {
    QWebEngineView* browser = Browser();
    if (!browser || inputHook_) return;
    inputHook_ = new CSurfaceInputHook(browser, *editor_);
}

QWidget* CTesseraView::InputWidget() const { return inputHook_ ? inputHook_->Target() : nullptr; }
