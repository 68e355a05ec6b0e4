/*
 * Runs the Publish dialog, which keeps a list of named targets saved with the site file. For the
 * selected target it prepares credentials, host-key state and a staging export, then runs
 * PublishFolder on a QThread. The worker reports through a QueuedListener that posts each event
 * back to the dialog's thread, where progress, the current file and the log are updated. When the
 * thread ends, Finished retries after a host-key question, turns a delete plan into the real
 * publish, or shows the summary. worker_ is non-null while a run exists, and starting checks it.
 */
#include "app/dialogs/PublishDlg.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include "app/dialogs/PublishSecrets.h"
#include "core/document/TesseraDoc.h"
#include "core/publish/PublishJournal.h"
#include "core/publish/StagingExport.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Default for openAddress; the static pointer can be swapped to catch the address instead.
void OpenInBrowser(const QString& address) { QDesktopServices::openUrl(QUrl(address)); }

// Hands what the publish reports to the dialog on the user-interface thread. The
// calls it posts carry copies of the handlers: they may run after the worker,
// and this listener with it, is gone.
class QueuedListener final : public IPublishListener {
public:
    using Post = std::function<void(std::function<void()>)>;
    // post_ hands each call over to the dialog's thread; the listener itself never touches the
    // dialog.
    explicit QueuedListener(Post post) : post_(std::move(post)) {}
    std::function<void(PublishStep, QString, qulonglong)> done;
    std::function<void(QString, QString)> failed;
    std::function<void(QString)> started;
    std::function<void(int, qulonglong)> planned;

    void OnPlanned(const PublishPlan& plan) override {
        // Only the file count and byte total cross threads, copied into the call together with the
        // handler.
        post_([call = planned, files = int(plan.uploads.size()), bytes = qulonglong(plan.uploadBytes)] {
            call(files, bytes);
        });
    }
    void OnStarted(PublishStep, const std::string& path) override {
        post_([call = started, text = Q(path)] { call(text); });
    }
    void OnDone(PublishStep step, const std::string& path, std::uint64_t bytes) override {
        post_([call = done, step, text = Q(path), bytes = qulonglong(bytes)] { call(step, text, bytes); });
    }
    void OnFailed(PublishStep, const std::string& path, const std::string& reason) override {
        post_([call = failed, text = Q(path), why = Q(reason)] { call(text, why); });
    }

private:
    Post post_;
};

// True if one of the common default key files exists under ~/.ssh; SFTP then asks for no password.
bool HasUsualSshKey() {
    for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"})
        if (QFileInfo::exists(QDir::homePath() + "/.ssh/" + name)) return true;
    return false;
}

QSpinBox* NumberRow(QFormLayout* layout, const char* label, const char* name, int value, int lowest, int highest,
                    const char* tip) {
    // The range is set before the value, so a stored value outside [lowest, highest] is clamped by
    // the spin box.
    auto* box = new QSpinBox(layout->parentWidget());
    box->setObjectName(name);
    box->setRange(lowest, highest);
    box->setValue(value);
    box->setToolTip(tip);
    layout->addRow(label, box);
    return box;
}

