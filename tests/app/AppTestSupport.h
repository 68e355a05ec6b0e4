#pragma once
// Helpers shared by the Qt tests of the program.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "app/browser/InvokeScript.h"
#include "core/services/Log.h"
#include "core/services/Paths.h"

// A program started by a test sends its start event to a refused port on this
// machine and checks for no new version (the test launcher does the same; this
// covers a test run by hand).
inline void KeepTestsOnThisMachine() {
    qputenv("QUILLORA_STATS_URL", "http://127.0.0.1:1/count");
    qputenv("QUILLORA_VERSION_URL", "");
}

// Writes `bytes` to a new file at `path`; false when it cannot be written.
inline bool WriteTestFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs the event loop until `done` holds or `timeoutMs` passes. The condition is
// looked at every few milliseconds, with the event loop running in between (not
// QTest::qWaitFor, which sleeps between its looks and starves the engine's work
// that arrives as events).
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QTest::qWait(5);
    }
    return true;
}

// The page's answer to a script. The program gives a page five seconds before it
// counts it as hanging; a test waits as long as a loaded machine may need, so a
// slow answer is never read as an empty one.
constexpr int kPageAnswerMs = 60000;
inline QString AskPage(QWebEnginePage* page, const QString& script) {
    return InvokeScript(page, script, kPageAnswerMs);
}

// The lines of the diagnostic log that contain `needle`.
inline int CountLogLines(const QString& needle) {
    QFile file(QString::fromStdString(LogFilePath(AppDataDirectory())));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    int count = 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (QString::fromUtf8(line).contains(needle)) ++count;
    return count;
}
