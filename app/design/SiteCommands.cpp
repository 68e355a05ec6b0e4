/*
 * Carries out the design view's site commands: export into a chosen folder, preview in the default
 * browser, choosing the stored export folder, writing a sitemap and dumping the shared objects.
 * Export and preview first bring the shared copies up to date from the shown page, then generate,
 * then offer to bring in any files the generation left out. Opening a folder, moving to the trash
 * and the question about a foreign folder go through replaceable function pointers, so tests can
 * run an export with no windows or prompts.
 */
#include "app/design/SiteCommands.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include "app/browser/ChooseDirDlg.h"
#include "app/services/AddressOpener.h"
#include "app/design/StatusNotice.h"
#include "app/design/TesseraView.h"
#include "app/dialogs/LeftOutFilesDlg.h"
#include "core/document/AppEventHub.h"
#include "core/document/FileIntake.h"
#include "core/document/TesseraDoc.h"
#include "core/generation/ExportCommands.h"
#include "core/generation/ExportFolder.h"
#include "core/generation/Sitemap.h"
#include "core/model/SharedObjects.h"
#include "core/model/TsObject.h"
#include "core/services/Prompt.h"
#include "core/services/TextFile.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

void OpenWithSystem(const QString& path) { OpenInBrowser(QUrl::fromLocalFile(path)); }

// Brings the shared copies up to date from the page shown.
void SyncSharedFromShownPage(CTesseraView* view) {
    // With no shown page there is nothing to sync. A page whose root is not the site gets a
    // message instead of a sync.
    CTsObject* page = view->CurrentPage();
    if (!page) return;
    if (!page->root || !page->root->IsSite()) ShowMessage("only site object can link two object");
    else SyncShared(page->root->sharedGroups, *page);
}

// The export's notice of files left out: the user may bring them into the site's
// folder, which rewrites their addresses in one undo step.
void OfferLeftOutFiles(CTesseraView* view, const std::vector<LeftOutFile>& leftOut) {
    // An empty list shows no dialog. If bringing the chosen files in fails, nothing is refreshed
    // or marked modified.
    if (leftOut.empty()) return;
    CLeftOutFilesDlg dialog(leftOut, view);
    if (dialog.exec() != QDialog::Accepted) return;
    if (!BringFilesIntoSiteFolder(*view->Document(), dialog.Chosen())) return;
    AppEventHub::Instance().Dispatch(RefreshProperties);
    AppEventHub::Instance().Dispatch(RefreshDesignPage);
    AppEventHub::Instance().Dispatch(SetModified);
}

QString ExportedNotice(size_t pages, const QString& directory) {
    // The two-argument arg fills %2 and %3. One page to /tmp/out gives "Exported 1 page to
    // /tmp/out", and three give "Exported 3 pages to /tmp/out".
    return QString("Exported %1 %2 to %3").arg(pages).arg(pages == 1 ? "page" : "pages", directory);
}

bool MakeDirectory(const QString& path) {
    // A folder that already exists counts as success, and mkpath also creates any missing parent
    // folders.
    if (QDir(path).exists() || QDir().mkpath(path)) return true;
    ShowMessage(QString("SHCreateDirectoryEx returns %1").arg(errno).toStdString());
    return false;
}

bool MoveToTrash(const std::string& path) { return QFile::moveToTrash(Q(path)); }

// The question for a folder that holds files of someone else: Cancel is the default.
bool AskExportIntoSubfolder(const std::string& directory, const std::string& subfolder) {
    QMessageBox box(QMessageBox::Question, "Quillora",
                    Q("Directory " + directory + " is not empty and holds no earlier export of this program.\n"
                      "Nothing in it will be removed. Export into the new subfolder " + subfolder + " instead?"));
    QPushButton* intoSubfolder = box.addButton("Export into Subfolder", QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    // Any other answer, including closing the box, counts as no.
    return box.clickedButton() == intoSubfolder;
}

}  // namespace

// These hooks start as the interactive versions, and PrepareExportFolder receives the first two as
// a pair.
bool (*askExportIntoSubfolder)(const std::string& directory, const std::string& subfolder) = AskExportIntoSubfolder;
bool (*moveToTrash)(const std::string& path) = MoveToTrash;