// The form of one target; OK only with an address that parses.
bool EditTargetForm(QWidget* parent, NamedPublishTarget& target) {
    QDialog form(parent);
    form.setWindowTitle("Publish Target");
    form.setObjectName("PublishTargetForm");
    auto* layout = new QFormLayout(&form);
    struct Row {
        const char* label;
        QString* value;
        const char* placeholder;
    };
    // Order matters: edits[0] to edits[3] are read by position below as name, address, endpoint
    // and region, and the final loop writes every edit back through the same index.
    const Row rows[] = {
        {"Name:", &target.name, "production"},
        {"Address:", &target.address, "sftp://user@host/var/www, ftps://user@host/path or s3://bucket/prefix"},
        {"S3 endpoint:", &target.endpoint, "https://s3.example.com (empty: AWS)"},
        {"S3 region:", &target.region, "us-east-1"},
        {"S3 access key:", &target.accessKey, "the access key id (the secret goes to the keyring)"},
        {"SSH key file:", &target.identity, "empty: your usual SSH keys"},
        {"Web address:", &target.webAddress, "https://www.example.com/"},
    };
    QList<QLineEdit*> edits;
    for (const Row& row : rows) {
        auto* edit = new QLineEdit(*row.value, &form);
        edit->setPlaceholderText(row.placeholder);
        edit->setMinimumWidth(420);
        // Object names drop the colon and spaces: "S3 endpoint:" becomes "S3endpoint".
        edit->setObjectName(QString(row.label).remove(':').remove(' '));
        layout->addRow(row.label, edit);
        edits.append(edit);
    }
    QSpinBox* jobs = NumberRow(layout, "Parallel transfers:", "Jobs", target.jobs, 1, kMaxPublishJobs,
                               "How many files are sent at once, where the protocol allows it");
    QSpinBox* maxDeletes = NumberRow(layout, "Delete at most:", "MaxDeletes", target.maxDeletes, 0, kMaxPublishDeletes,
                                     "A publish that would delete more files than this is refused as a whole");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &form);
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &form, &QDialog::reject);
    // OK closes the form only when the address parses (and, for S3, the endpoint and region are
    // accepted) and the name is not blank; otherwise a warning shows and the form stays open.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &form, [&] {
        PublishTarget parsed;
        std::string error;
        const bool valid = ParsePublishAddress(edits[1]->text().trimmed().toStdString(), parsed, error) &&
                           (parsed.protocol != PublishProtocol::S3 ||
                            SetS3Endpoint(parsed, edits[2]->text().trimmed().toStdString(),
                                          edits[3]->text().trimmed().toStdString(), error));
        // A blank name replaces any parse error, so the message asks for the name.
        if (edits[0]->text().trimmed().isEmpty()) error = "Give the target a name.";
        if (!valid || edits[0]->text().trimmed().isEmpty()) {
            QMessageBox::warning(&form, "Publish Target", Q(error));
            return;
        }
        form.accept();
    });
    // The target is written only after an accepted form, trimmed, so Cancel leaves the caller's
    // copy unchanged.
    if (form.exec() != QDialog::Accepted) return false;
    for (int i = 0; i < edits.size(); ++i) *rows[i].value = edits[i]->text().trimmed();
    target.jobs = jobs->value();
    target.maxDeletes = maxDeletes->value();
    return true;
}

}  // namespace

void (*CPublishDlg::openAddress)(const QString& address) = OpenInBrowser;

CPublishDlg::CPublishDlg(CTesseraDoc& document, const QString& siteFile, QWidget* parent)
    : QDialog(parent), document_(document), siteFile_(siteFile), targets_(LoadPublishTargets(siteFile)) {
    setWindowTitle("Publish");
    setObjectName("PublishDlg");
    BuildLayout();
    FillTargets();
    // Open Site is also disabled whenever the selection changes or a run starts; ShowSummary
    // enables it after a successful publish.
    openSiteButton_->setEnabled(false);  // until a publish succeeded
    UpdateButtons();
}

CPublishDlg::~CPublishDlg() {
    // Asks a running worker to stop and waits for it to return before the members it uses go away,
    // then removes the staging folder.
    cancel_ = true;
    if (worker_) worker_->wait();
    if (!staging_.isEmpty()) QDir(staging_).removeRecursively();
}

