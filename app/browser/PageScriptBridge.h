#pragma once
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <memory>

class QWebEnginePage;

// Script extensions: script text that runs at document creation in every page of
// every browser the program makes, whose functions call native code synchronously.
// A native call is a prompt() whose message starts with a reserved prefix; the
// page's prompt callback answers it on the user-interface thread instead of
// showing a dialog. The answer is a JSON record: {"ok":true,"value":...} or
// {"ok":false,"error":"..."} (the page's function then throws).

// The prefix that marks a prompt as a native call.
inline constexpr const char* kNativeCallPrefix = "@@quillora-native-call@@:";

// The native side of an extension.
class CPageScriptExtension {
public:
    virtual ~CPageScriptExtension() = default;
    // The script text; it calls native functions through the helper of
    // NativeCallHelperScript.
    virtual QString Source() const = 0;
    // Runs native function `name`: true when handled (its value in `result`);
    // false refuses the call, with the reason in `error`.
    virtual bool Execute(const QString& name, const QJsonArray& arguments, QJsonValue& result, QString& error) = 0;
};

// Registers the extension of the process (once, before browsers are made; a later
// registration replaces it for pages made afterwards).
void RegisterPageScriptExtension(std::shared_ptr<CPageScriptExtension> extension);
// Adds the registered extension's script to a page; called for every page the
// program makes.
void InstallPageScriptExtension(QWebEnginePage* page);
// A prompt of a page: true when it is a native call, answered in `answer` (also
// when refused); false for an ordinary prompt.
bool AnswerNativeCall(const QString& message, QString& answer);
// Script text defining `nativeCall(name, argumentsArray)` inside an extension's
// function scope: it posts the call and returns the value or throws.
QString NativeCallHelperScript();
