/*
 * Owns the open site documents and ties each one to one or more MDI child windows. Documents live
 * in documents_ as unique pointers, and frames_ records which window shows which document. A
 * document is erased from documents_ when its last window is destroyed. Opening, saving, closing,
 * the save-changes question, undo and redo across a document's windows, titles with a modified
 * star, and the recent-file list in QSettings all go through here. The lists of open documents and
 * windows are read from the MDI area's current subwindows, not from the stored vectors.
 */
#include "app/shell/DocManager.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <set>

#include "app/browser/ChooseDirDlg.h"
#include "app/design/ChildFrame.h"
#include "app/design/TesseraView.h"
#include "app/shell/MainFrame.h"
#include "app/shell/ObjectView.h"
#include "app/shell/SiteView.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/model/TsObject.h"

namespace {

// At most this many recent files are read and written, under the keys File1 to File8.
constexpr int kRecentFileCount = 8;
const char* const kFileFilter = "Quillora Files (*.quillora)";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The save-site question of a first save, answered by the directory chooser.
class CDialogDirectoryChooser : public IDirectoryChooser {
public:
    bool ChooseDirectory(const std::string& title, std::string& directory, std::string& siteName) override {
        CChooseDirDlg dialog(QApplication::activeWindow());
        dialog.caption = Q(title);
        dialog.directory = Q(directory);
        dialog.siteName = Q(siteName);
        if (dialog.exec() != QDialog::Accepted) return false;
        directory = dialog.directory.toStdString();
        siteName = dialog.siteName.toStdString();
        return true;
    }
};

// Returns the button that was pressed. SaveModified treats anything other than Yes or No, such as
// Cancel or dismissing the box, as cancelling.
int AskSaveChangesWithMessageBox(const QString& title) {
    return QMessageBox::question(QApplication::activeWindow(), "Quillora", QString("Save changes to %1?").arg(title),
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

// Every call opens the same organisation and application names, so readers and writers share one
// store.
QSettings Profile() { return QSettings("Quillora Inc", "Quillora"); }

}  // namespace

std::function<int(const QString&)> CDocManager::askSaveChanges = AskSaveChangesWithMessageBox;

CDocManager::CDocManager(CMainFrame* frame) : QObject(frame), frame_(frame) {
    // One chooser object serves every manager, and it is registered before any document can ask
    // for a directory.
    static CDialogDirectoryChooser chooser;
    SetDirectoryChooser(&chooser);
}

CDocManager::~CDocManager() = default;

CTesseraDoc* CDocManager::OnFileNew() {
    auto document = std::make_unique<CTesseraDoc>();
    creating_ = true;
    const bool created = document->OnNewDocument();
    creating_ = false;
    if (!created) return nullptr;
    document->modified = false;
    // Untitled documents are numbered across the session: the first new site is titled Quillora1
    // and the next Quillora2, even if the first one has been closed.
    document->title = "Quillora" + std::to_string(++untitledCount_);
    CTesseraDoc* result = document.get();
    OpenFrame(std::move(document));
    return result;
}

void CDocManager::OnFileOpen() {
    const QString path = QFileDialog::getOpenFileName(frame_, QString(), QString(), kFileFilter);
    if (!path.isEmpty()) OpenDocumentFile(path);
}

CTesseraDoc* CDocManager::OpenDocumentFile(const QString& path) {
    // Paths are compared in absolute form. Opening an already open site by a relative path
    // therefore activates its first window instead of loading it a second time.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (CTesseraDoc* open : Documents()) {
        if (Q(open->path) == absolute) {
            frame_->MdiArea()->setActiveSubWindow(FramesOf(open).front());
            return open;
        }
    }
    auto document = std::make_unique<CTesseraDoc>();
    creating_ = true;
    const bool opened = document->OnOpenDocument(absolute.toStdString());
    creating_ = false;
    // A failed load leaves nothing behind: the document is dropped, and neither the recent list
    // nor the windows change.
    if (!opened) return nullptr;
    document->path = absolute.toStdString();
    document->title = QFileInfo(absolute).fileName().toStdString();
    document->modified = false;
    AddToRecentFiles(absolute);
    CTesseraDoc* result = document.get();
    OpenFrame(std::move(document));
    return result;
}

// Loads a recovery copy but presents it as the site at sitePath, or under title when there is no
// path. It is marked modified so that closing it asks to save. An unmodified open copy of the same
// site is closed first without a question; a modified one stays open beside it.
CTesseraDoc* CDocManager::OpenRecoveredDocument(const QString& copyPath, const QString& sitePath, const QString& title) {
    auto document = std::make_unique<CTesseraDoc>();
    creating_ = true;
    const bool opened = document->OnOpenDocument(copyPath.toStdString());
    creating_ = false;
    if (!opened) return nullptr;
    // The site as last saved, open unchanged, gives way to the recovered one.
    for (CTesseraDoc* open : Documents())
        if (!sitePath.isEmpty() && Q(open->path) == sitePath && !open->modified) CloseDocument(open, false);
    document->path = sitePath.toStdString();
    document->title = sitePath.isEmpty() ? title.toStdString() : QFileInfo(sitePath).fileName().toStdString();
    document->modified = true;
    CTesseraDoc* result = document.get();
    OpenFrame(std::move(document));
    UpdateTitle(result);
    return result;
}

CChildFrame* CDocManager::OpenFrame(std::unique_ptr<CTesseraDoc> document) {
    CTesseraDoc* raw = document.get();
    documents_.push_back(std::move(document));
    return AddFrame(raw);
}

CChildFrame* CDocManager::AddFrame(CTesseraDoc* document) {
    auto* view = new CTesseraView(document, {frame_, frame_->ObjectView()});
    // The window gets two callbacks. One decides through CanCloseFrame whether it may close, and
    // the other supplies its caption with the modified star.
    auto* frame = new CChildFrame(
        view, [this](CChildFrame& closing) { return CanCloseFrame(&closing); },
        [this, document] { return MarkedTitleOf(document); });
    frames_.push_back({frame, document});
    connect(frame, &QObject::destroyed, this, [this, frame, document] { OnFrameDestroyed(frame, document); });
    frame_->MdiArea()->addSubWindow(frame);
    frame->showMaximized();
    frame_->MdiArea()->setActiveSubWindow(frame);
    OnFrameActivated();
    return frame;
}

void CDocManager::OnFrameDestroyed(CChildFrame* frame, CTesseraDoc* document) {
    std::erase_if(frames_, [frame](const FRAMEENTRY& entry) { return entry.frame == frame; });
    // The entry is removed first, so lastWindow is true only when no remaining window shows the
    // document; only then is the document freed.
    const bool lastWindow = std::none_of(frames_.begin(), frames_.end(),
                                         [document](const FRAMEENTRY& entry) { return entry.document == document; });
    if (lastWindow) std::erase_if(documents_, [document](const auto& owned) { return owned.get() == document; });
    // Once the area has let the window go, the panes follow the window now active.
    QTimer::singleShot(0, this, &CDocManager::OnFrameActivated);
}

CChildFrame* CDocManager::OnWindowNew() {
    CTesseraDoc* document = ActiveDocument();
    return document ? AddFrame(document) : nullptr;
}

void CDocManager::OnFrameActivated() {
    // Of several windows on one site, the active one's page is the site's shown page.
    CTesseraView* view = frame_->ActiveView();
    // The shown page is updated before the dispatches, so listeners see the active window's page.
    if (view && view->CurrentPage()) view->Document()->shownPage = view->CurrentPage();
    AppEventHub& hub = AppEventHub::Instance();
    hub.Dispatch(ActiveDocumentChanged);
    hub.Dispatch(ActiveViewChanged);
    hub.Dispatch(SyncAccelerators);
    if (view) frame_->SiteView()->HighlightPage(view->CurrentPage());
    CTesseraDoc* document = ActiveDocument();
    frame_->setWindowTitle(document ? MarkedTitleOf(document) + " - Quillora" : QString("Quillora"));
    frame_->UpdateMenusForDocuments();
}

void CDocManager::OnFileClose() {
    if (CTesseraDoc* document = ActiveDocument()) CloseDocument(document);
}

bool CDocManager::OnFileSave() {
    CTesseraDoc* document = ActiveDocument();
    return document && DoSave(document, false);
}

bool CDocManager::OnFileSaveAs() {
    CTesseraDoc* document = ActiveDocument();
    return document && DoSave(document, true);
}

bool CDocManager::DoSave(CTesseraDoc* document, bool saveAs) {
    const std::string path = document->path;
    // A new site, or Save As, passes nullptr so the document chooses a path; otherwise it saves to
    // its current path. The path may change during the save, so the title and recent list are read
    // from the document afterwards.
    const bool saved = (saveAs || path.empty()) ? document->DoSave(nullptr, true) : document->DoSave(&path, true);
    if (!saved) return false;
    document->title = QFileInfo(Q(document->path)).fileName().toStdString();
    AddToRecentFiles(Q(document->path));
    UpdateTitle(document);
    return true;
}

void CDocManager::OnLoadTemplate() {
    const QString path = QFileDialog::getOpenFileName(frame_, QString(), QString(),
                                                      "Template Files(*.quillora);;All Files(*.*)");
    if (path.isEmpty()) return;
    // The template path is stored before OnFileNew runs, so it is in place while the new document
    // is being created.
    PendingTemplatePath() = path.toStdString();
    OnFileNew();
}

void CDocManager::OnEditUndo() {
    CTesseraDoc* document = ActiveDocument();
    // The windows follow only when Undo returns true; an empty history leaves them as they are.
    if (document && document->history.Undo()) FollowHistory(document);
}

void CDocManager::OnEditRedo() {
    CTesseraDoc* document = ActiveDocument();
    if (document && document->history.Redo()) FollowHistory(document);
}

void CDocManager::FollowHistory(CTesseraDoc* document) {
    for (CChildFrame* frame : FramesOf(document)) frame->View()->FollowAttachedPage();
    if (CTesseraView* view = ViewOf(document)) frame_->SiteView()->HighlightPage(view->CurrentPage());
}

bool CDocManager::SaveModified(CTesseraDoc* document) {
    // An unmodified document passes without a question. Yes returns the result of the save, so a
    // failed save also stops the close.
    if (!document->modified) return true;
    switch (askSaveChanges(SaveNameOf(document))) {
    case QMessageBox::Yes: return DoSave(document, false);
    case QMessageBox::No: return true;
    default: return false;
    }
}

bool CDocManager::CloseDocument(CTesseraDoc* document, bool ask) {
    if (ask && !SaveModified(document)) return false;
    document->OnCloseDocument();
    // Closing each window calls CanCloseFrame. The flag lets every window pass without a second
    // question, and it is cleared once all of them are closed.
    closingWithoutQuestion_ = true;
    for (CChildFrame* frame : FramesOf(document)) frame->close();
    closingWithoutQuestion_ = false;
    return true;
}

bool CDocManager::CloseAllDocuments() {
    // The list is copied before anything closes, and every question is asked before any document
    // closes, so one Cancel leaves all sites open.
    const std::vector<CTesseraDoc*> documents = Documents();
    for (CTesseraDoc* document : documents)
        if (!SaveModified(document)) return false;
    for (CTesseraDoc* document : documents) CloseDocument(document, false);
    return true;
}

bool CDocManager::CanCloseFrame(CChildFrame* frame) {
    if (closingWithoutQuestion_) return true;
    CTesseraDoc* document = frame->View()->Document();
    // One of several windows on the document: only the window goes.
    if (FramesOf(document).size() > 1) return true;
    if (!SaveModified(document)) return false;
    document->OnCloseDocument();
    return true;
}

CTesseraDoc* CDocManager::ActiveDocument() const {
    CTesseraView* view = frame_->ActiveView();
    return view ? view->Document() : nullptr;
}

std::vector<CChildFrame*> CDocManager::FramesOf(const CTesseraDoc* document) const {
    std::vector<CChildFrame*> frames;
    for (QMdiSubWindow* window : frame_->MdiArea()->subWindowList()) {
        auto* frame = qobject_cast<CChildFrame*>(window);
        if (frame && frame->View()->Document() == document) frames.push_back(frame);
    }
    return frames;
}

CTesseraView* CDocManager::ViewOf(const CTesseraDoc* document) const {
    CTesseraView* active = frame_->ActiveView();
    // The active window is preferred when it shows the document, so page highlights follow what
    // the user is looking at.
    if (active && active->Document() == document) return active;
    const std::vector<CChildFrame*> frames = FramesOf(document);
    return frames.empty() ? nullptr : frames.front()->View();
}

std::vector<CTesseraDoc*> CDocManager::Documents() const {
    std::vector<CTesseraDoc*> list;
    for (QMdiSubWindow* window : frame_->MdiArea()->subWindowList()) {
        auto* frame = qobject_cast<CChildFrame*>(window);
        if (frame && std::find(list.begin(), list.end(), frame->View()->Document()) == list.end())
            list.push_back(frame->View()->Document());
    }
    return list;
}

QString CDocManager::TitleOf(const CTesseraDoc* document) const { return Q(document->title); }

QString CDocManager::MarkedTitleOf(const CTesseraDoc* document) const {
    return TitleOf(document) + (document->modified ? "*" : "");
}

QString CDocManager::SaveNameOf(const CTesseraDoc* document) const {
    // A saved site is named by its file name. An unsaved site is named by its trimmed title
    // property, or by the site's name when that title is blank.
    if (!document->path.empty()) return QFileInfo(Q(document->path)).fileName();
    const QString title = Q(document->site.OwnValue("title")).trimmed();
    return title.isEmpty() ? Q(document->site.GetName()) : title;
}

void CDocManager::UpdateTitle(CTesseraDoc* document) {
    for (CChildFrame* frame : FramesOf(document)) frame->UpdateFrameText();
    if (document == ActiveDocument()) frame_->setWindowTitle(MarkedTitleOf(document) + " - Quillora");
}

void CDocManager::AttachRecentMenu(QMenu* menu) {
    recentMenu_ = menu;
    connect(menu, &QMenu::aboutToShow, this, &CDocManager::FillRecentMenu);
    // Attaching the menu also starts following window activation, so the panes and the title track
    // the active window from then on.
    connect(frame_->MdiArea(), &QMdiArea::subWindowActivated, this, &CDocManager::OnFrameActivated);
    FillRecentMenu();
}

QStringList CDocManager::RecentFiles() const {
    QSettings settings = Profile();
    QStringList files;
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString file = settings.value(QString("Recent File List/File%1").arg(i)).toString();
        if (!file.isEmpty()) files << file;
    }
    return files;
}

void CDocManager::AddToRecentFiles(const QString& path) {
    QStringList files = RecentFiles();
    // Moving an existing path to the front keeps it listed once: with A, B, C listed, adding B
    // gives B, A, C. All eight keys are rewritten, with blanks past the end, so a ninth file drops
    // off.
    files.removeAll(path);
    files.prepend(path);
    QSettings settings = Profile();
    for (int i = 1; i <= kRecentFileCount; ++i)
        settings.setValue(QString("Recent File List/File%1").arg(i), i <= files.size() ? files[i - 1] : QString());
}

void CDocManager::FillRecentMenu() {
    if (!recentMenu_) return;
    recentMenu_->clear();
    const QStringList files = RecentFiles();
    int number = 0;
    for (const QString& file : files) {
        QAction* action = recentMenu_->addAction(QString("&%1 %2").arg(++number).arg(file));
        // Object names count up from 57616, the id CommandPrompts gives the recent-site prompt,
        // one name per entry.
        action->setObjectName(QString("ID_%1").arg(57616 + number - 1));
        connect(action, &QAction::triggered, this, [this, file] { OpenDocumentFile(file); });
    }
    recentMenu_->setEnabled(!files.isEmpty());
}
