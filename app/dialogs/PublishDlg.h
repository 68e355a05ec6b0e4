#pragma once
#include <QDialog>
#include <QList>

#include <atomic>
#include <memory>

#include "app/dialogs/PublishTargets.h"
#include "core/publish/CurlStore.h"
#include "core/publish/HostKeys.h"
#include "core/publish/Publisher.h"

class CTesseraDoc;
class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;

// Site > "Publish...": the site's targets (Add, Edit, Remove, Test Connection), a
// dry run listing what would be sent and deleted, and the publish itself on a
// worker thread with its progress, Cancel and a summary ("Open Site").
class CPublishDlg : public QDialog {
    Q_OBJECT
public:
    CPublishDlg(CTesseraDoc& document, const QString& siteFile, QWidget* parent = nullptr);
    ~CPublishDlg() override;

    // Where "Open Site" goes; tests replace it.
    static void (*openAddress)(const QString& address);

signals:
    // A run ended; the outcome is in LastOutcome().
    void runFinished();

public:
    const PublishOutcome& LastOutcome() const { return outcome_; }
    bool IsRunning() const { return worker_ != nullptr; }

private:
    enum class RunKind { TestConnection, DryRun, Publish, DeletePlan };

    void BuildLayout();
    void FillTargets();
    void AddTarget();
    void EditTarget();
    void RemoveTarget();
    void UpdateButtons();
    const NamedPublishTarget* SelectedTarget() const;

    void Start(RunKind kind);
    // The options of a run: the selected target's parallel transfers and delete limit.
    PublishOptions OptionsFor(RunKind kind) const;
    bool PrepareRun(RunKind kind);
    void RunOnWorker(RunKind kind, PublishOptions options);
    void Finished(RunKind kind);
    void ShowSummary(RunKind kind);
    bool AcceptHostKeyAndRetry(RunKind kind);
    void AppendLine(const QString& line);

    // Called from the worker through queued calls.
    void OnFileDone(PublishStep step, const QString& path, qulonglong bytes);
    void OnFileFailed(const QString& path, const QString& reason);
    void OnFileStarted(const QString& path);
    void OnPlanned(int files, qulonglong bytes);

    CTesseraDoc& document_;
    QString siteFile_;
    QList<NamedPublishTarget> targets_;

    QListWidget* targetList_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QPushButton* testButton_ = nullptr;
    QCheckBox* deleteBox_ = nullptr;
    QPushButton* dryRunButton_ = nullptr;
    QPushButton* publishButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* openSiteButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* currentFile_ = nullptr;
    QLabel* summary_ = nullptr;
    QPlainTextEdit* log_ = nullptr;

    // The run under way.
    PublishTarget target_;
    PublishCredentials credentials_;
    QString secretKey_;
    HostKeyCheck hostKeys_;
    std::atomic<bool> cancel_{false};
    QString staging_;
    QThread* worker_ = nullptr;
    PublishOutcome outcome_;
    qulonglong plannedBytes_ = 0;
    qulonglong doneBytes_ = 0;
    int doneFiles_ = 0;
    double seconds_ = 0;
};
