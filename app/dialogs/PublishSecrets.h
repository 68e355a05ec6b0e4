#pragma once
#include <QString>

class QWidget;

// The secret of a publish target: read from the desktop keyring (Secret Service)
// when one runs, else asked for. A secret the user typed is stored in the keyring
// when one runs; without a keyring the user is told so, once per session, and
// asked again at each publish. Empty when the user cancelled.
QString PublishSecret(QWidget* parent, const QString& targetKey, const QString& prompt);
// Forgets a stored secret that turned out to be wrong.
void ForgetPublishSecret(const QString& targetKey);

// How the secret is asked for; tests replace it.
extern QString (*askPublishSecret)(QWidget* parent, const QString& prompt, bool* ok);
