/*
 * Connects page script to native functions through window.prompt. One extension, registered for
 * the whole process, supplies the script source, which is injected at document creation into the
 * main world of every frame. The extension also executes named calls. Page script calls
 * nativeCall, which sends prefixed JSON through prompt. ClientHandler::javaScriptPrompt hands that
 * to AnswerNativeCall, which replies with a JSON envelope that nativeCall decodes, returning its
 * value or throwing its error.
 */
#include "app/browser/PageScriptBridge.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "core/services/Log.h"

namespace {

std::shared_ptr<CPageScriptExtension>& Registered() {
    // A later registration replaces this one; pages that were already installed keep the older
    // source.
    static std::shared_ptr<CPageScriptExtension> extension;
    return extension;
}

QString Envelope(bool ok, const QJsonValue& value, const QString& error) {
    QJsonObject answer{{"ok", ok}};
    if (ok) answer.insert("value", value);
    else answer.insert("error", error);
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

}  // namespace

void RegisterPageScriptExtension(std::shared_ptr<CPageScriptExtension> extension) {
    Registered() = std::move(extension);
}

void InstallPageScriptExtension(QWebEnginePage* page) {
    const std::shared_ptr<CPageScriptExtension>& extension = Registered();
    // With nothing registered, nothing is installed, so pages created before registration lack the
    // extension.
    if (!page || !extension) return;
    QWebEngineScript script;
    script.setName("v8/tessera");
    script.setSourceCode(extension->Source());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    page->scripts().insert(script);
}

bool AnswerNativeCall(const QString& message, QString& answer) {
    if (!message.startsWith(QLatin1String(kNativeCallPrefix))) return false;
    // Text after the prefix that is not a JSON object gives an empty object here, so the name is
    // empty; that case is rejected below.
    const QJsonDocument call = QJsonDocument::fromJson(message.mid(int(strlen(kNativeCallPrefix))).toUtf8());
    const QString name = call.object().value("name").toString();
    const QJsonValue arguments = call.object().value("arguments");
    QJsonValue result;
    QString error;
    // The copy keeps the extension alive through Execute, even if another one is registered
    // meanwhile.
    const std::shared_ptr<CPageScriptExtension> extension = Registered();
    if (!call.isObject() || !arguments.isArray()) {
        error = "malformed native call";
    } else if (!extension) {
        error = "no native functions";
    } else if (extension->Execute(name, arguments.toArray(), result, error)) {
        answer = Envelope(true, result, QString());
        return true;
    }
    // When Execute refused without giving a reason, a generic message names the function.
    if (error.isEmpty()) error = "native function " + name + " refused";
    WriteLog("page script: %s\n", error.toUtf8().constData());
    answer = Envelope(false, QJsonValue(), error);
    // The answer is true even for errors, so the page receives the error envelope and no prompt
    // dialog shows.
    return true;
}

QString NativeCallHelperScript() {
    // prompt and JSON are taken before any page script runs, so a page that
    // replaces them later cannot intercept the calls.
    const QString prefix = QString("'") + kNativeCallPrefix + "'";
    return "var ask = window.prompt.bind(window), encode = JSON.stringify, decode = JSON.parse;"
           "function nativeCall(name, args) {"
           "  var reply = ask(" + prefix + " + encode({name: name, arguments: args}), '');"
           "  if (reply === null) throw new Error(name + ': the program did not answer');"
           "  var answer = decode(reply);"
           "  if (!answer.ok) throw new Error(answer.error);"
           "  return answer.value;"
           "}";
}
