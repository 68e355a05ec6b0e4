/*
 * Runs a modal dialog that asks for a directory and, when one is proposed, a site name. Callers
 * set the public caption, directory, siteName and askWhenNotEmpty, then call exec, which copies
 * them into the controls through InitDialog. OnOK turns the typed text into a cleaned path and
 * checks it in turn: empty, relative, an existing file, a missing site name, a folder that is not
 * empty. A failed check shows a message and leaves the dialog open; a declined overwrite rejects
 * it; otherwise it is accepted.
 */
#include "app/browser/ChooseDirDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/services/Prompt.h"

namespace {

// A directory that does not exist counts as not empty: the question is asked.
bool IsEmptyDirectory(const QString& path) {
    QDir directory(path);
    // Hidden and System are included, so a folder holding only dot-files still counts as not
    // empty.
    return directory.exists() && directory.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// A typed or pasted path as a folder path: trimmed, "~" read as the home folder,
// "." and ".." and doubled separators resolved.
QString TypedDirectory(const QString& typed) {
    QString path = typed.trimmed();
    // Only a bare "~" or "~/..." is expanded, and mid(1) keeps the slash. For example, "~/sites"
    // gives home + "/sites", while "~user/x" stays as typed.
    if (path == "~" || path.startsWith("~/")) path = QDir::homePath() + path.mid(1);
    // Empty text stays empty so OnOK can ask for a directory. Otherwise "/a//b/../c/" becomes
    // "/a/c".
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

// Why a typed path cannot be the directory, or empty text when it can.
QString DirectoryFault(const QString& path) {
    // "~" has already been expanded, so this catches text like "sites/home".
    if (QDir::isRelativePath(path)) return QString("Please type a full path, starting with / or ~.");
    const QFileInfo info(path);
    // A path that does not exist yet passes both checks.
    if (info.exists() && !info.isDir()) return QString("%1 is a file, not a directory.").arg(path);
    return {};
}

}  // namespace

CChooseDirDlg::CChooseDirDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Choose Directory ...");
    directoryEdit_ = new QLineEdit(this);
    directoryEdit_->setObjectName("1068");
    directoryEdit_->setPlaceholderText("Type or paste a folder, or choose one with ...");
    auto* browse = new QPushButton("...", this);
    browse->setObjectName("1069");
    browse->setFixedWidth(32);
    siteNameLabel_ = new QLabel("Site Name:", this);
    siteNameLabel_->setObjectName("1071");
    siteNameEdit_ = new QLineEdit(this);
    siteNameEdit_->setObjectName("1070");
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("IDOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("IDCANCEL");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Directory:", this), 0, 0);
    grid->addWidget(directoryEdit_, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(siteNameLabel_, 1, 0);
    grid->addWidget(siteNameEdit_, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The dialog is 600 pixels wide, and its height is the layout's preferred height.
    resize(600, sizeHint().height());

    connect(browse, &QPushButton::clicked, this, &CChooseDirDlg::OnBrowse);
    connect(ok, &QPushButton::clicked, this, &CChooseDirDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CChooseDirDlg::InitDialog() {
    setWindowTitle(caption);
    directoryEdit_->setText(directory);
    siteNameEdit_->setText(siteName);
    // The site-name row shows only when the caller proposed a name.
    const bool askName = !siteName.isEmpty();
    siteNameLabel_->setVisible(askName);
    siteNameEdit_->setVisible(askName);
}

int CChooseDirDlg::exec() {
    // InitDialog runs on every exec, so members changed between runs reach the controls.
    InitDialog();
    return QDialog::exec();
}

void CChooseDirDlg::OnBrowse() {
    // Browsing starts from whatever is typed. An empty result means the browser was cancelled, and
    // the text is left unchanged.
    const QString chosen = QFileDialog::getExistingDirectory(this, caption, directoryEdit_->text());
    if (chosen.isEmpty()) return;
    directory = chosen;
    directoryEdit_->setText(chosen);
}

void CChooseDirDlg::OnOK() {
    // Both members are written before any check, so they hold the typed values even when the
    // dialog stays open or is rejected.
    directory = TypedDirectory(directoryEdit_->text());
    siteName = siteNameEdit_->text();
    if (directory.isEmpty()) {
        ShowMessage("Please choose directory, or click cancel.");
        return;
    }
    if (const QString fault = DirectoryFault(directory); !fault.isEmpty()) {
        ShowMessage(fault.toStdString());
        return;
    }
    // isHidden reflects only the setVisible(false) from InitDialog, so the check also works when
    // the dialog itself is not on screen.
    if (!siteNameEdit_->isHidden() && siteName.isEmpty()) {
        ShowMessage("Please set site name, or click cancel.");
        return;
    }
    if (askWhenNotEmpty && !IsEmptyDirectory(directory)) {
        const QString question =
            QString("Directory %1 is not empty,\nclick OK to overwrite, all data in the directory will be lost!")
                .arg(directory);
        // Cancelling the question rejects the whole dialog rather than returning to the directory
        // field.
        if (!AskOkCancel(question.toStdString())) {
            reject();
            return;
        }
    }
    accept();
}
