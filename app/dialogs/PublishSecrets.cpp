/*
 * Reads a publish target's secret from the desktop keyring through QtKeychain, falls back to
 * asking the user, and writes a typed secret back when a keyring answered. RunJob drives each
 * keyring job synchronously by spinning a local event loop; PublishSecret and ForgetPublishSecret
 * both use it with the same service name and the target key as the entry's key. noKeyringTold is
 * shared state, so the missing-keyring message box appears at most once per process while every
 * failure is still logged.
 */
#include "app/dialogs/PublishSecrets.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

#include "core/services/Log.h"

namespace {

const char* const kService = "Quillora publish";
bool noKeyringTold = false;

QString AskWithDialog(QWidget* parent, const QString& prompt, bool* ok) {
    return QInputDialog::getText(parent, "Publish", prompt, QLineEdit::Password, QString(), ok);
}

// Runs a keyring job to its end (the keyring answers on the event loop).
bool RunJob(QKeychain::Job& job) {
    // The loop waits for the job's finished signal, and the 10-second timer quits it anyway, so a
    // keyring that never answers cannot hang the caller.
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // The job lives on the caller's stack, so it must not delete itself once it finishes.
    job.setAutoDelete(false);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}

void TellNoKeyring(QWidget* parent, const QString& why) {
    WriteLog("publish: no keyring (%s); the secret is asked for at each publish\n", why.toUtf8().constData());
    // The log line is written on every failure; only the message box is limited to once.
    if (noKeyringTold) return;
    noKeyringTold = true;
    QMessageBox::information(parent, "Publish",
                             "No desktop keyring is running, so the password cannot be stored. "
                             "Quillora will ask for it at each publish.");
}

}  // namespace

QString (*askPublishSecret)(QWidget* parent, const QString& prompt, bool* ok) = AskWithDialog;

QString PublishSecret(QWidget* parent, const QString& targetKey, const QString& prompt) {
    QKeychain::ReadPasswordJob read(kService);
    read.setKey(targetKey);
    const bool found = RunJob(read);
    // A stored but empty entry counts as absent, so the user is asked again.
    if (found && !read.textData().isEmpty()) return read.textData();
    // EntryNotFound still proves a keyring is running, so the typed secret is stored there; any
    // other read error means no keyring.
    const bool keyring = found || read.error() == QKeychain::EntryNotFound;
    if (!keyring) TellNoKeyring(parent, read.errorString());
    bool ok = false;
    const QString secret = askPublishSecret(parent, prompt, &ok);
    // Cancelling or entering nothing returns an empty string and stores nothing.
    if (!ok || secret.isEmpty()) return QString();
    if (keyring) {
        QKeychain::WritePasswordJob write(kService);
        write.setKey(targetKey);
        write.setTextData(secret);
        if (!RunJob(write)) TellNoKeyring(parent, write.errorString());
    }
    return secret;
}

void ForgetPublishSecret(const QString& targetKey) {
    QKeychain::DeletePasswordJob remove(kService);
    remove.setKey(targetKey);
    RunJob(remove);
}
