/*
 * Implements the prompt interfaces with modal Qt message boxes, each parented to whichever window
 * is active. Yes/No and Ok/Cancel questions reduce to the two matching answers of PromptAnswer.
 */
#include "app/shell/QtPrompt.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// With no active window this is null and the box has no parent.
QWidget* DialogParent() { return QApplication::activeWindow(); }

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void CQtPrompt::ShowMessage(const std::string& text, const std::string& caption) {
    QMessageBox::information(DialogParent(), Text(caption), Text(text));
}

void CQtPrompt::ShowDetailedMessage(const std::string& text, const std::string& detail, const std::string& caption) {
    QMessageBox box(QMessageBox::Information, Text(caption), Text(text), QMessageBox::Ok, DialogParent());
    box.setDetailedText(Text(detail));
    box.exec();
}

PromptAnswer CQtPrompt::AskYesNo(const std::string& text, const std::string& caption) {
    auto answer = QMessageBox::question(DialogParent(), Text(caption), Text(text), QMessageBox::Yes | QMessageBox::No);
    // Any outcome other than Yes, closing the box included, counts as No.
    return answer == QMessageBox::Yes ? PromptAnswer::Yes : PromptAnswer::No;
}

PromptAnswer CQtPrompt::AskOkCancel(const std::string& text, const std::string& caption) {
    auto answer = QMessageBox::question(DialogParent(), Text(caption), Text(text), QMessageBox::Ok | QMessageBox::Cancel);
    // Likewise anything but Ok counts as Cancel.
    return answer == QMessageBox::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
}
