#pragma once
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/browser/PageSandbox.h"
#include "app/design/FrameParts.h"
#include "app/design/ViewClientHandler.h"
#include "core/design/LayoutCheck.h"

class CSurfaceEditor;
class CSurfaceInputHook;
class CTesseraDoc;
class CTsObject;
class CViewSurfaceHost;
class QWebEngineProfile;
class QWebEngineView;

// The design view: the current page of a site shown in an embedded browser as
// its generated editing document, with an overlay layer of selection frames.
// The page is reloaded from the model after every change; after each load the
// view measures every object and draws the frames.
class CTesseraView : public QWidget {
    Q_OBJECT
public:
    // The view reports the surface's selection, the pointer position and its
    // layout check to `surroundings`.
    explicit CTesseraView(CTesseraDoc* document, const VIEWSURROUNDINGS& surroundings = {}, QWidget* parent = nullptr);
    ~CTesseraView() override;

    CTesseraDoc* Document() const { return document_; }
    CTsObject* CurrentPage() const { return currentPage_; }
    QWebEngineView* Browser() const;
    CViewClientHandler* Handler() const { return handler_; }
    int ZoomPercent() const { return zoomPercent_; }

    // Regenerates the current page's design document and loads it. When the
    // shown document has the same head and neither runs a script (see
    // BodyReplacingShown), and no script has changed it since, only its body
    // content is replaced, in the trip that measures it; pageLoaded follows as
    // after a load.
    void LoadPage(bool selectAfterLoad);
    // After a load: measures the objects, draws the overlays, restores the scroll.
    void AfterPageLoaded(bool restoreScroll);
    // Runs the statements, measures the objects again and redraws only the
    // frames that changed: one drag step, in one evaluation.
    void RefreshOverlays(const std::string& statements = {});
    void ReadScroll(int& x, int& y);
    bool ShowsPage() const;  // a generated or editing page, not the blank start page
    QString ScrollScript(int x, int y) const;
    // InvokeScript on the view's page; empty without a browser, without a shown
    // page or while its document is still being parsed. A page that does not
    // answer in time has its script stopped (see StopPageScripts); until its
    // next load every call returns empty at once. The script may change the
    // document: the next LoadPage loads it anew rather than in place.
    QString RunScript(const QString& script);
    // The same for the view's own scripts that leave the document as a load left
    // it: they read it, scroll it or fit it as every refresh does.
    QString RunReadingScript(const QString& script);
    // Ends the page's running script and shows the current page again without
    // any page script, saying so in the status bar. Lasts until another page is
    // shown in this view.
    void StopPageScripts();
    bool PageScriptsStopped() const { return scriptsStopped_; }
    void ApplyZoom(int percent);
    // The width the page is laid out at while a viewport is current (its preview
    // width); 0 for the base layout, which takes the view's whole width.
    int DeviceWidth() const;
    // What the layout check found at the last measuring; empty for the base layout.
    const LAYOUTFAULTS& LayoutFaults() const { return layoutFaults_; }
    void SetCurrentPage(CTsObject* page);
    // When an undo or redo has taken this view's page out of the site: shows the
    // document's shown page (or its first page) instead, without syncing shared
    // copies from the detached page, and reloads. True when the page changed.
    bool FollowAttachedPage();
    // Site name + " : " + page name; empty without a page.
    QString FrameText() const;
    // What the view's pages may load: the site's folder, the program's folders and
    // the view's own two files.
    SANDBOXPLACES Places() const;
    // The file URL of the editing file ("editing.htm" in the application data).
    QString EditingFileUrl() const;
    // The file URL of the file through which pages too large for setHtml load
    // ("design.htm" in the application data).
    QString DesignFileUrl() const;
    // Scrolls an object into view, centred where the page allows.
    void ScrollToObject(CTsObject* object);
    // Ends the in-place edit of the current page, keeping the editor's content
    // (one undo step) or discarding it; deletes the editing file and switches
    // the accelerators back on. Nothing when no edit runs.
    void EndEditing(bool keep);
    bool EditingFileLoaded() const { return editingFileLoaded_; }
    void ShowDevTools();
    // Hooks the browser's input widget: selection, drags, resizes, rubber bands,
    // drawing and arrow-key nudges on the design surface.
    void InstallInputHook();
    // The widget that receives the page's input, once hooked; or null.
    QWidget* InputWidget() const;
    // Selection and geometry editing of this view's surface.
    CSurfaceEditor& Editor() { return *editor_; }
    // Counts completed page loads (each AfterPageLoaded after a load end, each
    // body replaced in place).
    int CompletedLoads() const { return completedLoads_; }
    // LoadPage, AfterPageLoaded and RefreshOverlays wait for scripts in local
    // event loops, which deliver the engine's next load end. While one runs, a
    // load end is kept and handled once it has returned, never inside it.
    bool InPageWork() const { return pageWork_ > 0; }
    void DeferLoadEnd() { loadEndDeferred_ = true; }

signals:
    // A generated page has loaded (or replaced the shown body) and its overlays are drawn.
    void pageLoaded();
    void frameTextChanged(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void RefreshAfterResize(int triesLeft);
    bool PageHasBrowserWidth();

private:
    class CPageWork;
    void CreateBrowser();
    bool PageScriptBusy();
    // After a stopped script: the current page anew, its scripts left out.
    void ShowPageAgain();
    // Gives the browser the device width of the current viewport (at the zoom),
    // centred in the view, or the whole view.
    void LayoutBrowser();
    // Checks the measured page for the current viewport and shows the result.
    void CheckLayoutAndReport();
    void LoadDocumentText(const QString& html);
    // Shows `html` by replacing the shown document's body, measures the page and
    // draws the overlays; false when it must be loaded instead.
    bool ReplaceShownBody(const std::string& html);
    // Measures the page after running the statements, draws the overlays and
    // scrolls to the selection when asked to. False when the page did not answer.
    bool ShowMeasuredPage(const std::string& firstStatements);
    void RemoveEditingFile();
    // The content of the page's in-place editor of the object named; none
    // without such an editor.
    std::optional<std::string> EditorContent(const std::string& name);
    // Measures the current page's objects (after running the statements); the
    // overlay frames they give.
    std::vector<std::string> MeasuredFrames(const std::string& statements = {}, bool* answered = nullptr);

    CTesseraDoc* document_;
    CTsObject* currentPage_ = nullptr;
    QWebEngineProfile* profile_ = nullptr;  // this view's alone, outlives its page
    QPointer<CViewClientHandler> handler_;
    bool pageUnresponsive_ = false;  // a script timed out; cleared by the next load
    bool scriptsStopped_ = false;
    int savedScrollX_ = -1;
    int savedScrollY_ = 0;
    int zoomPercent_ = 100;
    bool editingFileLoaded_ = false;
    bool selectAfterLoad_ = false;
    IStatusText* status_;
    std::unique_ptr<CViewSurfaceHost> surfaceHost_;
    std::unique_ptr<CSurfaceEditor> editor_;
    QPointer<CSurfaceInputHook> inputHook_;
    int completedLoads_ = 0;
    int pageWork_ = 0;
    bool loadEndDeferred_ = false;
    bool overlayRefreshQueued_ = false;
    static constexpr int kResizeRefreshTries = 40;
    static constexpr int kResizeRefreshRetryMs = 50;
    std::vector<std::string> shownFrames_;  // the overlay frames last sent to the page
    std::string loadingDocument_;  // the design document being loaded, empty for any other load
    std::string shownDocument_;    // the design document shown, empty when unknown
    bool pageAltered_ = false;     // a script changed the shown document since it was shown
    bool inspected_ = false;       // the developer tools were opened on this view's pages
    LAYOUTFAULTS layoutFaults_;
};