void CPublishDlg::BuildLayout() {
    auto* layout = new QVBoxLayout(this);
    auto* targetsRow = new QHBoxLayout;
    targetList_ = new QListWidget(this);
    targetList_->setObjectName("Targets");
    targetsRow->addWidget(targetList_, 1);
    auto* targetButtons = new QVBoxLayout;
    auto addButton = [this](QBoxLayout* row, QPushButton*& button, const char* text, const char* name) {
        button = new QPushButton(text, this);
        button->setObjectName(name);
        row->addWidget(button);
        return button;
    };
    addButton(targetButtons, addButton_, "Add...", "Add");
    addButton(targetButtons, editButton_, "Edit...", "Edit");
    addButton(targetButtons, removeButton_, "Remove", "Remove");
    addButton(targetButtons, testButton_, "Test Connection", "TestConnection");
    targetButtons->addStretch();
    targetsRow->addLayout(targetButtons);
    layout->addWidget(new QLabel("Targets:", this));
    layout->addLayout(targetsRow);

    deleteBox_ = new QCheckBox("Delete files an earlier publish wrote that the site no longer has (asks first)", this);
    deleteBox_->setObjectName("DeleteRemoved");
    layout->addWidget(deleteBox_);

    progress_ = new QProgressBar(this);
    progress_->setObjectName("Progress");
    // A 0..1 range with value 0 shows an empty bar until a run starts.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    currentFile_ = new QLabel(this);
    currentFile_->setObjectName("CurrentFile");
    layout->addWidget(progress_);
    layout->addWidget(currentFile_);
    log_ = new QPlainTextEdit(this);
    log_->setObjectName("Log");
    log_->setReadOnly(true);
    log_->setMinimumSize(560, 200);
    layout->addWidget(log_, 1);
    summary_ = new QLabel(this);
    summary_->setObjectName("Summary");
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(summary_);

    auto* buttons = new QHBoxLayout;
    addButton(buttons, dryRunButton_, "Dry Run", "DryRun")->setAutoDefault(false);
    addButton(buttons, publishButton_, "Publish", "Publish")->setAutoDefault(false);
    addButton(buttons, cancelButton_, "Cancel", "Cancel")->setAutoDefault(false);
    addButton(buttons, openSiteButton_, "Open Site", "OpenSite")->setAutoDefault(false);
    buttons->addStretch();
    auto* close = new QPushButton("Close", this);
    close->setObjectName("Close");
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(addButton_, &QPushButton::clicked, this, &CPublishDlg::AddTarget);
    connect(editButton_, &QPushButton::clicked, this, &CPublishDlg::EditTarget);
    connect(removeButton_, &QPushButton::clicked, this, &CPublishDlg::RemoveTarget);
    connect(testButton_, &QPushButton::clicked, this, [this] { Start(RunKind::TestConnection); });
    connect(dryRunButton_, &QPushButton::clicked, this, [this] { Start(RunKind::DryRun); });
    connect(publishButton_, &QPushButton::clicked, this,
            [this] { Start(deleteBox_->isChecked() ? RunKind::DeletePlan : RunKind::Publish); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] {
        // Only raises the flag; the run still ends through Finished as usual once the worker
        // stops.
        cancel_ = true;
        currentFile_->setText("Cancelling...");
    });
    connect(openSiteButton_, &QPushButton::clicked, this, [this] {
        if (const NamedPublishTarget* target = SelectedTarget()) openAddress(target->webAddress);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(targetList_, &QListWidget::currentRowChanged, this, [this] {
        openSiteButton_->setEnabled(false);
        UpdateButtons();
    });
}

void CPublishDlg::FillTargets() {
    const int row = targetList_->currentRow();
    targetList_->clear();
    for (const NamedPublishTarget& target : targets_) targetList_->addItem(target.name + "  —  " + target.address);
    // Keeps the previous row where it can: with row 3 current and the list now holding three
    // targets, row 2 is selected; an empty list selects nothing.
    targetList_->setCurrentRow(targets_.isEmpty() ? -1 : std::clamp(row, 0, int(targets_.size()) - 1));
}

const NamedPublishTarget* CPublishDlg::SelectedTarget() const {
    const int row = targetList_->currentRow();
    // Null when no row is current or the row lies outside targets_.
    return row >= 0 && row < targets_.size() ? &targets_[row] : nullptr;
}

void CPublishDlg::UpdateButtons() {
    const bool running = worker_ != nullptr;
    const bool selected = SelectedTarget() != nullptr;
    // While a run is going only Cancel is enabled among these buttons, and the target list and
    // delete box are frozen too.
    for (QPushButton* button : {editButton_, removeButton_, testButton_, dryRunButton_, publishButton_})
        button->setEnabled(selected && !running);
    addButton_->setEnabled(!running);
    targetList_->setEnabled(!running);
    deleteBox_->setEnabled(!running);
    cancelButton_->setEnabled(running);
    if (running) openSiteButton_->setEnabled(false);
}

void CPublishDlg::AddTarget() {
    NamedPublishTarget target;
    // New targets start with this region filled in.
    target.region = "us-east-1";
    if (!EditTargetForm(this, target)) return;
    targets_.append(target);
    SavePublishTargets(siteFile_, targets_);
    FillTargets();
    // Selects the new target, which is the last one.
    targetList_->setCurrentRow(int(targets_.size()) - 1);
}

void CPublishDlg::EditTarget() {
    const int row = targetList_->currentRow();
    if (row < 0) return;
    // Edits a copy, so a cancelled form changes nothing.
    NamedPublishTarget target = targets_[row];
    if (!EditTargetForm(this, target)) return;
    targets_[row] = target;
    SavePublishTargets(siteFile_, targets_);
    FillTargets();
}

void CPublishDlg::RemoveTarget() {
    const int row = targetList_->currentRow();
    if (row < 0) return;
    if (QMessageBox::question(this, "Publish", "Remove the target \"" + targets_[row].name + "\"?") != QMessageBox::Yes)
        return;
    // The target's saved secret is dropped along with it.
    ForgetPublishSecret(targets_[row].address);
    targets_.removeAt(row);
    SavePublishTargets(siteFile_, targets_);
    FillTargets();
}

void CPublishDlg::AppendLine(const QString& line) { log_->appendPlainText(line); }

// The target, its secret and (but for a connection test) the staging export.
bool CPublishDlg::PrepareRun(RunKind kind) {
    const NamedPublishTarget* named = SelectedTarget();
    if (!named) return false;
    std::string error;
    // The address is parsed again into target_ at every run, so edits made since the last run take
    // effect.
    if (!ParsePublishAddress(named->address.toStdString(), target_, error) ||
        (target_.protocol == PublishProtocol::S3 &&
         !SetS3Endpoint(target_, named->endpoint.toStdString(), named->region.toStdString(), error))) {
        QMessageBox::warning(this, "Publish", Q(error));
        return false;
    }
    // An unencrypted target needs an explicit Yes; No is the default button.
    if (IsUnencrypted(target_) &&
        QMessageBox::warning(this, "Publish",
                             "ftp:// sends your password and every file unencrypted; anyone on the way can read "
                             "or change them. Publish this way anyway?",
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return false;

    credentials_ = PublishCredentials{};
    credentials_.identityFile = named->identity.toStdString();
    secretKey_ = named->address + (named->endpoint.isEmpty() ? QString() : " " + named->endpoint);
    // SFTP with a named key file or a usual key in ~/.ssh asks for no secret; every other case
    // asks, and an empty answer aborts the run.
    const bool sshKeys = target_.protocol == PublishProtocol::Sftp && (!named->identity.isEmpty() || HasUsualSshKey());
    if (!sshKeys) {
        const QString prompt = target_.protocol == PublishProtocol::S3 ? "Secret access key for " + named->name + ":"
                                                                       : "Password for " + named->address + ":";
        const QString secret = PublishSecret(this, secretKey_, prompt);
        if (secret.isEmpty()) return false;
        (target_.protocol == PublishProtocol::S3 ? credentials_.secretKey : credentials_.password) =
            secret.toStdString();
        credentials_.accessKey = named->accessKey.toStdString();
    }
    hostKeys_.knownHostsPath = DefaultKnownHostsPath();
    // What an earlier run refused must not raise the host-key question again.
    hostKeys_.acceptedFingerprint.clear();
    hostKeys_.refusedFingerprint.clear();
    hostKeys_.refusedAsChanged = false;
    hostKeys_.accepted = false;

    // Each run exports into a fresh staging folder, removing the previous run's folder first.
    if (!staging_.isEmpty()) QDir(staging_).removeRecursively();
    staging_ = Q(MakeStagingFolder());
    if (staging_.isEmpty()) return false;
    // A connection test needs no export.
    if (kind == RunKind::TestConnection) return true;
    if (!ExportForPublish(document_.site, document_.GetDocumentDirectory(), staging_.toStdString())) {
        // This line stays visible because Start clears the log only after PrepareRun succeeds.
        AppendLine("Export failed.");
        return false;
    }
    return true;
}

void CPublishDlg::Start(RunKind kind) {
    // A second start while a worker exists is ignored.
    if (worker_ || !PrepareRun(kind)) return;
    log_->clear();
    summary_->clear();
    RunOnWorker(kind, OptionsFor(kind));
}

PublishOptions CPublishDlg::OptionsFor(RunKind kind) const {
    PublishOptions options;
    // Every kind but a real Publish runs as a dry run, DeletePlan included, which only gathers
    // what would be deleted.
    options.dryRun = kind != RunKind::Publish;
    if (const NamedPublishTarget* target = SelectedTarget()) {
        options.jobs = unsigned(target->jobs);
        options.maxDeletes = std::size_t(target->maxDeletes);
    }
    return options;
}

void CPublishDlg::RunOnWorker(RunKind kind, PublishOptions options) {
    cancel_ = false;
    doneFiles_ = 0;
    doneBytes_ = 0;
    plannedBytes_ = 0;
    // A 0..0 range shows the bar as busy until OnPlanned gives the file count.
    progress_->setRange(0, 0);
    progress_->setValue(0);
    currentFile_->setText(kind == RunKind::TestConnection ? "Connecting..." : "Comparing with the server...");
    // The worker and the store share this flag with the Cancel button and the destructor.
    options.cancel = &cancel_;
    options.journalPath =
        JournalPathFor(PublishAddressText(target_) + (target_.protocol == PublishProtocol::S3 ? " " + target_.endpoint : ""));

    // Held by shared_ptr and captured by the worker lambda, so the listener lives as long as the
    // thread function.
    auto listener = std::make_shared<QueuedListener>([this](std::function<void()> call) {
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    });
    listener->done = [this](PublishStep step, QString path, qulonglong bytes) { OnFileDone(step, path, bytes); };
    listener->failed = [this](QString path, QString reason) { OnFileFailed(path, reason); };
    listener->started = [this](QString path) { OnFileStarted(path); };
    listener->planned = [this](int files, qulonglong bytes) { OnPlanned(files, bytes); };

    const std::string folder = staging_.toStdString();
    // The thread writes outcome_ and seconds_; the dialog reads them in Finished, which runs only
    // after the thread has ended.
    worker_ = QThread::create([this, folder, options, listener] {
        QElapsedTimer timer;
        timer.start();
        // PublishFolder calls this to open its store, which shares hostKeys_ and cancel_ with the
        // dialog.
        const auto connect = [this] { return MakeCurlStore(target_, credentials_, &hostKeys_, &cancel_); };
        outcome_ = PublishFolder(folder, connect, options, listener.get());
        seconds_ = timer.elapsed() / 1000.0;
    });
    connect(worker_, &QThread::finished, this, [this, kind] {
        // worker_ is cleared before Finished, so UpdateButtons and any follow-up RunOnWorker see
        // no run in progress.
        worker_->deleteLater();
        worker_ = nullptr;
        Finished(kind);
    });
    UpdateButtons();
    worker_->start();
}

void CPublishDlg::OnPlanned(int files, qulonglong bytes) {
    plannedBytes_ = bytes;
    // At least 1, so an empty plan still gives a fixed bar instead of the busy 0..0 one.
    progress_->setRange(0, std::max(files, 1));
    progress_->setValue(0);
}

void CPublishDlg::OnFileStarted(const QString& path) {
    currentFile_->setText(QString("Sending %1  (%2 of %3 files, %4 of %5 bytes)")
                              .arg(path)
                              .arg(doneFiles_ + 1)
                              .arg(progress_->maximum())
                              .arg(doneBytes_)
                              .arg(plannedBytes_));
}

void CPublishDlg::OnFileDone(PublishStep step, const QString& path, qulonglong bytes) {
    AppendLine((step == PublishStep::Upload ? "uploaded " : "deleted ") + path);
    // The manifest is logged but not counted, so the count matches the planned files.
    if (path == kManifestName) return;
    ++doneFiles_;
    doneBytes_ += bytes;
    // Capped at the maximum in case more files finish than were planned.
    progress_->setValue(std::min(doneFiles_, progress_->maximum()));
}

void CPublishDlg::OnFileFailed(const QString& path, const QString& reason) {
    AppendLine("FAILED " + path + ": " + reason);
}

void CPublishDlg::Finished(RunKind kind) {
    UpdateButtons();
    // Ends the busy display when no plan arrived, as when the connection failed.
    progress_->setRange(0, std::max(progress_->maximum(), 1));
    currentFile_->clear();
    // When the failure was an unknown host key that the user now accepts, a new run is already
    // under way and nothing else happens here.
    if (!outcome_.success && AcceptHostKeyAndRetry(kind)) return;
    if (kind == RunKind::DeletePlan && outcome_.success) {
        PublishOptions options = OptionsFor(RunKind::Publish);
        const std::vector<std::string>& deletes = outcome_.deletesHeldBack;
        // Over the target's limit the publish itself refuses, and says why.
        options.allowDelete = deletes.size() > options.maxDeletes;
        // With held-back deletes under the limit, the user sees the count, with the paths in the
        // details, and decides whether this publish may delete them.
        if (!deletes.empty() && !options.allowDelete) {
            QString list;
            for (const std::string& path : deletes) list += Q(path) + "\n";
            QMessageBox question(QMessageBox::Question, "Publish",
                                 QString("This publish deletes %1 files from the server that an earlier publish "
                                         "wrote and the site no longer has. Delete them?")
                                     .arg(deletes.size()),
                                 QMessageBox::Yes | QMessageBox::No, this);
            question.setObjectName("ConfirmDeletes");
            question.setDetailedText(list);
            options.allowDelete = question.exec() == QMessageBox::Yes;
        }
        // The real publish follows at once; its own Finished shows the summary and emits
        // runFinished.
        RunOnWorker(RunKind::Publish, options);
        return;
    }
    ShowSummary(kind);
    emit runFinished();
}

bool CPublishDlg::AcceptHostKeyAndRetry(RunKind kind) {
    // The key is offered only for a host not seen before: a changed key is never offered, and once
    // a key was accepted a further refusal ends the run.
    if (hostKeys_.refusedFingerprint.empty() || hostKeys_.refusedAsChanged || !hostKeys_.acceptedFingerprint.empty())
        return false;
    const QString fingerprint = Q(hostKeys_.refusedFingerprint);
    const auto answer = QMessageBox::question(
        this, "Publish",
        "The server " + Q(target_.host) + " is not known yet. Its host key has the fingerprint\n\n" + fingerprint +
            "\n\nCompare it with the one your hosting provider gives. Accept this key and remember it?");
    if (answer != QMessageBox::Yes) return false;
    hostKeys_.acceptedFingerprint = hostKeys_.refusedFingerprint;
    hostKeys_.refusedFingerprint.clear();
    // Repeats the same kind with fresh options, now with acceptedFingerprint set.
    RunOnWorker(kind, OptionsFor(kind));
    return true;
}

void CPublishDlg::ShowSummary(RunKind kind) {
    const PublishOutcome& outcome = outcome_;
    QString text;
    if (!outcome.success) {
        text = outcome.cancelled ? "Publish cancelled" : "Publish failed";
        if (!outcome.error.empty()) text += ": " + Q(outcome.error);
        for (const auto& [path, reason] : outcome.failed) text += "\n" + Q(path) + ": " + Q(reason);
        // A failed real publish also reports how many files were already sent.
        if (kind == RunKind::Publish)
            text += QString("\n%1 files were sent; publish again to finish the job.").arg(outcome.uploaded.size());
    } else if (kind == RunKind::TestConnection) {
        text = "The connection works.";
    } else if (kind == RunKind::DryRun) {
        // A dry run lists its plan in the log and the counts in the summary.
        for (const PublishedFile& file : outcome.plan.uploads) AppendLine("would upload " + Q(file.path));
        for (const std::string& path : outcome.plan.deletes) AppendLine("would delete " + Q(path));
        text = QString("Dry run: %1 files (%2 bytes) would be uploaded, %3 deleted (when deleting is chosen).")
                   .arg(outcome.plan.uploads.size())
                   .arg(outcome.plan.uploadBytes)
                   .arg(outcome.plan.deletes.size());
    } else {
        text = QString("Published: %1 files uploaded (%2 bytes), %3 deleted in %4 s.")
                   .arg(outcome.uploaded.size())
                   .arg(outcome.bytesSent)
                   .arg(outcome.deleted.size())
                   .arg(seconds_, 0, 'f', 2);
        if (!outcome.deletesHeldBack.empty())
            text += QString("\n%1 files the site no longer has were left on the server.").arg(outcome.deletesHeldBack.size());
        const NamedPublishTarget* target = SelectedTarget();
        // Open Site is enabled only after a successful real publish to a target that has a web
        // address.
        openSiteButton_->setEnabled(target && !target->webAddress.isEmpty());
    }
    summary_->setText(text);
}