void (*openWithDefaultHandler)(const QString& path) = OpenWithSystem;

QString ExportDirectoryOfView(CTesseraView* view) { return Q(ExportDirectoryOf(view->Document()->site)); }

QString PreviewDirectoryPath() { return Q(::PreviewDirectory()); }

void ExportSiteCommand(CTesseraView* view) {
    if (!view) return;
    SyncSharedFromShownPage(view);
    CTesseraDoc* document = view->Document();
    // The stored directory is only a suggestion: nothing is made before the user
    // confirms it.
    const QString proposal = ExportDirectoryOfView(view);
    CChooseDirDlg dialog(view);
    dialog.caption = "Set Export Directory";
    dialog.directory = proposal;
    dialog.askWhenNotEmpty = false;
    if (dialog.exec() != QDialog::Accepted) return;
    // The export stops here, with nothing written, when MayEmptyExportDirectory refuses the chosen
    // folder given the document's own directory.
    if (!MayEmptyExportDirectory(dialog.directory.toStdString(), document->GetDocumentDirectory())) return;
    // Only what an earlier export wrote goes, and only to the trash.
    const QString directory = Q(PrepareExportFolder(dialog.directory.toStdString(), document->site.GetName(),
                                                    {askExportIntoSubfolder, moveToTrash}));
    // An empty path from PrepareExportFolder ends the command before any folder is made.
    if (directory.isEmpty()) return;
    MakeDirectory(directory);
    std::vector<LeftOutFile> leftOut;
    // The folder opens and the notice shows only when the export succeeds. The page count in the
    // notice is the number of the site's children, and left-out files are offered in either case.
    if (ExportToDirectory(document->site, directory.toStdString(), document->GetDocumentDirectory(), &leftOut)) {
        openWithDefaultHandler(directory);
        ShowStatusNotice(view, ExportedNotice(document->site.children.size(), directory), "Open Folder",
                         [directory] { openWithDefaultHandler(directory); });
    }
    OfferLeftOutFiles(view, leftOut);
}

void PreviewSiteCommand(CTesseraView* view) {
    if (!view) return;
    SyncSharedFromShownPage(view);
    CTesseraDoc* document = view->Document();
    const std::string pageName = view->CurrentPage() ? view->CurrentPage()->GetName() : std::string();
    std::string pageToOpen;
    std::vector<LeftOutFile> leftOut;
    // PreviewSite fills pageToOpen, which opens only when PreviewSite returns true. With no shown
    // page, PreviewSite gets an empty page name.
    if (PreviewSite(document->site, document->GetDocumentDirectory(), pageName, pageToOpen, &leftOut))
        openWithDefaultHandler(Q(pageToOpen));
    OfferLeftOutFiles(view, leftOut);
}

void SetExportDirectoryCommand(CTesseraView* view) {
    if (!view) return;
    // The dialog starts at the proposed folder. Cancelling returns an empty string, which leaves
    // the stored folder unchanged.
    const QString chosen = QFileDialog::getExistingDirectory(view, "Please choose the directory to export the site:",
                                                             ExportDirectoryOfView(view));
    if (!chosen.isEmpty()) StoreExportDirectory(view->Document()->site, chosen.toStdString());
}

void GenerateSitemapCommand(CTesseraView* view) {
    if (!view) return;
    CTsObject& site = view->Document()->site;
    // A sitemap needs the site's own domain value, so an empty one stops the command before any
    // dialog opens.
    if (site.OwnValue("domain").empty()) {
        ShowMessage("Please set domain name first.");
        return;
    }
    QFileDialog dialog(view, QString(), "sitemap.xml", "Xml Files(*.xml);;All Files(*.*)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A typed name without an extension gets .xml. A dialog that returns no file writes nothing.
    dialog.setDefaultSuffix("xml");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().front();
    WriteSitemap(site, path.toStdString());
    // The folder that holds the written file is opened, not the file itself.
    openWithDefaultHandler(QFileInfo(path).absolutePath());
}

void DumpSharedObjects(CTesseraView* view) {
    if (view) DumpShared(view->Document()->site.sharedGroups);
}
